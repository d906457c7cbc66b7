// Where the stroke brush types put their dabs: spacing, the two placements, samples
// painted as they stand, and shaped tips.
#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {
namespace {

class PlacementTest : public PaintCoreTest {
 protected:
  // The dab centres of a stroke, from the repaints of axis 1 (each dab reports once).
  std::vector<TPoint> DabCentres(const TPaintCorePaintSettings& S, const std::vector<TPaintCorePaintInput>& Points) {
    Repaints.clear();
    EXPECT_TRUE(Stroke(S, Points));
    std::vector<TPoint> centres;
    for (const TRepaint& r : Repaints)
      if (r.Axis == 1 && !r.Area.IsEmpty()) centres.push_back({(r.Area.Left + r.Area.Right) / 2, (r.Area.Top + r.Area.Bottom) / 2});
    return centres;
  }
  TPaintCorePaintSettings Small(bool AntiAlias) {
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 1, 10);
    s.BrushSettings.General_AntiAlias = AntiAlias;
    return s;
  }
};

// Spacing 50 on a 10-pixel brush: 50 x 10 x 0.0051880674 = 2.594 pixels between dabs,
// so whole pixels step by 3 and sub-pixel placement by 2.594.
TEST_F(PlacementTest, SpacingFollowsSizeAndPercentage) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  const std::vector<TPoint> pixels = DabCentres(Small(false), {Sample(20, 50), Sample(71, 50)});
  ASSERT_EQ(pixels.size(), 18u);
  for (size_t i = 1; i < pixels.size(); ++i) EXPECT_EQ(pixels[i].X - pixels[i - 1].X, 3) << i;
  const std::vector<TPoint> subpixel = DabCentres(Small(true), {Sample(20, 50), Sample(71, 50)});
  EXPECT_EQ(subpixel.size(), 20u);
  EXPECT_NEAR(subpixel.back().X - subpixel.front().X, 19 * 2.594, 1.0);
}

// The start only positions the stroke; a sample on the start point walks no distance.
TEST_F(PlacementTest, ASampleAtTheStartPointPaintsNothing) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  for (bool aa : {false, true}) EXPECT_TRUE(DabCentres(Small(aa), {Sample(30, 30), Sample(30, 30)}).empty()) << aa;
}

TEST_F(PlacementTest, IgnoredSpacingPaintsEachSampleOnce) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  std::vector<TPaintCorePaintInput> points;
  for (int x : {30, 31, 32, 90}) {
    TPaintCorePaintInput p = Sample(x, 40);
    p.Spacing = TPaintCorePaintSpacing::Ignore;
    points.push_back(p);
  }
  Repaints.clear();
  ASSERT_TRUE(Engine->StartPainting(Small(true), points[0]));
  for (const auto& p : points) ASSERT_TRUE(Engine->PaintTo(p));
  ASSERT_TRUE(Engine->StopPainting(points.back()));
  EXPECT_EQ(Repaints.size(), 4u);
}

TEST_F(PlacementTest, ZeroSpacingStillKeepsOnePixelBetweenDabs) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Small(false);
  s.BrushSettings.Spacing_Spacing = 0;
  s.BrushSettings.Spacing_MinSpacing = 0;
  const std::vector<TPoint> centres = DabCentres(s, {Sample(20, 50), Sample(40, 50)});
  EXPECT_EQ(centres.size(), 21u);
}

TEST_F(PlacementTest, WholePixelPlacementWorksLeftOfTheOrigin) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Small(false);
  // The 11-pixel mask of a 10-pixel brush centred at x = -1 still reaches columns 0..4.
  TPaintCorePaintInput dab = Sample(-1.0, 50);
  dab.Spacing = TPaintCorePaintSpacing::Ignore;
  Repaints.clear();
  ASSERT_TRUE(Stroke(s, {dab, dab}));
  ASSERT_EQ(Repaints.size(), 1u);
  EXPECT_EQ(Repaints[0].Area.Left, 0);
  EXPECT_EQ(Repaints[0].Area.Right, 5);
}

// Pixel centres sit on whole coordinates, so turning the layer half round maps a dab at
// (x, y) to (W - 1 - x, H - 1 - y). A dab left of and above the origin must paint the
// corner as its turned twin paints the opposite corner: its sub-pixel part is
// x - floor(x), not |x - trunc(x)|, which would put it half a pixel off. (Not bit for
// bit: the shifted mask keeps its box, so what moves past its far edge is dropped,
// a few units of coverage on the edge pixels.)
TEST_F(PlacementTest, DabsAtNegativeCentresMirrorTheirPositiveTwins) {
  constexpr int32_t W = 40, H = 30;
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16, W, H);
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 1, 12);
  const auto dabAt = [&](double X, double Y) {
    TPaintCorePaintInput dab = Sample(X, Y);
    dab.Spacing = TPaintCorePaintSpacing::Ignore;
    EXPECT_TRUE(Stroke(s, {dab, dab}));
  };
  dabAt(-2.25, -1.75);
  dabAt(W - 1 + 2.25, H - 1 + 1.75);
  int covered = 0, worst = 0;
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const int a = PixelAt<TColorRGBA16>(layer->Pixel(), x, y).A;
      covered += a > 0;
      worst = std::max(worst, std::abs(a - PixelAt<TColorRGBA16>(layer->Pixel(), W - 1 - x, H - 1 - y).A));
    }
  EXPECT_GT(covered, 20);
  EXPECT_LE(worst, 16);
}

TEST_F(PlacementTest, LargeAntiAliasedBrushesStayAbout170PixelsApart) {
  NewPaintDocument(TTesselColorFormat::RGBA8, 2000, 400);
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 1, 200);
  s.BrushSettings.Spacing_Spacing = 250;  // 250 x 200 is past the 16.16 limit of 32767
  const std::vector<TPoint> centres = DabCentres(s, {Sample(0, 200), Sample(1800, 200)});
  ASSERT_GE(centres.size(), 3u);
  EXPECT_NEAR(centres[2].X - centres[1].X, 170, 2);
}

TEST_F(PlacementTest, ShapedTipsPaintTheirShape) {
  for (auto shape : {TPaintCoreBrushShape::Square, TPaintCoreBrushShape::Circle}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16);
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 0, 21);
    s.BrushSettings.Shape_Shape = shape;
    s.BrushSettings.Shape_Ratio = 30;
    s.BrushSettings.Angle_Angle = 90;
    s.BrushSettings.General_AntiAlias = 0;
    TPaintCorePaintInput dab = Sample(80, 50);
    dab.Spacing = TPaintCorePaintSpacing::Ignore;
    ASSERT_TRUE(Stroke(s, {dab, dab}));
    const auto alpha = [&](int X, int Y) { return PixelAt<TColorRGBA16>(layer->Pixel(), X, Y).A; };
    EXPECT_EQ(alpha(80, 50), 32768);
    if (shape == TPaintCoreBrushShape::Square) {
      EXPECT_EQ(alpha(70, 40), 32768);  // the corner of a 21-pixel square
      EXPECT_EQ(alpha(69, 50), 0);
    } else {
      // Ratio 30 turned by 90 degrees: tall and narrow.
      EXPECT_GT(alpha(80, 58), 0);
      EXPECT_EQ(alpha(88, 50), 0);
    }
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
