// The selection tool on real documents: the mask worker, the drag from press to
// completion (through the real command factory, on a pool thread), the modes, the
// click that deselects, the move of the selection by drag and keys, the undo steps,
// the events items and their replay, and the interface given back on every road.
#include <gtest/gtest.h>

#include <stdexcept>

#include "files/events/Factory.h"
#include "platform/ui/Keys.h"
#include "services/StreamHelper.h"
#include "tessel/SelectionMask.h"
#include "tools/EventsItem.h"
#include "tools/selection/CreateEventsItem.h"
#include "tools/selection/Mask.h"
#include "tools/selection/Registration.h"
#include "tools/selection/SelectionTool.h"
#include "tools/selection/tests/SelectionTestSupport.h"

namespace velvorin::tool_testing {
namespace {

// Each test gets a 200 x 100 document in an open window and a tool built on the fixture's
// services. The create and move events items are registered so that a stored item can be created
// again from its type.
class SelectionToolTest : public SelectionToolTestBase {
 protected:
  void SetUp() override {
    SelectionToolTestBase::SetUp();
    RegisterEventsItem<TSelectionToolCreateEventsItem>(GetToolEventsItemType(TToolEventsID::SelectionCreate));
    RegisterEventsItem<TSelectionToolMoveEventsItem>(GetToolEventsItemType(TToolEventsID::SelectionMove));
    Doc = NewDocument(200, 100);
    Window = OpenWindow(Doc.get(), true);
    Tool = std::make_shared<TSelectionTool>(Documents, Messenger, Frames, QuickInfo, Interaction, Check, Localization,
                                            Progress, Factory, Preferences);
    Tool->Initialize();
  }
  // The tool is released first, while the base fixture's services still exist.
  void TearDown() override {
    Tool.reset();
    SelectionToolTestBase::TearDown();
  }
  int32_t ID() const { return Window->ID(); }
  // A full left drag, waited for until the worker and its completion are done.
  void Drag(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TShiftState Shift = {}) {
    Tool->MouseDown(ID(), Mouse(X1, Y1, Shift));
    Tool->MouseMove(ID(), Mouse(X2, Y2, Shift));
    Tool->MouseUp(ID(), Mouse(X2, Y2, Shift));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([this] { return !Tool->GetInUse() && !AnyBlocked(); }));
  }
  // Calls the worker directly, bypassing the tool's mouse handling.
  TSelectionToolCreate Worker() { return TSelectionToolCreate(Documents, Check, Progress, Localization, Frames); }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TSelectionTool> Tool;
};

// --- The mask ---

TEST_F(SelectionToolTest, MaskMarginAndAreaFollowTheFeather) {
  struct TCase {
    TSize Size;
    uint8_t Feather;
    int32_t Margin;
    TSize Mask;
  } cases[] = {{{-40, -20}, 0, 0, {40, 20}}, {{40, 20}, 4, 6, {52, 32}}, {{10, 10}, 255, 382, {774, 774}},
               {{7, 3}, 1, 2, {11, 7}},      {{7, 3}, 3, 4, {15, 11}},   {{7, 3}, 5, 8, {23, 19}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Feather));
    EXPECT_EQ(SelectionMaskMargin(c.Feather), c.Margin);
    TTesselBitmap mask;
    mask.SetSize(c.Mask.Width, c.Mask.Height, TTesselColorFormat::Gray8);
    const TRect area = GetSelectionMaskArea(TPoint{100, 100}, c.Size, mask);
    // A negative size reaches left or up from the point, so the area starts at the smaller corner
    // less the margin. A width of -40 from 100 gives 60.
    const int32_t left = std::min(100, 100 + c.Size.Width) - c.Margin;
    const int32_t top = std::min(100, 100 + c.Size.Height) - c.Margin;
    EXPECT_EQ(area, (TRect{left, top, left + c.Mask.Width, top + c.Mask.Height}));
  }
}

