/*
 * Works in two layers. The base box paints a frame, a stretched preview image and a drop-down
 * button, and owns a TQDLPopup as its drop-down. Through an event filter it turns the popup's show
 * and hide into the virtual DropDownOpened and DropDownClosed hooks. The derived box fills the
 * popup with a preset view and a column of three buttons. At each opening it rebuilds the view's
 * items from the owner's callbacks, and on closing it clears them. It keeps the selected
 * identifier and a preview picture that it fetches through OnGetPreview.
 */
#include "ui/controls/PresetComboBox.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/DefaultPath.h"
#include "ui/controls/Popup.h"
#include "ui/controls/PopupMenuButton.h"
#include "ui/controls/PresetPainting.h"
#include "ui/controls/SpeedButton.h"

namespace velvorin {

namespace {

constexpr QSize InitialDropDownSize{240, 160};
constexpr QSize PresetDropDownSize{220, 200};
constexpr QSize PresetDropDownMinSize{180, 120};
constexpr int DropDownPadding = 5;
constexpr int GridWidth = 19;
constexpr int GridItemHeight = 22;

// Looks up a named style element colour, falling back to the style colour given by Fallback.
TAlphaColor Element(const char* Name, int Fallback) { return StyleElementColor(Name, GetStyleColor(Fallback)); }

}  // namespace

TQDLCustomPresetComboBox::TQDLCustomPresetComboBox(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  resize(60, 22);
  setFocusPolicy(Qt::StrongFocus);
  // The popup is a child of the box, so Qt deletes it with the box. The filter routes the popup's
  // show, hide and press events to eventFilter.
  FDropDown = new TQDLPopup(this);
  FDropDown->setObjectName(QStringLiteral("DropDown"));
  FDropDown->resize(InitialDropDownSize);
  FDropDown->setContentsMargins(DropDownPadding, DropDownPadding, DropDownPadding, DropDownPadding);
  FDropDown->installEventFilter(this);
}

TQDLCustomPresetComboBox::~TQDLCustomPresetComboBox() {
  // The drop-down's hide during destruction must not reach a half-destroyed box.
  FDropDown->removeEventFilter(this);
}

bool TQDLCustomPresetComboBox::DropDownOpen() const { return FDropDown->isVisible(); }

void TQDLCustomPresetComboBox::CloseDropDown() {
  if (DropDownOpen()) FDropDown->hide();
}

void TQDLCustomPresetComboBox::DropDown(TQDLPresetComboBoxPlacement Placement) {
  // A call while the drop-down is open closes it, so DropDown acts as a toggle.
  if (DropDownOpen()) {
    FDropDown->hide();
    return;
  }
  FPlacement = Placement;
  // Absolute opens the drop-down at the cursor; Bottom opens it at the box's bottom-left corner in
  // global coordinates.
  const QPoint at = Placement == TQDLPresetComboBoxPlacement::Absolute ? QCursor::pos() : mapToGlobal(QPoint(0, height()));
  // PrepareDropDown runs before the size is read, so the screen clamping below uses the size it
  // settles.
  PrepareDropDown();
  // Kept on the screen the pointer (or the box) is on.
  QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) screen = this->screen();
  QPoint topLeft = at;
  if (screen) {
    const QRect area = screen->availableGeometry();
    // The drop-down is pushed left when it would overflow the right edge, but never past the left
    // edge. Example: an area of 0..1919, x 1800 and width 220 give 2020 > 1919, so x becomes 1699.
    if (topLeft.x() + FDropDown->width() > area.right()) topLeft.setX(std::max(area.left(), area.right() - FDropDown->width()));
    // Only Bottom placement flips upward, ending the drop-down at the box's top edge and never
    // above the screen top. Absolute placement is left as it is.
    if (topLeft.y() + FDropDown->height() > area.bottom() && Placement == TQDLPresetComboBoxPlacement::Bottom)
      topLeft.setY(std::max(area.top(), mapToGlobal(QPoint(0, 0)).y() - FDropDown->height()));
  }
  FDropDown->move(topLeft);
  FDropDown->show();
}

void TQDLCustomPresetComboBox::SetButtonWidth(int Value) {
  if (Value == FButtonWidth) return;
  FButtonWidth = Value;
  update();
}

QSizeF TQDLCustomPresetComboBox::DropDownSize() const { return QSizeF(FDropDown->size()); }

