// The crop tool on a real document view: the frame overlay's handles, drags and
// shield drawn into the back buffer at two zoom levels and a turned view; the drag
// that creates a frame (ratio, square, too small), editing by keys, applying and
// cancelling, the outside warning, and that the interface is given back on every
// path, also when the crop raises.
#include "platform/ui/Keys.h"
#include "tools/crop/CropTool.h"

#include <QImage>
#include <stdexcept>

#include "commands/tests/CommandFakes.h"
#include "document/history/History.h"
#include "tools/tests/OneShotTestSupport.h"
#include "tools/tests/QuickInfoFake.h"

namespace velvorin::tool_testing {
namespace {

using B = TMouseButton;
using S = TEditOverlayDragState;

// The memory query raises, so applying a crop throws partway; the size query always passes.
class TThrowingCropCheck : public ICheck {
 public:
  bool IsMemoryOk(TCheckMemory, int64_t) override { throw std::runtime_error("check failed"); }
  bool IsSizeOk(int32_t, int32_t) override { return true; }
};

// A 200 x 100 document in a 640 x 480 viewer at scale 1, with the state-changed and outside
// messages collected.
class CropToolTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    Doc = NewDocument(200, 100);
    Doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get(), true);
    Window->Viewer->resize(640, 480);
    Window->Viewer->SetScale(1);
    Tool = MakeTool(Check);
    States = Watch<TCropToolStateChangedMessage>();
    Outside = Watch<TCropToolOutsideMessage>();
  }
  // Releases the tool before the base fixture's own teardown runs.
  void TearDown() override {
    Tool.reset();
    OneShotToolTest::TearDown();
  }
  std::shared_ptr<TCropTool> MakeTool(std::shared_ptr<ICheck> UsedCheck) {
    auto tool = std::make_shared<TCropTool>(Documents, Messenger, Plain, Interaction, Info, Preferences, Factory,
                                            UsedCheck, Frames, Progress, Colors);
    tool->Initialize();
    return tool;
  }
  // Converts a document point to the viewport, so the event carries both positions as the viewer
  // would.
  TToolMouseEventData At(B Button, TPoint DocPos, TShiftState Shift = {}) {
    const TPoint v = Window->Convert(DocPos, TDocumentConvertOption::DocumentToViewport);
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, Shift, v, DocPos);
  }
  TToolMouseEventData AtViewport(B Button, TPoint V, TShiftState Shift = {}) {
    const TPoint d = Window->Convert(V, TDocumentConvertOption::ViewportToDocument);
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, Shift, V, d);
  }
  // A press, one move and a release, all with the left button and the same modifiers.
  void Drag(TPoint From, TPoint To, TShiftState Shift = {}) {
    Tool->MouseDown(Window->ID(), At(B::mbLeft, From, Shift));
    Tool->MouseMove(Window->ID(), At(B::mbLeft, To, Shift));
    Tool->MouseUp(Window->ID(), At(B::mbLeft, To, Shift));
  }
  // Sends the press and then the release, because some keys, such as Escape, act only on the
  // release.
  void Key(uint16_t K, TShiftState Shift = {}) {
    const auto data = TToolKeyboardEventData::Create(K, 0, Shift);
    Tool->KeyboardDown(Window->ID(), data);
    Tool->KeyboardUp(Window->ID(), data);
  }
  // Null until a frame is being edited.
  TCropToolEditOverlay* Frame() { return Tool->EditHandler().Overlay(); }
  QImage Grab() { return Window->Viewer->grab().toImage(); }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TRecordingQuickInfo> Info = std::make_shared<TRecordingQuickInfo>();
  std::shared_ptr<TPlainLocalization> Plain = std::make_shared<TPlainLocalization>();
  std::shared_ptr<command_testing::TFakeColors> Colors = std::make_shared<command_testing::TFakeColors>();
  std::shared_ptr<TCropTool> Tool;
  std::shared_ptr<std::vector<TCropToolStateChangedMessage>> States;
  std::shared_ptr<std::vector<TCropToolOutsideMessage>> Outside;
};

