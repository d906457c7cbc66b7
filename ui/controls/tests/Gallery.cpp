/*
 * Builds one fixed-size window holding an instance of each control kind, filled with sample
 * values, so the whole set can be shown or captured as a single image. A local Place helper
 * creates each control on its parent, names it and sets its geometry, and the constructor walks
 * down each panel with a running y offset. Icons come from TSharedResources when an instance
 * exists; without one the tool strip stays empty and the icon buttons get no image. GrabGallery
 * shows the window, lets pending events run and returns the rendered pixels.
 */
#include "ui/controls/tests/Gallery.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTreeWidgetItem>

#include "platform/ui/AlignLayout.h"
#include "tessel/BackBuffer.h"
#include "ui/controls/AngleEdit.h"
#include "ui/controls/ArcDialEdit.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/ColorSetView.h"
#include "ui/controls/ColorTrackBar.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/DefaultPath.h"
#include "ui/controls/DockContentPanel.h"
#include "ui/controls/DragGrip.h"
#include "ui/controls/Edit.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/controls/Labl.h"
#include "ui/controls/LightSourceEdit.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/Memo.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/Panel.h"
#include "ui/controls/PopupMenuButton.h"
#include "ui/controls/ProgressBar.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/TabControl.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/controls/TransparencyGrid.h"
#include "ui/controls/TreeView.h"
#include "platform/ui/SvgImageList.h"

namespace velvorin::testing {

namespace {

// The control is constructed with Parent, so Qt's parent ownership deletes it with the window; the
// object name lets findChild locate it, as the constructor does for the checkbox.
template <class T>
T* Place(QWidget* Parent, const char* Name, int X, int Y, int W, int H) {
  auto* control = new T(Parent);
  control->setObjectName(QString::fromLatin1(Name));
  control->setGeometry(X, Y, W, H);
  return control;
}

// The checkerboard as a preview shows it behind transparent pixels.
class TGridView : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Fills a new image of the widget's current size on every paint, so the grid follows any resize,
  // and draws it at the origin.
  void paintEvent(QPaintEvent*) override {
    QImage image(size(), QImage::Format_ARGB32);
    FillSurfaceTransparencyGrid(image, TTransparencyGridSize::Default, TTransparencyGridColor::Light);
    QPainter(this).drawImage(0, 0, image);
  }
};

// adjustSize fits the label to its text, so callers pass only a position.
QLabel* Caption(QWidget* Parent, const QString& Text, int X, int Y) {
  auto* label = new TQDLLabel(Text, Parent);
  label->move(X, Y);
  label->adjustSize();
  return label;
}

}  // namespace

