// The dense coverage rasteriser against AGG's cell rasteriser (sorted cells, scanline
// sweep), which it replaces for the watercolour layers: the same bytes for every
// outline, fill rule and clip, and the same layer coverage, extents and bounds.
#include <agg_rasterizer_scanline_aa.h>
#include <agg_scanline_u.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "paintcore/CoverageRasterizer.h"
#include "paintcore/WatercolorPolygons.h"
#include "platform/Random.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {
namespace {

// The coverage of a clip rectangle, row by row, with each row's covered columns.
struct TCoverageImage {
  // Clip is the rectangle the image covers; Pixels holds one coverage byte per pixel of it,
  // row-major, left at 0 where nothing is covered.
  TRect Clip;
  std::vector<uint8_t> Pixels;
  // Per clip row, the half-open span of columns [first, last) that got coverage; rows with none
  // keep {0, 0}, so two images agree on empty rows.
  std::vector<std::pair<int32_t, int32_t>> Rows;

  // Negative widths or heights clamp to 0, so an empty or inverted clip gives no pixels; the empty
  // clip {10, 10, 10, 20} has width 0, no pixels and ten empty rows.
  explicit TCoverageImage(const TRect& C)
      : Clip(C),
        Pixels(size_t(std::max(0, C.Width())) * size_t(std::max(0, C.Height()))),
        Rows(size_t(std::max(0, C.Height()))) {}
  // Row-major offset from the clip's top-left with no bounds check, so callers pass only points
  // inside the clip; in clip {13, 11, 31, 26} (width 18), (14, 12) maps to 1 * 18 + 1 = 19.
  size_t Index(int32_t X, int32_t Y) const {
    return size_t(Y - Clip.Top) * size_t(Clip.Width()) + size_t(X - Clip.Left);
  }
  uint8_t& At(int32_t X, int32_t Y) { return Pixels[Index(X, Y)]; }
  uint8_t At(int32_t X, int32_t Y) const { return Pixels[Index(X, Y)]; }
};

// Converts pixel coordinates to 1/256-pixel integers, truncating toward zero rather than flooring:
// 9.6 becomes 2457 and -9.6 becomes -2457.
std::vector<TPoint> Subpixels(const std::vector<TPaintCoreFloatPoint>& Points) {
  std::vector<TPoint> result;
  for (const TPaintCoreFloatPoint& p : Points)
    result.push_back(TPoint{int32_t(std::trunc(double(p.X) * 256)), int32_t(std::trunc(double(p.Y) * 256))});
  return result;
}

// AGG: cells in 1/256 pixel, sorted and swept, no gamma; spans clipped to Clip.
TCoverageImage AggCoverage(const std::vector<TPoint>& Outline, TCoverageFillRule Rule, const TRect& Clip) {
  TCoverageImage image(Clip);
  // With no vertices AGG is never fed, and the all-zero image stands for "nothing covered".
  if (Outline.empty()) return image;
  agg::rasterizer_scanline_aa<> rasterizer;
  agg::scanline_u8 scanline;
  rasterizer.filling_rule(Rule == TCoverageFillRule::NonZero ? agg::fill_non_zero : agg::fill_even_odd);
  // AGG closes the contour back to its first vertex itself, so the outline is passed open, just as
  // the dense rasteriser receives it.
  rasterizer.move_to(Outline[0].X, Outline[0].Y);
  for (size_t i = 1; i < Outline.size(); ++i) rasterizer.line_to(Outline[i].X, Outline[i].Y);
  // False when the outline left no cells, as for a single point or three equal points; the image
  // then stays blank.
  if (!rasterizer.rewind_scanlines()) return image;
  // The scanline must be sized to the rasteriser's x range before sweeping, or spans wider than it
  // would not fit.
  scanline.reset(rasterizer.min_x(), rasterizer.max_x());
  while (rasterizer.sweep_scanline(scanline)) {
    const int y = scanline.y();
    // AGG has no clip box set here, so it sweeps the whole outline; rows above or below the clip
    // are dropped.
    if (y < Clip.Top || y >= Clip.Bottom) continue;
    bool any = false;
    int32_t first = 0, last = 0;
    auto span = scanline.begin();
    for (unsigned n = scanline.num_spans(); n > 0; --n, ++span) {
      // Each span is cut to [Left, Right); a span wholly outside the clip gives x0 >= x1 and is
      // skipped.
      const int x0 = std::max<int>(Clip.Left, span->x), x1 = std::min<int>(Clip.Right, span->x + int(span->len));
      if (x0 >= x1) continue;
      if (!any) first = x0;
      any = true;
      // Covers are indexed from the span's own start, so a span at x = -3 cut at Left = 0 begins
      // writing from covers[3].
      for (int x = x0; x < x1; ++x) image.At(x, y) = span->covers[x - span->x];
      last = x1;
    }
    // The row's extent runs from the first kept span's start to the last one's end, gaps between
    // spans included.
    if (any) image.Rows[size_t(y - Clip.Top)] = {first, last};
  }
  return image;
}

// Ours, checking the rows come top to bottom inside the clip and end on coverage.
TCoverageImage DenseCoverage(TCoverageRasterizer& Rasterizer, const std::vector<TPoint>& Outline,
                             TCoverageFillRule Rule, const TRect& Clip) {
  TCoverageImage image(Clip);
  // When Begin reports nothing to sweep, the blank image must still match AGG's for the same
  // outline and clip.
  if (!Rasterizer.Begin(Outline.data(), Outline.size(), Rule, Clip)) return image;
  TCoverageRow row;
  // Starting one row above the clip lets the first row be Clip.Top itself and still pass the
  // strictly-increasing check.
  int32_t previous = Clip.Top - 1;
  while (Rasterizer.NextRow(row)) {
    EXPECT_GT(row.Y, previous);
    previous = row.Y;
    // A row outside the clip, or empty, would make image.At write out of bounds, so the sweep
    // stops after reporting it.
    const bool inside = row.Y >= Clip.Top && row.Y < Clip.Bottom && row.First >= Clip.Left && row.Last <= Clip.Right &&
                        row.First < row.Last;
    EXPECT_TRUE(inside) << row.Y << ": " << row.First << ".." << row.Last;
    if (!inside) return image;
    // Each row must be trimmed to coverage: its first and last words are nonzero.
    EXPECT_NE(row.Coverage[0], 0);
    EXPECT_NE(row.Coverage[row.Last - row.First - 1], 0);
    for (int32_t x = row.First; x < row.Last; ++x) image.At(x, row.Y) = row.Coverage[x - row.First];
    image.Rows[size_t(row.Y - Clip.Top)] = {row.First, row.Last};
  }
  return image;
}

// The first differing pixel or row, or "" when both are the same.
std::string Difference(const TCoverageImage& Expected, const TCoverageImage& Actual) {
  // Pixels are compared before extents; index i maps back to (Left + i % width, Top + i / width),
  // so i = 85 in the 40-wide Whole clip is pixel (5, 2).
  for (size_t i = 0; i < Expected.Pixels.size(); ++i)
    if (Expected.Pixels[i] != Actual.Pixels[i])
      return "pixel (" + std::to_string(Expected.Clip.Left + int32_t(i % size_t(Expected.Clip.Width()))) + ", " +
             std::to_string(Expected.Clip.Top + int32_t(i / size_t(Expected.Clip.Width()))) + ") " +
             std::to_string(Expected.Pixels[i]) + " != " + std::to_string(Actual.Pixels[i]);
  // Extents are checked only once every byte agrees, so a report naming a row means its bytes
  // matched but its span did not.
  for (size_t y = 0; y < Expected.Rows.size(); ++y)
    if (Expected.Rows[y] != Actual.Rows[y]) return "row " + std::to_string(Expected.Clip.Top + int32_t(y)) + " extent";
  // Both images come from the same clip, so their vectors have equal sizes and the loops never
  // read past either.
  return "";
}

void ExpectSameCoverage(TCoverageRasterizer& Rasterizer, const std::vector<TPoint>& Outline, const TRect& Clip,
                        const std::string& Name) {
  // The same rasteriser is reused for both rules, so any state left by the first sweep would show
  // up in the second.
  for (const TCoverageFillRule rule : {TCoverageFillRule::NonZero, TCoverageFillRule::EvenOdd}) {
    const TCoverageImage expected = AggCoverage(Outline, rule, Clip);
    const TCoverageImage actual = DenseCoverage(Rasterizer, Outline, rule, Clip);
    EXPECT_EQ(Difference(expected, actual), "") << Name << (rule == TCoverageFillRule::EvenOdd ? " even-odd" : "");
  }
}

struct TShapeCase {
  const char* Name;
  std::vector<TPaintCoreFloatPoint> Points;
  TRect Clip;
};

// Pixels 0..39 across and 0..29 down, as half-open bounds.
const TRect Whole{0, 0, 40, 30};

// Points are in pixels; the cases cover self-crossing outlines where the fill rules differ, clips
// that cut the outline, outlines lying wholly outside the clip, and degenerate inputs of zero, one
// or two points.
const TShapeCase ShapeCases[] = {
    {"square on pixel edges", {{5, 5}, {15, 5}, {15, 15}, {5, 15}}, Whole},
    {"square off the grid", {{5.3f, 4.7f}, {15.1f, 4.7f}, {15.1f, 14.9f}, {5.3f, 14.9f}}, Whole},
    {"square wound backwards", {{5.3f, 4.7f}, {5.3f, 14.9f}, {15.1f, 14.9f}, {15.1f, 4.7f}}, Whole},
    {"triangle", {{2.2f, 27.5f}, {20.5f, 1.25f}, {37.9f, 26.1f}}, Whole},
    {"thin steep wedge", {{10.1f, 0.2f}, {10.9f, 29.7f}, {10.4f, 29.9f}}, Whole},
    {"thin flat wedge", {{0.3f, 10.1f}, {39.6f, 10.8f}, {39.8f, 10.3f}}, Whole},
    {"concave C", {{4, 4}, {30, 4}, {30, 9.5f}, {11.25f, 9.5f}, {11.25f, 20}, {30, 20}, {30, 26}, {4, 26}}, Whole},
    {"concave star",
     {{20, 1}, {23, 11}, {38, 12}, {26, 18}, {31, 29}, {20, 22}, {9, 29}, {14, 18}, {2, 12}, {17, 11}},
     Whole},
    {"bow tie crossing itself", {{3.5f, 3.5f}, {35.5f, 26.25f}, {35.5f, 3.5f}, {3.5f, 26.25f}}, Whole},
    {"pentagram winding twice", {{20, 1}, {31.7f, 27.2f}, {2.9f, 10.6f}, {37.1f, 10.6f}, {8.3f, 27.2f}}, Whole},
    {"loop wound twice",
     {{5, 5}, {25, 5}, {25, 25}, {5, 25}, {5.5f, 5.5f}, {24.5f, 5.5f}, {24.5f, 24.5f}, {5.5f, 24.5f}},
     Whole},
    {"inside one pixel", {{7.1f, 7.2f}, {7.8f, 7.3f}, {7.4f, 7.9f}}, Whole},
    {"sub-pixel sliver across pixels", {{3.02f, 9.5f}, {33.7f, 9.51f}, {33.7f, 9.53f}}, Whole},
    {"smaller than a subpixel", {{7.001f, 7.001f}, {7.002f, 7.001f}, {7.001f, 7.002f}}, Whole},
    {"cut at the left", {{-12.5f, 3.3f}, {20.2f, 6.6f}, {8.8f, 25.1f}}, Whole},
    {"cut at the right", {{10.5f, 3.3f}, {55.2f, 16.6f}, {18.8f, 25.1f}}, Whole},
    {"cut at the top", {{4.5f, -9.3f}, {35.2f, 6.6f}, {18.8f, 25.1f}}, Whole},
    {"cut at the bottom", {{4.5f, 2.3f}, {35.2f, 6.6f}, {18.8f, 45.1f}}, Whole},
    {"cut at every edge", {{-5.5f, -4.5f}, {48.25f, -7.5f}, {52.5f, 38.5f}, {-9.75f, 41.5f}}, Whole},
    {"clip inside the polygon", {{-5.5f, -4.5f}, {48.25f, -7.5f}, {52.5f, 38.5f}, {-9.75f, 41.5f}}, {10, 8, 17, 19}},
    {"clip off the origin", {{12.3f, 9.9f}, {33.3f, 14.1f}, {20.2f, 27.7f}}, {13, 11, 31, 26}},
    {"wholly left of the clip", {{-20, 5}, {-2, 5}, {-10, 20}}, Whole},
    {"wholly right of the clip", {{42, 5}, {60, 5}, {50, 20}}, Whole},
    {"wholly above the clip", {{5, -20}, {25, -2.5f}, {10, -5}}, Whole},
    {"negative coordinates", {{-9.6f, -9.4f}, {6.2f, -3.3f}, {-1.9f, 8.8f}}, {-12, -12, 10, 10}},
    {"all points the same", {{9.5f, 9.5f}, {9.5f, 9.5f}, {9.5f, 9.5f}}, Whole},
    {"collinear", {{2, 3}, {12, 8}, {32, 18}}, Whole},
    {"two points", {{2.5f, 3.5f}, {22.5f, 13.5f}}, Whole},
    {"one point", {{2.5f, 3.5f}}, Whole},
    {"no point", {}, Whole},
    {"empty clip", {{5, 5}, {15, 5}, {15, 15}}, {10, 10, 10, 20}},
    // Wide enough to be summed in several bands of rows.
    {"wider than a band",
     {{-3.5f, 1.5f}, {900.25f, 40.5f}, {610.5f, 380.75f}, {450, 120}, {20.5f, 399.5f}},
     {0, 0, 900, 400}},
};

TEST(CoverageRasterizer, MatchesTheCellRasteriserOnEveryShape) {
  // One rasteriser for every case, in order, so each Begin must start from a clean grid.
  TCoverageRasterizer rasterizer;
  for (const TShapeCase& c : ShapeCases) ExpectSameCoverage(rasterizer, Subpixels(c.Points), c.Clip, c.Name);
}

// The watercolour's own deformed layer outlines, and random scribbles that cross
// themselves many times, in clips that cut them anywhere; one rasteriser serves all
// of them one after another, as a thread's does.
TEST(CoverageRasterizer, MatchesTheCellRasteriserOnRandomDeformedAndScribbledOutlines) {
  TCoverageRasterizer rasterizer;
  std::mt19937 random(49);
  const auto real = [&](double Lo, double Hi) { return std::uniform_real_distribution<double>(Lo, Hi)(random); };
  // Both generators get fixed seeds, so every run checks the same outlines and clips.
  RandomSeed(49);
  for (int i = 0; i < 40; ++i) {
    const auto size = static_cast<uint16_t>(10 + i * 7);
    // The second argument runs through 0..100 as i grows; at i = 21 it is 105 % 101 = 4.
    const TPaintCorePolygonList layers = BuildLayerPolygons(CreateBasePolygon(size, uint8_t(i * 5 % 101), 30), 0);
    std::vector<TPaintCoreFloatPoint> outline = layers[size_t(i) % layers.size()];
    // Moves the outline by size across and by size plus a fraction down, so vertices do not sit on
    // whole-pixel rows.
    OffsetPolygon(outline, float(size), float(size) + 0.37f);
    const int32_t edge = 2 * size;
    // Every third case uses the full 2 * size square; the others draw left and top from [-5, edge
    // / 2) and right and bottom from [edge / 2, edge + 5), so the clip can start before the origin
    // or run past the edge yet is never empty: for size 10, left < 10 <= right.
    const TRect clip = i % 3 == 0 ? TRect{0, 0, edge, edge}
                                  : TRect{int32_t(real(-5, edge / 2.0)), int32_t(real(-5, edge / 2.0)),
                                          int32_t(real(edge / 2.0, edge + 5)), int32_t(real(edge / 2.0, edge + 5))};
    ExpectSameCoverage(rasterizer, Subpixels(outline), clip, "deformed " + std::to_string(i));
  }
  for (int i = 0; i < 60; ++i) {
    std::vector<TPaintCoreFloatPoint> scribble(size_t(3 + i % 40));
    // Every fourth scribble is packed into a 12.5-pixel square so its edges cross within a few
    // pixels; the others spread over 70 pixels, beyond the 64 x 48 clip on both sides.
    const double spread = i % 4 == 0 ? 2.5 : 60;
    for (TPaintCoreFloatPoint& p : scribble) p = {float(real(-10, spread)), float(real(-10, spread))};
    ExpectSameCoverage(rasterizer, Subpixels(scribble), TRect{0, 0, 64, 48}, "scribble " + std::to_string(i));
  }
}

// A sweep left unfinished leaves cells in the grid; the next outline must not see them.
TEST(CoverageRasterizer, AnAbandonedOutlineLeavesNothingBehind) {
  TCoverageRasterizer rasterizer;
  const std::vector<TPoint> first = Subpixels({{1.5f, 1.5f}, {38.5f, 2.5f}, {30.5f, 28.5f}, {2.5f, 25.5f}});
  const std::vector<TPoint> second = Subpixels({{20.25f, 3.75f}, {36.5f, 27.5f}, {4.5f, 20.5f}});
  ASSERT_TRUE(rasterizer.Begin(first.data(), first.size(), TCoverageFillRule::NonZero, Whole));
  TCoverageRow row;
  // Five rows are read and the sweep is then dropped, leaving cells of later rows still in the
  // grid.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(rasterizer.NextRow(row));
  ExpectSameCoverage(rasterizer, second, Whole, "after an abandoned sweep");
  // An outline that covers nothing in its clip leaves nothing either.
  ASSERT_TRUE(rasterizer.Begin(first.data(), first.size(), TCoverageFillRule::NonZero, Whole));
  ASSERT_TRUE(rasterizer.NextRow(row));
  // The first outline ends at x = 38.5, so this clip of columns 50..59 gets nothing and Begin
  // fails, yet the rows left from the previous partial sweep must still be cleared.
  EXPECT_FALSE(rasterizer.Begin(first.data(), first.size(), TCoverageFillRule::NonZero, TRect{50, 0, 60, 30}));
  ExpectSameCoverage(rasterizer, second, Whole, "after an outline outside its clip");
}

// The watercolour layer as the cell rasteriser gave it: the polygon centred in the mask
// and clipped to it, the pixels its vertices reach as bounds and their coverage.
struct TLayerCoverage {
  TRect Bounds;
  // A default layer has an empty clip and so no pixels, the state AggLayer returns for a polygon
  // clipped away.
  TCoverageImage Image{TRect{}};
};

TLayerCoverage AggLayer(const TPaintCorePolygon& Polygon, int32_t Width, int32_t Height) {
  TPaintCorePolygon centred = Polygon;
  // Halving as a double keeps the half pixel for odd sizes: a width of 7 shifts by 3.5.
  OffsetPolygon(centred, float(Width / 2.0), float(Height / 2.0));
  // The clip reaches 0.05 pixel past the first and last pixel indices, matching the bounds the
  // layer polygon is cut to.
  const TPaintCorePolygon clipped =
      ClipPolygon(centred, TPaintCoreRectF{-0.05f, -0.05f, float(Width - 1) + 0.05f, float(Height - 1) + 0.05f});
  TLayerCoverage layer;
  if (clipped.empty()) return layer;
  float left = clipped[0].X, right = left, top = clipped[0].Y, bottom = top;
  for (const TPaintCoreFloatPoint& p : clipped) {
    left = std::min(left, p.X), right = std::max(right, p.X);
    top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
  }
  // Floors to a pixel and clamps to [0, Hi]; a right edge at 12.3 gives cell(13.3) = 13 as the
  // exclusive bound, and a left edge at -0.05 clamps to 0.
  const auto cell = [](float V, int32_t Hi) { return std::clamp(int32_t(std::floor(V)), 0, Hi); };
  layer.Bounds = TRect{cell(left, Width), cell(top, Height), cell(right + 1, Width), cell(bottom + 1, Height)};
  layer.Image = AggCoverage(Subpixels(clipped), TCoverageFillRule::NonZero, layer.Bounds);
  return layer;
}

TEST(WatercolorPolygons, LayerCoverageMatchesTheCellRasteriser) {
  RandomSeed(12);
  for (int i = 0; i < 24; ++i) {
    const auto size = static_cast<uint16_t>(6 + i * 9);
    const TPaintCorePolygonList layers = BuildLayerPolygons(CreateBasePolygon(size, 60, 30), 0);
    const TPaintCorePolygon& polygon = layers[size_t(i) % layers.size()];
    // Every third mask is too small for the layer, so it is cut at its edges.
    const TSize full = WatercolorMaskSize(layers, size);
    // For i % 3 == 2 the mask is half as wide and a third as tall, so the layer runs past it and
    // must be cut; i = 2 is the first such case.
    const int32_t w = i % 3 == 2 ? full.Width / 2 : full.Width, h = i % 3 == 2 ? full.Height / 3 : full.Height;
    const TLayerCoverage expected = AggLayer(polygon, w, h);
    const std::string name = "layer " + std::to_string(i);

    // Every word: the layer's coverage inside its bounds, 0 elsewhere.
    TPaintCoreBuffer fresh = RasterizePolygon(polygon, w, h);
    TPaintCoreBufferHolder freshHolder(fresh);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const bool inside = x >= expected.Bounds.Left && x < expected.Bounds.Right && y >= expected.Bounds.Top &&
                            y < expected.Bounds.Bottom;
        // Inside the bounds each 16-bit word must equal AGG's 8-bit coverage widened through
        // Channel8To16Table; outside them it must be 0.
        ASSERT_EQ(fresh.Row<uint16_t>(y)[x], inside ? Channel8To16Table[expected.Image.At(x, y)] : 0)
            << name << " " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace velvorin