void TQDLCustomPresetComboBox::SetDropDownSize(QSizeF Value) {
  const QSize min = FDropDown->MinSize();
  // Each side is rounded, then raised to the popup's MinSize. Example: (150.4, 90.6) with a
  // minimum of 180x120 becomes 180x120.
  FDropDown->resize(std::max(qRound(Value.width()), min.width()), std::max(qRound(Value.height()), min.height()));
}

QSize TQDLCustomPresetComboBox::DropDownMinSize() const { return FDropDown->MinSize(); }

void TQDLCustomPresetComboBox::SetDropDownMinSize(QSize Value) {
  FDropDown->SetMinSize(Value);
  // The minimum is kept in two places: MinSize bounds the grip drag in TQDLPopup, and
  // setMinimumSize bounds Qt's own resizes.
  FDropDown->setMinimumSize(Value);
}

// The rect is inset 2 pixels at left, top and bottom and stops one pixel short of the button.
// Example: a 60x22 box with button width 18 gives QRect(2, 2, 39, 18), while the button starts at
// x 42.
QRect TQDLCustomPresetComboBox::PreviewRect() const { return rect().adjusted(2, 2, -(FButtonWidth + 1), -2); }

QRect TQDLCustomPresetComboBox::ButtonRect() const {
  return QRect(width() - FButtonWidth, 0, FButtonWidth, height());
}

const QImage& TQDLCustomPresetComboBox::PreviewImage() const {
  // The base box has no preview; the null image makes paintEvent skip the drawing.
  static const QImage none;
  return none;
}

void TQDLCustomPresetComboBox::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return QWidget::mousePressEvent(Event);
  // When the preview takes clicks, a press on it only arms FPreviewPressed, and the click fires on
  // release. Any other left press, including one on a preview that takes no clicks, toggles the
  // drop-down.
  if (PreviewTakesClicks() && PreviewRect().contains(Event->position().toPoint())) {
    FPreviewPressed = true;
    return;
  }
  DropDown(FPlacement);
}

void TQDLCustomPresetComboBox::mouseReleaseEvent(QMouseEvent* Event) {
  // A click needs both press and release inside the preview; releasing outside cancels it.
  const bool click = FPreviewPressed && PreviewRect().contains(Event->position().toPoint());
  FPreviewPressed = false;
  if (click) GuardFramework("TQDLPresetComboBox", [&] { PreviewClicked(); });
}

void TQDLCustomPresetComboBox::mouseDoubleClickEvent(QMouseEvent* Event) {
  // Clearing FPreviewPressed here means the release that follows the double-click fires no extra
  // single click.
  if (Event->button() == Qt::LeftButton && PreviewTakesClicks() && PreviewRect().contains(Event->position().toPoint())) {
    FPreviewPressed = false;
    GuardFramework("TQDLPresetComboBox", [&] { PreviewDoubleClicked(); });
    return;
  }
  // Elsewhere a double-click counts as a press, so a fast second click still toggles the
  // drop-down.
  mousePressEvent(Event);
}

void TQDLCustomPresetComboBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect box = rect();
  painter.fillRect(box, ToQColor(Element("presetcomboboxstyle.background.fill", StyleColor::WindowBackground)));
  const QColor stroke = ToQColor(Element("presetcomboboxstyle.background.stroke", StyleColor::PanelBorder));
  painter.setPen(stroke);
  // The adjusted(0, 0, -1, -1) keeps the 1-pixel outline inside the widget.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  if (!PreviewImage().isNull()) {
    // Stretched over the whole preview area.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PreviewRect(), PreviewImage());
  }
  // The button: a rectangle inset by one pixel at top, right and bottom, its left side
  // drawn, with the drop-down arrow.
  const QRect button = ButtonRect().adjusted(0, 1, -1, -1);
  painter.fillRect(button, ToQColor(Element("presetcomboboxstyle.button.fill", StyleColor::PanelBackground)));
  painter.setPen(ToQColor(Element("presetcomboboxstyle.button.stroke", StyleColor::PanelBorder)));
  painter.drawLine(button.topLeft(), button.bottomLeft());
  // Centres a 10x7 arrow. Example: button rect (42, 0, 18, 22) shrinks to 17x20, so the arrow sits
  // 3.5 right and 6.5 down.
  const QRectF arrow(button.left() + (button.width() - 10) / 2.0, button.top() + (button.height() - 7) / 2.0, 10, 7);
  PaintDefaultPath(painter, arrow, TQDLPathSource::DropDown, Element("presetcomboboxstyle.foreground", StyleColor::Foreground));
}

