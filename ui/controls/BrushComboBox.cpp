/*
 * Builds and runs the brush drop-down: a top row holding the recent-brushes strip and a shared
 * menu button, above a splitter with a category pane and a variant pane. Each pane is a preset
 * view with a column of three buttons, and the buttons stay hidden until ApplyButtons decides what
 * to show. Each opening fills the views and the strip from the owner's callbacks, and each closing
 * clears them. The chosen identifiers live in FSelected, and selection from code, from a view or
 * from a history click updates them, fires OnChanged and asks for a new preview. TQDLBrushSelector
 * wraps the box, paints two caption lines beside it and rebuilds the variant list whenever the
 * category changes.
 */
#include "ui/controls/BrushComboBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/DefaultPath.h"
#include "ui/controls/Popup.h"
#include "ui/controls/PopupMenuButton.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/Splitter.h"

namespace velvorin {

namespace {

using TPart = TQDLBrushComboBoxPart;
using TButton = TQDLPresetComboBoxButton;
// The loops visit Category before Variant. Each value, cast to size_t, indexes the two-element
// arrays of the box.
constexpr TPart Parts[] = {TPart::Category, TPart::Variant};
// Serves both as the fixed width of each button column and as the width of every button in it.
constexpr int ColumnWidth = 19;
constexpr int ColumnItemHeight = 22;
// The history items are sized TopHeight minus the top margin of 10, which gives 26.
constexpr int TopHeight = 36;

// The menu and arrow shapes buttons show without images of their own.
QIcon ShapeIcon(TQDLPathSource Source) {
  // The shape is drawn into a 10 by 10 area inset by 3 in a transparent 16 by 16 pixmap, in the
  // style's foreground color.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintDefaultPath(painter, QRectF(3, 3, 10, 10), Source, GetStyleColor(StyleColor::Foreground));
  return QIcon(pixmap);
}

QIcon ButtonIcon(const TQDLPresetComboBoxButtonInfo& Info, TButton Which) {
  // Both arrays follow the enumerator order Menu, Up, Down, which is the same order the button
  // column is built in.
  const int indexes[] = {Info.MenuIndex, Info.UpIndex, Info.DownIndex};
  const TQDLPathSource shapes[] = {TQDLPathSource::Menu, TQDLPathSource::ScrollUp, TQDLPathSource::ScrollDown};
  const int index = indexes[size_t(Which)];
  // The image list is used only when it exists and the index lies inside it. A MenuIndex of -1, or
  // an index equal to Count, falls back to the drawn shape.
  if (Info.Images && index >= 0 && index < Info.Images->Count()) return Info.Images->Icon(index);
  return ShapeIcon(shapes[size_t(Which)]);
}

// Works on a copy, so the caller's button set is left untouched.
TQDLPresetComboBoxButtons WithoutMenu(TQDLPresetComboBoxButtons Set) {
  Set.Exclude(TButton::Menu);
  return Set;
}

}  // namespace

TQDLBrushComboBox::TQDLBrushComboBox(QWidget* Parent) : TQDLCustomPresetComboBox(Parent) {
  // The content has to exist before the minimum size and the starting size are applied to
  // FDropDown.
  CreateDropDownContent();
  SetDropDownMinSize(DropDownMinimum);
  FDropDown->resize(DropDownStartSize);
  FDropDown->SetSizeGrip(true);
}

QWidget* TQDLBrushComboBox::CreatePane(TPart Part) {
  const bool category = Part == TPart::Category;
  auto* pane = new QWidget(FSplitter);
  pane->setObjectName(category ? QStringLiteral("CategoryLayout") : QStringLiteral("VariantLayout"));
  auto* row = new QHBoxLayout(pane);
  // The category pane has margins of 10 on the left and 5 on the right, and the variant pane has 0
  // on the left and 10 on the right. Together with the 5-pixel splitter handle, this keeps the gap
  // between the lists small.
  row->setContentsMargins(category ? 10 : 0, 10, category ? 5 : 10, 10);
  row->setSpacing(3);
  auto* view = new TQDLPresetView(pane);
  view->setObjectName(category ? QStringLiteral("CategoryView") : QStringLiteral("VariantView"));
  view->SetStyle(category ? TQDLPresetViewStyle::List : TQDLPresetViewStyle::Detailed);
  // Part is captured by value, so each view reports which list it belongs to.
  view->OnChange = [this, Part](TQDLPresetView*) { ViewChanged(Part); };
  view->OnApplyStyleLookup = [](TQDLPresetView* View) { View->ScrollToSelected(); };
  // A variant picked with the mouse is the brush the user wants: the drop-down goes,
  // so the next press on a document paints with it instead of only closing the list.
  if (!category) view->OnItemClick = [this](TQDLPresetViewItem*) { CloseDropDown(); };
  FViews[size_t(Part)] = view;
  row->addWidget(view, 1);

  auto* column = new QWidget(pane);
  column->setObjectName(category ? QStringLiteral("CategoryButtons") : QStringLiteral("VariantButtons"));
  column->setFixedWidth(ColumnWidth);
  auto* cells = new QVBoxLayout(column);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setSpacing(4);
  const QString names[] = {QStringLiteral("MenuButton"), QStringLiteral("UpButton"), QStringLiteral("DownButton")};
  // Index 0 is the popup menu button and indexes 1 and 2 are the Up and Down speed buttons. All
  // three start hidden.
  for (int i = 0; i < 3; ++i) {
    QToolButton* button = i == 0 ? static_cast<QToolButton*>(new TQDLPopupMenuButton(column))
                                 : static_cast<QToolButton*>(new TQDLTransparentSpeedButton(column));
    button->setObjectName(names[i]);
    button->setFixedSize(ColumnWidth, ColumnItemHeight);
    button->setAutoRaise(true);
    button->hide();
    const auto which = TButton(i);
    connect(button, &QToolButton::clicked, this, [this, Part, which] {
      GuardFramework("TQDLBrushComboBox", [&] {
        // Events(Part) is looked up when the click happens, so callbacks assigned after
        // construction still receive clicks.
        if (Events(Part).OnButtonClick) Events(Part).OnButtonClick(this, which);
      });
    });
    // The layout matches Button(Part, Which), which indexes the row by the enumerator value.
    FButtonControls[size_t(Part)][i] = button;
    cells->addWidget(button);
  }
  // The stretch keeps the buttons packed at the top of the column.
  cells->addStretch(1);
  column->hide();
  FColumns[size_t(Part)] = column;
  row->addWidget(column);
  return pane;
}

void TQDLBrushComboBox::CreateDropDownContent() {
  auto* root = new QVBoxLayout(FDropDown);
  // Room at the bottom for the size grip.
  root->setContentsMargins(0, 0, 0, 6);
  root->setSpacing(0);

  FTop = new QWidget(FDropDown);
  FTop->setObjectName(QStringLiteral("TopLayout"));
  FTop->setFixedHeight(TopHeight);
  auto* top = new QHBoxLayout(FTop);
  top->setContentsMargins(10, 10, 10, 0);
  top->setSpacing(8);
  FHistoryStrip = new TQDLPresetHistory(FTop);
  FHistoryStrip->setObjectName(QStringLiteral("History"));
  FHistoryStrip->SetItemSize(TopHeight - 10);
  FHistoryStrip->OnItemClick = [this](TQDLPresetHistoryItem* Item) {
    GuardFramework("TQDLBrushComboBox", [&] { HistoryClicked(Item); });
  };
  top->addWidget(FHistoryStrip, 1);
  FCommonMenuButton = new TQDLPopupMenuButton(FTop);
  FCommonMenuButton->setObjectName(QStringLiteral("CommonMenuButton"));
  FCommonMenuButton->setFixedSize(ColumnWidth, ColumnItemHeight);
  FCommonMenuButton->setAutoRaise(true);
  FCommonMenuButton->hide();
  // The one menu button stands for the variant list's.
  connect(FCommonMenuButton, &QToolButton::clicked, this, [this] {
    GuardFramework("TQDLBrushComboBox", [&] {
      if (VariantEvents.OnButtonClick) VariantEvents.OnButtonClick(this, TButton::Menu);
    });
  });
  // Top alignment keeps the 22-pixel button level with the strip instead of centred in the
  // 36-pixel row.
  top->addWidget(FCommonMenuButton, 0, Qt::AlignTop);
  FTop->hide();
  root->addWidget(FTop);

  FSplitter = new TQDLSplitter(Qt::Horizontal, FDropDown);
  FSplitter->setObjectName(QStringLiteral("ViewSplitter"));
  FSplitter->SetTransparent(true);
  FSplitter->setHandleWidth(5);
  // Neither pane can be dragged down to zero width.
  FSplitter->setChildrenCollapsible(false);
  FSplitter->addWidget(CreatePane(TPart::Category));
  FSplitter->addWidget(CreatePane(TPart::Variant));
  FSplitter->setStretchFactor(0, 1);
  FSplitter->setStretchFactor(1, 1);
  const int half = DropDownStartSize.width() / 2;
  // The start width is split into two halves, with any odd pixel going to the variant pane. A
  // width of 400 gives 200 and 200, and a width of 401 would give 200 and 201.
  FSplitter->setSizes({half, DropDownStartSize.width() - half});
  root->addWidget(FSplitter, 1);
}

void TQDLBrushComboBox::PrepareDropDown() {
  // The drop-down keeps the size last given or dragged, never below its minimum.
  SetDropDownSize(DropDownSize());
}

bool TQDLBrushComboBox::CommonMenuInUse() const {
  // Needs all three conditions. With FCommonMenu on, the strip visible and Menu in the variant
  // set, the result is true. If the strip is hidden, the result is false even with FCommonMenu on,
  // because the shared button sits in the top row.
  return FCommonMenu && FHistory.Visible &&
         (FButtons[0].Visible.Contains(TButton::Menu) || FButtons[1].Visible.Contains(TButton::Menu));
}

void TQDLBrushComboBox::BuildView(TPart Part) {
  TQDLPresetView* view = FViews[size_t(Part)];
  const TQDLBrushComboBoxViewEvents& events = Events(Part);
  // The callbacks are copied from the part's events on every build, so changes made while the box
  // is closed take effect at the next opening.
  view->OnGetItemsCount = events.OnGetItemsCount;
  view->OnUpdateItem = events.OnUpdateItem;
  view->OnCreateItem = events.OnCreateItem;
  view->OnGetItemPreview = events.OnGetItemPreview;
  view->BuildItems();
  view->SelectItem(FSelected[size_t(Part)]);
  // From the top: a list scrolled as it was left would hide its first items.
  view->scrollToTop();
  view->ScrollToSelected();
}

void TQDLBrushComboBox::DropDownOpened() {
  if (FHistory.Visible) {
    FHistoryStrip->OnGetItemsCount = HistoryEvents.OnGetItemsCount;
    FHistoryStrip->OnCreateItem = HistoryEvents.OnCreateItem;
    FHistoryStrip->OnGetItemPreview = HistoryEvents.OnGetItemPreview;
    FHistoryStrip->BuildItems();
  }
  // Both lists are rebuilt from the owner's data at each opening, because DropDownClosed cleared
  // them.
  for (TPart part : Parts) BuildView(part);
  ApplyTopArea();
  ApplyButtons();
  if (OnShowDropDown) OnShowDropDown(this);
  // The variant list takes keyboard focus, since that is where a brush is picked.
  FViews[size_t(TPart::Variant)]->setFocus();
  // The lists have their final height only once the shown drop-down is laid out: the
  // chosen items are brought into view again then.
  QTimer::singleShot(0, this, [this] {
    // The drop-down may have closed before the deferred call runs, and by then its lists are
    // empty.
    if (!DropDownOpen()) return;
    for (TPart part : Parts) FViews[size_t(part)]->ScrollToSelected();
  });
}

void TQDLBrushComboBox::DropDownClosed() {
  // OnCloseDropDown runs before the items are cleared, so its handler still sees the built lists.
  if (OnCloseDropDown) OnCloseDropDown(this);
  // Built anew at each opening.
  FHistoryStrip->ClearItems();
  for (TPart part : Parts) FViews[size_t(part)]->ClearItems();
}

void TQDLBrushComboBox::ApplyTopArea() {
  // The top row shows when either the strip or the shared menu button needs it.
  FTop->setVisible(FHistory.Visible || CommonMenuInUse());
  FHistoryStrip->setVisible(FHistory.Visible);
  FHistoryStrip->SetPrompt(FHistory.Prompt);
}

void TQDLBrushComboBox::ApplyButtons() {
  const bool common = CommonMenuInUse();
  for (TPart part : Parts) {
    const TQDLPresetComboBoxButtonInfo& info = FButtons[size_t(part)];
    // A column is hidden when it has no button left to show. For example, with the shared button
    // in use and only Menu visible, WithoutMenu leaves an empty set and the column hides.
    FColumns[size_t(part)]->setVisible(common ? !WithoutMenu(info.Visible).Empty() : !info.Visible.Empty());
    for (int i = 0; i < 3; ++i) {
      const auto which = TButton(i);
      QToolButton* button = FButtonControls[size_t(part)][i];
      button->setIcon(ButtonIcon(info, which));
      // A list's own menu button gives way to the one beside the strip.
      button->setVisible(info.Visible.Contains(which) && !(common && which == TButton::Menu));
    }
  }
  // The shared button takes the variant list's menu image, which matches the VariantEvents routing
  // of its click.
  FCommonMenuButton->setIcon(ButtonIcon(FButtons[size_t(TPart::Variant)], TButton::Menu));
  FCommonMenuButton->setVisible(common);
}

void TQDLBrushComboBox::SetSelected(TPart Part, const TQDLPresetViewItemID& ID) {
  // An identifier equal to the current one is a no-op, so no event fires.
  if (ID == FSelected[size_t(Part)]) return;
  // FSelected is stored before SelectItem runs. If the view then reports its change, ViewChanged
  // finds the same identifier and returns, so OnChanged does not fire twice.
  FSelected[size_t(Part)] = ID;
  if (DropDownOpen()) FViews[size_t(Part)]->SelectItem(ID);
  if (OnChanged) OnChanged(this);
  UpdatePreview();
}

void TQDLBrushComboBox::ViewChanged(TPart Part) {
  const TQDLPresetViewItem* item = FViews[size_t(Part)]->GetSelectedItem();
  // No selection, or a selection equal to the stored one, changes nothing.
  if (!item || item->ID == FSelected[size_t(Part)]) return;
  FSelected[size_t(Part)] = item->ID;
  GuardFramework("TQDLBrushComboBox", [&] {
    if (OnChanged) OnChanged(this);
    UpdatePreview();
  });
}

void TQDLBrushComboBox::HistoryClicked(TQDLPresetHistoryItem* Item) {
  if (!Item || !HistoryEvents.OnGetViewItem) return;
  TQDLPresetViewItemID category{}, variant{};
  HistoryEvents.OnGetViewItem(Item, category, variant);
  // Both identifiers must be filled in; a thumbnail naming only one of them is ignored.
  if (IsEmptyPresetViewItemID(category) || IsEmptyPresetViewItemID(variant)) return;
  // The category goes first. The selector's change handler then rebuilds the variant list for that
  // category before the variant is selected in it, and OnChanged fires once for each part that
  // actually changed.
  SetSelected(TPart::Category, category);
  SetSelected(TPart::Variant, variant);
}

// The style is stored only in the view, which is created in the constructor.
TQDLPresetViewStyle TQDLBrushComboBox::Style(TPart Part) const { return FViews[size_t(Part)]->Style(); }

void TQDLBrushComboBox::SetStyle(TPart Part, TQDLPresetViewStyle Value) { FViews[size_t(Part)]->SetStyle(Value); }

void TQDLBrushComboBox::SetButtons(TPart Part, const TQDLPresetComboBoxButtonInfo& Value) {
  FButtons[size_t(Part)] = Value;
  // While the box is closed, the new settings are only stored, and DropDownOpened applies them at
  // the next opening.
  if (DropDownOpen()) ApplyTopArea(), ApplyButtons();
}

void TQDLBrushComboBox::SetHistory(const TQDLBrushComboBoxHistoryInfo& Value) {
  FHistory = Value;
  if (DropDownOpen()) ApplyTopArea(), ApplyButtons();
}

void TQDLBrushComboBox::SetCommonMenu(bool Value) {
  FCommonMenu = Value;
  if (DropDownOpen()) ApplyTopArea(), ApplyButtons();
}

void TQDLBrushComboBox::RebuildHistoryView() {
  // The strip is never built while it is hidden or while the box is closed.
  if (DropDownOpen() && FHistory.Visible) FHistoryStrip->BuildItems();
}

void TQDLBrushComboBox::RebuildCategoryView() {
  if (DropDownOpen()) BuildView(TPart::Category);
}

void TQDLBrushComboBox::RebuildVariantView() {
  if (DropDownOpen()) BuildView(TPart::Variant);
}

void TQDLBrushComboBox::UpdatePreview() {
  if (!OnGetPreview) return;
  GuardFramework("TQDLBrushComboBox", [&] {
    // Assigned even when empty: a brush without a picture clears the box.
    FPreview = OnGetPreview(this, QSizeF(PreviewRect().size()));
    update();
  });
}

void TQDLBrushComboBox::PreviewClicked() {
  if (OnPreviewClick) OnPreviewClick(this);
}

void TQDLBrushComboBox::PreviewDoubleClicked() {
  if (OnPreviewDblClick) OnPreviewDblClick(this);
}

void TQDLBrushComboBox::changeEvent(QEvent* Event) {
  TQDLCustomPresetComboBox::changeEvent(Event);
  // The base class handles the event first. The picture is then requested again, because it may
  // depend on palette and style colors.
  if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange) UpdatePreview();
}