TEST_F(SelectionToolTest, RectangleAndEllipseMasksCoverTheirShape) {
  // A negative width still makes a 40-wide mask, filled to 255 at Gray8.
  auto rect = CreateSelectionMask(TSize{-40, 20}, TTesselColorFormat::Gray8, TSelectionToolShape::Rectangle, 0, false);
  ASSERT_EQ(rect->Width(), 40);
  ASSERT_EQ(rect->Height(), 20);
  EXPECT_EQ(MaskMaximum(*rect), 255);
  auto ellipse = CreateSelectionMask(TSize{41, 21}, TTesselColorFormat::Gray16, TSelectionToolShape::Ellipse, 0, false);
  uint16_t centre = 0, corner = 1;
  TTesselBitmapHelper::GetPixel(*ellipse, 20, 10, &centre);
  TTesselBitmapHelper::GetPixel(*ellipse, 0, 0, &corner);
  // At Gray16 the ellipse's centre holds 32768 and the corner outside the curve holds 0.
  EXPECT_EQ(centre, 32768);
  EXPECT_EQ(corner, 0);
  auto soft = CreateSelectionMask(TSize{40, 20}, TTesselColorFormat::Gray8, TSelectionToolShape::Rectangle, 4, false);
  uint8_t edge = 0, inside = 0;
  // With feather 4 the margin is 6, so (6, 16) lies on the shape's left edge halfway down and (26,
  // 16) lies near its middle.
  TTesselBitmapHelper::GetPixel(*soft, 6, 16, &edge);
  TTesselBitmapHelper::GetPixel(*soft, 26, 16, &inside);
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255) << "the feather softens the edge";
  EXPECT_GT(inside, edge);
}

// --- The worker ---

TEST_F(SelectionToolTest, ZeroSizeIsInvalidAndRecordsNothing) {
  // A zero width and an invalid document ID are both refused before any selection or event is
  // made.
  TSelectionToolCreate worker = Worker();
  const int32_t events = EventCount();
  EXPECT_EQ(worker.Select(ID(), TPoint{10, 10}, TSize{0, 10}, TSelectionToolShape::Rectangle,
                          TTesselSelectionAddMode::Normal, 0, false),
            TToolResult::Invalid);
  EXPECT_EQ(worker.Select(InvalidDocumentID, TPoint{10, 10}, TSize{5, 10}, TSelectionToolShape::Rectangle,
                          TTesselSelectionAddMode::Normal, 0, false),
            TToolResult::Invalid);
  EXPECT_EQ(EventCount(), events);
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

TEST_F(SelectionToolTest, RefusedMemoryChangesNothing) {
  // A limit of 100 refuses the 20 x 10 mask, and the document keeps no selection and no event.
  Check->FMemoryLimit = 100;
  EXPECT_EQ(Worker().Select(ID(), TPoint{10, 10}, TSize{20, 10}, TSelectionToolShape::Rectangle,
                            TTesselSelectionAddMode::Normal, 0, false),
            TToolResult::NotEnoughMemory);
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(EventCount(), 0);
}

TEST_F(SelectionToolTest, FirstSelectionUndoesToNoneAndAddingRecordsTheOldMask) {
  TSelectionToolCreate worker = Worker();
  // Point (100, 100) with size (-40, -20) covers {60, 80, 100, 100}.
  ASSERT_EQ(worker.Select(ID(), TPoint{100, 100}, TSize{-40, -20}, TSelectionToolShape::Rectangle,
                          TTesselSelectionAddMode::Normal, 0, false),
            TToolResult::Ok);
  EXPECT_EQ(SelectionRect(), (TRect{60, 80, 100, 100}));
  ASSERT_EQ(worker.Select(ID(), TPoint{0, 0}, TSize{10, 10}, TSelectionToolShape::Rectangle,
                          TTesselSelectionAddMode::Add, 0, false),
            TToolResult::Ok);
  EXPECT_TRUE(Selected(5, 5));
  EXPECT_TRUE(Selected(70, 90));
  // Each Select adds one history step captioned "Selection tool" and one events item.
  EXPECT_EQ(HistoryCaptions().back(), "Selection tool");
  EXPECT_EQ(EventCount(), 2);
  // Undoing the Add brings back the first selection. Undoing again leaves no selection at all, not
  // an empty one.
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Selected(5, 5));
  EXPECT_TRUE(Selected(70, 90));
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Doc->Selection()->IsPresent()) << "undoing the first selection removes it";
}

