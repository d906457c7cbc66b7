/*
 * Checks the selection tool's small helpers. At both mask depths it covers the point-in-selection
 * test, the warning classification and hiding the ants. At one depth it covers key nudges,
 * clipping to the canvas, bounds from points and the square, ratio and fixed-size rectangles.
 */
#include <gtest/gtest.h>

#include "platform/ui/Keys.h"
#include "tessel/BitmapHelper.h"
#include "tools/selection/Helper.h"
#include "tools/selection/Ratio.h"
#include "tools/selection/Warning.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin {
namespace {

using tool_testing::ToolTest;

// Each parameterised test runs once per document depth. The thresholds and fill values are chosen
// by Eight() because the 8-bit case fills the mask with bytes.
class SelectionHelperTest : public ToolTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  bool Eight() const { return GetParam() == TTesselColorMode::RGB8; }
  // A 20 x 20 selection at (10, 10) whose every value is Value at the mask's depth.
  void SelectUniform(uint16_t Value) {
    // The mask is made at 32768 and then cleared to Value, so only Value counts. In the 8-bit case
    // Value is cut down to a byte.
    Doc->Selection()->CreateMask(TRect{10, 10, 30, 30}, TColorGray16{32768});
    TTesselBitmap& mask = *Doc->Selection()->Mask();
    if (Eight())
      TTesselBitmapHelper::Clear(mask, uint8_t(Value));
    else
      TTesselBitmapHelper::Clear(mask, Value);
  }
};

TEST_P(SelectionHelperTest, APointCountsOnlyAboveHalfAndInsideTheLocation) {
  Doc = NewDocument(40, 40, GetParam());
  EXPECT_FALSE(IsPointInSelection(Doc.get(), TPoint{15, 15})) << "no selection";
  // These are the half levels of the two depths. A point counts as inside only when its value is
  // strictly above them.
  const uint16_t threshold = Eight() ? 128 : 16448;
  SelectUniform(threshold);
  EXPECT_FALSE(IsPointInSelection(Doc.get(), TPoint{15, 15})) << "exactly half is outside";
  SelectUniform(threshold + 1);
  EXPECT_TRUE(IsPointInSelection(Doc.get(), TPoint{15, 15}));
  // The 20 x 20 mask at (10, 10) covers columns and rows 10 to 29, so (10, 29) is its bottom-left
  // pixel.
  EXPECT_TRUE(IsPointInSelection(Doc.get(), TPoint{10, 29}));
  EXPECT_FALSE(IsPointInSelection(Doc.get(), TPoint{30, 15})) << "the right edge is outside";
  EXPECT_FALSE(IsPointInSelection(Doc.get(), TPoint{15, 30})) << "the bottom edge is outside";
  EXPECT_FALSE(IsPointInSelection(Doc.get(), TPoint{9, 15}));
  EXPECT_FALSE(IsPointInSelection(nullptr, TPoint{15, 15}));
}

// Trace: one below the threshold gives Hidden and one invisible message. The threshold itself
// gives Normal and sends nothing. Both overrides on a Normal mask send only the none message. An
// all-zero mask and then a released mask each add one more none message, three in all.
TEST_P(SelectionHelperTest, TheWarningClassifiesByTheHighestValueAndSendsOneMessage) {
  Doc = NewDocument(40, 40, GetParam());
  auto none = Watch<TSelectionToolNoneSelectedMessage>();
  auto invisible = Watch<TSelectionToolInvisibleMessage>();
  TSelectionToolWarning warning(Messenger);
  const uint16_t threshold = Eight() ? 128 : 16448;
  SelectUniform(threshold - 1);
  EXPECT_EQ(warning.Show(*Doc, false, false), TSelectionContent::Hidden);
  EXPECT_EQ(invisible->size(), 1u);
  SelectUniform(threshold);
  EXPECT_EQ(warning.Show(*Doc, false, false), TSelectionContent::Normal);
  EXPECT_EQ(invisible->size(), 1u);
  EXPECT_EQ(none->size(), 0u);
  EXPECT_EQ(warning.Show(*Doc, true, true), TSelectionContent::Normal) << "the override does not change the result";
  EXPECT_EQ(none->size(), 1u);
  EXPECT_EQ(invisible->size(), 1u) << "one message per call";
  SelectUniform(0);
  EXPECT_EQ(warning.Show(*Doc, false, false), TSelectionContent::None) << "an empty mask";
  Doc->Selection()->ReleaseMask();
  EXPECT_EQ(warning.Show(*Doc, false, false), TSelectionContent::None);
  EXPECT_EQ(none->size(), 3u);
}

