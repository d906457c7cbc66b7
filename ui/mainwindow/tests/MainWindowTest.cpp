// The main window with real document windows: opening, activating, arranging and
// closing them, zooming, scrolling and turning the view, and the status bar's lines.
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QWheelEvent>
#include <cmath>
#include <new>

#include "commands/interfaces/Clipboard.h"
#include "input/interfaces/Stylus.h"
#include "ui/controls/MenuItem.h"
#include "workspace/interfaces/QuickInfo.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"
#include "ui/mainwindow/menus/MainMenu.h"
#include "services/interfaces/Preferences.h"
#include "ui/mainwindow/DocumentStatusBar.h"
#include "tools/EventHelper.h"
#include "tools/ToolsHelper.h"
#include "workspace/interfaces/Frames.h"
#include "ui/mainwindow/tests/MainWindowFixture.h"

namespace velvorin {
namespace {

using testing::MainWindowTest;

// Two documents are opened so that activation has a real choice: the newest one starts active and
// selected, SetActive moves the selection to the other frame, and closing the active one hands
// activity to the one left.
TEST_F(MainWindowTest, DocumentWindowsOpenActivateAndClose) {
  const auto first = Open("first.vld");
  const auto second = Open("second.vld", 120, 80);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->ID(), second->ID());
  EXPECT_EQ(Area().FrameCount(), 2);
  EXPECT_EQ(Documents->GetActive()->ID(), second->ID()) << "a new window is the active one";
  EXPECT_EQ(Area().SelectedFrame(), Frame(second));
  EXPECT_TRUE(Frame(second)->isVisible());

  Documents->SetActive(first->ID());
  Settle();
  EXPECT_EQ(Documents->GetActive()->ID(), first->ID());
  EXPECT_EQ(Area().SelectedFrame(), Frame(first));
  EXPECT_TRUE(Frame(first)->isVisible());
  // The title begins with the name, the zoom and the colour depth; startsWith leaves room for
  // whatever follows, such as the " *" that a changed document gets in the next test.
  EXPECT_TRUE(Frame(first)->DocumentTitle().startsWith("first.vld @ 100% (8-bit)"));

