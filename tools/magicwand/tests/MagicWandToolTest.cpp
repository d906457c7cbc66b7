// The magic wand on real documents: tolerance and contiguity of the colour mask, the
// modes of the modifier keys, clicks off the canvas, a hidden layer, the undo step,
// the events item and its replay, and a drag inside the selection that moves it.
#include <gtest/gtest.h>

#include "document/LayerAccess.h"
#include "files/events/Factory.h"
#include "tessel/SelectionMask.h"
#include "tools/EventsItem.h"
#include "tools/magicwand/MagicWandTool.h"
#include "tools/selection/tests/SelectionTestSupport.h"

namespace velvorin::tool_testing {
namespace {

// Opaque colours in the layer's 32-bit order; only their differences matter.
constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t Red = 0xFFC80000;
constexpr uint32_t NearRed = 0xFFDC0000;  // 20 above Red in one channel

// Layout, right and bottom edges exclusive: a 200 x 100 white canvas, a red square from 20 to 59,
// a near-red strip from 60 to 79 touching it, and a second red square from 120 to 159 that touches
// nothing.
class MagicWandToolTest : public SelectionToolTestBase {
 protected:
  void SetUp() override {
    SelectionToolTestBase::SetUp();
    // Both item types are registered so the wand's clicks and the drag moves can be read back from
    // the document's events.
    RegisterEventsItem<TMagicWandToolCreateEventsItem>(GetToolEventsItemType(TToolEventsID::MagicWandCreate));
    RegisterEventsItem<TSelectionToolMoveEventsItem>(GetToolEventsItemType(TToolEventsID::SelectionMove));
    Doc = NewDocument(200, 100);
    Doc->Layer()->NewPixel("Layer", 200, 100, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    // The first history step, so the wand's step lands after it and Undo has an earlier state to
    // go back to.
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get(), true);
    Tool = std::make_shared<TMagicWandTool>(Documents, Messenger, Frames, QuickInfo, Interaction, Localization,
                                            Preferences, Factory, Check, Progress);
    Tool->Initialize();
    // White first, then the coloured areas drawn over it; the later fills win where areas meet.
    Fill(0, 0, 200, 100, White);
    Fill(20, 20, 60, 60, Red);
    Fill(60, 20, 80, 60, NearRed);
    Fill(120, 20, 160, 60, Red);
  }
  void TearDown() override {
    // The tool goes before the base teardown releases the services it was built with.
    Tool.reset();
    SelectionToolTestBase::TearDown();
  }
  void Fill(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color) {
    TTesselBitmapHelper::FillRect8(*Doc->Layer()->Active()->Pixel(), X1, Y1, X2, Y2, Color);
  }
  int32_t ID() const { return Window->ID(); }
  // Press and release at one point, then waits for the pool thread's mask and for the interface to
  // be unblocked again.
  void Click(int32_t X, int32_t Y, TShiftState Shift = {}) {
    Tool->MouseDown(ID(), Mouse(X, Y, Shift));
    Tool->MouseUp(ID(), Mouse(X, Y, Shift));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TMagicWandTool> Tool;
};

// The red square ends at 59 because Fill's right edge is exclusive, so (60, 30) already lies in
// the near red.
TEST_F(MagicWandToolTest, ToleranceZeroSelectsTheConnectedExactColour) {
  Click(30, 30);
  EXPECT_TRUE(Selected(20, 20));
  EXPECT_TRUE(Selected(59, 59));
  EXPECT_FALSE(Selected(60, 30)) << "20 away in one channel";
  EXPECT_FALSE(Selected(130, 30)) << "not connected";
  EXPECT_FALSE(Selected(10, 10));
  EXPECT_EQ(SelectionRect(), (TRect{20, 20, 60, 60})) << "trimmed to what it selects";
  EXPECT_EQ(HistoryCaptions().back(), "Magic Wand tool");
}

// Tolerance 32 covers the 20 difference; turning contiguity off then also reaches the square at
// 120, which no path connects.
TEST_F(MagicWandToolTest, ToleranceThirtyTwoTakesTheNearColourAndGlobalTakesEveryMatch) {
  Tool->SetTolerance(32);
  Click(30, 30);
  EXPECT_TRUE(Selected(70, 30));
  EXPECT_FALSE(Selected(130, 30));
  Tool->SetContiguous(false);
  // x 200 equals the width, one pixel past the last column.
  Click(200, 50);  // off the canvas: deselects, so the next click is no move
  Click(30, 30);
  EXPECT_TRUE(Selected(130, 30));
  EXPECT_TRUE(Selected(70, 30));
  EXPECT_FALSE(Selected(10, 10));
}

// Cut keeps only what both selections share. Before the click at (70, 30) only the square at 120
// is selected; the global click at 32 takes both reds and the near red, so the square at 120 alone
// remains.
TEST_F(MagicWandToolTest, ModifierKeysAddSubtractAndTheSettingCuts) {
  Click(30, 30);
  Click(130, 30, {TShiftStateItem::ssShift});
  EXPECT_TRUE(Selected(30, 30));
  EXPECT_TRUE(Selected(130, 30));
  // With the setting Normal a press inside the selection moves it; Add leaves the
  // press to the wand, and Shift+Ctrl subtracts.
  Tool->SetMode(TTesselSelectionAddMode::Add);
  // The setting Add stops the press from counting as a move, so Shift+Ctrl can subtract the first
  // square.
  Click(30, 30, {TShiftStateItem::ssShift, TShiftStateItem::ssCtrl});
  EXPECT_FALSE(Selected(30, 30));
  EXPECT_TRUE(Selected(130, 30));
  Tool->SetMode(TTesselSelectionAddMode::Cut);
  Tool->SetContiguous(false);
  Tool->SetTolerance(32);
  Click(70, 30);
  EXPECT_TRUE(Selected(130, 30)) << "red lies in both";
  EXPECT_FALSE(Selected(70, 30)) << "near red was not selected before";
  // The white region shares no pixel with the remaining square, so the result is empty.
  Click(10, 10);
  EXPECT_FALSE(Selected(130, 30)) << "white and the reds have nothing in common";
}

// Checks both the selection and the count of "none selected" messages.
TEST_F(MagicWandToolTest, AClickOffTheCanvasDeselectsOnlyInModeNormal) {
  auto none = Watch<TSelectionToolNoneSelectedMessage>();
  Click(30, 30);
  // (199, 99) is the last pixel on the canvas, so this is still a wand click on white.
  Click(199, 99);
  EXPECT_TRUE(Selected(199, 99)) << "the last column and row are on the canvas";
  Tool->SetMode(TTesselSelectionAddMode::Add);
  // Off the canvas in mode Add the selection stays and no message is sent.
  Click(200, 50);
  EXPECT_TRUE(Doc->Selection()->IsPresent());
  EXPECT_TRUE(none->empty());
  Tool->SetMode(TTesselSelectionAddMode::Normal);
  Click(200, 50);
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(none->size(), 1u);
}

// With the active layer hidden the cursor shows No and the press neither blocks the interface nor
// selects.
TEST_F(MagicWandToolTest, AHiddenLayerIsIgnoredUnlessAllLayersAreSampled) {
  Doc->Layer()->Active()->SetVisible(false);
  TCustomCursor cursor = TCustomCursor::Arrow;
  Tool->MouseCursor(ID(), Mouse(30, 30), cursor);
  EXPECT_EQ(cursor, TCustomCursor::No);
  Tool->MouseDown(ID(), Mouse(30, 30));
  EXPECT_FALSE(AnyBlocked());
  Tool->MouseUp(ID(), Mouse(30, 30));
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  // Merged sampling of all layers makes the click work again.
  Tool->SetAllLayer(true);
  Click(30, 30);
  // The hidden layer leaves a transparent document, which merges as plain white.
  EXPECT_TRUE(Selected(30, 30));
  EXPECT_TRUE(Selected(150, 90));
}

// Sample size and tolerance both go into the recorded item, so the replay gives the same
// rectangle.
TEST_F(MagicWandToolTest, TheRecordedClickReplaysAndUndoRemovesTheFirstSelection) {
  Tool->SetSampleSize(TMagicWandToolSampleSize::Three);
  Tool->SetTolerance(4);
  // The square spans x 58 to 60, across the boundary at 60 between red and near red.
  Click(59, 30);  // the 3 x 3 square holds both reds
  EXPECT_TRUE(Selected(30, 30));
  EXPECT_TRUE(Selected(70, 30));
  auto* recorded = dynamic_cast<TMagicWandToolCreateEventsItem*>(Doc->Events()->AllItems().back());
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(recorded->FSampleSize, TMagicWandToolSampleSize::Three);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  TMagicWandToolCreateEventsExecutor executor(Documents, Check, Progress, Localization, Frames);
  ASSERT_TRUE(executor.Execute(recorded));
  // The replay gives the same union: red 20 to 59 plus near red 60 to 79, so {20, 20, 80, 60}.
  EXPECT_EQ(SelectionRect(), (TRect{20, 20, 80, 60}));
}

// A press inside the selection in mode Normal moves it instead of sampling.
TEST_F(MagicWandToolTest, ADragInsideTheSelectionMovesIt) {
  Click(30, 30);
  Tool->MouseDown(ID(), Mouse(30, 30));
  Tool->MouseMove(ID(), Mouse(40, 45));
  Tool->MouseUp(ID(), Mouse(40, 45));
  // The drag is (10, 15), so {20, 20, 60, 60} becomes {30, 35, 70, 75}.
  EXPECT_EQ(SelectionRect(), (TRect{30, 35, 70, 75}));
  EXPECT_EQ(HistoryCaptions().back(), "Move selection");
  EXPECT_FALSE(AnyBlocked());
}

// A memory limit too small for any mask makes the check refuse the job.
TEST_F(MagicWandToolTest, RefusedMemoryIsShownAndWarnsNothing) {
  auto errors = Watch<TToolsShowErrorMessage>();
  auto none = Watch<TSelectionToolNoneSelectedMessage>();
  // With the limit at 10 the click gives exactly one error message, no "none selected" message and
  // no selection.
  Check->FMemoryLimit = 10;
  Click(30, 30);
  EXPECT_EQ(errors->size(), 1u);
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

}  // namespace
}  // namespace velvorin::tool_testing
