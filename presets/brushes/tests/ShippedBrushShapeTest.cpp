// What a painter sees of each shipped painting variant at full settings with a mouse
// (pressure 1): a slow straight stroke, a sample every pixel, reaches the colour and
// does not bead along its middle; a round tip paints a stroke as wide across when drawn
// down as when drawn along; and a click leaves a mark.
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "presets/brushes/tests/ShippedBrushSupport.h"

namespace velvorin::brush_testing {
namespace {

constexpr int32_t Side = 200;
constexpr int32_t Middle = Side / 2;

// The least a variant's slow stroke must show: Reach, the strongest coverage on its centre
// line; Even, the weakest along the middle of that line (beads and gaps); Round, whether
// its strokes down and along must be equally wide (within a quarter); Click, whether a click
// must leave a mark.
struct TSlowStroke {
  const char* Variant;
  double Reach;
  double Even;
  bool Round = true;
  bool Click = true;
};

// Grainy tips, droplets and sprays vary along the line by design (Even 0); hairy brushes
// lay their bristles with the first dab and draw only from dab to dab, so a click, which
// moves nowhere, leaves nothing; flat tips are flat by design.
const TSlowStroke SlowStrokes[] = {
    {"Pencil", 0.95, 0.9},
    {"Soft Pencil", 0.85, 0.8},
    {"Hard Pencil", 0.95, 0.9},
    {"Grainy Pencil", 0.9, 0},
    {"Grainy Soft Pencil", 0.8, 0},
    {"Grainy Edge Pencil", 0.9, 0},
    {"Hard Grainy Pencil", 0.9, 0},
    {"Pixel Pencil", 0.95, 0.9},
    {"Flat Marker", 0.75, 0.7},
    {"Soft Marker", 0.65, 0.6},
    {"Grainy Marker", 0.75, 0},
    {"Grainy Soft Marker", 0.65, 0},
    {"Grainy Edge Marker", 0.75, 0},
    {"Hard Grainy Marker", 0.85, 0},
    {"Airbrush", 0.95, 0.9},
    {"Fine Airbrush", 0.95, 0.85},
    {"Pixel Airbrush", 0.95, 0.9},
    {"Spatter", 0.9, 0},
    {"Round Bristle", 0.95, 0.9, true, false},
    {"Flat Bristle", 0.95, 0.9, false, false},
    {"Dry Bristle", 0.85, 0, false, false},
    {"Impasto Knife", 0.95, 0.9, false},
    {"Wet Wash", 0.5, 0.4},
    {"Dry Brush", 0.35, 0},
    {"Wet Glaze", 0.3, 0.25},
    {"Flat Coloring", 0.95, 0.9},
    {"Soft Coloring", 0.95, 0.9},
    {"Grainy Coloring", 0.9, 0},
    {"Grainy Soft Coloring", 0.9, 0},
    {"Captured Stamp", 0.9, 0},
};

struct TLineShape {
  double Reach = 0;  // strongest coverage on the centre line
  double Even = 1;   // weakest coverage along the middle of the centre line
  int Width = 0;     // median width across the stroke, pixels at a quarter coverage or more
};

class ShippedBrushShapeTest : public ShippedBrushTest {
 protected:
  // A stroke from (X0, Y0) to (X1, Y1), one sample per pixel, on a fresh white square;
  // the square over white afterwards.
  std::vector<TColorRGB8> Paint(const std::shared_ptr<IBrushVariant>& Variant, int32_t X0, int32_t Y0, int32_t X1,
                                int32_t Y1) {
    return Paint(Variant->GetSettings(), X0, Y0, X1, Y1);
  }
  std::vector<TColorRGB8> Paint(const TPaintCoreBrushSettings& Brush, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1) {
    NewPaintDocument(TTesselColorFormat::RGBA8, Side, Side);
    TPaintCorePaintSettings s = Settings();
    s.BrushSettings = Brush;
    s.ForegroundColor = StrokeColor;
    s.BackgroundColor = TColorRGB8{255, 255, 255};
    s.CapturedData = TPaintCorePreset<TPaintCoreBuffer>([this] { return CopyPaintCoreBuffer(*Tip); });
    s.PaperData = TPaintCorePreset<TPaintCoreBuffer>([this] { return CopyPaintCoreBuffer(*Paper); });
    s.Options.Include(TPaintCorePaintSettingsOption::ReleaseCapturedData);
    s.Options.Include(TPaintCorePaintSettingsOption::ReleasePaperData);
    const int32_t steps = std::max(std::abs(X1 - X0), std::abs(Y1 - Y0));
    // Clockwise on screen from +X: 0 along, 90 down.
    const int32_t direction = (Y1 != Y0 ? 90 : 0) << 16;
    std::vector<TPaintCorePaintInput> samples;
    for (int32_t i = 0; i <= steps; ++i) {
      TPaintCorePaintInput p = Sample(X0 + (X1 - X0) * double(i) / std::max(1, steps),
                                      Y0 + (Y1 - Y0) * double(i) / std::max(1, steps));
      p.Direction = direction;
      p.Speed = 6554;  // a slow hand: 0.1
      samples.push_back(p);
    }
    // A click: the press and the loose sample the brush tool adds to it.
    if (samples.size() == 1) {
      samples.push_back(samples.front());
      samples.back().Spacing = TPaintCorePaintSpacing::Ignore;
    }
    EXPECT_TRUE(Stroke(s, samples));
    return OverWhite(Doc->Layer()->Active());
  }