  // Close returns true once the frame is gone; the dialog stub records every question in Messages,
  // so an empty list shows that no question was raised for an unmodified document.
  EXPECT_TRUE(Documents->Close(first->ID()));
  Settle();
  EXPECT_EQ(Area().FrameCount(), 1);
  EXPECT_EQ(Documents->Get(first->ID()), nullptr);
  EXPECT_EQ(Documents->GetActive()->ID(), second->ID()) << "the one left becomes active";
  EXPECT_TRUE(Dialogs->Messages.empty()) << "an unchanged document closes without a question";
}

TEST_F(MainWindowTest, AChangedDocumentAsksBeforeItsWindowCloses) {
  const auto document = Open("changed.vld");
  document->Data()->SetModified(true);
  // The stub hands out its answers in order, one per question: the first Close gets Cancel and the
  // second gets No.
  Dialogs->Answers = {mrCancel, mrNo};
  EXPECT_FALSE(Documents->Close(document->ID())) << "Cancel keeps the window";
  Settle();
  EXPECT_EQ(Area().FrameCount(), 1);
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_EQ(Dialogs->Messages[0], "Save changes to \"changed.vld\" before closing?");
  EXPECT_TRUE(Frame(document)->DocumentTitle().endsWith(" *"));

  // No drops the changes and closes, which makes two recorded questions in all; with no document
  // left, GetActive returns null.
  EXPECT_TRUE(Documents->Close(document->ID())) << "No closes without saving";
  Settle();
  EXPECT_EQ(Area().FrameCount(), 0);
  EXPECT_EQ(Dialogs->Messages.size(), 2u);
  EXPECT_EQ(Documents->GetActive(), nullptr);
}

TEST_F(MainWindowTest, TilesShowDocumentsSideBySideAndOneTileGathersThem) {
  const auto a = Open("a.vld"), b = Open("b.vld"), c = Open("c.vld"), d = Open("d.vld");
  auto arrangement = Container->Resolve<IDocumentArea>();
  struct TCase {
    TQDLDocumentAreaArrangement Arrangement;
    int Groups;
  };
  // The cases run in this order, each starting from the layout the previous one left, and OneTile
  // comes last so that gathering four tiles back into one group is also checked.
  for (const TCase& t : {TCase{TQDLDocumentAreaArrangement::TwoTilesVert, 2}, TCase{TQDLDocumentAreaArrangement::FourTiles, 4},
                         TCase{TQDLDocumentAreaArrangement::TwoTilesHorz, 2}, TCase{TQDLDocumentAreaArrangement::OneTile, 1}}) {
    SCOPED_TRACE(EnumName(t.Arrangement));
    ASSERT_TRUE(arrangement->SupportsArrangement(t.Arrangement));
    arrangement->SetArrangement(t.Arrangement);
    Settle();
    EXPECT_EQ(arrangement->GetArrangement(), t.Arrangement);
    EXPECT_EQ(Area().GroupCount(), t.Groups);
    EXPECT_EQ(Area().FrameCount(), 4) << "arranging closes nothing";
    // Each tile shows a document of its own, side by side without overlapping.
    std::vector<QRect> shown;
    // Rectangles are mapped into the main window's coordinates so that frames in different
    // splitter panes can be compared; with one visible document per tile, the visible count must
    // equal the group count, for example four in FourTiles.
    for (const auto& document : {a, b, c, d})
      if (TDocumentFrame* frame = Frame(document); frame->isVisible())
        shown.push_back(QRect(frame->mapTo(Form.get(), QPoint(0, 0)), frame->size()));
    EXPECT_EQ(int(shown.size()), t.Groups);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(shown[i].intersects(shown[j]));
  }
}

// Dragging a splitter as far as it goes leaves every tile at least 240 pixels along
// the splitter's axis; a single tile has no splitter and no such floor.
TEST_F(MainWindowTest, SplittersKeepEveryTileAtLeast240Pixels) {
  // Four documents, so that every tile of FourTiles has one.
  const auto a = Open("a.vld"), b = Open("b.vld"), c = Open("c.vld"), d = Open("d.vld");
  auto arrangement = Container->Resolve<IDocumentArea>();
  for (const TQDLDocumentAreaArrangement value :
       {TQDLDocumentAreaArrangement::TwoTilesVert, TQDLDocumentAreaArrangement::TwoTilesHorz,
        TQDLDocumentAreaArrangement::FourTiles}) {
    SCOPED_TRACE(EnumName(value));
    arrangement->SetArrangement(value);
    Settle();
    // Every splitter pushed towards its first tile, then towards its last.
    for (const bool first : {true, false}) {
      for (QSplitter* splitter : Area().findChildren<QSplitter*>()) {
        // extent is the splitter's whole length along its axis; sizes of {1, extent} ask the first
        // pane to shrink to one pixel, so only a minimum size on the tiles can hold them at 240.
        const int extent = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
        splitter->setSizes(first ? QList<int>{1, extent} : QList<int>{extent, 1});
      }
      Settle();
      for (int i = 0; i < Area().GroupCount(); ++i) {
        const QWidget* tile = Area().Group(i);
        // Only the axis a layout splits along is checked: TwoTilesHorz has no floor on width,
        // TwoTilesVert has none on height, and FourTiles checks both.
        if (value != TQDLDocumentAreaArrangement::TwoTilesHorz) EXPECT_GE(tile->width(), 240) << i;
        if (value != TQDLDocumentAreaArrangement::TwoTilesVert) EXPECT_GE(tile->height(), 240) << i;
      }
    }
  }
  arrangement->SetArrangement(TQDLDocumentAreaArrangement::OneTile);
  Settle();
  // Gathering everything into one tile clears the floor again, leaving a minimum of 0 by 0.
  EXPECT_EQ(Area().Group(0)->minimumSize(), QSize(0, 0));
}

TEST_F(MainWindowTest, TheWheelZoomsByStepsAndTheZoomBoxSetsAnyScale) {
  const auto document = Open("zoom.vld", 400, 300);
  TDocumentFrame* frame = Frame(document);
  QWidget* viewer = frame->Viewer();
  // Each call sends one wheel notch of 120 at the viewer's centre and lets it settle; a positive
  // delta zooms in and a negative one zooms out.
  const auto turn = [&](int Delta) {
    const QPointF at(viewer->width() / 2.0, viewer->height() / 2.0);
    QWheelEvent wheel(at, viewer->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer, &wheel);
    Settle();
  };
  EXPECT_FLOAT_EQ(document->GetScale(), 1.0f);
  turn(120);
  const float zoomedIn = document->GetScale();
  EXPECT_GT(zoomedIn, 1.0f) << "away from the user zooms in";
  // Stepping in and then out lands back on exactly 1.0, so the steps in both directions pass
  // through 100%.
  turn(-120);
  EXPECT_FLOAT_EQ(document->GetScale(), 1.0f) << "one step back";
  turn(-120);
  EXPECT_LT(document->GetScale(), 1.0f);

  QLineEdit* box = frame->StatusBar()->ZoomBox();
  const auto commit = [&](const QString& Text) {
    // As typed: the box commits what the user changed.
    box->selectAll();
    box->insert(Text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    Settle();
  };
  // The typed number is read as a percentage, so "250" gives a scale of 2.5, and the box reformats
  // it with a percent sign.
  commit(QStringLiteral("250"));
  EXPECT_FLOAT_EQ(document->GetScale(), 2.5f);
  EXPECT_EQ(box->text(), QStringLiteral("250%"));
  EXPECT_TRUE(frame->DocumentTitle().contains(QStringLiteral("@ 250%")));
  commit(QStringLiteral("abc"));
  EXPECT_FLOAT_EQ(document->GetScale(), 2.5f) << "an unreadable zoom changes nothing";
  EXPECT_EQ(box->text(), QStringLiteral("250%")) << "and the box shows the zoom again";
  // 100000% would be a scale of 1000; it is clamped to TDocumentFrame::MaxScale.
  commit(QStringLiteral("100000"));
  EXPECT_FLOAT_EQ(document->GetScale(), TDocumentFrame::MaxScale) << "held to the largest zoom";
  // Two decimals are kept in the box; the width check requires the whole text plus 4 pixels of
  // margin to fit inside it.
  commit(QStringLiteral("66.67"));
  EXPECT_EQ(box->text(), QStringLiteral("66.67%"));
  EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 4, box->width()) << "the whole zoom shows, not its end";
}

TEST_F(MainWindowTest, TheViewScrollsAndTurns) {
  const auto document = Open("large.vld", 3000, 2000);
  // corner maps the document's origin into viewport coordinates. Scrolling to (100, 50) must move
  // it by exactly those amounts, compared by absolute value so that either sign passes.
  const auto corner = [&] { return document->Convert(TPoint{0, 0}, TDocumentConvertOption::DocumentToViewport); };
  const TPoint before = corner();
  document->Scroll(100, 50, TDocumentScrollOption::ToPosition);
  Settle();
  const TPoint scrolled = corner();
  EXPECT_EQ(std::abs(scrolled.X - before.X), 100);
  EXPECT_EQ(std::abs(scrolled.Y - before.Y), 50);

  // A quarter turn stands a wide document upright on screen.
  const auto wide = Open("wide.vld", 400, 200);
  QWidget* viewer = Frame(wide)->Viewer();
  // whiteBox is the bounding box of pure white pixels, with alpha ignored, and it leaves out a
  // 24-pixel band at the right and bottom. At 100%, a 400 by 200 document gives 400 by 200, and
  // after a quarter turn 200 by 400.
  const auto whiteBox = [&] {
    const QImage image = viewer->grab().toImage();
    QRect box;
    // Inside the scroll bars.
    for (int y = 0; y < image.height() - 24; ++y)
      for (int x = 0; x < image.width() - 24; ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return box;
  };
  EXPECT_EQ(whiteBox().size(), QSize(400, 200));
  wide->SetAngle(90);
  Settle();
  EXPECT_EQ(wide->GetAngle(), 90);
  EXPECT_EQ(whiteBox().size(), QSize(200, 400));
  // SetAngle sets the angle rather than adding to it: 90 and then -90 leaves 270, not 0, so
  // negative angles are brought into range.
  document->SetAngle(90);
  document->SetAngle(-90);
  EXPECT_EQ(document->GetAngle(), 270) << "a turn to the left is three to the right";
}

// A canvas of a new size (a crop, the canvas size, their undo) gives the navigator a
// new picture of the document and a new view box.
TEST_F(MainWindowTest, AResizedCanvasRedrawsTheNavigatorsPicture) {
  const auto document = Open("resized.vld", 300, 200);
  // Calls is cleared after Open, so only the updates caused by the resize are counted: exactly one
  // for this document, carrying both the Preview and the ViewBox options.
  Frames->Calls.clear();
  document->Update(WholeDocumentArea, TDocumentUpdateOption::Resize);
  ASSERT_EQ(Frames->Calls.size(), 1u);
  EXPECT_EQ(Frames->Calls[0].first, document->ID());
  EXPECT_TRUE(Frames->Calls[0].second.Contains(TFrameNavigatorUpdateOption::Preview));
  EXPECT_TRUE(Frames->Calls[0].second.Contains(TFrameNavigatorUpdateOption::ViewBox));
}

// Keeps the characters of the keys it is given.
class TTypingTool : public ITool, public IToolKeyboardEvents {
 public:
  // The tool reports itself as the Text tool and is never in use. KeyboardDown appends KeyChar and
  // skips a zero KeyChar, such as Shift's, so Typed holds only characters.
  TToolName Name() override { return TToolName::Text; }
  bool GetInUse() override { return false; }
  void KeyboardDown(int32_t, const TToolKeyboardEventData& Data) override {
    if (Data.KeyChar) Typed += char(Data.KeyChar);
  }
  void KeyboardUp(int32_t, const TToolKeyboardEventData&) override {}
  std::string Typed;
};

// A capital comes as Shift and the letter in the same millisecond, and the toolkit may
// build the second event where the first one was: the letter still reaches the tool.
TEST_F(MainWindowTest, AKeyInTheSameMillisecondAsShiftReachesTheTool) {
  auto typing = std::make_shared<TTypingTool>();
  Tools->Active = typing;
  const auto document = Open("typed.vld");
  QWidget* viewer = Frame(document)->Viewer();
  // Both events are built by placement new in this one stack buffer and carry the same timestamp
  // of 1000, so the letter's event has the same address and time as the Shift press.
  alignas(QKeyEvent) unsigned char place[sizeof(QKeyEvent)];
  auto send = [&](int Key, Qt::KeyboardModifiers Modifiers, const QString& Text) {
    auto* event = new (place) QKeyEvent(QEvent::KeyPress, Key, Modifiers, Text);
    event->setTimestamp(1000);
    QApplication::sendEvent(viewer, event);
    // The destructor is called by hand because placement new has no matching delete; the buffer is
    // then reused by the next call.
    event->~QKeyEvent();
  };
  send(Qt::Key_Shift, Qt::ShiftModifier, QString());
  send(Qt::Key_H, Qt::ShiftModifier, QStringLiteral("H"));
  EXPECT_EQ(typing->Typed, "H");
}

// The document starts with one layer, and AddPixel puts a pixel on "Layer 1", which brings the
// count to 2. The next document shows 1.
TEST_F(MainWindowTest, TheStatusBarShowsSizeToolMemoryAndLayers) {
  const auto document = Open("status.vld", 640, 480);
  AddPixel(*document->Data(), "Layer 1");
  TDocumentFrameStatusBar& bar = *Frame(document)->StatusBar();
  EXPECT_EQ(bar.ContentText(TStatusBarContent::DocumentSizes), "640 pixels x 480 pixels, Res. 72 dpi");
  EXPECT_EQ(bar.ContentText(TStatusBarContent::CurrentTool), "Brush");
  EXPECT_EQ(bar.ContentText(TStatusBarContent::LayerCount), "Layers: 2");
  // rfind with a start of 0 can only match at the beginning, so these are prefix tests; the memory
  // line must also contain a '/'.
  EXPECT_EQ(bar.ContentText(TStatusBarContent::MemoryUsage).rfind("Memory: ", 0), 0u);
  EXPECT_NE(bar.ContentText(TStatusBarContent::MemoryUsage).find('/'), std::string::npos);
  EXPECT_EQ(bar.ContentText(TStatusBarContent::FileSizes).rfind("Doc: ", 0), 0u);
  // The label shows the chosen line; the choice carries over to the next window.
  bar.SetContent(TStatusBarContent::LayerCount);
  EXPECT_EQ(bar.Label()->text(), QStringLiteral("Layers: 2"));
  const auto next = Open("next.vld");
  EXPECT_EQ(Frame(next)->StatusBar()->Content(), TStatusBarContent::LayerCount);
  EXPECT_EQ(Frame(next)->StatusBar()->Label()->text(), QStringLiteral("Layers: 1"));
}

// The status bar sits in the viewer's scroll-bar row, beneath which the viewer paints
// nothing: after a change of style it must show the new colours and only the new text.
TEST_F(MainWindowTest, TheStatusBarRepaintsInANewStyleWithoutItsOldText) {
  const auto document = Open("restyle.vld", 640, 480);
  TDocumentFrameStatusBar& bar = *Frame(document)->StatusBar();
  bar.SetContent(TStatusBarContent::DocumentSizes);
  Settle();
  QLabel* label = bar.Label();
  ASSERT_TRUE(label->isVisible());
  // The pixels are taken from the screen through grabWindow after a repaint, so the image holds
  // what was really painted there, including any leftovers of old text.
  const auto grabLabel = [&] {
    Form->repaint();
    Settle();
    const QPoint at = label->mapTo(Form.get(), QPoint(0, 0));
    return Form->screen()->grabWindow(Form->winId(), at.x(), at.y(), label->width(), label->height()).toImage();
  };
  const QImage dark = grabLabel();
  ASSERT_FALSE(dark.isNull());

  // The preference message makes the widgets restyle, and the layer line is shorter than the sizes
  // line. The style goes back to Dark before the ASSERT, because a failing ASSERT returns at once.
  SetStyleType(TQDLFMXStyleType::Light);
  Messenger->Send<TPreferencesEntryChangedMessage>(this, TPreferencesEntry::Style);
  bar.SetContent(TStatusBarContent::LayerCount);
  const QImage light = grabLabel();
  SetStyleType(TQDLFMXStyleType::Dark);
  ASSERT_EQ(light.size(), dark.size());

  // Outside the new, shorter text every pixel is the light background.
  const QRect text = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                         label->fontMetrics().size(0, label->text()) + QSize(2, 2), label->rect());
  // The background is sampled at x = 1, half-way down, which is taken to lie outside the centred
  // text; the rectangle it is compared against is the text's size plus 2 pixels, centred in the
  // label.
  const QColor background = light.pixelColor(1, light.height() / 2);
  EXPECT_GT(background.lightness(), 160) << "the bar keeps the dark style's colour";
  // Each pixel outside that rectangle that differs from the background counts as stale, so even a
  // single pixel of the old, longer text fails the test.
  int stale = 0;
  for (int y = 0; y < light.height(); ++y)
    for (int x = 0; x < light.width(); ++x)
      if (!text.contains(x, y) && light.pixelColor(x, y) != background) ++stale;
  EXPECT_EQ(stale, 0) << "pixels of the old text remain beside the new";
  QDir().mkpath(QStringLiteral(VELVORIN_ARTIFACT_DIR));
  light.save(QStringLiteral(VELVORIN_ARTIFACT_DIR) + "/status-bar-restyled-offscreen.png");
}

TEST_F(MainWindowTest, ActivatingTheWindowTakesOverTheSystemClipboard) {
  const auto& clipboard = Clipboard;
  QWidget other;
  other.show();
  // Another window is activated first, so that activating the main window afterwards is a real
  // change of focus.
  other.activateWindow();
  Settle();
  // The count is taken only after the other window is active, so the one expected import belongs
  // to the main window's activation.
  const int before = clipboard->Imports;
  Form->activateWindow();
  Settle();
  ASSERT_TRUE(Form->isActiveWindow());
  EXPECT_EQ(clipboard->Imports, before + 1);
  other.activateWindow();
  Settle();
  EXPECT_EQ(clipboard->Imports, before + 1) << "losing the focus imports nothing";
}

TEST_F(MainWindowTest, TheAboutItemNamesTheProgram) {
  // The item is looked up by its object name, so the check covers only its visible text.
  const QAction* about = FindMenuItem(Form->menuBar(), QStringLiteral("MenuHelpAbout"));
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->text(), QStringLiteral("About Velvorin..."));
}