bool TQDLCustomPresetComboBox::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FDropDown) return QWidget::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::Show:
      // The flag is cleared at each show, so one left from the last closing cannot affect later
      // presses.
      FDropDown->setAttribute(Qt::WA_NoMouseReplay, false);
      GuardFramework("TQDLPresetComboBox", [&] { DropDownOpened(); });
      break;
    case QEvent::Hide:
      GuardFramework("TQDLPresetComboBox", [&] { DropDownClosed(); });
      break;
    case QEvent::MouseButtonPress: {
      // A press on the box closes the drop-down; it must not reach the box again and
      // open it anew.
      const QPoint global = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
      // WA_NoMouseReplay keeps Qt from replaying the closing press to the widget under the cursor.
      // It is set only for a press outside the popup and inside the box.
      if (!FDropDown->rect().contains(FDropDown->mapFromGlobal(global)) && rect().contains(mapFromGlobal(global)))
        FDropDown->setAttribute(Qt::WA_NoMouseReplay, true);
      break;
    }
    default:
      break;
  }
  // Returning false lets the popup still handle every event it receives.
  return false;
}

namespace {

QIcon BuiltInButtonIcon(TQDLPathSource Source) {
  // A 16x16 transparent pixmap with the shape drawn in a 10x10 area inset by 3, in the style's
  // foreground colour.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintDefaultPath(painter, QRectF(3, 3, 10, 10), Source, GetStyleColor(StyleColor::Foreground));
  return QIcon(pixmap);
}

}  // namespace

TQDLPresetComboBox::TQDLPresetComboBox(QWidget* Parent) : TQDLCustomPresetComboBox(Parent) {
  // The content is built here because a virtual call from the base constructor would not reach
  // this override.
  CreateDropDownContent();
  // The minimum is set before resizing, so the 220x200 size is checked against 180x120.
  SetDropDownMinSize(PresetDropDownMinSize);
  FDropDown->resize(PresetDropDownSize);
  FDropDown->SetSizeGrip(true);
}

void TQDLPresetComboBox::CreateDropDownContent() {
  auto* layout = new QHBoxLayout(FDropDown);
  // The bottom margin is 6 pixels larger than the others.
  layout->setContentsMargins(DropDownPadding, DropDownPadding, DropDownPadding, DropDownPadding + 6);
  layout->setSpacing(4);
  FView = new TQDLPresetView(FDropDown);
  FView->setObjectName(QStringLiteral("PresetView"));
  FView->OnChange = [this](TQDLPresetView*) { ViewChanged(); };
  layout->addWidget(FView, 1);
  FButtonGrid = new QWidget(FDropDown);
  FButtonGrid->setObjectName(QStringLiteral("ButtonGrid"));
  FButtonGrid->setFixedWidth(GridWidth);
  auto* column = new QVBoxLayout(FButtonGrid);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  const QString names[] = {QStringLiteral("MenuButton"), QStringLiteral("UpButton"), QStringLiteral("DownButton")};
  // The index i doubles as the TQDLPresetComboBoxButton value (0 Menu, 1 Up, 2 Down), matching
  // names and the tables in ApplyButtons.
  for (int i = 0; i < 3; ++i) {
    QToolButton* button = i == 0 ? static_cast<QToolButton*>(new TQDLPopupMenuButton(FButtonGrid))
                                 : static_cast<QToolButton*>(new TQDLTransparentSpeedButton(FButtonGrid));
    button->setObjectName(names[i]);
    button->setFixedSize(GridWidth, GridItemHeight);
    button->setAutoRaise(true);
    // Hidden until ApplyButtons shows the ones listed in FButtons.Visible.
    button->hide();
    const auto which = TQDLPresetComboBoxButton(i);
    connect(button, &QToolButton::clicked, this, [this, which] {
      if (OnButtonClick) OnButtonClick(this, which);
    });
    FButtonControls[i] = button;
    column->addWidget(button);
    if (i == 0) {
      // A hidden separator widget follows the Menu button in the column.
      FSeparator = new QWidget(FButtonGrid);
      FSeparator->hide();
      column->addWidget(FSeparator);
    }
  }
  // The stretch keeps the buttons at the top of the column.
  column->addStretch(1);
  layout->addWidget(FButtonGrid);
  FButtonGrid->hide();
}

void TQDLPresetComboBox::PrepareDropDown() {
  // The drop-down keeps the size last given (or dragged), never below its minimum.
  SetDropDownSize(DropDownSize());
}