TEST_F(SelectionToolTest, TheRecordedItemReplaysTheSameSelection) {
  // An anti-aliased ellipse with feather 2, so the replay must match soft mask values, not just
  // the rectangle.
  ASSERT_EQ(Worker().Select(ID(), TPoint{20, 10}, TSize{30, 40}, TSelectionToolShape::Ellipse,
                            TTesselSelectionAddMode::Normal, 2, true),
            TToolResult::Ok);
  auto* recorded = dynamic_cast<TSelectionToolCreateEventsItem*>(Doc->Events()->AllItems().back());
  ASSERT_NE(recorded, nullptr);
  // The stored form goes through the registry as a recording would.
  TMemoryStream stream;
  // The stream is rewound after saving so LoadFrom reads from the start.
  recorded->SaveTo(&stream);
  stream.SetPosition(0);
  std::unique_ptr<TEventsItem> loaded = CreateEventsItem(GetToolEventsItemType(TToolEventsID::SelectionCreate));
  ASSERT_TRUE(loaded->LoadFrom(&stream));
  const uint16_t before = MaskAt(35, 30);
  const TRect where = SelectionRect();
  TSelectionToolCreateEventsExecutor executor(Documents, Check, Progress, Localization, Frames);
  ASSERT_TRUE(executor.CanExecute(loaded.get()));
  // The mask is released first, so the replay has to rebuild both the location and the mask value
  // at (35, 30).
  Doc->Selection()->ReleaseMask();
  ASSERT_TRUE(executor.Execute(loaded.get()));
  EXPECT_EQ(SelectionRect(), where);
  EXPECT_EQ(MaskAt(35, 30), before);
  EXPECT_EQ(EventCount(), 2) << "the replay records its own item";
  Documents->CloseAll();
  // After every document is closed, the replay reports failure.
  EXPECT_FALSE(executor.Execute(loaded.get())) << "no document";
}

// --- The tool ---

TEST_F(SelectionToolTest, ADragSelectsOnAPoolThreadAndGivesTheInterfaceBack) {
  // A press marks the tool in use and blocks the palettes until the worker ends.
  Tool->MouseDown(ID(), Mouse(10, 20));
  EXPECT_TRUE(Tool->GetInUse());
  EXPECT_TRUE(Interaction->IsBlocked(TInteraction::Palettes));
  Tool->MouseMove(ID(), Mouse(50, 60));
  EXPECT_TRUE(QuickInfo->IsShown());
  // The text gives the press point and the size from it to the current point: 50 - 10 = 40 and 60
  // - 20 = 40.
  EXPECT_EQ(QuickInfo->Last(), "X: 10 pixels\r\nY: 20 pixels\r\nW: 40 pixels\r\nH: 40 pixels");
  Tool->MouseUp(ID(), Mouse(50, 60));
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  EXPECT_FALSE(QuickInfo->IsShown());
  EXPECT_EQ(SelectionRect(), (TRect{10, 20, 50, 60}));
  // After completion the ants are no longer paused, and the frames got one history notification.
  EXPECT_EQ(Window->AntsPaused, 0);
  EXPECT_EQ(Frames->History.load(), 1);
}

TEST_F(SelectionToolTest, DraggingBackwardsGivesTheSameSelection) {
  // A drag from bottom-right to top-left is put in order to the same rectangle.
  Drag(50, 60, 10, 20);
  EXPECT_EQ(SelectionRect(), (TRect{10, 20, 50, 60}));
}

