// What each shipped variant must do to the page and the colour bands of its cell, in
// one table: painters' media lay down the stroke colour, strongly and evenly enough to
// be seen, erasers take the bands back to white, blenders move band colour a little way
// and no further, and the effects visibly change the bands after one stroke.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>

#include "presets/brushes/tests/ShippedBrushSupport.h"

namespace velvorin::brush_testing {
namespace {

using ShippedBrushEffectTest = ShippedBrushTest;

int Difference(const TColorRGB8& A, const TColorRGB8& B) {
  return std::max({std::abs(A.B - B.B), std::abs(A.G - B.G), std::abs(A.R - B.R)});
}
bool IsWhite(const TColorRGB8& P) { return std::min({P.B, P.G, P.R}) >= 235; }

// How far a pixel lies from the line between white and the stroke colour: band colour
// carried onto the page, not the stroke's own colour at any strength.
double Foreign(const TColorRGB8& P) {
  const double s[3] = {255.0 - StrokeColor.B, 255.0 - StrokeColor.G, 255.0 - StrokeColor.R};
  const double p[3] = {255.0 - P.B, 255.0 - P.G, 255.0 - P.R};
  const double c = Coverage(P);
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += (p[i] - c * s[i]) * (p[i] - c * s[i]);
  return std::sqrt(sum);
}

// What one stroke did to the cell.
struct TEffect {
  int PageChanged = 0;   // page pixels moved by more than a trace
  int BandChanged = 0;   // band pixels moved by more than a trace
  int BandWhitened = 0;  // band pixels taken back to (near) white
  int BandStrong = 0;    // band pixels moved by a quarter of the range or more
  double Cover = 0;      // mean coverage of the page's 50 most covered pixels
  double Beading = 0;    // coverage range along the page's centre row at full pressure
  double SoftEdge = 0;   // share of the stroke's page pixels that are partly covered
  int Carried = 0;       // page pixels holding band colour
  int Drag = 0;          // how far past the band edge band colour is carried, in x
  int Relief = 0;        // pixels whose relief normal leans
};

constexpr int Trace = 12;
constexpr int32_t CentreFrom = 150, CentreTo = 220;

// Where the path's centre leaves the bands.
int32_t BandExit() {
  for (int32_t x = 16; x < CellWidth; ++x)
    if (PathY((x - 16) / 248.0) < BandsTop) return x;
  return CellWidth;
}

TEffect Measure(const std::vector<TColorRGB8>& Before, const std::vector<TColorRGB8>& After,
                const std::vector<uint8_t>& Relief) {
  TEffect e;
  std::vector<double> covers;
  int stroke = 0, partial = 0, farthest = BandExit();
  for (int32_t y = 0; y < CellHeight; ++y)
    for (int32_t x = 0; x < CellWidth; ++x) {
      const size_t i = size_t(y) * CellWidth + x;
      const int d = Difference(Before[i], After[i]);
      if (y < BandsTop) {
        if (d > Trace) ++e.PageChanged;
        const double c = Coverage(After[i]);
        covers.push_back(c);
        if (c >= 0.05) {
          ++stroke;
          if (c < 0.85) ++partial;
        }
        if (Foreign(After[i]) > 48) {
          ++e.Carried;
          farthest = std::max(farthest, x);
        }
      } else {
        if (d > Trace) ++e.BandChanged;
        if (d >= 64) ++e.BandStrong;
        if (IsWhite(After[i]) && !IsWhite(Before[i])) ++e.BandWhitened;
      }
      if (!Relief.empty()) {
        const uint8_t* n = &Relief[3 * i];
        if (std::abs(n[0] - 128) > 8 || std::abs(n[1] - 128) > 8) ++e.Relief;
      }
    }
  std::sort(covers.rbegin(), covers.rend());
  for (size_t i = 0; i < 50; ++i) e.Cover += covers[i] / 50;
  e.SoftEdge = stroke ? double(partial) / stroke : 0;
  e.Drag = farthest - BandExit();
  double low = 1, high = 0;
  for (int32_t x = CentreFrom; x <= CentreTo; ++x) {
    const double c = Coverage(After[size_t(PageRow) * CellWidth + x]);
    low = std::min(low, c);
    high = std::max(high, c);
  }
  e.Beading = high - low;
  return e;
}

std::string Describe(const TEffect& E) {
  char text[240];
  std::snprintf(text, sizeof text,
                "page %d, bands %d (strong %d, white %d), cover %.2f, beading %.2f, soft edge %.2f, carried %d, "
                "drag %d, relief %d",
                E.PageChanged, E.BandChanged, E.BandStrong, E.BandWhitened, E.Cover, E.Beading, E.SoftEdge, E.Carried,
                E.Drag, E.Relief);
  return text;
}

// What a variant is for, and the least it must do toward it after one stroke.
enum class TIntent {
  Paints,   // the stroke colour on the page at Amount coverage, evenly, without muddying it
  Erases,   // Amount band pixels back to white, nothing on the page
  Blends,   // Amount page pixels of carried band colour, carried at most Limit in x
  Clones,   // Amount page pixels of band colour copied up, the bands untouched
  Changes,  // Amount band pixels changed, Strong of them by a quarter of the range
  Filters,  // as Changes, and the white page left (nearly) alone
  Textures, // Amount page pixels changed
};

struct TExpected {
  const char* Variant;
  TIntent Intent;
  double Amount;
  // Paints: the largest coverage range along the centre row (beading; 1 for grain and
  // droplets, which vary by design) and the least share of partly covered stroke pixels
  // (anti-aliasing; 0 where the tip is hard by design). Blends: the farthest drag.
  double Limit = 1;
  double Soft = 0;
  int Strong = 0;
  int Relief = 0;  // pixels whose relief normal must lean
};

using I = TIntent;
const TExpected Expectations[] = {
    {"Pencil", I::Paints, 0.85, 0.1, 0.5},
    {"Soft Pencil", I::Paints, 0.8, 0.1, 0.4},
    {"Hard Pencil", I::Paints, 0.9, 0.1},
    {"Grainy Pencil", I::Paints, 0.9},
    {"Grainy Soft Pencil", I::Paints, 0.8},
    {"Grainy Edge Pencil", I::Paints, 0.9},
    {"Hard Grainy Pencil", I::Paints, 0.8},
    {"Pixel Pencil", I::Paints, 0.9, 0.1},
    {"Flat Marker", I::Paints, 0.7, 0.1, 0.5},
    {"Soft Marker", I::Paints, 0.6, 0.1, 0.5},
    {"Grainy Marker", I::Paints, 0.7},
    {"Grainy Soft Marker", I::Paints, 0.6},
    {"Grainy Edge Marker", I::Paints, 0.7},
    {"Hard Grainy Marker", I::Paints, 0.8},
    {"Flat Chalk", I::Paints, 0.8, 0.1},
    {"Soft Chalk", I::Paints, 0.4, 0.1, 0.5},
    {"Grainy Chalk", I::Paints, 0.8},
    {"Grainy Soft Chalk", I::Paints, 0.4},
    // Every pixel the grain lets through takes the full colour, so where dabs overlap the
    // build-up darkens it: marks on the page, not an even tone.
    {"Grainy Edge Chalk", I::Textures, 600},
    {"Hard Grainy Chalk", I::Paints, 0.7},
    {"Airbrush", I::Paints, 0.6},
    {"Fine Airbrush", I::Paints, 0.35},
    {"Pixel Airbrush", I::Paints, 0.7},
    {"Spatter", I::Paints, 0.6},
    {"Round Bristle", I::Paints, 0.9, 0.1},
    {"Flat Bristle", I::Paints, 0.9, 0.1},
    // Runs dry along the stroke: uneven by design.
    {"Dry Bristle", I::Paints, 0.8},
    {"Impasto Knife", I::Paints, 0.9, 0.1, 0.3, 0, 3000},
    {"Wet Wash", I::Paints, 0.5, 0.1, 0.5},
    {"Dry Brush", I::Paints, 0.35, 0.1, 0.5},
    {"Wet Glaze", I::Paints, 0.3, 0.1, 0.5},
    {"Eraser", I::Erases, 800},
    {"Background Eraser", I::Erases, 1000},
    {"Hard Eraser", I::Erases, 500},
    // Lays the background colour where the paper grain is bright and the stroke colour
    // where it is dark.
    {"Grainy Eraser", I::Changes, 1000, 1, 0, 1000},
    {"Flat Blender", I::Blends, 400, 60},
    {"Soft Blender", I::Blends, 100, 40},
    {"Grainy Blender", I::Blends, 250, 60},
    {"Grainy Soft Blender", I::Blends, 80, 40},
    {"Captured Smear", I::Blends, 250, 40},
    {"Warp", I::Changes, 150, 1, 0, 100},
    {"Zoom In", I::Changes, 300, 1, 0, 200},
    {"Zoom Out", I::Changes, 400, 1, 0, 300},
    {"Twirl Clockwise", I::Changes, 800, 1, 0, 600},
    {"Twirl Counterclockwise", I::Changes, 700, 1, 0, 500},
    {"Flat Cloner", I::Clones, 2500},
    {"Soft Cloner", I::Clones, 2000},
    {"Grainy Cloner", I::Clones, 2500},
    {"Grainy Soft Cloner", I::Clones, 2000},
    {"Flat Coloring", I::Paints, 0.9, 0.1},
    {"Soft Coloring", I::Paints, 0.9, 0.1, 0.3},
    {"Grainy Coloring", I::Paints, 0.9},
    {"Grainy Soft Coloring", I::Paints, 0.9},
    {"Darken", I::Filters, 1500},
    {"Lighten", I::Filters, 1500},
    // One pass of a 3 x 3 kernel over the pixels before the stroke: the band edges the
    // stroke crosses, two rows each side.
    {"Sharpen", I::Filters, 250},
    {"Blur", I::Filters, 250},
    {"Add Grain", I::Textures, 1500},
    {"Difference", I::Changes, 1500, 1, 0, 1000},
    {"Reduce Saturation", I::Filters, 1500, 1, 0, 500},
    {"Add Contrast", I::Filters, 1500},
    {"Image Stamp", I::Textures, 3000},
    {"Captured Stamp", I::Paints, 0.9},
};

void Check(const TExpected& X, const TEffect& E) {
  switch (X.Intent) {
    case I::Paints:
      EXPECT_GE(E.Cover, X.Amount);
      EXPECT_GE(E.PageChanged, 150);
      EXPECT_GE(E.BandChanged, 100);
      EXPECT_LE(E.Beading, X.Limit);
      EXPECT_GE(E.SoftEdge, X.Soft);
      // Off the line from white to the stroke colour: blackened or muddied.
      EXPECT_LE(E.Carried, E.PageChanged / 20);
      break;
    case I::Erases:
      EXPECT_GE(E.BandWhitened, X.Amount);
      EXPECT_EQ(E.PageChanged, 0);
      break;
    case I::Blends:
      EXPECT_GE(E.Carried, X.Amount);
      EXPECT_LE(E.Drag, X.Limit);
      break;
    case I::Clones:
      EXPECT_GE(E.Carried, X.Amount);
      EXPECT_EQ(E.BandChanged, 0);
      break;
    case I::Filters:
      EXPECT_LE(E.PageChanged, 50);
      [[fallthrough]];
    case I::Changes:
      EXPECT_GE(E.BandChanged, X.Amount);
      EXPECT_GE(E.BandStrong, X.Strong);
      break;
    case I::Textures:
      EXPECT_GE(E.PageChanged, X.Amount);
      break;
  }
  EXPECT_GE(E.Relief, X.Relief);
}

TEST_F(ShippedBrushEffectTest, EveryVariantDoesWhatItIsFor) {
  std::map<std::string, const TExpected*> expected;
  for (const TExpected& x : Expectations) EXPECT_TRUE(expected.emplace(x.Variant, &x).second) << x.Variant;
  size_t checked = 0;
  for (const auto& variant : Variants()) {
    const std::string name = Shown(variant);
    const auto found = expected.find(name);
    if (found == expected.end()) {
      ADD_FAILURE() << name << " ships without an expected effect";
      continue;
    }
    TPixelLayer* layer = NewCell(DrawsRelief(variant));
    const std::vector<TColorRGB8> before = OverWhite(layer);
    Errors.clear();
    ASSERT_TRUE(PaintStroke(variant)) << name;
    EXPECT_TRUE(Errors.empty()) << name;
    const TEffect e = Measure(before, OverWhite(layer), layer->HasImpasto() ? Bytes(layer->Impasto()) : std::vector<uint8_t>{});
    SCOPED_TRACE(name + ": " + Describe(e));
    Check(*found->second, e);
    ++checked;
  }
  EXPECT_EQ(checked, std::size(Expectations));
}

}  // namespace
}  // namespace velvorin::brush_testing
