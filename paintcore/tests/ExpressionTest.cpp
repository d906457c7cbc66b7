// Expression controllers: the sequences each pen input source produces.
#include <gtest/gtest.h>

#include <vector>

#include "paintcore/PaintData.h"
#include "paintcore/expression/Controllers.h"
#include "paintcore/expression/Expression.h"

namespace velvorin {
namespace {

// SetUp installs the standard controllers once per test. Setup must be called again after each
// change to Settings, because it is what passes Settings into Data and Data into the expression.
class ExpressionTest : public ::testing::Test {
 protected:
  // Features offering every expression and the minimum size.
  static TPaintCoreFeatures AllFeatures() { return TPaintCoreFeatures::FromBits((uint64_t(1) << 45) - 1); }

  // The order matters: Data is prepared from Settings first, then the expression is bound to Data.
  // Setup throws unless Initialize has run first.
  void Setup(TPaintCoreFeatures Features = AllFeatures()) {
    Data.Setup(Settings, nullptr, TPaintCoreQuality::Linear, Features);
    Expression.Setup(&Data);
  }
  // The working size after each of Count points with the given pressure.
  std::vector<int> Sizes(int Count, TPaintCoreFixed Pressure = 65536, TPaintCoreFixed Direction = 0) {
    std::vector<int> sizes;
    TPaintCorePaintPoint p;
    p.Pressure = Pressure;
    p.Direction = Direction;
    for (int i = 0; i < Count; ++i) {
      Data.UpdateForPainting();
      Expression.Apply(p);
      sizes.push_back(Data.BrushSettings().Size_Size);
    }
    return sizes;
  }

  void SetUp() override {
    Expression.Initialize(TPaintCoreExpression::StandardControllers());
    Settings.BrushSettings.Size_Size = 100;
    Settings.BrushSettings.Size_MinSize = 0;
  }