TEST_F(SelectionToolTest, ModifierKeysChooseTheModeOnlyWithASelection) {
  const TShiftState shift{TShiftStateItem::ssShift};
  const TShiftState shiftCtrl{TShiftStateItem::ssShift, TShiftStateItem::ssCtrl};
  // With no selection, Shift squares the 30 x 10 drag to 30 x 30, as the width decides.
  Drag(10, 10, 40, 20, shift);
  EXPECT_EQ(SelectionRect(), (TRect{10, 10, 40, 40})) << "Shift without a selection squares the drag";
  // With a selection, Shift adds the drag unsquared, so {100, 10, 140, 20} leaves (120, 30)
  // outside.
  Drag(100, 10, 140, 20, shift);
  EXPECT_TRUE(Selected(20, 30));
  EXPECT_TRUE(Selected(120, 15)) << "Shift with a selection adds the dragged rectangle";
  EXPECT_FALSE(Selected(120, 30));
  // Shift+Ctrl subtracts columns 0 to 29, leaving columns 30 to 39 of the first selection.
  Drag(0, 0, 30, 100, shiftCtrl);
  EXPECT_FALSE(Selected(20, 30)) << "Shift+Ctrl subtracts";
  EXPECT_TRUE(Selected(35, 30));
  Tool->SetMode(TTesselSelectionAddMode::Cut);
  // Cut keeps only what both cover. Columns 35 and on survive, and (31, 30) falls out.
  Drag(35, 0, 200, 100);
  EXPECT_TRUE(Selected(35, 30));
  EXPECT_FALSE(Selected(31, 30)) << "the setting Cut keeps what lies in both";
}

TEST_F(SelectionToolTest, AClickDeselectsAndWarnsNothingIsSelected) {
  auto none = Watch<TSelectionToolNoneSelectedMessage>();
  Drag(10, 10, 40, 40);
  ASSERT_TRUE(Doc->Selection()->IsPresent());
  EXPECT_TRUE(none->empty());
  // A press and release at one point is a click. It removes the selection and sends one none
  // message.
  Drag(100, 80, 100, 80);
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(none->size(), 1u);
  Drag(100, 80, 100, 80);
  EXPECT_EQ(none->size(), 2u) << "a click without a selection only warns";
}

TEST_F(SelectionToolTest, AClickInAddModeKeepsTheSelectionSilently) {
  auto none = Watch<TSelectionToolNoneSelectedMessage>();
  Drag(10, 10, 40, 40);
  Tool->SetMode(TTesselSelectionAddMode::Add);
  // In Add mode a click neither deselects nor warns.
  Drag(100, 80, 100, 80);
  EXPECT_TRUE(Doc->Selection()->IsPresent());
  EXPECT_TRUE(none->empty());
}

TEST_F(SelectionToolTest, FixedSizeStyleMakesTheSettingsSizeAtTheClick) {
  Tool->SetStyle(TSelectionToolStyle::FixedSize);
  Tool->SetSize(TSize{30, 15});
  // The fixed size is placed at the click: {120, 50} plus 30 x 15.
  Drag(120, 50, 120, 50);
  EXPECT_EQ(SelectionRect(), (TRect{120, 50, 150, 65}));
}

TEST_F(SelectionToolTest, AThrowingWorkerLeavesTheInterfaceUnblocked) {
  // IsMemoryOk throws inside the worker. The error handler records "ExecuteCommand", and the
  // interface, the ants and the document are left as before.
  class TThrowingCheck : public ICheck {
   public:
    bool IsMemoryOk(TCheckMemory, int64_t) override { throw std::runtime_error("check failed"); }
    bool IsSizeOk(int32_t, int32_t) override { return true; }
  };
  Tool = std::make_shared<TSelectionTool>(Documents, Messenger, Frames, QuickInfo, Interaction,
                                          std::make_shared<TThrowingCheck>(), Localization, Progress, Factory,
                                          Preferences);
  Tool->Initialize();
  Drag(10, 10, 40, 40);
  EXPECT_FALSE(AnyBlocked());
  EXPECT_EQ(Window->AntsPaused, 0);
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(Errors->FErrors.Lines(), std::vector<std::string>{"ExecuteCommand"});
}

