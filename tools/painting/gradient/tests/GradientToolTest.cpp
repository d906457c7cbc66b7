// The gradient tool on real documents: the line's colours, slope and direction, the
// selection fading it, previews that never pile up and a cancel that restores the
// layer exactly, an apply whose undo step gives back the layer from before the first
// preview, an apply that waits for a running preview, the refusals, the handles and
// the line drawn into the back buffer, replay with the recorded colours, and the
// interface given back on every path, also when the fill raises.
#include "platform/ui/Keys.h"
#include "tools/painting/gradient/GradientTool.h"

#include <QImage>
#include <stdexcept>

#include "commands/tests/CommandFakes.h"
#include "document/history/History.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "tessel/BitmapHelper.h"
#include "tools/EventsItem.h"
#include "tools/tests/OneShotTestSupport.h"
#include "tools/tests/QuickInfoFake.h"

namespace velvorin::tool_testing {
namespace {

using B = TMouseButton;
using command_testing::TFakeColors;
using command_testing::TFakeGradientLibrary;

// Both colours have G 0, so after a full fill G drops to about 0, and any remaining G shows how
// much of the green canvas was kept.
constexpr TColorRGB8 Red{0, 0, 255}, Blue{255, 0, 0};  // B, G, R

// Throws on every memory check, to drive the exception path of an apply.
class TThrowingGradientCheck : public ICheck {
 public:
  bool IsMemoryOk(TCheckMemory, int64_t) override { throw std::runtime_error("check failed"); }
  bool IsSizeOk(int32_t, int32_t) override { return true; }
};

class GradientToolTest : public OneShotToolTest {
 protected:
  // Sets up a 100 by 60 green canvas in a 640 by 480 viewer, with Red as foreground and Blue as
  // background, so a gradient runs from red to blue. States collects each tool state message.
  void SetUp() override {
    OneShotToolTest::SetUp();
    RegisterEventsItem<TGradientToolEventsItem>(GetToolEventsItemType(TToolEventsID::Gradient));
    Doc = NewCanvas(100, 60);
    Window = OpenWindow(Doc.get(), true);
    Window->Viewer->resize(640, 480);
    Colors->FForeground = Red;
    Colors->FBackground = Blue;
    Tool = MakeTool(Check);
    States = Watch<TGradientToolStateChangedMessage>();
  }
  // Background work is awaited before the tool is released, so none of it runs against a destroyed
  // tool.
  void TearDown() override {
    if (Tool) WaitIdle();
    Tool.reset();
    OneShotToolTest::TearDown();
  }
  // Opaque green fills the layer, and the history starts with one entry, so every test counts
  // recorded steps from 1.
  std::unique_ptr<TDocumentData> NewCanvas(int32_t W, int32_t H) {
    auto doc = NewDocument(W, H);
    doc->Layer()->NewPixel("Canvas", W, H, TTesselColorFormat::RGBA8, TColorRGBA8{0, 255, 0, 255}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    doc->History()->Start("New");
    return doc;
  }
  // The check is a parameter so a test can rebuild the tool with a failing one.
  std::shared_ptr<TGradientTool> MakeTool(std::shared_ptr<ICheck> UsedCheck) {
    auto tool = std::make_shared<TGradientTool>(Documents, Messenger, Preferences, Plain, Interaction, Info, Colors,
                                                Factory, UsedCheck, Gradients, Progress, Frames);
    tool->Initialize();
    return tool;
  }
  TPixelLayer* Layer() { return Doc->Layer()->Active(); }
  TColorRGBA8 At(int32_t X, int32_t Y) {
    TColorRGBA8 c{};
    TTesselBitmapHelper::GetPixel(*Layer()->Pixel(), X, Y, &c);
    return c;
  }
  // The whole layer as bytes, four per pixel, for exact before-and-after comparisons.
  std::vector<uint8_t> Pixels() {
    TTesselBitmap& b = *Layer()->Pixel();
    std::vector<uint8_t> bytes(size_t(b.Width()) * b.Height() * 4);
    TTesselBitmapHelper::ReadRect(b, 0, 0, b.Width(), b.Height(), bytes.data());
    return bytes;
  }
  // Fills layer 0 at full opacity, not reversed, from Red to Blue; Preview chooses a preview draw
  // over a recorded apply.
  TToolResult Fill(TGradientToolFill& F, const TRect& Line, bool Preview, TGUID Gradient = TFakeGradientLibrary::FGradientId) {
    return F.Fill(Window->ID(), 0, Line, 100, false, Gradient, Red, Blue, Preview);
  }
  // Takes document coordinates and derives the viewport point through the window, so drags land in
  // the right place at any scale or angle.
  TToolMouseEventData At(B Button, TPoint DocPos, TShiftState Shift = {}) {
    const TPoint v = Window->Convert(DocPos, TDocumentConvertOption::DocumentToViewport);
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, Shift, v, DocPos);
  }
  // A press, one move and a release at the end point, all with the same button and modifiers.
  void Drag(TPoint From, TPoint To, TShiftState Shift = {}) {
    Tool->MouseDown(Window->ID(), At(B::mbLeft, From, Shift));
    Tool->MouseMove(Window->ID(), At(B::mbLeft, To, Shift));
    Tool->MouseUp(Window->ID(), At(B::mbLeft, To, Shift));
  }
  // Sends key-down and key-up together, since Enter applies only at its release.
  void Key(uint16_t K, TShiftState Shift = {}) {
    const auto data = TToolKeyboardEventData::Create(K, 0, Shift);
    Tool->KeyboardDown(Window->ID(), data);
    Tool->KeyboardUp(Window->ID(), data);
  }
  // Settled means that background work is done and the interface is unblocked again; the
  // unblocking comes after the work itself.
  bool Settle() { return WaitIdle() && WaitFor([&] { return !AnyBlocked(); }); }
  TGradientToolEditOverlay* Line() { return Tool->EditHandler().Overlay(); }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TRecordingQuickInfo> Info = std::make_shared<TRecordingQuickInfo>();
  std::shared_ptr<TPlainLocalization> Plain = std::make_shared<TPlainLocalization>();
  std::shared_ptr<TFakeColors> Colors = std::make_shared<TFakeColors>();
  std::shared_ptr<TFakeGradientLibrary> Gradients = std::make_shared<TFakeGradientLibrary>();
  std::shared_ptr<TGradientTool> Tool;
  std::shared_ptr<std::vector<TGradientToolStateChangedMessage>> States;
};

// Angles are whole degrees with the sign of the direction dropped: (-100, -100) gives 45 like
// (100, 100). (10, 100) gives 84, which matches an arctangent of 10 at about 84.3 degrees. A
// vertical (0, -7) gives 0, as a horizontal line does.
TEST(GradientToolGeometry, ValidLinesAndTheirSlope) {
  EXPECT_EQ(TGradientToolIterator::LineAngle(4, 0), 0);
  EXPECT_EQ(TGradientToolIterator::LineAngle(100, 100), 45);
  EXPECT_EQ(TGradientToolIterator::LineAngle(-100, -100), 45);
  EXPECT_EQ(TGradientToolIterator::LineAngle(0, -7), 0);
  EXPECT_EQ(TGradientToolIterator::LineAngle(10, 100), 84);
}

// A line needs a length of 4. A span of (2, 3) is about 3.6 long and fails, while (4, 0) and (0,
// -4) pass. The line may lie outside the 100 by 60 canvas. A missing layer 3 or a null document
// fails.
TEST_F(GradientToolTest, LinesShorterThanFourPixelsAreInvalid) {
  EXPECT_FALSE(TGradientToolFill::IsValid(Doc.get(), 0, TRect{100, 100, 102, 103}));
  EXPECT_TRUE(TGradientToolFill::IsValid(Doc.get(), 0, TRect{100, 100, 104, 100}));
  EXPECT_TRUE(TGradientToolFill::IsValid(Doc.get(), 0, TRect{100, 100, 100, 96}));
  EXPECT_FALSE(TGradientToolFill::IsValid(Doc.get(), 3, TRect{0, 0, 50, 0}));
  EXPECT_FALSE(TGradientToolFill::IsValid(nullptr, 0, TRect{0, 0, 50, 0}));
}

// (5,10) lies before the start and (95,50) past the end, so they take the pure start and stop
// colours. x 50 is (50-10)/80, half way along, so red and blue are each near 128. The count of 3
// is the initial entry plus two fills, each of which also adds an event.
TEST_F(GradientToolTest, HorizontalLineRunsFromStartToStopColour) {
  auto fill = Tool->NewFill();
  ASSERT_EQ(Fill(*fill, TRect{10, 30, 90, 30}, false), TToolResult::Ok);
  EXPECT_GT(At(5, 10).R, 250);
  EXPECT_LT(At(5, 10).B, 5);
  EXPECT_GT(At(95, 50).B, 250);
  EXPECT_LT(At(95, 50).R, 5);
  const TColorRGBA8 mid = At(50, 0);
  EXPECT_NEAR(mid.R, 128, 8);
  EXPECT_NEAR(mid.B, 128, 8);
  // The other direction swaps the ends.
  ASSERT_EQ(Fill(*fill, TRect{90, 30, 10, 30}, false), TToolResult::Ok);
  EXPECT_GT(At(5, 10).B, 250);
  EXPECT_EQ(Doc->History()->EntryCount(), 3);
  EXPECT_EQ(Doc->Events()->Count(), 2);
  EXPECT_EQ(Doc->History()->Entries(Doc->History()->EntryIndex())->Kind(), THistoryEntryKind::GradientTool);
}

// A pixel outside the selection keeps its green, and a fully selected one loses it. The part of
// the mask written with 128 lets about half the gradient through at (25,20), so G lands between
// 100 and 155.
TEST_F(GradientToolTest, SelectionKeepsTheOutsideAndFadesPartlySelectedPixels) {
  Doc->Selection()->CreateMask(TRect{20, 10, 60, 50}, TColorGray16(32768));
  TTesselBitmapHelper::FillRectGray8(*Doc->Selection()->Mask(), 0, 0, 10, 40, 128);
  auto fill = Tool->NewFill();
  ASSERT_EQ(Fill(*fill, TRect{0, 0, 100, 0}, false), TToolResult::Ok);
  EXPECT_EQ(At(10, 20).G, 255) << "outside the selection";
  EXPECT_EQ(At(70, 20).G, 255);
  EXPECT_LT(At(40, 20).G, 5) << "fully selected";
  const uint8_t half = At(25, 20).G;
  EXPECT_GT(half, 100) << "half selected: half of the gradient";
  EXPECT_LT(half, 155);
}

// With the pre-edit state kept, each preview starts again from it: drawing the first line again
// gives the same bytes even after a different line in between. Previews add no history and leave
// the document unmodified, and releasing the kept state restores the original bytes.
TEST_F(GradientToolTest, PreviewsNeverPileUpAndReleaseRestoresExactly) {
  const std::vector<uint8_t> before = Pixels();
  auto fill = Tool->NewFill();
  fill->CreateHistoryItem(Window->ID(), 0);
  ASSERT_EQ(Fill(*fill, TRect{0, 0, 100, 0}, true), TToolResult::Ok);
  const std::vector<uint8_t> first = Pixels();
  ASSERT_EQ(Fill(*fill, TRect{0, 0, 0, 60}, true), TToolResult::Ok);
  ASSERT_EQ(Fill(*fill, TRect{0, 0, 100, 0}, true), TToolResult::Ok);
  EXPECT_EQ(Pixels(), first) << "each preview starts from the layer before editing";
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_FALSE(Doc->Modified());
  fill->ReleaseHistoryItem();
  EXPECT_EQ(Pixels(), before);
}

// The apply hands the kept state to its undo step, so undo returns to the layer before the first
// preview, not to the preview.
TEST_F(GradientToolTest, ApplyAfterPreviewsUndoesToTheLayerBeforeEditing) {
  const std::vector<uint8_t> before = Pixels();
  auto fill = Tool->NewFill();
  fill->CreateHistoryItem(Window->ID(), 0);
  ASSERT_EQ(Fill(*fill, TRect{0, 0, 0, 60}, true), TToolResult::Ok);
  ASSERT_EQ(Fill(*fill, TRect{0, 0, 100, 0}, false), TToolResult::Ok);
  EXPECT_FALSE(fill->HasHistoryItem()) << "the undo step took the kept state";
  EXPECT_TRUE(Doc->Modified());
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Pixels(), before);
}

// An unknown gradient and a 10-byte memory limit each refuse before anything is recorded: the
// history keeps its single entry and no event is added.
TEST_F(GradientToolTest, MissingGradientIsInvalidAndRecordsNothing) {
  auto fill = Tool->NewFill();
  EXPECT_EQ(Fill(*fill, TRect{0, 0, 100, 0}, false, TGUID{9, 9, 9, {}}), TToolResult::Invalid);
  Check->FMemoryLimit = 10;
  EXPECT_EQ(Fill(*fill, TRect{0, 0, 100, 0}, false), TToolResult::NotEnoughMemory);
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_EQ(Doc->Events()->Count(), 0);
}

// With Shift, a move from (10,10) to (60,12), 50 across and 2 down, becomes a 50 by 50 square, so
// the edit area is (10,10)-(60,60). A move to (60,10), with no vertical change, gives a height of
// -50 instead, ending at y -40.
TEST_F(GradientToolTest, ShiftMakesTheLineDiagonalAndTheQuickInfoFollows) {
  Tool->MouseDown(Window->ID(), At(B::mbLeft, {10, 10}, TShiftState{TShiftStateItem::ssShift}));
  Tool->MouseMove(Window->ID(), At(B::mbLeft, {60, 12}, TShiftState{TShiftStateItem::ssShift}));
  EXPECT_EQ(Info->Last(), "X: 10 pixels\r\nY: 10 pixels\r\nW: 50 pixels\r\nH: 50 pixels");
  Tool->MouseUp(Window->ID(), At(B::mbLeft, {60, 12}, TShiftState{TShiftStateItem::ssShift}));
  ASSERT_TRUE(Tool->IsEditing());
  EXPECT_EQ(Tool->EditArea(), (TRect{10, 10, 60, 60}));
  Key(VK::Escape);
  ASSERT_TRUE(Settle());
  Drag({10, 10}, {60, 10}, TShiftState{TShiftStateItem::ssShift});
  EXPECT_EQ(Tool->EditArea(), (TRect{10, 10, 60, -40})) << "no vertical extent goes up";
  Key(VK::Escape);
  ASSERT_TRUE(Settle());
}

// Once the drag ends, the tool is editing and has sent one state message set to true. The preview
// changes the layer but not the history, the interface stays blocked and the document refuses to
// close. After Enter, one history entry and one event are added, a false state message follows and
// the ants run again; undo brings back the original bytes.
TEST_F(GradientToolTest, InteractiveEditPreviewsThenEnterApplies) {
  const std::vector<uint8_t> before = Pixels();
  Drag({0, 30}, {100, 30});
  ASSERT_TRUE(Tool->IsEditing());
  ASSERT_EQ(States->size(), 1u);
  EXPECT_TRUE(States->back().Value());
  ASSERT_TRUE(WaitIdle());
  EXPECT_NE(Pixels(), before) << "the preview is drawn into the layer";
  EXPECT_EQ(Doc->History()->EntryCount(), 1) << "a preview records nothing";
  EXPECT_TRUE(AnyBlocked());
  bool canClose = true;
  Tool->DocumentClose(Window->ID(), canClose);
  EXPECT_FALSE(canClose);
  // Enter with Shift does nothing; Enter alone applies at its release.
  Key(VK::Enter, TShiftState{TShiftStateItem::ssShift});
  EXPECT_TRUE(Tool->IsEditing());
  Key(VK::Enter);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Tool->IsEditing());
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_FALSE(States->back().Value());
  EXPECT_EQ(Doc->History()->EntryCount(), 2);
  EXPECT_EQ(Doc->Events()->Count(), 1);
  EXPECT_EQ(Window->AntsPaused, 0);
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Pixels(), before);
}

