/*
 * Tests TGradientRenderer colour lookup, the free functions GradientShapeFactor and
 * GradientSegmentFactor, TGradientData segment editing and sharing, and TGradientColor
 * conversions. A renderer is built from gradient data, start and stop colours, a box origin and
 * size, an angle, a reverse flag and a shape type. GetColorAt turns a pixel's shape factor, a
 * position along the axis, into a colour, clamping outside the ends. In Custom blend mode the
 * colour comes from the data's segments instead, and positions outside every segment give
 * TGradientColor::Empty.
 */
#include "document/operations/GradientRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace velvorin {
namespace {

const TGradientColor Black{0, 0, 0, 1};
const TGradientColor White{1, 1, 1, 1};
const TGradientColor Red{1, 0, 0, 1};

// Compares all four channels within the tolerance; the tests pass 0 where the result must be
// exact.
void ExpectColor(const TGradientColor& C, const TGradientColor& E, float Tol = 1e-6f) {
  EXPECT_NEAR(C.R, E.R, Tol);
  EXPECT_NEAR(C.G, E.G, Tol);
  EXPECT_NEAR(C.B, E.B, Tol);
  EXPECT_NEAR(C.A, E.A, Tol);
}

// Builds a black-to-white renderer on a box at the origin, passing the same angle to the data and
// to the renderer.
TGradientRenderer Plain(TGradientType Typ, int32_t W, int32_t H, int32_t Angle = 0, bool Reverse = false) {
  return TGradientRenderer(TGradientData::Create(Typ, Angle, TGradientBlendMode::Plain), Black, White, 0, 0, W, H,
                           Angle, Reverse, Typ);
}

TEST(GradientRendererTest, HorizontalDragRunsFromStartToStopColour) {
  // A 100-wide, zero-height box at angle 0 gives an axis from x = 0 to x = 99.
  TGradientRenderer r = Plain(TGradientType::Linear, 100, 0);
  ExpectColor(r.GetColorAt(0, 0), Black);
  ExpectColor(r.GetColorAt(99, 0), White);
  // Positions before the start or past the stop clamp to the end colours.
  ExpectColor(r.GetColorAt(-10, 0), Black);
  ExpectColor(r.GetColorAt(150, 0), White);
}

TEST(GradientRendererTest, DiagonalLinearAxisOfSquareBox) {
  // At 45 degrees in a 100 x 100 box the axis runs from (15, 15) to (85, 85).
  const TRect axis = TGradientRenderer::AxisRect(100, 100, 45, TGradientType::Linear);
  EXPECT_EQ(axis.Left, 15);
  EXPECT_EQ(axis.Top, 15);
  EXPECT_EQ(axis.Right, 85);
  EXPECT_EQ(axis.Bottom, 85);
  TGradientRenderer r = Plain(TGradientType::Linear, 100, 100, 45);
  ExpectColor(r.GetColorAt(0, 0), Black);
  ExpectColor(r.GetColorAt(15, 15), Black);
  ExpectColor(r.GetColorAt(30, 0), Black);  // on the start line through (15, 15)
  ExpectColor(r.GetColorAt(85, 85), White);
  ExpectColor(r.GetColorAt(99, 99), White);
  // (50, 50) is the middle of the axis, so the factor is 0.5 and the colour is mid grey.
  ExpectColor(r.GetColorAt(50, 50), TGradientColor{0.5f, 0.5f, 0.5f, 1});
}

TEST(GradientRendererTest, ReversedRunsBackwards) {
  TGradientRenderer r = Plain(TGradientType::Linear, 100, 0, 0, true);
  // Reversing swaps the ends: the start of the axis now shows the stop colour.
  ExpectColor(r.GetColorAt(0, 0), White);
  ExpectColor(r.GetColorAt(99, 0), Black);
}

TEST(GradientRendererTest, BilinearReachesStopColourOnBothSides) {
  // Small box: the axis starts at the origin and runs to (99, 0).
  TGradientRenderer r = Plain(TGradientType::Bilinear, 100, 0);
  ExpectColor(r.GetColorAt(0, 0), Black);
  ExpectColor(r.GetColorAt(99, 0), White);
  // Bilinear mirrors the axis about its start, so x = -99 is as far along as x = 99 and also
  // reaches white.
  ExpectColor(r.GetColorAt(-99, 0), White);
}

TEST(GradientRendererTest, TransparentModeFadesStopColourIn) {
  // In Transparent mode the colours shown come from the stop colour red with a varying alpha; the
  // white start colour does not appear in them.
  TGradientRenderer r(TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Transparent), White, Red, 0,
                      0, 100, 0, 0, false, TGradientType::Linear);
  // At the start the colour is red with alpha 0, fading to opaque red at the stop.
  ExpectColor(r.GetColorAt(0, 0), TGradientColor{1, 0, 0, 0});
  ExpectColor(r.GetColorAt(99, 0), Red);
}