TEST_F(SelectionToolTest, ARightDragChangesNothing) {
  // Right-button events make no selection and block nothing.
  Tool->MouseDown(ID(), Mouse(10, 10, {}, TMouseButton::mbRight));
  Tool->MouseMove(ID(), Mouse(40, 40, {}, TMouseButton::mbRight));
  Tool->MouseUp(ID(), Mouse(40, 40, {}, TMouseButton::mbRight));
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_FALSE(AnyBlocked());
}

// --- Moving the selection ---

TEST_F(SelectionToolTest, ADragInsideMovesTheSelectionAndSnapsToTheEdge) {
  // Moving the press from (30, 30) to (13, 35) shifts the selection by (-17, 5), putting its left
  // at 3. That is within 5 of the edge, so it snaps to 0 and the recorded offset becomes (-20, 5).
  // A top of 25 is near no edge.
  Drag(20, 20, 60, 60);
  Tool->MouseDown(ID(), Mouse(30, 30));
  EXPECT_TRUE(AnyBlocked());
  Tool->MouseMove(ID(), Mouse(13, 35));
  EXPECT_EQ(SelectionRect(), (TRect{0, 25, 40, 65})) << "x = 3 snaps to the edge";
  bool canClose = true;
  // While a move runs, DocumentClose sets canClose to false. After the release it leaves canClose
  // true.
  Tool->DocumentClose(ID(), canClose);
  EXPECT_FALSE(canClose) << "the document cannot close while its selection moves";
  Tool->MouseUp(ID(), Mouse(13, 35));
  EXPECT_FALSE(AnyBlocked());
  canClose = true;
  Tool->DocumentClose(ID(), canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(HistoryCaptions().back(), "Move selection");
  auto* item = dynamic_cast<TSelectionToolMoveEventsItem*>(Doc->Events()->AllItems().back());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(TEventsPointHelper::ToPoint(item->FMoveOffset), (TPoint{-20, 5}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(SelectionRect(), (TRect{20, 20, 60, 60}));
}

TEST_F(SelectionToolTest, WithoutSnappingTheDragLandsWhereDropped) {
  // With snapping off, the left stays at 20 - 17 = 3.
  Preferences->SetValue(TPreferencesEntry::SnapToBounds, TValue{false});
  Drag(20, 20, 60, 60);
  Tool->MouseDown(ID(), Mouse(30, 30));
  Tool->MouseMove(ID(), Mouse(13, 35));
  Tool->MouseUp(ID(), Mouse(13, 35));
  EXPECT_EQ(SelectionRect(), (TRect{3, 25, 43, 65}));
}

// A press and release inside without motion still records one events item and a "Move selection"
// step.
TEST_F(SelectionToolTest, APressInsideWithoutMotionRecordsAnEmptyMove) {
  Drag(20, 20, 60, 60);
  const int32_t events = EventCount();
  Tool->MouseDown(ID(), Mouse(30, 30));
  Tool->MouseUp(ID(), Mouse(30, 30));
  EXPECT_EQ(SelectionRect(), (TRect{20, 20, 60, 60}));
  EXPECT_EQ(EventCount(), events + 1);
  EXPECT_EQ(HistoryCaptions().back(), "Move selection");
}

// In Add mode a press inside the selection starts a new shape instead of a move.
TEST_F(SelectionToolTest, InAddModeADragInsideDrawsANewShape) {
  Drag(20, 20, 60, 60);
  Tool->SetMode(TTesselSelectionAddMode::Add);
  Drag(30, 30, 80, 40);
  EXPECT_TRUE(Selected(70, 35));
  EXPECT_TRUE(Selected(25, 25));
}

TEST_F(SelectionToolTest, HeldShiftArrowNudgesInOneStep) {
  Drag(20, 20, 60, 60);
  const size_t steps = HistoryCaptions().size();
  const TShiftState shift{TShiftStateItem::ssShift};
  // Three Shift+Right repeats move 3 x 10 = 30 pixels and add a single history step at key up.
  for (int i = 0; i < 3; ++i) Tool->KeyboardDown(ID(), Key(VK::Right, shift));
  Tool->KeyboardUp(ID(), Key(VK::Right, shift));
  EXPECT_EQ(SelectionRect(), (TRect{50, 20, 90, 60}));
  EXPECT_EQ(HistoryCaptions().size(), steps + 1);
  // Ctrl+Left is not a nudge key, so the selection stays where it is.
  Tool->KeyboardDown(ID(), Key(VK::Left, {TShiftStateItem::ssCtrl}));
  Tool->KeyboardUp(ID(), Key(VK::Left, {TShiftStateItem::ssCtrl}));
  EXPECT_EQ(SelectionRect(), (TRect{50, 20, 90, 60})) << "Ctrl+Left is no nudge";
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(SelectionToolTest, AMoveReplaysWithoutSnappingAndNeedsASelection) {
  TSelectionToolMoveEventsExecutor executor(Documents, Interaction, QuickInfo, Localization, Preferences, Frames);
  // With no selection the move succeeds and records nothing. After the drag it shifts {20, 20, 60,
  // 60} by (3, 4), and the count rises by two: one for the drag and one for the move.
  TSelectionToolMoveEventsItem item(TPoint{3, 4});
  const int32_t events = EventCount();
  EXPECT_TRUE(executor.Execute(&item)) << "nothing to move";
  EXPECT_EQ(EventCount(), events);
  Drag(20, 20, 60, 60);
  EXPECT_TRUE(executor.Execute(&item));
  EXPECT_EQ(SelectionRect(), (TRect{23, 24, 63, 64}));
  EXPECT_EQ(EventCount(), events + 2);
}

// --- Settings ---

TEST_F(SelectionToolTest, SessionValuesRoundTripAndBadTextKeepsTheSetting) {
  // Each setting is saved as text, and true anti-aliasing is stored as "-1". Reset brings back the
  // defaults, such as the Rectangle shape.
  Tool->SetMode(TTesselSelectionAddMode::Subtract);
  Tool->SetShape(TSelectionToolShape::Ellipse);
  Tool->SetFeather(12);
  Tool->SetAntiAlias(true);
  Tool->SetStyle(TSelectionToolStyle::FixedRatio);
  Tool->SetSize(TSize{200, 100});
  TSessionValues values;
  ASSERT_TRUE(Tool->SaveSession(&values));
  EXPECT_EQ(values["Selection.Mode"], "Subtract");
  EXPECT_EQ(values["Selection.AntiAlias"], "-1");
  Tool->Reset();
  EXPECT_EQ(Tool->GetShape(), TSelectionToolShape::Rectangle);
  ASSERT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetMode(), TTesselSelectionAddMode::Subtract);
  EXPECT_EQ(Tool->GetFeather(), 12);
  EXPECT_EQ(Tool->GetSize(), (TSize{200, 100}));
  // An unknown mode and a feather of 300 leave the settings as they were. " $1F" loads as width 31
  // and "-12px" as height -12.
  TSessionValues bad{{"Selection.Mode", "Sideways"}, {"Selection.Feather", "300"}, {"Selection.Width", " $1F"},
                     {"Selection.Height", "-12px"}, {"Selection.Shape", "ellipse"}};
  ASSERT_TRUE(Tool->LoadSession(&bad));
  EXPECT_EQ(Tool->GetMode(), TTesselSelectionAddMode::Subtract);
  EXPECT_EQ(Tool->GetFeather(), 12);
  EXPECT_EQ(Tool->GetSize(), (TSize{31, -12}));
  // A null set of values is refused.
  EXPECT_FALSE(Tool->LoadSession(nullptr));
}

}  // namespace
}  // namespace velvorin::tool_testing