void TQDLBrushComboBox::resizeEvent(QResizeEvent* Event) {
  TQDLCustomPresetComboBox::resizeEvent(Event);
  // A resize changes the size of the preview rectangle, so a picture of the new size is requested.
  UpdatePreview();
}

TQDLBrushSelector::TQDLBrushSelector(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  resize(150, 28);
  FComboBox = new TQDLBrushComboBox(this);
  FComboBox->setObjectName(QStringLiteral("ComboBox"));
  FComboBox->SetStyle(TPart::Category, TQDLPresetViewStyle::List);
  FComboBox->SetStyle(TPart::Variant, TQDLPresetViewStyle::Detailed);
  // The selector's minimum of 340 by 160 replaces the box's own minimum of 300 by 140.
  FComboBox->SetDropDownMinSize(QSize(340, 160));
  FComboBox->OnChanged = [this](TQDLBrushComboBox*) { ComboBoxChanged(); };
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The fixed width lets the stretch take the rest of the row for the painted texts.
  FComboBox->setFixedWidth(FComboBoxWidth);
  row->addWidget(FComboBox);
  // The texts are painted in the rest of the row.
  row->addStretch(1);
}

void TQDLBrushSelector::SetComboBoxWidth(int Value) {
  FComboBoxWidth = Value;
  FComboBox->setFixedWidth(Value);
  // The texts start FComboBoxWidth + 4 from the left, so they must be repainted at their new
  // offset.
  update();
}