TEST(GradientRendererTest, EmptyAxisGivesStartColourEverywhere) {
  TGradientRenderer r = Plain(TGradientType::Radial, 0, 0);
  // A zero-size box gives an axis of length 0, so every pixel takes one end colour.
  EXPECT_EQ(r.Data().FDistance, 0);
  ExpectColor(r.GetColorAt(5, 7), Black);
  TGradientRenderer reversed = Plain(TGradientType::Radial, 0, 0, 0, true);
  // Reversed, that single colour is the stop colour.
  ExpectColor(reversed.GetColorAt(5, 7), White);
}

TEST(GradientRendererTest, BoxOriginMovesTheAxis) {
  // The box origin (10, 20) shifts the axis, so the start lies at (10, 20) and the stop at (109,
  // 20).
  TGradientRenderer r(TGradientData::Default(), Black, White, 10, 20, 100, 0, 0, false, TGradientType::Linear);
  ExpectColor(r.GetColorAt(10, 20), Black);
  ExpectColor(r.GetColorAt(109, 20), White);
}

// Shape factor at one pixel of a 100 x 100 box at angle 0, each shape's axis taken
// from the box geometry.
struct TShapeCase {
  TGradientType Typ;
  int32_t X, Y;
  float Factor;
};

TEST(GradientRendererTest, ShapeFactorsOfEveryType) {
  // The radial length is the length of (75, 75), about 106.07, so a point 40 from the centre has
  // factor 40 / 106.07, about 0.377.
  const float radialD = std::sqrt(75.0f * 75 + 75 * 75);
  const TShapeCase cases[] = {
      // Linear axis (1, 50) -> (99, 50)
      {TGradientType::Linear, 1, 50, 0},
      {TGradientType::Linear, 50, 50, 0.5f},
      {TGradientType::Linear, 99, 0, 1},
      // Bilinear axis (50, 50) -> (99, 50)
      {TGradientType::Bilinear, 50, 50, 0},
      {TGradientType::Bilinear, 1, 50, 1},
      {TGradientType::Bilinear, 99, 50, 1},
      // Radial from (50, 50), length |(75, 75)|
      {TGradientType::Radial, 50, 50, 0},
      {TGradientType::Radial, 50, 10, 40 / radialD},
      {TGradientType::Radial, 125, 125, 1},
      // Square from (50, 50), length 75
      {TGradientType::Square, 50, 50, 0},
      {TGradientType::Square, 80, 20, 30 / 75.0f},
      {TGradientType::Square, 125, 0, 1},
      // Conical shapes from (0, 0) toward (99, 50)
      {TGradientType::ConicalSym, 0, 0, 0.5f},
      {TGradientType::ConicalSym, 99, 50, 0},
      {TGradientType::ConicalSym, -99, -50, 1},
      {TGradientType::ConicalSym, -50, 99, 0.5f},
      {TGradientType::ConicalAsym, 99, 50, 0},
      {TGradientType::ConicalAsym, -99, -50, 0.5f},
      // Spirals from (50, 50), axis length 49 toward +x
      {TGradientType::SpiralCW, 50, 50, 0.5f},
      {TGradientType::SpiralCW, 74, 50, 24 / 49.0f},
      {TGradientType::SpiralCCW, 74, 50, 24 / 49.0f},
      {TGradientType::SpiralCW, 50, 74, 0.75f + 24 / 49.0f - 1},
      {TGradientType::SpiralCCW, 50, 74, 0.25f + 24 / 49.0f},
  };
  for (const TShapeCase& c : cases) {
    TGradientRenderer r = Plain(c.Typ, 100, 100);
    // The arc cosine near the axis magnifies the single-precision rounding.
    const float tolerance = c.Typ == TGradientType::ConicalSym ? 2e-4f : 2e-6f;
    EXPECT_NEAR(GradientShapeFactor(r.Data(), c.X, c.Y), c.Factor, tolerance)
        << "type " << int(c.Typ) << " at " << c.X << "," << c.Y;
    // The expected colour is grey at the factor clamped to 0..1, since the renderer runs from
    // black to white.
    const float t = std::clamp(c.Factor, 0.0f, 1.0f);
    ExpectColor(r.GetColorAt(c.X, c.Y), TGradientColor{t, t, t, 1}, tolerance);
  }
}