TEST_P(SelectionHelperTest, HidingTheAntsActsOnlyForNormalAndRepaintsTheOldOutline) {
  Doc = NewDocument(40, 40, GetParam());
  auto window = OpenWindow(Doc.get(), false);
  SetSelectionVisible(window.get(), false, TTesselSelectionAddMode::Add);
  EXPECT_TRUE(window->Selects.empty());
  SelectUniform(32768 >> (Eight() ? 7 : 0));
  SetSelectionVisible(window.get(), false, TTesselSelectionAddMode::Add);
  EXPECT_TRUE(window->Selects.empty()) << "Add keeps the old selection's ants";
  SetSelectionVisible(window.get(), false, TTesselSelectionAddMode::Normal);
  ASSERT_EQ(window->Selects.size(), 1u);
  EXPECT_EQ(window->Selects[0], TDocumentSelectOption::Hide);
  ASSERT_EQ(window->Updates.size(), 1u);
  // The repaint covers the old outline grown by one pixel on every side, so the location {10, 10,
  // 30, 30} gives {9, 9, 31, 31}.
  EXPECT_EQ(window->Updates[0].Area, (TRect{9, 9, 31, 31}));
  SetSelectionVisible(window.get(), true, TTesselSelectionAddMode::Normal);
  EXPECT_EQ(window->Selects.back(), TDocumentSelectOption::Show);
  // Showing the ants again repaints nothing, so only the one update from hiding remains.
  EXPECT_EQ(window->Updates.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Depths, SelectionHelperTest, ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

// NudgePoint moves p in place and returns it. Shift+Down adds 10 to Y, giving (5, 15). Numpad4
// moves one left, giving (4, 15). 'A' leaves the point as it is.
TEST(SelectionNudge, ArrowsAndThePadMoveOneOrTenWithShiftAlone) {
  using S = TShiftStateItem;
  TPoint p{5, 5};
  EXPECT_EQ(NudgePoint(p, TToolKeyboardEventData::Create(VK::Down, 0, TShiftState{S::ssShift})), (TPoint{5, 15}));
  EXPECT_EQ(NudgePoint(p, TToolKeyboardEventData::Create(VK::Numpad4, 0, {})), (TPoint{4, 15}));
  EXPECT_EQ(NudgePoint(p, TToolKeyboardEventData::Create('A', 0, {})), (TPoint{4, 15}));
  EXPECT_EQ(p, (TPoint{4, 15}));
  EXPECT_TRUE(IsNudgeKey(TToolKeyboardEventData::Create(VK::Left, 0, {})));
  EXPECT_TRUE(IsNudgeKey(TToolKeyboardEventData::Create(VK::Numpad8, 0, TShiftState{S::ssShift})));
  // Only Shift alone, or no modifier, keeps a key a nudge key. Ctrl, or Shift together with Alt,
  // rules it out.
  EXPECT_FALSE(IsNudgeKey(TToolKeyboardEventData::Create(VK::Left, 0, TShiftState{S::ssCtrl})));
  EXPECT_FALSE(IsNudgeKey(TToolKeyboardEventData::Create(VK::Left, 0, TShiftState{S::ssShift, S::ssAlt})));
  EXPECT_FALSE(IsNudgeKey(TToolKeyboardEventData::Create('A', 0, {})));
}

class SelectionClipTest : public ToolTest {};

TEST_F(SelectionClipTest, ClippingNormalisesAndEmptiesWhatMissesTheCanvas) {
  Doc = NewDocument(40, 40);
  auto window = OpenWindow(Doc.get(), false);
  struct TCase {
    TRect In, Out;
  };
  // The reversed rectangle {50, 80, 10, 20} is put in order as {10, 20, 50, 80} and then cut to
  // the 40 x 40 canvas. Rectangles wholly off the canvas become all zero. The zero-width one on
  // the right edge comes back unchanged.
  for (const TCase& c : {TCase{{50, 80, 10, 20}, {10, 20, 40, 40}}, TCase{{-30, -30, -10, -10}, {0, 0, 0, 0}},
                         TCase{{45, 5, 60, 10}, {0, 0, 0, 0}}, TCase{{40, 5, 40, 10}, {40, 5, 40, 10}}}) {
    TRect r = c.In;
    ClipRectToDocument(window.get(), r);
    EXPECT_EQ(r, c.Out) << c.In.Left << "," << c.In.Top << "," << c.In.Right << "," << c.In.Bottom;
  }
}

TEST(SelectionPoints, BoundsKeepTheLargestCoordinatesThemselves) {
  // One point gives an empty rectangle. With two points, right and bottom are the largest
  // coordinates themselves, with no + 1.
  EXPECT_EQ(RectFromPoints({TPoint{3, 7}}), (TRect{}));
  EXPECT_EQ(RectFromPoints({TPoint{3, 7}, TPoint{1, 9}}), (TRect{1, 7, 3, 9}));
}

TEST(SelectionRatio, SquareRatioAndSizeFollowTheDrag) {
  // The width's size sets the height, and the height keeps its own direction: a width of -6 gives
  // a height of +6. A zero height goes upward, so {10, 10, 30, 10} ends at bottom -10.
  EXPECT_EQ(GetSquareRect(TRect{10, 10, 4, 30}), (TRect{10, 10, 4, 16}));
  EXPECT_EQ(GetSquareRect(TRect{10, 10, 30, 10}), (TRect{10, 10, 30, -10}));
  EXPECT_EQ(GetFixedRatioRect(TRect{0, 0, 50, 80}, TSize{200, 100}), (TRect{0, 0, 100, 50}));
  // The result can be larger than the drag: 50 x 80 at a 1 : 2 ratio gives 80 x 160.
  EXPECT_EQ(GetFixedRatioRect(TRect{0, 0, 50, 80}, TSize{100, 200}), (TRect{0, 0, 80, 160}));
  EXPECT_EQ(GetFixedRatioRect(TRect{0, 0, -50, -30}, TSize{100, 100}), (TRect{0, 0, -50, -50}));
  // A zero ratio width gives width 0 and leaves the dragged bottom of 80, without dividing by
  // zero.
  const TRect zero = GetFixedRatioRect(TRect{0, 0, 50, 80}, TSize{0, 100});
  EXPECT_EQ(zero.Bottom, 80) << "a zero ratio leads nowhere but divides by nothing";
  EXPECT_EQ(zero.Right, 0);
  // A size that is not positive gives a 1 x 1 rectangle at the start point. Otherwise the start
  // plus the size is used and the dragged corner is ignored.
  EXPECT_EQ(GetFixedSizeRect(TRect{7, 8, -100, -100}, TSize{0, -5}), (TRect{7, 8, 8, 9}));
  EXPECT_EQ(GetFixedSizeRect(TRect{7, 8, 0, 0}, TSize{30, 20}), (TRect{7, 8, 37, 28}));
}

}  // namespace
}  // namespace velvorin