  TPaintCorePaintSettings Settings;
  TPaintCorePaintData Data;
  TPaintCoreExpression Expression;
};

std::vector<int> Steps(std::initializer_list<int> Values) { return Values; }

TEST_F(ExpressionTest, FifteenControllersOnce) {
  EXPECT_EQ(Expression.ControllersCount(), 15);
  // Initialize is accepted only once. On a never-initialised expression, Controllers() and Setup
  // both throw EPaintCoreInvalidOperation.
  EXPECT_THROW(Expression.Initialize(TPaintCoreExpression::StandardControllers()), EPaintCoreInvalidOperation);
  TPaintCoreExpression fresh;
  EXPECT_EQ(fresh.ControllersCount(), 0);
  EXPECT_THROW(fresh.Controllers(), EPaintCoreInvalidOperation);
  EXPECT_THROW(fresh.Setup(&Data), EPaintCoreInvalidOperation);
}

TEST_F(ExpressionTest, WorkedExampleOfPressureWithMinimum) {
  Settings.BrushSettings.Size_Size = 40;
  Settings.BrushSettings.Size_MinSize = 25;
  Setup();
  // Pressure is in 16.16 fixed point, with 65536 as full, so 32768 is half pressure and 6554 about
  // a tenth. With size 40 and minimum 25 these give 20 and 10.
  EXPECT_EQ(Sizes(1, 32768), Steps({20}));
  EXPECT_EQ(Sizes(1, 6554), Steps({10}));
}

TEST_F(ExpressionTest, PressureZeroNeverGivesSizeZero) {
  Setup();
  // Zero pressure with a zero minimum still gives size 1, never 0.
  EXPECT_EQ(Sizes(1, 0), Steps({1}));
}

TEST_F(ExpressionTest, WithoutTheExpressionFeatureThePlainSettingPaints) {
  // Without the expression features, the controllers do not change the size, so zero pressure
  // still paints at 100.
  Setup(TPaintCoreFeatures{TPaintCoreFeature::Size});
  EXPECT_EQ(Sizes(1, 0), Steps({100}));
}

TEST_F(ExpressionTest, SequentialGrowAndShrinkSequences) {
  struct TCase {
    TPaintCoreInputController Source;
    bool Invert;
    std::vector<int> Expected;
  };
  // Sequential wraps back to its first value after 20 points. Inverted Grow and plain Shrink stop
  // at their end value and hold it.
  const TCase cases[] = {
      {TPaintCoreInputController::Sequential, false,
       {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 1}},
      {TPaintCoreInputController::Sequential, true,
       {100, 95, 90, 85, 80, 75, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 100}},
      {TPaintCoreInputController::Grow, true,
       {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 100}},
      {TPaintCoreInputController::Shrink, false,
       {100, 95, 90, 85, 79, 74, 69, 64, 59, 54, 49, 44, 39, 34, 29, 24, 19, 14, 9, 4, 1, 1}},
  };
  for (const TCase& c : cases) {
    Settings.BrushSettings.Size_Controller = c.Source;
    Settings.BrushSettings.Size_ControllerInvert = c.Invert;
    Setup();
    // Source and Invert are streamed into the failure message so the failing case can be seen.
    EXPECT_EQ(Sizes(int(c.Expected.size())), c.Expected) << int(c.Source) << c.Invert;
  }
}

TEST_F(ExpressionTest, DirectionFoldsTheStrokeDirection) {
  Settings.BrushSettings.Size_Controller = TPaintCoreInputController::Direction;
  Setup();
  // Directions are given as degrees in 16.16 fixed point. The size is 99 at 0°, 1 at 180°, and the
  // same 49 at 90° and 270°, so opposite sides fold together.
  const std::pair<int, int> rows[] = {{0, 99}, {90, 49}, {180, 1}, {270, 49}};
  for (const auto& [degrees, size] : rows) EXPECT_EQ(Sizes(1, 65536, degrees << 16), Steps({size})) << degrees;
}

TEST_F(ExpressionTest, AngleFollowsTheRawDirection) {
  Settings.BrushSettings.Angle_Controller = TPaintCoreInputController::Direction;
  Setup();
  TPaintCorePaintPoint p;
  // 359.5° in 16.16 gives an angle of 359. With invert set, the same direction gives 0.
  p.Direction = static_cast<int32_t>(359.5 * 65536);
  Expression.Apply(p);
  EXPECT_EQ(Data.Angle(), 359);
  Settings.BrushSettings.Angle_ControllerInvert = 1;
  Setup();
  Expression.Apply(p);
  EXPECT_EQ(Data.Angle(), 0);
}

TEST_F(ExpressionTest, InvertedPressureAtFullPressureGivesOpacityZero) {
  Settings.BrushSettings.Opacity_ControllerInvert = 1;
  Setup();
  TPaintCorePaintPoint p;
  p.Pressure = 65536;
  Expression.Apply(p);
  // Inverted pressure at full pressure gives opacity 0.
  EXPECT_EQ(Data.Opacity(), 0);
}

TEST_F(ExpressionTest, WaterRateNeverDropsToZeroUnderASource) {
  Settings.BrushSettings.Water_RateController = TPaintCoreInputController::Pressure;
  Setup();
  TPaintCorePaintPoint p;
  // The point's pressure is left at its default. The water rate still comes out as 1, not 0.
  Expression.Apply(p);
  EXPECT_EQ(Data.BrushSettings().Water_Rate, 1);
}

TEST(ExpressionControllerTest, UnknownSourcesAreRefused) {
  TPaintCoreExpressionSize size;
  // An out-of-range source 8 throws EPaintCoreNotSupported and leaves the selection at None.
  EXPECT_THROW(size.SetSelected(static_cast<TPaintCoreInputController>(8)), EPaintCoreNotSupported);
  EXPECT_EQ(size.Selected(), TPaintCoreInputController::None);
}

TEST(ExpressionControllerTest, DestroyingAnUninitialisedExpressionDoesNotThrow) {
  // Destroying an expression that was never initialised must not throw.
  EXPECT_NO_THROW({ TPaintCoreExpression never; });
}

}  // namespace
}  // namespace velvorin