// Escape after a finished preview restores the bytes and adds neither history nor events.
TEST_F(GradientToolTest, EscapeRestoresTheLayerAndRecordsNothing) {
  const std::vector<uint8_t> before = Pixels();
  Drag({0, 30}, {100, 30});
  ASSERT_TRUE(WaitIdle());
  Key(VK::Escape);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_EQ(Doc->Events()->Count(), 0);
}

// The 1500 by 1500 canvas makes the preview slow, so Enter arrives while the preview is still
// running; the apply still happens and paints the right edge blue. The vertical preview that
// Escape then cancels leaves that blue in place, so the restore brought back the applied layer,
// and the history stays at 2.
TEST_F(GradientToolTest, ApplyOrCancelRightAfterAPreviewWaitsForIt) {
  // A large layer, so the preview is still being drawn when Enter comes.
  ReleaseWindows();
  Window.reset();
  Doc = NewCanvas(1500, 1500);
  Window = OpenWindow(Doc.get(), true);
  const std::vector<uint8_t> before = Pixels();
  Drag({0, 0}, {1500, 0});
  Key(VK::Enter);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Doc->History()->EntryCount(), 2) << "the apply ran after the preview, not dropped";
  EXPECT_GT(At(1499, 700).B, 250);
  Drag({0, 0}, {0, 1500});
  Key(VK::Escape);
  ASSERT_TRUE(Settle());
  EXPECT_GT(At(1499, 700).B, 250) << "the cancel restored the applied layer after the preview";
  EXPECT_EQ(Doc->History()->EntryCount(), 2);
  (void)before;
}