TEST_F(CropToolTest, HandlesResizeAndTheInsideMoves) {
  Tool->Start(Window->ID(), TRect{10, 10, 30, 40});
  ASSERT_NE(Frame(), nullptr);
  // At scale 1 the 20-pixel document frame is 20 viewport pixels wide.
  const TRect v = Frame()->GetViewportLocation();
  ASSERT_EQ(v.Width(), 20);
  // Bottom is exclusive, so this is the frame's middle row.
  const int32_t midY = (v.Top + v.Bottom - 1) / 2;
  // The left handle's hit zone reaches 4 pixels inside the left edge; the fifth pixel already
  // moves the frame.
  EXPECT_EQ(Frame()->GetDragState(v.Left + 4, midY), S::SizeL);
  EXPECT_EQ(Frame()->GetDragState(v.Left + 5, midY), S::Move);
  EXPECT_EQ(Frame()->GetDragState(v.Right - 1, v.Bottom - 1), S::SizeBR);
  EXPECT_EQ(Frame()->GetDragState(v.Left - 5, midY), S::None);
  // Edges between the handles do not resize.
  EXPECT_EQ(Frame()->GetDragState(v.Left, v.Top + 8), S::Move);
  Tool->Cancel();
  // On an 8 x 8 frame every inside point resizes from a corner.
  Tool->Start(Window->ID(), TRect{10, 10, 18, 18});
  const TRect s = Frame()->GetViewportLocation();
  for (int32_t y = s.Top; y < s.Bottom; ++y)
    for (int32_t x = s.Left; x < s.Right; ++x) {
      const S state = Frame()->GetDragState(x, y);
      EXPECT_TRUE(state == S::SizeBR || state == S::SizeBL || state == S::SizeTR || state == S::SizeTL) << x << "," << y;
    }
  Tool->Cancel();
}

TEST_F(CropToolTest, DraggingAnEdgeOntoItsOppositeKeepsOnePixelThenFlips) {
  Tool->Start(Window->ID(), TRect{10, 10, 30, 40});
  const TRect v = Frame()->GetViewportLocation();
  const int32_t midY = (v.Top + v.Bottom - 1) / 2;
  Frame()->MouseDown(B::mbLeft, {}, v.Left, midY);
  ASSERT_TRUE(Frame()->IsDragging());
  // Dragging the left edge onto the right edge leaves a one-pixel frame, 29..30.
  Frame()->MouseMove({}, v.Right, midY);
  EXPECT_EQ(Frame()->Location(), (TRect{29, 10, 30, 40}));
  // Going 10 pixels past the opposite edge flips the frame: the old right edge becomes the left,
  // and the pointer sets the right at 40.
  Frame()->MouseMove({}, v.Right + 10, midY);
  EXPECT_EQ(Frame()->Location(), (TRect{30, 10, 40, 40})) << "dragged past its opposite the frame flips";
  Frame()->MouseUp(B::mbLeft, {}, v.Right + 10, midY);
  // Shift with the bottom-right handle: the width follows the height.
  Frame()->SetLocation(TRect{10, 10, 30, 30});
  const TRect w = Frame()->GetViewportLocation();
  // Presses the bottom-right handle on the frame's last viewport pixel.
  Frame()->MouseDown(B::mbLeft, {}, w.Right - 1, w.Bottom - 1);
  // Moving 30 pixels down puts the bottom at 59, and Shift gives the width the same 49 pixels.
  Frame()->MouseMove(TShiftState{TShiftStateItem::ssShift}, w.Right - 1, w.Bottom - 1 + 30);
  EXPECT_EQ(Frame()->Location(), (TRect{10, 10, 59, 59}));
  // The release ends the drag wherever the pointer is.
  Frame()->MouseUp(B::mbLeft, {}, 0, 0);
  Tool->Cancel();
}

// The frame and its handles invert the pixels they cross, and the shield darkens only
// the canvas outside the frame: at scale 1, at scale 2 and on a turned view.
TEST_F(CropToolTest, FrameAndShieldAreDrawnIntoTheBackBuffer) {
  struct TView {
    float Scale;
    int32_t Angle;
  };
  // Scale 2 and a 90-degree turn change where document points land, so every check below uses
  // viewport coordinates from the overlay or the viewer.
  for (const TView view : {TView{1, 0}, TView{2, 0}, TView{1, 90}}) {
    SCOPED_TRACE(::testing::Message() << "scale " << view.Scale << " angle " << view.Angle);
    Window->SetScale(view.Scale);
    Window->SetAngle(view.Angle);
    // Grabbed before Start, so each pixel can be compared with and without the frame.
    const QImage before = Grab();
    Tool->Start(Window->ID(), TRect{5, 5, 60, 45});
    ASSERT_NE(Frame(), nullptr);
    ASSERT_TRUE(Frame()->Shield());
    const QImage after = Grab();
    const TRect v = Frame()->GetViewportLocation();
    // mx is the top edge's middle, where a handle sits; the handle's half-side is 3, so mx + 6 is
    // on the plain edge.
    const int32_t mx = (v.Left + v.Right) / 2;
    // A point on the top edge between handles: inverted once.
    EXPECT_NE(after.pixel(mx + 6, v.Top), before.pixel(mx + 6, v.Top));
    // Inside the frame: untouched.
    EXPECT_EQ(after.pixel(mx + 6, v.Top + 10), before.pixel(mx + 6, v.Top + 10));
    // On the canvas outside the frame: darker.
    // Mapped as the viewer maps document points, turned view included.
    const TPoint out = Window->Viewer->BitmapToControl(TPoint{30, 55}, TRectRounding::Inside);
    EXPECT_LT(qRed(after.pixel(out.X, out.Y)), qRed(before.pixel(out.X, out.Y)));
    Tool->Cancel();
    const QImage cleared = Grab();
    EXPECT_EQ(cleared.pixel(mx + 6, v.Top), before.pixel(mx + 6, v.Top)) << "cancel repaints the frame away";
  }
}