  // Along: the pixels read along the stroke; Across: the offset across it.
  template <class TAt>
  static TLineShape Shape(TAt At) {
    TLineShape shape;
    std::vector<int> widths;
    for (int32_t along = 40; along < Side - 40; ++along) {
      const double c = Coverage(At(along, 0));
      shape.Reach = std::max(shape.Reach, c);
      if (along >= 70 && along < Side - 70) shape.Even = std::min(shape.Even, c);
      int width = 0;
      for (int32_t across = -Middle; across < Middle; ++across) width += Coverage(At(along, across)) >= 0.25;
      widths.push_back(width);
    }
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    shape.Width = widths[widths.size() / 2];
    return shape;
  }
};

TEST_F(ShippedBrushShapeTest, SlowStrokesReachTheColourEvenlyRoundTipsPaintRoundAndClicksLeaveMarks) {
  std::map<std::string, std::shared_ptr<IBrushVariant>> variants;
  for (const auto& variant : Variants()) variants[Shown(variant)] = variant;
  for (const TSlowStroke& x : SlowStrokes) {
    const auto found = variants.find(x.Variant);
    ASSERT_NE(found, variants.end()) << x.Variant;
    const auto along = Paint(found->second, 20, Middle, Side - 20, Middle);
    const TLineShape h = Shape([&](int32_t A, int32_t C) { return along[size_t(Middle + C) * Side + A]; });
    const auto down = Paint(found->second, Middle, 20, Middle, Side - 20);
    const TLineShape v = Shape([&](int32_t A, int32_t C) { return down[size_t(A) * Side + Middle + C]; });
    const auto click = Paint(found->second, Middle, Middle, Middle, Middle);
    const double mark = Coverage(*std::max_element(click.begin(), click.end(), [](const auto& A, const auto& B) {
      return Coverage(A) < Coverage(B);
    }));
    SCOPED_TRACE(std::string(x.Variant) + ": along reach " + std::to_string(h.Reach) + " even " +
                 std::to_string(h.Even) + " width " + std::to_string(h.Width) + "; down width " +
                 std::to_string(v.Width) + "; click " + std::to_string(mark));
    EXPECT_GE(h.Reach, x.Reach);
    EXPECT_GE(v.Reach, x.Reach);
    EXPECT_GE(h.Even, x.Even);
    EXPECT_GE(v.Even, x.Even);
    if (x.Round) {
      EXPECT_LE(std::max(h.Width, v.Width), std::min(h.Width, v.Width) * 5 / 4 + 1);
    }
    // A click shows at least a quarter of what a stroke lays down.
    if (x.Click) EXPECT_GE(mark, x.Reach / 4);
  }
}

}  // namespace
}  // namespace velvorin::brush_testing