TGallery::TGallery() {
  setObjectName(QStringLiteral("GalleryForm"));
  setWindowTitle(QStringLiteral("Velvorin controls"));
  setAutoFillBackground(true);
  resize(760, 560);
  auto* bar = new TQDLMainMenu(this);
  bar->setObjectName(QStringLiteral("MainMenu"));
  bar->setGeometry(0, 0, 760, 24);
  // Each title adds an empty menu.
  for (const char* title : {"File", "Edit", "Layer", "Select", "View", "Window", "Help"}) bar->addMenu(QString::fromLatin1(title));

  // Tool strip with the shared tool icons.
  TSharedResources* shared = TSharedResources::Instance();
  auto* tools = Place<TQDLDockContentPanel>(this, "ToolsPanel", 8, 32, 40, 520);
  // With no shared resources the loop does not run; otherwise 19 buttons stack 26 pixels apart,
  // button i at y = 6 + 26 * i, so the last sits at 474 and ends at 498 inside the 520-high panel.
  for (int i = 0; shared && i < 19; ++i) {
    auto* button = Place<TQDLSpeedButton>(tools, qPrintable(QStringLiteral("Tool%1").arg(i)), 6, 6 + i * 26, 28, 24);
    button->setIcon(shared->ToolImages->Icon(i));
    button->setIconSize(QSize(18, 18));
    button->setCheckable(true);
    // Only the first tool shows as pressed.
    button->SetIsPressed(i == 0);
  }

  auto* left = Place<TQDLPanel>(this, "ControlsPanel", 56, 32, 330, 520);
  // Running top edge of the next row in the left panel; each row adds its height plus a gap, e.g.
  // 24 + 10 = 34 after the button row.
  int y = 8;
  auto* button = Place<TQDLButton>(left, "Button", 8, y, 90, 24);
  button->setText(QStringLiteral("Apply"));
  button->setDefault(true);
  Place<TQDLButton>(left, "Button2", 104, y, 90, 24)->setText(QStringLiteral("Cancel"));
  auto* popupButton = Place<TQDLPopupMenuButton>(left, "PopupMenuButton", 200, y, 30, 24);
  // The icon is looked up by name through IndexOf; without shared resources the button gets an
  // empty icon.
  popupButton->setIcon(shared ? shared->ButtonImages->Icon(shared->ButtonImages->IndexOf(QStringLiteral("Settings"))) : QIcon());
  // Starts 6 pixels above the row and is 36 high, so it overhangs the 24-high buttons by 6 pixels
  // at each end.
  Place<TQDLToolbarSeparator>(left, "ToolbarSeparator", 234, y - 6, 13, 36);
  auto* trash = Place<TQDLTransparentSpeedButton>(left, "TrashButton", 250, y, 28, 24);
  if (shared) trash->setIcon(shared->ButtonImages->Icon(shared->ButtonImages->IndexOf(QStringLiteral("Trash"))));
  y += 34;
  auto* edit = Place<TQDLEdit>(left, "Edit", 8, y, 150, 22);
  edit->setText(QStringLiteral("Untitled-1"));
  auto* combo = Place<TQDLComboBox>(left, "ComboBox", 166, y, 150, 22);
  combo->addItems({QStringLiteral("Normal"), QStringLiteral("Multiply"), QStringLiteral("Screen")});
  y += 30;
  Place<TQDLCheckBox>(left, "CheckBox", 8, y, 140, 20)->setText(QStringLiteral("Preserve opacity"));
  // Place's result went straight into setText, so the checkbox is fetched again by the name Place
  // gave it.
  auto* check = left->findChild<TQDLCheckBox*>(QStringLiteral("CheckBox"));
  check->setChecked(true);
  Place<TQDLRadioButton>(left, "RadioButton", 166, y, 140, 20)->setText(QStringLiteral("Pixels"));
  y += 28;
  auto* sizeLabel = Place<TQDLLabel>(left, "SizeLabel", 8, y + 2, 50, 20);
  sizeLabel->setText(QStringLiteral("Size"));
  auto* sizeEdit = Place<TQDLTrackBarEdit>(left, "SizeEdit", 60, y, 250, 22);
  sizeEdit->SetMaxValue(500);
  sizeEdit->SetEditWidth(36);
  sizeEdit->SetValue(120);
  sizeLabel->SetScrubControl(sizeEdit);
  y += 28;
  Caption(left, QStringLiteral("Angle"), 8, y + 3)->setObjectName(QStringLiteral("AngleLabel"));
  auto* dial = Place<TQDLArcDialEdit>(left, "ArcDialEdit", 60, y, 70, 26);
  dial->SetValue(45);
  auto* comboTrack = Place<TQDLComboTrackBar>(left, "ComboTrackBar", 150, y + 2, 90, 22);
  comboTrack->SetFrequency(0.1);
  comboTrack->SetValue(2.5);
  y += 34;
  auto* progress = Place<TQDLProgressBar>(left, "ProgressBar", 8, y, 302, 16);
  progress->setValue(64);
  y += 24;
  Place<TQDLSeparator>(left, "Separator", 8, y, 302, 6);
  y += 10;
  // Controls added to the group are positioned in the group's coordinates, not the panel's.
  auto* group = Place<TQDLGroupBox>(left, "GroupBox", 8, y, 302, 110);
  group->SetCaption(QStringLiteral("Light"));
  Place<TQDLAngleEdit>(group, "AngleEdit", 10, 22, 76, 76)->SetValue(30);
  Place<TQDLLightSourceEdit>(group, "LightSourceEdit", 100, 22, 76, 76);
  Place<TQDLDragGrip>(group, "DragGrip", 190, 40, 20, 40);
  // The group's 110 height plus an 8-pixel gap.
  y += 118;
  auto* list = Place<TQDLListBox>(left, "ListBox", 8, y, 145, 80);
  list->addItems({QStringLiteral("Round"), QStringLiteral("Flat"), QStringLiteral("Chalk")});
  list->setCurrentRow(1);
  auto* tree = Place<TQDLTreeView>(left, "TreeView", 165, y, 145, 80);
  tree->setHeaderHidden(true);
  auto* item = new QTreeWidgetItem(tree, {QStringLiteral("Group 1")});
  new QTreeWidgetItem(item, {QStringLiteral("Layer 2")});
  item->setExpanded(true);
  y += 88;
  auto* memo = Place<TQDLMemo>(left, "Memo", 8, y, 302, 50);
  memo->setPlainText(QStringLiteral("Notes on this document."));

  auto* right = Place<TQDLPanel>(this, "ColorsPanel", 394, 32, 358, 520);
  auto* tabs = Place<TQDLTabControl>(right, "TabControl", 8, 8, 342, 196);
  for (const char* title : {"Colors", "Swatches", "Info"}) {
    // Created without a parent; addTab takes it into the tab widget.
    auto* page = new TQDLTabItem();
    page->setObjectName(QString::fromLatin1(title) + QStringLiteral("Page"));
    tabs->addTab(page, QString::fromLatin1(title));
  }
  // Index 0 is the "Colors" page, added first.
  auto* page = tabs->widget(0);
  auto* picker = Place<TQDLColorPicker>(page, "ColorPicker", 6, 6, 150, 150);
  picker->SetValue(0xFF3A7BD5);
  auto* quad = Place<TQDLColorPicker>(page, "ColorPickerQuad", 164, 6, 150, 150);
  quad->SetStyle(TQDLColorPickerStyle::Quad);
  quad->SetValue(0xFFD53A7B);
  auto* selector = Place<TQDLColorSelector>(right, "ColorSelector", 8, 212, 41, 41);
  selector->SetForegroundColor(0xFFE04020);
  selector->SetBackgroundColor(0xFFF0F0F0);
  Place<TQDLColorPanel>(right, "ColorPanel", 58, 212, 23, 22)->SetValue(0xFF20A060);
  const std::pair<const char*, TQDLColorTrackBarChannel> bars[] = {{"RedEdit", TQDLColorTrackBarChannel::Red},
                                                                     {"GreenEdit", TQDLColorTrackBarChannel::Green},
                                                                     {"BlueEdit", TQDLColorTrackBarChannel::Blue}};
  // The three channel bars stack 22 pixels apart, at 212, 234 and 256.
  int by = 212;
  for (auto [name, channel] : bars) {
    auto* bar = Place<TQDLColorTrackBarEdit>(right, name, 90, by, 260, 20);
    bar->SetChannel(channel);
    bar->SetEditWidth(36);
    bar->SetColor(0xFF3A7BD5);
    by += 22;
  }
  auto* swatches = Place<TQDLColorSetView>(right, "ColorSetView", 8, 282, 117, 131);
  // Colors each swatch from its index: the multiplied index is cut to its low 24 bits and its top
  // byte is set, so the 100 swatches are computed rather than stored.
  swatches->OnGetSwatch = [](TQDLColorSetView*, int I) { return TAlphaColor(0xFF000000u | ((I * 2654435761u) & 0xFFFFFF)); };
  swatches->SetSwatchCount(100);
  Place<TGridView>(right, "TransparencyGrid", 134, 282, 64, 64);
  int gx = 134;
  // The number in each pair picks the glyph class below; the glyphs sit 40 pixels apart starting
  // at x = 134.
  for (auto [name, source] : {std::pair{"ErrorGlyph", 0}, std::pair{"WarningGlyph", 1}, std::pair{"InformationGlyph", 2},
                              std::pair{"ConfirmationGlyph", 3}}) {
    QWidget* glyph = source == 0   ? static_cast<QWidget*>(new TQDLErrorGlyph(right))
                     : source == 1 ? static_cast<QWidget*>(new TQDLWarningGlyph(right))
                     : source == 2 ? static_cast<QWidget*>(new TQDLInformationGlyph(right))
                                   : static_cast<QWidget*>(new TQDLConfirmationGlyph(right));
    glyph->setObjectName(QString::fromLatin1(name));
    glyph->setGeometry(gx, 352, 32, 32);
    gx += 40;
  }
  int px = 206;
  for (auto source : {TQDLPathSource::Checkmark, TQDLPathSource::DropDown, TQDLPathSource::Close, TQDLPathSource::OpenEye,
                      TQDLPathSource::Locked, TQDLPathSource::Menu}) {
    // Each path control is named after its source's integer value.
    auto* path = Place<TQDLDefaultPath>(right, qPrintable(QStringLiteral("Path%1").arg(int(source))), px, 288, 14, 14);
    path->SetSource(source);
    px += 22;
  }
  auto* html = Place<TQDLHtmlPanel>(right, "HtmlPanel", 134, 392, 216, 120);
  // The text mixes inline markup with newline-separated lines.
  html->SetText(QStringLiteral("<b>Velvorin</b> 8.0\nNatural media painting.\n<a href=\"https://example.org\">Release notes</a>"));
  auto* scrubPanel = Place<TQDLLabel>(right, "WindowLabel", 8, 420, 117, 20);
  scrubPanel->setText(QStringLiteral("Opaque label"));
  scrubPanel->SetTransparent(false);
}

// show and processEvents come first so the window is laid out and has handled pending events
// before grab renders it; the result is converted to ARGB32 so callers always get that format.
QImage GrabGallery(TGallery& Gallery) {
  Gallery.show();
  QApplication::processEvents();
  return Gallery.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace velvorin::testing