TEST(GradientRendererTest, SymmetricConicalAndClockwiseSpiralAreNotFlat) {
  for (TGradientType typ : {TGradientType::ConicalSym, TGradientType::SpiralCW}) {
    TGradientRenderer r = Plain(typ, 100, 100);
    // Both shapes get a non-zero axis length on a 100 x 100 box.
    EXPECT_GT(r.Data().FDistance, 0) << int(typ);
    // (20, 90) must show more than near-black, so these shapes do not collapse to the start
    // colour.
    EXPECT_GT(r.GetColorAt(20, 90).R, 0.1f) << int(typ);
  }
}

// A radial renderer on a 16-pixel drag: the axis is 20 pixels long, so pixel x
// sits at position x / 20 (exactly 0.5 at x = 10).
TGradientRenderer Custom(const TGradientData& G, bool Reverse = false) {
  // Start and stop are both red, so any other colour seen must come from the segments.
  return TGradientRenderer(G, Red, Red, 0, 0, 16, 0, 0, Reverse, TGradientType::Radial);
}

TEST(GradientRendererTest, CustomSingleSegmentBlackToWhite) {
  TGradientData g = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  // One linear segment covers 0 to 1 with its middle at 0.5, running from black to white.
  g.AddSegment(0, 0.5f, 1, Black, White, TGradientSegmentStyle::Linear);
  TGradientRenderer r = Custom(g);
  ExpectColor(r.GetColorAt(0, 0), Black, 0);
  // x = 10 sits at position 0.5, exactly the segment middle, so the result is exact mid grey.
  ExpectColor(r.GetColorAt(10, 0), TGradientColor{0.5f, 0.5f, 0.5f, 1}, 0);
  ExpectColor(r.GetColorAt(20, 0), White, 0);
  // x = 5 is position 0.25, halfway between the left end and the middle, which gives 0.25 grey.
  ExpectColor(r.GetColorAt(5, 0), TGradientColor{0.25f, 0.25f, 0.25f, 1});
  g.Release();
}

TEST(GradientRendererTest, CustomPositionsOutsideSegmentsAreEmpty) {
  TGradientData g = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  // The only segment covers 0.25 to 0.5.
  g.AddSegment(0, 0.25f, 0.5f, Black, White, TGradientSegmentStyle::Linear);
  TGradientRenderer r = Custom(g);
  // x = 10 is position 0.5, the segment's right edge, which gives white.
  ExpectColor(r.GetColorAt(10, 0), White);
  // x = 16 is position 0.8, outside every segment, which gives the empty colour exactly.
  ExpectColor(r.GetColorAt(16, 0), TGradientColor::Empty(), 0);
  TGradientRenderer reversed = Custom(g, true);
  // Reversed, x = 0 gives the empty colour and x = 20 gives the segment's black.
  ExpectColor(reversed.GetColorAt(0, 0), TGradientColor::Empty(), 0);
  ExpectColor(reversed.GetColorAt(20, 0), Black);
}

