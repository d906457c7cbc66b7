/*
 * Builds three demonstration main windows for the gallery grabs: a property bar strip under a
 * menu, a dock area with palettes around a document area, and a plain manager with captioned
 * panels and a slid-out side. The helpers in the anonymous namespace make frames and their
 * contents, and each constructor assembles its window, shows it, runs the event loop and only then
 * floats or slides out panels. The frames the galleries make are kept in Frames, and each
 * destructor resets Window first, deletes those frames, and then runs the event loop so deferred
 * deletions finish. GrabScreen composes a window's image with the visible tool windows lying over
 * it.
 */
#include "ui/docking/tests/DockGallery.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/controls/ColorSetView.h"
#include "ui/controls/ColorWheel.h"
#include "ui/controls/DockContentPanel.h"
#include "ui/controls/Labl.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/TabControl.h"
#include "ui/controls/TrackBarEdit.h"
#include "platform/ui/SvgImageList.h"
#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin::testing {

namespace {

// The document area stand-in: one document tab with a white page on the canvas grey.
class TCanvas : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Centres a 360 by 260 page with a shadow offset by 3 pixels; for a 700 by 500 widget the page's
  // top-left is (170, 120).
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), GetStyleQColor(StyleColor::EmptyBackground));
    const QRect page(width() / 2 - 180, height() / 2 - 130, 360, 260);
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(page, Qt::white);
  }
};

// Two document tabs, each a TCanvas; the tab control has no parent until the caller places it.
QWidget* MakeDocuments() {
  auto* tabs = new TQDLTabControl();
  tabs->setObjectName(QStringLiteral("DocumentArea"));
  tabs->addTab(new TCanvas(), QStringLiteral("Untitled-1 @ 50%"));
  tabs->addTab(new TCanvas(), QStringLiteral("Sketch.vld @ 100%"));
  return tabs;
}

// The identifier is also used as the object name. The frame is created without a parent, and the
// galleries record theirs in Frames to delete.
TQDLDockFrame* MakeFrame(const QString& Ident, const QString& Title, QPoint MinSize) {
  auto* frame = new TQDLDockFrame();
  frame->SetIdent(Ident);
  frame->SetText(Title);
  frame->SetMinSize(MinSize);
  frame->setObjectName(Ident);
  return frame;
}

// The outer layout has no margins and the inner one 6 on each side, so Content sits 6 pixels
// inside the frame.
void Fill(QWidget* Frame, QWidget* Content) {
  auto* layout = new QVBoxLayout(Frame);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panel = new TQDLDockContentPanel();
  auto* inner = new QVBoxLayout(panel);
  inner->setContentsMargins(6, 6, 6, 6);
  inner->addWidget(Content);
  layout->addWidget(panel);
}

QWidget* LayersList() {
  auto* list = new TQDLListBox();
  for (const char* name : {"Highlights", "Ink", "Colour wash", "Sketch", "Background"}) list->addItem(QString::fromLatin1(name));
  // Row 1, "Ink", is selected.
  list->setCurrentRow(1);
  return list;
}

QWidget* HistoryList() {
  auto* list = new TQDLListBox();
  for (const char* name : {"Open", "Brush stroke", "Brush stroke", "New layer", "Eraser stroke"}) list->addItem(QString::fromLatin1(name));
  // Selects row 4, the last entry.
  list->setCurrentRow(4);
  return list;
}

QWidget* Wheel() {
  auto* wheel = new TQDLColorWheel();
  wheel->SetColor(0xFF3C78D8);
  return wheel;
}

QWidget* Swatches() {
  auto* swatches = new TQDLColorSetView();
  // Each swatch index is multiplied with 32-bit unsigned wraparound and masked to its low 24 bits,
  // and the alpha byte is forced to 0xFF; index 0 gives 0xFF000000.
  swatches->OnGetSwatch = [](TQDLColorSetView*, int I) { return TAlphaColor(0xFF000000u | ((I * 2654435761u) & 0xFFFFFF)); };
  return swatches;
}

QWidget* BrushControls() {
  auto* box = new QWidget();
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  // Three labelled track bar edits, each with a maximum of 100 and set to 60, followed by a
  // stretch that pushes them to the top.
  for (const char* name : {"Size", "Opacity", "Wetness"}) {
    layout->addWidget(new TQDLLabel(QString::fromLatin1(name)));
    auto* edit = new TQDLTrackBarEdit();
    edit->SetMaxValue(100);
    edit->SetEditWidth(36);
    edit->SetValue(60);
    edit->setFixedHeight(22);
    layout->addWidget(edit);
  }
  layout->addStretch();
  return box;
}