// Without Interactive, the drag applies at release with no edit, and the tool sends a single false
// state message. A drag from (0,30) to (2,32), about 2.8 long, is under the 4-pixel minimum, so it
// records nothing and leaves the tool unused.
TEST_F(GradientToolTest, NonInteractiveAppliesAtOnceAndShortDragsCancel) {
  Tool->SetInteractive(false);
  Drag({0, 30}, {100, 30});
  EXPECT_FALSE(Tool->IsEditing());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Doc->History()->EntryCount(), 2);
  ASSERT_EQ(States->size(), 1u) << "an immediate apply still ends with the state message";
  EXPECT_FALSE(States->back().Value());
  Drag({0, 30}, {2, 32});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Doc->History()->EntryCount(), 2);
  EXPECT_FALSE(Tool->GetInUse());
}

// For each scale and angle, the test checks the handle hit test around both ends. It then compares
// two grabs of the viewer, one with the line hidden and one with it shown: both handles and some
// pixel on the middle row change, while a point 20 pixels beyond the lower end does not.
TEST_F(GradientToolTest, HandlesAndTheLineAreDrawnIntoTheBackBuffer) {
  struct TView {
    float Scale;
    int32_t Angle;
  };
  for (const TView view : {TView{1, 0}, TView{2, 0}, TView{1, 90}}) {
    SCOPED_TRACE(::testing::Message() << "scale " << view.Scale << " angle " << view.Angle);
    Window->SetScale(view.Scale);
    Window->SetAngle(view.Angle);
    Tool->Start(Window->ID(), TRect{5, 5, 40, 30});
    ASSERT_TRUE(WaitIdle());
    ASSERT_NE(Line(), nullptr);
    const TPoint a = Line()->ToViewport({5, 5});
    const TPoint b = Line()->ToViewport({40, 30});
    // The handle hit test: 4 pixels left of the start handle's centre hits, 5 misses.
    EXPECT_EQ(Line()->GetDragState(a.X - 4, a.Y), TGradientOverlayDragState::Start);
    EXPECT_EQ(Line()->GetDragState(a.X - 5, a.Y), TGradientOverlayDragState::None);
    EXPECT_EQ(Line()->GetDragState(b.X + 3, b.Y - 4), TGradientOverlayDragState::Stop);
    Line()->SetVisible(false);
    Window->Viewer->Repaint(Window->Viewer->GetViewportRect(), TTesselImageCoordinates::Viewport);
    const QImage without = Window->Viewer->grab().toImage();
    Line()->SetVisible(true);
    Line()->Repaint();
    const QImage with = Window->Viewer->grab().toImage();
    // Handles are solid squares: a pixel two off the start point changed, and a point
    // on the line halfway too; a point away from both did not.
    EXPECT_NE(with.pixel(a.X + 2, a.Y - 2), without.pixel(a.X + 2, a.Y - 2));
    EXPECT_NE(with.pixel(b.X - 2, b.Y + 2), without.pixel(b.X - 2, b.Y + 2));
    const int32_t my = (a.Y + b.Y) / 2;
    int changedOnRow = 0;
    for (int32_t x = std::min(a.X, b.X); x <= std::max(a.X, b.X); ++x) changedOnRow += with.pixel(x, my) != without.pixel(x, my);
    EXPECT_GE(changedOnRow, 1);
    EXPECT_EQ(with.pixel(a.X + 20, std::max(a.Y, b.Y) + 20), without.pixel(a.X + 20, std::max(a.Y, b.Y) + 20));
    Tool->Cancel();
    ASSERT_TRUE(Settle());
  }
}

