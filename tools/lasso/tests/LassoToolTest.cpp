// The lasso on real documents: the polygon mask and its place, freehand and polygon
// gestures from press to completion, closing near the start, Enter and Escape, the
// modes, the click that deselects, the undo step, the recording and its replay.
#include <gtest/gtest.h>

#include "files/events/Factory.h"
#include "platform/ui/Keys.h"
#include "tools/EventsItem.h"
#include "tools/lasso/LassoTool.h"
#include "tools/selection/tests/SelectionTestSupport.h"

namespace velvorin::tool_testing {
namespace {

// Runs the real lasso on a 200 by 100 document in an open window, with the events items its
// gestures record registered so tests can read recordings back.
class LassoToolTest : public SelectionToolTestBase {
 protected:
  void SetUp() override {
    SelectionToolTestBase::SetUp();
    // Registered before any gesture, since tests cast the last recorded item to these types.
    RegisterEventsItem<TLassoToolCreateEventsItem>(GetToolEventsItemType(TToolEventsID::LassoCreate));
    RegisterEventsItem<TSelectionToolMoveEventsItem>(GetToolEventsItemType(TToolEventsID::SelectionMove));
    Doc = NewDocument(200, 100);
    Window = OpenWindow(Doc.get(), true);
    Tool = std::make_shared<TLassoTool>(Documents, Messenger, Interaction, QuickInfo, Localization, Preferences,
                                        Frames, Factory, Check, Progress);
    Tool->Initialize();
  }
  void TearDown() override {
    // The tool is released before the base tears down the services it holds.
    Tool.reset();
    SelectionToolTestBase::TearDown();
  }
  int32_t ID() const { return Window->ID(); }
  // Both the worker queue must go idle and every block must lift before a test reads results.
  bool Settle() { return WaitIdle() && WaitFor([this] { return !AnyBlocked(); }); }
  // A freehand path through Points with the button held.
  void Freehand(const std::vector<TPoint>& Points, TShiftState Shift = {}) {
    Tool->MouseDown(ID(), Mouse(Points.front().X, Points.front().Y, Shift));
    // Moves visit every point, the first included, and the release repeats the last, so a single
    // point makes a plain click.
    for (const TPoint& p : Points) Tool->MouseMove(ID(), Mouse(p.X, p.Y, Shift));
    Tool->MouseUp(ID(), Mouse(Points.back().X, Points.back().Y, Shift));
    ASSERT_TRUE(Settle());
  }
  // Press and release on one spot adds one polygon vertex; there is no wait, as the polygon stays
  // open between clicks.
  void PolygonClick(int32_t X, int32_t Y) {
    Tool->MouseDown(ID(), Mouse(X, Y));
    Tool->MouseUp(ID(), Mouse(X, Y));
  }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TLassoTool> Tool;
};

// (8,2) lies above the diagonal from (0,0) to (10,10), inside the triangle, and (2,8) lies below
// it, outside. Feather 4 adds a margin of 6 per side: 10 + 12 = 22 wide, placed at {-6,-6,16,16}.
TEST_F(LassoToolTest, ATriangleMaskHasItsBoundsAndTheFeatherItsMargin) {
  const std::vector<TPoint> triangle{{0, 0}, {10, 0}, {10, 10}};
  const TRect bounds = RectFromPoints(triangle);
  EXPECT_EQ(bounds, (TRect{0, 0, 10, 10}));
  auto mask = CreateLassoMask(triangle, bounds, TTesselColorFormat::Gray8, 0, false);
  EXPECT_EQ(mask->Width(), 10);
  EXPECT_EQ(GetLassoMaskLocation(bounds, *mask), bounds);
  uint8_t upper = 0, lower = 255;
  TTesselBitmapHelper::GetPixel(*mask, 8, 2, &upper);
  TTesselBitmapHelper::GetPixel(*mask, 2, 8, &lower);
  EXPECT_EQ(upper, 255);
  EXPECT_EQ(lower, 0);
  auto soft = CreateLassoMask(triangle, bounds, TTesselColorFormat::Gray16, 4, false);
  EXPECT_EQ(soft->Width(), 22);
  EXPECT_EQ(GetLassoMaskLocation(bounds, *soft), (TRect{-6, -6, 16, 16}));
}

// The path crosses itself at (10,10); (3,10) lies in the left loop and (17,10) in the right, and
// both must be filled.
TEST_F(LassoToolTest, AFigureEightFillsBothLoops) {
  const std::vector<TPoint> eight{{0, 0}, {20, 20}, {20, 0}, {0, 20}};
  auto mask = CreateLassoMask(eight, RectFromPoints(eight), TTesselColorFormat::Gray8, 0, false);
  uint8_t left = 0, right = 0;
  TTesselBitmapHelper::GetPixel(*mask, 3, 10, &left);
  TTesselBitmapHelper::GetPixel(*mask, 17, 10, &right);
  EXPECT_EQ(left, 255);
  EXPECT_EQ(right, 255);
}

// A rectangle from (20,20) to (80,70): (50,50) is inside and (90,50) outside, and once the job
// ends the tool is idle with the ants running.
TEST_F(LassoToolTest, AFreehandPathSelectsItsInsideAndUndoRemovesIt) {
  Freehand({{20, 20}, {80, 20}, {80, 70}, {20, 70}});
  EXPECT_TRUE(Selected(50, 50));
  EXPECT_FALSE(Selected(90, 50));
  EXPECT_EQ(HistoryCaptions().back(), "Lasso tool");
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_EQ(Window->AntsPaused, 0);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

// A one-point path is a click outside the selection and clears it; a two-point path encloses no
// area and also clears it. Each sends one none-selected message.
TEST_F(LassoToolTest, AClickDeselectsAndAFlatPathBuildsNothing) {
  auto none = Watch<TSelectionToolNoneSelectedMessage>();
  Freehand({{20, 20}, {80, 20}, {80, 70}, {20, 70}});
  Freehand({{150, 50}});
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(none->size(), 1u);
  Freehand({{20, 20}, {80, 20}});
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(none->size(), 2u);
}

// Shift adds the second square; Shift+Ctrl cuts the band from y 10 to 30 out of it, so (120,25)
// goes and (120,40) stays.
TEST_F(LassoToolTest, ShiftAddsAndShiftCtrlSubtracts) {
  Freehand({{20, 20}, {60, 20}, {60, 60}, {20, 60}});
  Freehand({{100, 20}, {140, 20}, {140, 60}, {100, 60}}, {TShiftStateItem::ssShift});
  EXPECT_TRUE(Selected(40, 40));
  EXPECT_TRUE(Selected(120, 40));
  Freehand({{90, 10}, {150, 10}, {150, 30}, {90, 30}}, {TShiftStateItem::ssShift, TShiftStateItem::ssCtrl});
  EXPECT_FALSE(Selected(120, 25));
  EXPECT_TRUE(Selected(120, 40));
}

// A click near the start closes only once enough vertices exist. The close cursor shows near
// (20,20), and the closing click's own point is kept as the last vertex instead of the start.
TEST_F(LassoToolTest, APolygonClosesNearItsStartAndKeepsThatVertex) {
  Tool->SetShape(TLassoToolShape::Polygon);
  PolygonClick(20, 20);
  EXPECT_TRUE(Tool->GetInUse());
  PolygonClick(25, 22);  // near the start, but only two vertices: no close
  EXPECT_TRUE(Tool->PolygonHandler()->IsSelecting());
  PolygonClick(100, 20);
  PolygonClick(100, 80);
  Tool->MouseMove(ID(), Mouse(60, 60));
  TCustomCursor cursor = TCustomCursor::No;
  Tool->MouseCursor(ID(), Mouse(22, 24), cursor);
  EXPECT_EQ(cursor, TCustomCursor::PolygonLassoToolClose);
  PolygonClick(22, 24);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_TRUE(Selected(80, 40));
  // (30,70) lies below the edge from (100,80) back to (22,24), outside the polygon.
  EXPECT_FALSE(Selected(30, 70));
  auto* item = dynamic_cast<TLassoToolCreateEventsItem*>(Doc->Events()->AllItems().back());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(TEventsPointArrayHelper::ToPoints(item->FPoints),
            (std::vector<TPoint>{{20, 20}, {25, 22}, {100, 20}, {100, 80}, {22, 24}}));
}

// Ctrl+Enter is ignored and plain Enter closes on release. An open polygon in Add mode blocks;
// Escape drops it, unblocks, resumes the ants and leaves the earlier selection as it was.
TEST_F(LassoToolTest, EnterClosesAPolygonAndEscapeDiscardsIt) {
  Tool->SetShape(TLassoToolShape::Polygon);
  PolygonClick(20, 20);
  PolygonClick(100, 20);
  PolygonClick(100, 80);
  Tool->KeyboardDown(ID(), Key(VK::Enter, {TShiftStateItem::ssCtrl}));
  Tool->KeyboardUp(ID(), Key(VK::Enter, {TShiftStateItem::ssCtrl}));
  EXPECT_TRUE(Tool->PolygonHandler()->IsSelecting()) << "Enter with a modifier does nothing";
  Tool->KeyboardDown(ID(), Key(VK::Enter));
  EXPECT_TRUE(Tool->PolygonHandler()->IsSelecting()) << "the key acts on release";
  Tool->KeyboardUp(ID(), Key(VK::Enter));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Selected(90, 30));
  const TRect kept = SelectionRect();
  Tool->SetMode(TTesselSelectionAddMode::Add);
  PolygonClick(150, 10);
  PolygonClick(190, 10);
  PolygonClick(190, 90);
  EXPECT_TRUE(AnyBlocked());
  Tool->KeyboardDown(ID(), Key(VK::Escape));
  Tool->KeyboardUp(ID(), Key(VK::Escape));
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_FALSE(AnyBlocked());
  EXPECT_EQ(Window->AntsPaused, 0);
  EXPECT_EQ(SelectionRect(), kept);
}

// A press inside a lasso selection drags it instead of drawing, and the document may not close
// mid-drag; the offset (10,5) shifts the bounds. Replaying the first recording restores the
// original bounds, and with no document open the replay fails.
TEST_F(LassoToolTest, APressInsideMovesTheSelectionAndTheRecordingReplays) {
  Freehand({{20, 20}, {60, 20}, {60, 60}, {20, 60}});
  const TRect first = SelectionRect();
  auto* recorded = dynamic_cast<TLassoToolCreateEventsItem*>(Doc->Events()->AllItems().back());
  ASSERT_NE(recorded, nullptr);
  Tool->MouseDown(ID(), Mouse(40, 40));
  bool canClose = true;
  Tool->DocumentClose(ID(), canClose);
  EXPECT_FALSE(canClose);
  Tool->MouseMove(ID(), Mouse(50, 45));
  Tool->MouseUp(ID(), Mouse(50, 45));
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_EQ(SelectionRect(), (TRect{first.Left + 10, first.Top + 5, first.Right + 10, first.Bottom + 5}));
  TLassoToolCreateEventsExecutor executor(Documents, Check, Progress, Localization, Frames);
  ASSERT_TRUE(executor.Execute(recorded));
  EXPECT_EQ(SelectionRect(), first);
  Documents->CloseAll();
  EXPECT_FALSE(executor.Execute(recorded));
}

// Shape and boolean spellings are read loosely ('polygon', 'True'), and a feather of 256 is
// refused, so it stays 0. Saving writes 'Polygon' and '-1'.
TEST_F(LassoToolTest, SessionKeysKeepBadValuesOut) {
  TSessionValues values{{"Lasso.Shape", "polygon"}, {"Lasso.Feather", "256"}, {"Lasso.AntiAlias", "True"}};
  ASSERT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetShape(), TLassoToolShape::Polygon);
  EXPECT_EQ(Tool->GetFeather(), 0);
  EXPECT_TRUE(Tool->GetAntiAlias());
  TSessionValues saved;
  ASSERT_TRUE(Tool->SaveSession(&saved));
  EXPECT_EQ(saved["Lasso.Shape"], "Polygon");
  EXPECT_EQ(saved["Lasso.AntiAlias"], "-1");
}

}  // namespace
}  // namespace velvorin::tool_testing