void TQDLBrushSelector::ComboBoxChanged() {
  // Compares against the category seen at the previous change, not against the box's own state.
  const bool categoryChanged = Selected(TPart::Category) != FLastCategory;
  FLastCategory = Selected(TPart::Category);
  // The variants depend on the category.
  if (categoryChanged) FComboBox->RebuildVariantView();
  UpdateText();
  // The texts are refreshed before OnChanged fires, so handlers read the new captions.
  if (OnChanged) OnChanged(this);
}

void TQDLBrushSelector::UpdateText() {
  if (OnUpdateText) OnUpdateText(FTexts[0], FTexts[1]);
  update();
}

QRect TQDLBrushSelector::TextRect(TPart Part) const {
  const int left = FComboBoxWidth + 4;
  const int half = height() / 2;
  // At a height of 28, half is 14. The category band covers rows 0 to 13, row 14 holds the
  // separator, and the variant band covers rows 15 to 27.
  return Part == TPart::Category ? QRect(left, 0, width() - left, half) : QRect(left, half + 1, width() - left, height() - half - 1);
}

void TQDLBrushSelector::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Style element colors are used when they are set, with the foreground and panel border colors
  // as fallbacks.
  const QColor text = ToQColor(StyleElementColor("brushselectorstyle.categorytext", GetStyleColor(StyleColor::Foreground)));
  const QColor line = ToQColor(StyleElementColor("brushselectorstyle.separator", GetStyleColor(StyleColor::PanelBorder)));
  const QRect category = TextRect(TPart::Category), variant = TextRect(TPart::Variant);
  painter.setPen(line);
  painter.drawLine(category.left(), category.bottom() + 1, width() - 1, category.bottom() + 1);
  painter.setPen(text);
  const QFontMetrics metrics = fontMetrics();
  // The category text is centred vertically in its band minus the bottom pixel, while the variant
  // text sits on the bottom edge. Both are elided on the right to fit their width.
  painter.drawText(category.adjusted(0, 0, 0, -1), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(FTexts[0], Qt::ElideRight, category.width()));
  painter.drawText(variant, Qt::AlignLeft | Qt::AlignBottom,
                   metrics.elidedText(FTexts[1], Qt::ElideRight, variant.width()));
}

}  // namespace velvorin