// Pressing on the start handle starts a drag. Moving it 10 viewport pixels down changes the
// start's Top, while the stop end stays at Right 60.
TEST_F(GradientToolTest, DraggingTheStartHandleMovesTheLine) {
  Tool->Start(Window->ID(), TRect{10, 10, 60, 10});
  ASSERT_TRUE(WaitIdle());
  const TPoint a = Line()->ToViewport({10, 10});
  Tool->MouseDown(Window->ID(), TToolMouseEventData::Create(TToolMouseEventSource::Mouse, B::mbLeft, {}, a, {10, 10}));
  EXPECT_TRUE(Line()->IsDragging());
  const TPoint to{a.X + 5, a.Y + 10};
  Tool->MouseMove(Window->ID(), TToolMouseEventData::Create(TToolMouseEventSource::Mouse, B::mbLeft, {}, to, {}));
  Tool->MouseUp(Window->ID(), TToolMouseEventData::Create(TToolMouseEventSource::Mouse, B::mbLeft, {}, to, {}));
  EXPECT_EQ(Tool->EditArea().Right, 60);
  EXPECT_NE(Tool->EditArea().Top, 10);
  Tool->Cancel();
  ASSERT_TRUE(Settle());
}

// The throwing memory check during the immediate apply is caught and logged under ExecuteCommand.
// The ants and the tool's in-use flag are still given back.
TEST_F(GradientToolTest, ThrowingApplyLeavesTheInterfaceUnblocked) {
  Tool = MakeTool(std::make_shared<TThrowingGradientCheck>());
  Tool->SetInteractive(false);
  Drag({0, 30}, {100, 30});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Errors->FErrors.Lines(), std::vector<std::string>{"ExecuteCommand"});
  EXPECT_EQ(Window->AntsPaused, 0);
  EXPECT_FALSE(Tool->GetInUse());
}