// The close cross of a docked palette does nothing while the palettes or the whole
// program are blocked, and closes it again once they are free.
TEST_F(MainWindowTest, APaletteStaysOpenWhileThePalettesAreBlocked) {
  // A bare dock frame in the Palette style is docked on the right, so that its panel can be closed
  // through ClosePanel.
  TQDLDockFrame frame;
  frame.SetIdent(QStringLiteral("probe"));
  frame.SetText(QStringLiteral("Probe"));
  frame.SetStyle(TQDLDockFrameStyle::Palette);
  TFireDockControlPanel* panel =
      Form->DockArea()->AddDockPanel(&frame, TFireDockPanelArea::RightDockPanelArea, nullptr);
  ASSERT_NE(panel, nullptr);
  Settle();
  ASSERT_FALSE(panel->IsClosed());
  // Each kind of block is lifted before the next one is tried, so that each is tested alone.
  // Blocking MainMenu afterwards shows that not every block holds the palettes.
  for (const TInteraction blocked : {TInteraction::Palettes, TInteraction::Application}) {
    SCOPED_TRACE(EnumName(blocked));
    Interaction->Block(blocked);
    panel->ClosePanel();
    EXPECT_FALSE(panel->IsClosed());
    Interaction->Unblock(blocked);
  }
  Interaction->Block(TInteraction::MainMenu);
  panel->ClosePanel();
  EXPECT_TRUE(panel->IsClosed()) << "a blocked menu leaves the palettes free";
  Interaction->Unblock(TInteraction::MainMenu);
}

TEST_F(MainWindowTest, TurningThePenOverSaysWhichEndPaintsNow) {
  const auto& stylus = Stylus;
  const auto& quickInfo = QuickInfo;
  // Eraser is sent twice; the repeat does not change the active end, so it adds no notice. Pen
  // then switches back, which makes two notices, the first of them AutoHide.
  Messenger->Send<TPenTabletActiveCursorChangedMessage>(this, TPenTabletCursor::Eraser);
  Messenger->Send<TPenTabletActiveCursorChangedMessage>(this, TPenTabletCursor::Eraser);
  Messenger->Send<TPenTabletActiveCursorChangedMessage>(this, TPenTabletCursor::Pen);
  Settle();
  EXPECT_EQ(stylus->FActive, TPenTabletCursor::Pen);
  ASSERT_EQ(quickInfo->Texts.size(), 2u) << "the same end again switched nothing";
  EXPECT_EQ(quickInfo->Texts[0], "New tablet tool detected: Eraser");
  EXPECT_EQ(quickInfo->Texts[1], "New tablet tool detected: Pen");
  EXPECT_EQ(quickInfo->Styles[0], TQuickInfoStyle::AutoHide);
}

}  // namespace
}  // namespace velvorin