TEST(GradientRendererTest, CustomZeroLengthSegmentUsesItsMiddleColour) {
  TGradientData g = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  // A zero-length segment at 0.5 is added first, ahead of a red segment covering the whole range.
  g.AddSegment(0.5f, 0.5f, 0.5f, Black, White, TGradientSegmentStyle::Linear);
  g.AddSegment(0, 0.5f, 1, Red, Red, TGradientSegmentStyle::Linear);
  TGradientRenderer r = Custom(g);
  // At position 0.5 the zero-length segment wins and gives its middle colour, halfway between
  // black and white.
  ExpectColor(r.GetColorAt(10, 0), TGradientColor{0.5f, 0.5f, 0.5f, 1});
  // Elsewhere, such as x = 4 at position 0.2, the full-range red segment applies.
  ExpectColor(r.GetColorAt(4, 0), Red);
}

TEST(GradientRendererTest, CustomTableIsFilledOnceForManyThreads) {
  TGradientData g = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  g.AddSegment(0, 0.5f, 1, Black, White, TGradientSegmentStyle::Linear);
  TGradientRenderer r = Custom(g);
  std::vector<std::thread> threads;
  std::vector<float> seen(4);
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = r.GetColorAt(10, 0).R; });
  for (std::thread& t : threads) t.join();
  for (float v : seen) EXPECT_EQ(v, 0.5f);
}

struct TSegmentCase {
  TGradientSegmentStyle Style;
  float M, P, Factor;
};

TEST(GradientSegmentFactorTest, Curves) {
  const TSegmentCase cases[] = {
      {TGradientSegmentStyle::Linear, 0.5f, 0.5f, 0.5f},    {TGradientSegmentStyle::Linear, 0.25f, 0.25f, 0.5f},
      {TGradientSegmentStyle::Linear, 0.25f, 0.625f, 0.75f}, {TGradientSegmentStyle::Linear, 0.25f, 1, 1},
      {TGradientSegmentStyle::Curved, 0.25f, 0.25f, 0.5f},   {TGradientSegmentStyle::Curved, 0.25f, 1, 1},
      {TGradientSegmentStyle::Curved, 0.25f, 0, 0},          {TGradientSegmentStyle::Curved, 1, 0.5f, 0},
      {TGradientSegmentStyle::Sine, 0.3f, 0.3f, 0.5f},       {TGradientSegmentStyle::Sine, 0.3f, 0, 0},
      {TGradientSegmentStyle::Sine, 0.3f, 1, 1},             {TGradientSegmentStyle::SphereInc, 0.5f, 1, 1},
      {TGradientSegmentStyle::SphereInc, 0.5f, 0, 0},        {TGradientSegmentStyle::SphereDec, 0.5f, 0, 0},
      {TGradientSegmentStyle::SphereDec, 0.5f, 1, 1},        {TGradientSegmentStyle(7), 0.5f, 0.5f, 0},
  };
  // For the linear style, a position past the middle maps from 0.5 up to 1 over the rest of the
  // range: with middle 0.25 and position 0.625 the factor is 0.5 + 0.5 * 0.375 / 0.75 = 0.75. The
  // out-of-range style 7 gives 0.
  for (const TSegmentCase& c : cases)
    EXPECT_NEAR(GradientSegmentFactor(c.Style, c.M, c.P), c.Factor, 1e-6f)
        << "style " << int(c.Style) << " m " << c.M << " p " << c.P;
}