// The recorded area is the dragged line. Replaying it on a second canvas, after the foreground has
// become green, still paints red at (0,0) and records one event there. Once no window is open, the
// replay fails.
TEST_F(GradientToolTest, ReplayUsesTheRecordedColours) {
  Tool->SetInteractive(false);
  Drag({0, 30}, {100, 30});
  ASSERT_TRUE(Settle());
  auto* item = dynamic_cast<TGradientToolEventsItem*>(Doc->Events()->GetItem(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(TEventsRectHelper::ToRect(item->FArea), (TRect{0, 30, 100, 30}));
  auto other = NewCanvas(100, 60);
  OpenWindow(other.get(), false);
  Colors->FForeground = TColorRGB8{0, 255, 0};
  TGradientToolEventsExecutor executor(Documents, Check, Progress, Plain, Frames, Gradients);
  ASSERT_TRUE(executor.CanExecute(item));
  EXPECT_TRUE(executor.Execute(item));
  TColorRGBA8 c{};
  TTesselBitmapHelper::GetPixel(*other->Layer()->Active()->Pixel(), 0, 0, &c);
  EXPECT_GT(c.R, 250) << "the recorded start colour, not the current foreground";
  EXPECT_EQ(other->Events()->Count(), 1);
  ReleaseWindows();
  EXPECT_FALSE(executor.Execute(item));
}

// Booleans are stored as -1 and 0. An opacity of 300 is skipped and 40 is kept, yet the load still
// returns true. Reset restores opacity 100 and Interactive; Apply while not editing sends no state
// message.
TEST_F(GradientToolTest, SessionAndReset) {
  TSessionValues values{{"Gradient.Opacity", "40"}, {"Gradient.Reverse", "-1"}, {"Gradient.Interactive", "0"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetOpacity(), 40);
  EXPECT_TRUE(Tool->GetReverse());
  EXPECT_FALSE(Tool->GetInteractive());
  values = {{"Gradient.Opacity", "300"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetOpacity(), 40);
  TSessionValues saved;
  EXPECT_TRUE(Tool->SaveSession(&saved));
  EXPECT_EQ(saved["Gradient.Reverse"], "-1");
  Tool->Reset();
  EXPECT_EQ(Tool->GetOpacity(), 100);
  EXPECT_TRUE(Tool->GetInteractive());
  Tool->Apply();  // not editing: logged, nothing changes
  EXPECT_TRUE(States->empty());
}

}  // namespace
}  // namespace velvorin::tool_testing