void TQDLPresetComboBox::DropDownOpened() {
  // The owner's callbacks are copied into the view at each opening, so changes to them take effect
  // at the next opening.
  FView->OnGetItemsCount = OnGetItemsCount;
  FView->OnUpdateItem = OnUpdateItem;
  FView->OnCreateItem = OnCreateItem;
  FView->OnGetItemPreview = OnGetItemPreview;
  FView->OnApplyStyleLookup = [](TQDLPresetView* View) { View->ScrollToSelected(); };
  FView->BuildItems();
  // Items are built before the stored selection is applied and scrolled into view.
  FView->SelectItem(FSelected);
  FView->ScrollToSelected();
  ApplyButtons();
  if (OnShowDropDown) OnShowDropDown(this);
  // Focus goes to the view, so the keyboard works on the items at once.
  FView->setFocus();
}

void TQDLPresetComboBox::DropDownClosed() {
  if (OnCloseDropDown) OnCloseDropDown(this);
  // Built anew at each opening.
  FView->ClearItems();
}

void TQDLPresetComboBox::ApplyButtons() {
  // The whole grid hides when no button is visible.
  FButtonGrid->setVisible(!FButtons.Visible.Empty());
  const TQDLPathSource shapes[] = {TQDLPathSource::Menu, TQDLPathSource::ScrollUp, TQDLPathSource::ScrollDown};
  const int indexes[] = {FButtons.MenuIndex, FButtons.UpIndex, FButtons.DownIndex};
  for (int i = 0; i < 3; ++i) {
    QToolButton* button = FButtonControls[i];
    // An image is used only when a list is set and the index lies in 0..Count-1. The default index
    // of -1 falls back to the built-in shape.
    const bool imaged = FButtons.Images && indexes[i] >= 0 && indexes[i] < FButtons.Images->Count();
    button->setIcon(imaged ? FButtons.Images->Icon(indexes[i]) : BuiltInButtonIcon(shapes[i]));
    button->setVisible(FButtons.Visible.Contains(TQDLPresetComboBoxButton(i)));
  }
}

void TQDLPresetComboBox::SetButtons(const TQDLPresetComboBoxButtonInfo& Value) {
  FButtons = Value;
  // While the drop-down is closed, the new buttons are applied at the next opening.
  if (DropDownOpen()) ApplyButtons();
}

TQDLPresetViewStyle TQDLPresetComboBox::Style() const { return FView ? FView->Style() : TQDLPresetViewStyle::List; }

void TQDLPresetComboBox::SetStyle(TQDLPresetViewStyle Value) {
  if (FView) FView->SetStyle(Value);
}

void TQDLPresetComboBox::ViewChanged() {
  const TQDLPresetViewItem* item = FView->GetSelectedItem();
  // A null selection or an unchanged identifier is ignored, so reselecting the current preset
  // fires no OnChanged.
  if (!item || item->ID == FSelected) return;
  FSelected = item->ID;
  UpdatePreview();
  if (OnChanged) OnChanged(this);
}

void TQDLPresetComboBox::SetSelected(const TQDLPresetViewItemID& ID) {
  if (ID == FSelected) return;
  FSelected = ID;
  // FSelected is set before SelectItem, so any OnChange the view raises reaches ViewChanged with
  // an equal identifier and stops there.
  if (FView) FView->SelectItem(ID);
  UpdatePreview();
  if (OnChanged) OnChanged(this);
}

void TQDLPresetComboBox::UpdatePreview() {
  if (!OnGetPreview) return;
  GuardFramework("TQDLPresetComboBox", [&] {
    const QImage picture = OnGetPreview(this, QSizeF(PreviewRect().size()));
    // A null picture keeps the previous one, but the box still repaints.
    if (!picture.isNull()) FPreview = picture;
    update();
  });
}

void TQDLPresetComboBox::PreviewClicked() {
  if (OnPreviewClick) OnPreviewClick(this);
}

void TQDLPresetComboBox::PreviewDoubleClicked() {
  if (OnPreviewDblClick) OnPreviewDblClick(this);
}

void TQDLPresetComboBox::changeEvent(QEvent* Event) {
  TQDLCustomPresetComboBox::changeEvent(Event);
  // Palette and style changes fetch the preview anew.
  if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange) UpdatePreview();
}

void TQDLPresetComboBox::resizeEvent(QResizeEvent* Event) {
  TQDLCustomPresetComboBox::resizeEvent(Event);
  // The preview is requested again at the new PreviewRect size.
  UpdatePreview();
}

}  // namespace velvorin