TEST(GradientDataTest, SplitAtTheMiddleOfTheSegment) {
  TGradientData g = TGradientData::Default();
  g.AddSegment(0, 0.5f, 1, Black, Red, TGradientSegmentStyle::Curved);
  // Splitting at 0.3 inside a segment spanning 0 to 1 cuts it at its middle 0.5, not at 0.3.
  g.SplitSegment(0.3f, White, TGradientSegmentStyle::Linear);
  ASSERT_EQ(g.SegmentCount(), 2);
  const TGradientDataSegment& a = (*g.Segments)[0];
  const TGradientDataSegment& b = (*g.Segments)[1];
  EXPECT_FLOAT_EQ(a.Left, 0);
  // Each half gets its middle at its own centre: 0.25 for the left half and 0.75 for the right.
  EXPECT_FLOAT_EQ(a.Middle, 0.25f);
  EXPECT_FLOAT_EQ(a.Right, 0.5f);
  // The left half keeps the old Curved style, and the right half takes the style given to the
  // split.
  EXPECT_EQ(a.Style, TGradientSegmentStyle::Curved);
  ExpectColor(a.LeftColor, Black, 0);
  // The new colour white becomes the inner end of both halves.
  ExpectColor(a.RightColor, White, 0);
  EXPECT_FLOAT_EQ(b.Left, 0.5f);
  EXPECT_FLOAT_EQ(b.Middle, 0.75f);
  EXPECT_FLOAT_EQ(b.Right, 1);
  EXPECT_EQ(b.Style, TGradientSegmentStyle::Linear);
  ExpectColor(b.LeftColor, White, 0);
  ExpectColor(b.RightColor, Red, 0);
}

TEST(GradientDataTest, SplitOutsideEverySegmentDoesNothing) {
  TGradientData g = TGradientData::Default();
  g.AddSegment(0, 0.1f, 0.2f, Black, Red, TGradientSegmentStyle::Linear);
  // 0.7 lies past the only segment, which ends at 0.2, so nothing is split.
  g.SplitSegment(0.7f, White, TGradientSegmentStyle::Linear);
  EXPECT_EQ(g.SegmentCount(), 1);
  // A position below 0 is clamped to 0 and finds segment 0.
  EXPECT_EQ(g.FindSegment(-3), 0);  // clamped to 0
  // 0.5 lies outside every segment, so FindSegment returns -1.
  EXPECT_EQ(g.FindSegment(0.5f), -1);
}

TEST(GradientDataTest, CloneCopiesSegmentsAndCopyShares) {
  TGradientData g = TGradientData::Create(TGradientType::Radial, 30, TGradientBlendMode::Custom);
  g.AddSegment(0, 0.5f, 1, Black, White, TGradientSegmentStyle::Linear);
  // A plain copy shares the segment list with g, while Clone makes its own list.
  TGradientData shared = g;
  TGradientData clone = TGradientData::Clone(g);
  g.AddSegment(0, 0.5f, 1, White, Black, TGradientSegmentStyle::Sine);
  // The segment added to g after copying is seen through the shared copy but not through the
  // clone.
  EXPECT_EQ(shared.SegmentCount(), 2);
  EXPECT_EQ(clone.SegmentCount(), 1);
  // Clone also copies the type, angle and blend mode.
  EXPECT_EQ(clone.Typ, TGradientType::Radial);
  EXPECT_EQ(clone.Angle, 30);
  EXPECT_EQ(clone.BlendMode, TGradientBlendMode::Custom);
  clone.Assign(clone);  // self-assignment keeps the list
  EXPECT_EQ(clone.SegmentCount(), 1);
}

TEST(GradientColorTest, FromPixelFormats) {
  // 8-bit values are read in B, G, R, A order and scaled to 32768 units, so 128 becomes 16448 /
  // 32768.
  ExpectColor(TGradientColor::FromRGBA8(TColorRGBA8{0, 128, 255, 0}), TGradientColor{1, 16448 / 32768.0f, 0, 0}, 0);
  // A format without alpha gives alpha 1.
  ExpectColor(TGradientColor::FromRGB8(TColorRGB8{255, 0, 0}), TGradientColor{0, 0, 1, 1}, 0);
  // 16-bit channels are divided by 32768.
  ExpectColor(TGradientColor::FromRGBA16(TColorRGBA16{0, 16384, 32768, 32768}), TGradientColor{1, 0.5f, 0, 1}, 0);
  ExpectColor(TGradientColor::FromAlphaColor(0xFF0000FFu), TGradientColor{0, 0, 1, 1}, 0);
}

}  // namespace
}  // namespace velvorin