QWidget* ToolStrip() {
  auto* strip = new TQDLDockContentPanel();
  TSharedResources* shared = TSharedResources::Instance();
  // With no shared resources the strip stays empty. Button i's top is 6 + 26·i, so the sixteenth,
  // i = 15, spans 396 to 420.
  for (int i = 0; shared && i < 16; ++i) {
    auto* button = new TQDLSpeedButton(strip);
    button->setGeometry(4, 6 + i * 26, 28, 24);
    button->setIcon(shared->ToolImages->Icon(i));
    button->setIconSize(QSize(18, 18));
    button->setCheckable(true);
    // Only the first tool is shown pressed.
    button->SetIsPressed(i == 0);
  }
  return strip;
}

QLabel* Note(const QString& Text) {
  auto* label = new TQDLLabel(Text);
  label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  label->setWordWrap(true);
  return label;
}

// A property bar frame with a fixed width and the height PropertyBarHeight, which is used as its
// minimum size too.
TQDLDockFrame* MakeBar(const QString& Ident, int Width) {
  auto* frame = MakeFrame(Ident, Ident, QPoint(Width, PropertyBarHeight));
  frame->SetStyle(TQDLDockFrameStyle::PropertyBar);
  frame->setFixedWidth(Width);
  return frame;
}

// A row of image buttons from X on, 23 by 22 with a gap of 1; returns the right end.
int AddButtons(QWidget* Bar, int X, std::initializer_list<int> Images, bool Tools = false) {
  TSharedResources* shared = TSharedResources::Instance();
  for (int image : Images) {
    auto* button = new TQDLSpeedButton(Bar);
    button->setGeometry(X, 4, 23, 22);
    if (shared) button->setIcon((Tools ? shared->ToolImages : shared->ButtonImages)->Icon(image));
    button->setIconSize(QSize(16, 16));
    X += 24;
  }
  return X;
}

TQDLDockFrame* OptionsBar() {
  auto* bar = MakeBar(QStringLiteral("options"), 430);
  AddButtons(bar, 2, {0}, true);
  (new TQDLToolbarSeparator(bar))->setGeometry(30, 3, 1, 24);
  // Each label and edit pair takes 192 pixels: the label is 52 wide, and the edit starts 56 in and
  // is 130 wide. The second pair, at 232, ends at 418, inside the bar's 430.
  int x = 40;
  for (const auto& [name, value] : {std::pair{"Size", 24}, std::pair{"Opacity", 80}}) {
    auto* label = new TQDLLabel(QString::fromLatin1(name), bar);
    label->setGeometry(x, 4, 52, 22);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    auto* edit = new TQDLTrackBarEdit(bar);
    edit->SetMaxValue(100);
    edit->SetEditWidth(36);
    edit->SetValue(value);
    edit->setGeometry(x + 56, 4, 130, 22);
    x += 192;
  }
  return bar;
}

}  // namespace

TPropertyBarGallery::TPropertyBarGallery() {
  // Makes sure an application exists before any widget is created.
  TestApplication();
  Window = std::make_unique<QWidget>();
  Window->setObjectName(QStringLiteral("MainForm"));
  Window->setAutoFillBackground(true);
  Window->setGeometry(20, 20, 1000, 360);
  auto* column = new QVBoxLayout(Window.get());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* menu = new TQDLMainMenu(Window.get());
  for (const char* title : {"File", "Edit", "Layer", "Select", "View", "Window", "Help"}) menu->addMenu(QString::fromLatin1(title));
  column->addWidget(menu);
  Area = new TQDLPropertyBarArea(Window.get());
  column->addWidget(Area);
  // The document area gets stretch 1, so it takes all the height the menu and bar strip leave.
  column->addWidget(MakeDocuments(), 1);

  auto* buttons = MakeBar(QStringLiteral("buttons"), 196);
  AddButtons(buttons, 2, {0, 1, 2, 3, 4, 5, 6, 7});
  auto* playback = MakeBar(QStringLiteral("playback"), 100);
  AddButtons(playback, 2, {8, 9, 10, 11});
  auto* quick = MakeBar(QStringLiteral("quickaccess"), 28);
  AddButtons(quick, 2, {12});
  // Records all four bars so the destructor deletes them.
  Frames = {OptionsBar(), buttons, playback, quick};
  Area->AddPanel(Frames[0], false, TQDLPropertyBarZone::Top);
  Area->AddPanel(buttons, false, TQDLPropertyBarZone::Top);
  Area->SetQuickAccess(quick);
  Window->show();
  ProcessEvents();
  // The floating dock is created only after the window is shown and laid out. It is placed at the
  // window's top-left plus (540, 190).
  TQDLPropertyBarDock* floating = Area->AddDock(TQDLPropertyBarZone::Floating);
  floating->SetLocation(Window->geometry().topLeft() + QPoint(540, 190));
  Area->InsertPanel(playback, false, floating);
  ProcessEvents();
}