// Dragging past the canvas keeps the frame unclipped while editing. Editing blocks the main menu,
// keeps the document from closing, and sends one state message with True.
TEST_F(CropToolTest, DragThenEnterCropsAndGivesTheInterfaceBack) {
  Drag({150, 20}, {400, 300});
  ASSERT_TRUE(Tool->IsEditing());
  EXPECT_TRUE(Tool->GetInUse());
  ASSERT_EQ(States->size(), 1u);
  EXPECT_TRUE(States->back().Value());
  EXPECT_TRUE(Interaction->IsBlocked(TInteraction::MainMenu));
  EXPECT_EQ(Frame()->Location(), (TRect{150, 20, 400, 300}));
  bool canClose = true;
  Tool->DocumentClose(Window->ID(), canClose);
  EXPECT_FALSE(canClose) << "the edited document cannot close while the tool is in use";
  Key(VK::Enter);
  // The crop finishes asynchronously, so this waits until the tool is idle and nothing is blocked
  // before checking the 50 x 80 result.
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([&] { return !AnyBlocked(); }));
  EXPECT_EQ(Doc->Width(), 50);
  EXPECT_EQ(Doc->Height(), 80);
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_FALSE(States->back().Value());
  EXPECT_EQ(Doc->History()->Entries(Doc->History()->EntryIndex())->Kind(), THistoryEntryKind::CropTool);
  EXPECT_EQ(Doc->Events()->Count(), 1);
  EXPECT_TRUE(Outside->empty());
}

TEST_F(CropToolTest, ClickOrOnePixelDragCancels) {
  // A click, and then a drag only one pixel wide, both cancel: no editing, nothing blocked, size
  // unchanged, and the selection outline is shown again.
  Drag({10, 10}, {10, 10});
  EXPECT_FALSE(Tool->IsEditing());
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_FALSE(AnyBlocked());
  Drag({10, 10}, {11, 60});
  EXPECT_FALSE(Tool->IsEditing());
  EXPECT_FALSE(AnyBlocked());
  EXPECT_EQ(Doc->Width(), 200);
  EXPECT_NE(std::find(Window->Selects.begin(), Window->Selects.end(), TDocumentSelectOption::Show),
            Window->Selects.end())
      << "the selection outline comes back";
}

TEST_F(CropToolTest, RatioKeepsItAndShiftSquaresIt) {
  Tool->SetRatio(true);
  Tool->SetSize(TSize{16, 9});
  // With the ratio on, a 160 x 20 drag is reshaped to about 16:9, within 0.05.
  Drag({0, 0}, {160, 20});
  ASSERT_TRUE(Tool->IsEditing());
  const TRect r = Frame()->Location();
  EXPECT_NEAR(double(r.Width()) / r.Height(), 16.0 / 9.0, 0.05);
  Key(VK::Escape);
  EXPECT_FALSE(Tool->IsEditing());
  Tool->SetRatio(false);
  // Without the ratio, Shift turns the 40 x 20 drag into a square.
  Drag({10, 10}, {50, 30}, TShiftState{TShiftStateItem::ssShift});
  ASSERT_TRUE(Tool->IsEditing());
  EXPECT_EQ(Frame()->Location().Width(), Frame()->Location().Height());
  Key(VK::Escape);
  EXPECT_FALSE(AnyBlocked());
  EXPECT_EQ(Doc->Width(), 200);
}