TPropertyBarGallery::~TPropertyBarGallery() {
  // The window goes first, then the recorded frames, then the event loop runs so deferred
  // deletions finish.
  Window.reset();
  for (TQDLDockFrame* frame : Frames) delete frame;
  ProcessEvents();
}

TDockAreaGallery::TDockAreaGallery() {
  TestApplication();
  Window = std::make_unique<QWidget>();
  Window->setObjectName(QStringLiteral("MainForm"));
  Window->setAutoFillBackground(true);
  Window->setGeometry(20, 20, 1100, 720);
  auto* menu = new TQDLMainMenu(Window.get());
  // The menu fills the top 24 pixels, and the site below is 696 tall, so the two together fill the
  // 720-high window.
  menu->setGeometry(0, 0, 1100, 24);
  for (const char* title : {"File", "Edit", "Layer", "Select", "View", "Window", "Help"}) menu->addMenu(QString::fromLatin1(title));
  auto* site = new QWidget(Window.get());
  site->setGeometry(0, 24, 1100, 696);
  Area = new TQDLDockArea(site);
  Area->SetCentralControl(MakeDocuments());

  // Its minimum width of 36 matches the width a tool bar frame is given.
  auto* tools = MakeFrame(QStringLiteral("Tools"), QStringLiteral("Tools"), QPoint(36, 200));
  tools->SetStyle(TQDLDockFrameStyle::ToolBar);
  auto* layout = new QVBoxLayout(tools);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ToolStrip());
  auto* colors = MakeFrame(QStringLiteral("Colors"), QStringLiteral("Colors"), QPoint(200, 180));
  Fill(colors, Wheel());
  auto* swatches = MakeFrame(QStringLiteral("Swatches"), QStringLiteral("Swatches"), QPoint(200, 120));
  Fill(swatches, Swatches());
  auto* layers = MakeFrame(QStringLiteral("Layers"), QStringLiteral("Layers"), QPoint(200, 150));
  Fill(layers, LayersList());
  auto* history = MakeFrame(QStringLiteral("History"), QStringLiteral("History"), QPoint(200, 120));
  Fill(history, HistoryList());
  auto* brush = MakeFrame(QStringLiteral("Brush"), QStringLiteral("Brush"), QPoint(200, 170));
  Fill(brush, BrushControls());
  auto* info = MakeFrame(QStringLiteral("Info"), QStringLiteral("Info"), QPoint(200, 60));
  Fill(info, Note(QStringLiteral("X 1204  Y 388\nR 60  G 120  B 216")));
  Frames = {tools, colors, swatches, layers, history, brush, info};

  {
    // All panels are added within one update scope that ends at the closing brace. Colors goes on
    // the right side, Layers below Colors and Info below Layers. Swatches and History are tabbed
    // inside Colors and Layers.
    TUpdateScope update(Area);
    Tools = Area->AddDockPanel(tools, TFireDockPanelArea::LeftDockPanelArea, nullptr);
    Colors = Area->AddDockPanel(colors, QSizeF(260, 300), TFireDockPanelArea::RightDockPanelArea, nullptr);
    Area->AddDockPanel(swatches, TFireDockPanelArea::InsideDockPanelArea, Colors);
    Layers = Area->AddDockPanel(layers, QSizeF(260, 260), TFireDockPanelArea::BottomDockPanelArea, Colors);
    Area->AddDockPanel(history, TFireDockPanelArea::InsideDockPanelArea, Layers);
    Area->AddDockPanel(info, QSizeF(260, 90), TFireDockPanelArea::BottomDockPanelArea, Layers);
    // With no area given, the brush panel starts closed, like the palette in the dock area test,
    // and is floated later.
    Brush = Area->AddDockPanel(brush);
  }
  Window->show();
  ProcessEvents();
  Area->ShowDockPanel(Layers, false);
  Area->ShowDockPanel(Colors, false);
  // The brush palette floats over the document area.
  Area->SetDockPanelFloat(Brush, true);
  // The floating window's geometry is set only if the brush's top dock window really is a
  // TFireDockWindow. It is placed 560 by 330 in from the main window's corner, at 230 by 240.
  if (auto* window = dynamic_cast<TFireDockWindow*>(Brush->TopDockWindow()))
    window->ShowOnScreen(QRect(Window->geometry().topLeft() + QPoint(560, 330), QSize(230, 240)));
  ProcessEvents();
}

TDockAreaGallery::~TDockAreaGallery() {
  Window.reset();
  for (TQDLDockFrame* frame : Frames) delete frame;
  ProcessEvents();
}

TCaptionGallery::TCaptionGallery() {
  TestApplication();
  Window = std::make_unique<QWidget>();
  Window->setObjectName(QStringLiteral("CaptionForm"));
  Window->setAutoFillBackground(true);
  Window->setGeometry(20, 20, 900, 600);
  Manager = new TFireDockPanelManager(Window.get());
  Manager->SetCentralControl(MakeDocuments());
  // Creates a panel by title, then gives it the same string as its ID and the supplied content.
  auto add = [&](const QString& Title, TFireDockPanelArea Area, TFireDockPanelBase* Target, QSizeF Size, QWidget* Content) {
    TFireDockControlPanel* panel = Manager->AddDockPanel(Title, Size, Area, Target);
    panel->SetID(Title);
    panel->SetContent(Content);
    return panel;
  };
  {
    TUpdateScope update(Manager);
    Navigator = add(QStringLiteral("Navigator"), TFireDockPanelArea::RightDockPanelArea, nullptr, QSizeF(250, 220),
                    Note(QStringLiteral("Navigator")));
    History = add(QStringLiteral("History"), TFireDockPanelArea::BottomDockPanelArea, Navigator, QSizeF(250, 200),
                  HistoryList());
    add(QStringLiteral("Layers"), TFireDockPanelArea::InsideDockPanelArea, History, QSizeF(250, 200), LayersList());
    Brushes = add(QStringLiteral("Brushes"), TFireDockPanelArea::LeftDockPanelArea, nullptr, QSizeF(220, 300), BrushControls());
    Info = add(QStringLiteral("Info"), TFireDockPanelArea::BottomDockPanelArea, nullptr, QSizeF(300, 90),
               Note(QStringLiteral("X 1204  Y 388")));
  }
  Window->show();
  ProcessEvents();
  Manager->ShowDockPanel(History, false);
  // The brushes go to the left side and slide out.
  Manager->SetDockPanelAutoHide(Brushes, true);
  ProcessEvents();
  Manager->ShowDockPanel(Brushes, true);
  ProcessEvents();
  // Steps the slide animation by hand until it reports none running, so the grab shows the side
  // fully out.
  if (TFireDockAutoHideWindow* side = Manager->LayoutEngine()->GetAutoHideWindow(TFireDockPanelArea::LeftDockPanelArea))
    if (TFireDockAutoHideLayoutPanel* panel = side->GetAutoHidePanel())
      while (panel->HasAnimatoin()) {
        panel->DoAnimationTimer();
        QApplication::processEvents();
      }
  ProcessEvents();
}

TCaptionGallery::~TCaptionGallery() {
  // Unlike the other galleries, this one records no frames of its own to delete.
  Window.reset();
  ProcessEvents();
}

QImage GrabScreen(QWidget* Window) {
  // Converting to ARGB32 gives an image format the painter can draw other windows onto.
  QImage image = Window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  QPainter painter(&image);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // Only visible windows of type Qt::Tool other than Window itself are painted over.
    if (top == Window || !top->isVisible() || top->windowType() != Qt::Tool) continue;
    const QImage picture = top->grab().toImage();
    // Positions are made relative to the window's corner. A tool window at (580, 350) over a
    // window at (20, 20) is drawn at (560, 330).
    painter.drawImage(top->geometry().topLeft() - Window->geometry().topLeft(), picture);
  }
  return image;
}

}  // namespace velvorin::testing