TEST_F(CropToolTest, ArrowsMoveTheFrameAndEnterWaitsForItsRelease) {
  Drag({10, 10}, {50, 40});
  // Right moves the frame 1 pixel and Shift+Down moves it 10, so 10,10,50,40 becomes 11,20,51,50.
  Key(VK::Right);
  Key(VK::Down, TShiftState{TShiftStateItem::ssShift});
  EXPECT_EQ(Frame()->Location(), (TRect{11, 20, 51, 50}));
  // Enter with a modifier does nothing; Escape acts on its release only.
  Key(VK::Enter, TShiftState{TShiftStateItem::ssCtrl});
  EXPECT_TRUE(Tool->IsEditing());
  const auto escape = TToolKeyboardEventData::Create(VK::Escape, 0, {});
  // Escape's press alone leaves the frame in place; only its release cancels.
  Tool->KeyboardDown(Window->ID(), escape);
  EXPECT_TRUE(Tool->IsEditing());
  Tool->KeyboardUp(Window->ID(), escape);
  EXPECT_FALSE(Tool->IsEditing());
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(CropToolTest, FrameMovedOutsideWarnsAndLeavesTheDocument) {
  Drag({10, 10}, {50, 40});
  // The frame now lies wholly right of the 200-pixel canvas.
  Frame()->SetLocation(TRect{300, 10, 340, 40});
  // Apply only warns: one outside message, no size change, no history entry, and the interface is
  // unblocked.
  Tool->Apply();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Outside->size(), 1u);
  EXPECT_EQ(Doc->Width(), 200);
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(CropToolTest, PopupOnlyWhileEditing) {
  auto popups = Watch<TToolsShowPopupMessage>();
  // Before editing, a right click opens no menu; while a frame is edited it opens one.
  Tool->MouseDown(Window->ID(), At(B::mbRight, {5, 5}));
  Tool->MouseUp(Window->ID(), At(B::mbRight, {5, 5}));
  EXPECT_TRUE(popups->empty());
  Drag({10, 10}, {50, 40});
  Tool->MouseDown(Window->ID(), At(B::mbRight, {5, 5}));
  Tool->MouseUp(Window->ID(), At(B::mbRight, {5, 5}));
  EXPECT_EQ(popups->size(), 1u);
  Tool->Cancel();
}

TEST_F(CropToolTest, QuickInfoShowsStartAndSize) {
  Tool->MouseDown(Window->ID(), At(B::mbLeft, {20, 10}));
  // Dragging left from (20, 10) to (5, 40): the info shows the press point and a 15 x 30 size, and
  // the frame is normalised to 5,10,20,40.
  Tool->MouseMove(Window->ID(), At(B::mbLeft, {5, 40}));
  EXPECT_EQ(Info->Last(), "X: 20 pixels\r\nY: 10 pixels\r\nW: 15 pixels\r\nH: 30 pixels");
  Tool->MouseUp(Window->ID(), At(B::mbLeft, {5, 40}));
  EXPECT_EQ(Frame()->Location(), (TRect{5, 10, 20, 40}));
  Tool->Cancel();
}

TEST_F(CropToolTest, ThrowingCropLeavesTheInterfaceUnblocked) {
  // A tool built on the raising check: the crop throws, the error is logged under ExecuteCommand,
  // and the interface still comes back.
  Tool = MakeTool(std::make_shared<TThrowingCropCheck>());
  Drag({10, 10}, {50, 40});
  Key(VK::Enter);
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([&] { return !AnyBlocked(); }));
  EXPECT_EQ(Errors->FErrors.Lines(), std::vector<std::string>{"ExecuteCommand"});
  EXPECT_FALSE(Tool->GetInUse());
}

TEST_F(CropToolTest, SessionStartAndReset) {
  // A Ratio of "-1" reads as on and Width 16 is taken; the unparsable Height gives 100. Saving
  // writes "-1" and "16" back.
  TSessionValues values{{"Crop.Ratio", "-1"}, {"Crop.Width", "16"}, {"Crop.Height", "x"}, {"Crop.Shield", "False"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_TRUE(Tool->GetRatio());
  EXPECT_EQ(Tool->GetSize().Width, 16);
  EXPECT_EQ(Tool->GetSize().Height, 100);
  EXPECT_FALSE(Tool->GetShield());
  TSessionValues saved;
  EXPECT_TRUE(Tool->SaveSession(&saved));
  EXPECT_EQ(saved["Crop.Ratio"], "-1");
  EXPECT_EQ(saved["Crop.Width"], "16");
  // Reset turns the ratio off and the shield on. With no frame, Apply and Cancel send no state
  // message.
  Tool->Reset();
  EXPECT_FALSE(Tool->GetRatio());
  EXPECT_TRUE(Tool->GetShield());
  // Apply and Cancel without a frame change nothing.
  Tool->Apply();
  Tool->Cancel();
  EXPECT_TRUE(States->empty());
  // Without a document id the frame is started on the active document, which is the fixture's
  // window.
  Tool->Start(TRect{1, 1, 20, 20});
  EXPECT_TRUE(Tool->IsEditing());
  EXPECT_EQ(Tool->EditedDocumentID(), Window->ID());
  Tool->Cancel();
  EXPECT_FALSE(Tool->IsEditing());
}

}  // namespace
}  // namespace velvorin::tool_testing
