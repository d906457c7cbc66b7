// What every brush type of pictures, sprays, pixels, bristles and washes must hold: paint
// lands only in the stroke's band, undo gives the layer back bit for bit, and hostile
// sizes, percentages, tips and stamps paint nothing wrong and never crash.
#include <algorithm>

#include "paintcore/tests/BrushTypeTestSupport.h"

namespace velvorin::paint_testing {
namespace {

// One brush type under test, with how far its paint may stray; for Watercolor at size 20 the reach
// is 1.5 x 20 + 4 = 34 pixels.
struct TTypeCase {
  TPaintCoreType Type;
  const char* Name;
  // How far paint may land from the stroke's path, in brush sizes, plus pixels.
  double ReachSizes;
  int32_t ReachPixels;
};

class BrushTypeTest : public BrushTypeTestBase, public ::testing::WithParamInterface<TTypeCase> {
 protected:
  // Every layer here is 200 by 140 pixels, and the path stays well inside it.
  static constexpr int32_t Width = 200, Height = 140;
  TPixelLayer* Checkerboard(TTesselColorFormat Format = TTesselColorFormat::RGBA8) {
    TPixelLayer* layer = NewPaintDocument(Format, Width, Height);
    FillCheckerboard(layer->Pixel());
    return layer;
  }
  // The path runs from x 40 to 160 and y 70 to 74; this is the box the band check widens by the
  // reach.
  const std::vector<TPaintCorePaintInput> Path = {Sample(40, 70), Sample(100, 74), Sample(160, 70)};
};

// Runs on the 8-bit and 16-bit alpha formats. Each changed pixel must lie in the path's box grown
// by the reach: for Airbrush at size 20 the reach is 0.5 x 20 + 3 = 13, so changes may fall in x
// 27 to 173 and y 57 to 87.
TEST_P(BrushTypeTest, PaintLandsOnlyInTheStrokeBand) {
  for (const TTesselColorFormat format : {TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA16}) {
    TPixelLayer* layer = Checkerboard(format);
    const std::vector<uint8_t> before = Bytes(layer->Pixel());
    const uint16_t size = 20;
    ASSERT_TRUE(Stroke(TypeSettings(GetParam().Type, size), Path));
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    const std::vector<uint8_t> after = Bytes(layer->Pixel());
    // The cast drops the fractional part of ReachSizes x size.
    const int32_t reach = static_cast<int32_t>(GetParam().ReachSizes * size) + GetParam().ReachPixels;
    const size_t bpp = layer->Pixel()->Bpp();
    int changed = 0;
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x) {
        const size_t i = (size_t(y) * Width + x) * bpp;
        // A pixel counts as changed if any of its bpp bytes differ.
        if (std::equal(after.begin() + i, after.begin() + i + bpp, before.begin() + i)) continue;
        ++changed;
        // ASSERT stops at the first stray pixel instead of reporting every one.
        ASSERT_TRUE(y >= 70 - reach && y <= 74 + reach && x >= 40 - reach && x <= 160 + reach)
            << x << "," << y << " " << int(format);
      }
    // Requiring more than a hundred changed pixels catches a stroke that paints nothing and would
    // otherwise pass the band check.
    EXPECT_GT(changed, 100) << int(format);
  }
}

TEST_P(BrushTypeTest, UndoGivesTheLayerBackBitForBit) {
  TPixelLayer* layer = Checkerboard();
  const std::vector<uint8_t> before = Bytes(layer->Pixel());
  ASSERT_TRUE(Stroke(TypeSettings(GetParam().Type, 25), Path));
  // Without a visible change, the undo check below would pass trivially.
  ASSERT_NE(Bytes(layer->Pixel()), before);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Bytes(layer->Pixel()), before);
}

// Every sample lies left of the mirror centre at x 100, so any change in the right half can only
// come from the mirrored copy.
TEST_P(BrushTypeTest, MirroredStrokesPaintBothHalves) {
  TPixelLayer* layer = Checkerboard();
  const std::vector<uint8_t> before = Bytes(layer->Pixel());
  TPaintCorePaintSettings s = TypeSettings(GetParam().Type, 16);
  s.MirrorMode = TPaintCoreMirrorMode::Vertical;
  s.MirrorCenter = TPoint{100, 70};
  ASSERT_TRUE(Stroke(s, {Sample(20, 30), Sample(50, 40), Sample(70, 35)}));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  const std::vector<uint8_t> after = Bytes(layer->Pixel());
  const auto changedIn = [&](int32_t X0, int32_t X1) {
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = X0; x < X1; ++x) {
        // Four bytes per pixel, because Checkerboard defaults to RGBA8.
        const size_t i = (size_t(y) * Width + x) * 4;
        if (!std::equal(after.begin() + i, after.begin() + i + 4, before.begin() + i)) return true;
      }
    return false;
  };
  EXPECT_TRUE(changedIn(0, 100));
  EXPECT_TRUE(changedIn(100, Width));
}

// Brush sizes of 0, 1, 999 and 65535, combined with every percentage at 0 or 255 (past a 0 to 100
// scale), must stroke without errors and leave the engine idle.
TEST_P(BrushTypeTest, HostileSizesAndPercentagesNeverCrash) {
  struct THostile {
    uint16_t Size;
    uint8_t Percent;  // every percentage and rate at once
  };
  for (const THostile h : {THostile{0, 0}, THostile{1, 255}, THostile{999, 0}, THostile{65535, 255}}) {
    TPixelLayer* layer = Checkerboard();
    TPaintCorePaintSettings s = TypeSettings(GetParam().Type, h.Size);
    TPaintCoreBrushSettings& b = s.BrushSettings;
    b.Opacity_Opacity = b.Grain_Grain = b.Well_Resat = b.Well_Bleed = b.Airbrush_Flow = h.Percent;
    b.Water_Flow = b.Water_Rate = b.Water_Fringe = b.Shape_Ratio = b.Spacing_Spacing = h.Percent;
    b.General_Feature = h.Percent;
    b.HairyBrush_BristleSize = b.HairyBrush_Clumpiness = h.Percent;
    b.Impasto_Depth = h.Percent;
    b.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
    Errors.clear();
    // A dab at a corner and a short step away: big tips are costly per dab.
    EXPECT_TRUE(Stroke(s, {Sample(3, 3), Sample(4, 3)})) << h.Size;
    EXPECT_TRUE(Errors.empty()) << h.Size << ": " << Errors.front();
    // The stroke must end rather than be left open by a failing dab.
    EXPECT_FALSE(Engine->IsPainting());
    (void)layer;
  }
}

TEST_P(BrushTypeTest, SamplesFarOutsideTheLayerPaintNothing) {
  TPixelLayer* layer = Checkerboard();
  const std::vector<uint8_t> before = Bytes(layer->Pixel());
  // Every sample lies off the layer; one segment spans the layer's height but stays far to its
  // left, so the layer must stay byte-identical.
  ASSERT_TRUE(Stroke(TypeSettings(GetParam().Type, 12), {Sample(-400, -300), Sample(-350, 900), Sample(-2000, 70)}));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(Bytes(layer->Pixel()), before);
}

// The alpha-less formats on unfilled new documents: the hash must change and no errors may appear,
// so each type paints on RGB8 and RGB16.
TEST_P(BrushTypeTest, EveryLayerFormatPaintsOrFailsByName) {
  for (const TTesselColorFormat format : {TTesselColorFormat::RGB8, TTesselColorFormat::RGB16}) {
    TPixelLayer* layer = NewPaintDocument(format, Width, Height);
    const uint64_t before = Hash(layer->Pixel());
    Errors.clear();
    ASSERT_TRUE(Stroke(TypeSettings(GetParam().Type), Path));
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_NE(Hash(layer->Pixel()), before) << int(format);
  }
}

// Test names come from each case's Name field, and each type gets its own reach values.
INSTANTIATE_TEST_SUITE_P(Types, BrushTypeTest,
                         ::testing::Values(TTypeCase{PaintCoreTypeID::Imagestamp, "Imagestamp", 0.75, 3},
                                           TTypeCase{PaintCoreTypeID::Captured, "Captured", 0.75, 3},
                                           TTypeCase{PaintCoreTypeID::Airbrush, "Airbrush", 0.5, 3},
                                           TTypeCase{PaintCoreTypeID::PixelAirbrush, "PixelAirbrush", 0.5, 3},
                                           TTypeCase{PaintCoreTypeID::Pixel, "Pixel", 0.5, 2},
                                           TTypeCase{PaintCoreTypeID::HairyBrush, "HairyBrush", 0.5, 6},
                                           TTypeCase{PaintCoreTypeID::Watercolor, "Watercolor", 1.5, 4}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Fixed layer hashes of the types without randomness in their dabs (and of the hairy
// brush under a fixed seed): any change to scaling, stamping or well arithmetic shows.
TEST_F(BrushTypeTestBase, DeterministicTypesGiveFixedLayers) {
  // One expected hash for each pair of type and format, covering 8-bit and 16-bit layers with and
  // without alpha.
  struct THashCase {
    TPaintCoreType Type;
    TTesselColorFormat Format;
    uint64_t Expected;
  };
  const THashCase cases[] = {
      {PaintCoreTypeID::Imagestamp, TTesselColorFormat::RGBA8, 8390443807229362321ull},
      {PaintCoreTypeID::Imagestamp, TTesselColorFormat::RGB16, 9340817630323681134ull},
      {PaintCoreTypeID::Captured, TTesselColorFormat::RGBA16, 9939325045969979351ull},
      {PaintCoreTypeID::Captured, TTesselColorFormat::RGB8, 9169259924716480599ull},
      {PaintCoreTypeID::Pixel, TTesselColorFormat::RGBA8, 2953683019796590688ull},
      {PaintCoreTypeID::Pixel, TTesselColorFormat::RGB16, 14484067335113529782ull},
      {PaintCoreTypeID::HairyBrush, TTesselColorFormat::RGBA8, 12997695695371823865ull},
      {PaintCoreTypeID::HairyBrush, TTesselColorFormat::RGBA16, 16730111855114220699ull},
  };
  for (const THashCase& c : cases) {
    TPixelLayer* layer = NewPaintDocument(c.Format, 120, 90);
    FillCheckerboard(layer->Pixel());
    // Reseeding before each case makes the hairy brush repeat its dabs, so its hash is fixed too.
    RandomSeed(99);
    TPaintCorePaintSettings s = TypeSettings(c.Type, 19);
    s.BrushSettings.Opacity_Opacity = 70;
    s.BrushSettings.Grain_Grain = 60;
    s.BrushSettings.Angle_Angle = 30;
    // Fractional positions and differing pressures put the dabs off the pixel grid and at
    // different strengths.
    ASSERT_TRUE(Stroke(s, {Sample(10.3, 70.6, 0.7), Sample(60.25, 30.5, 0.9), Sample(110, 60, 0.5)}));
    EXPECT_EQ(Hash(layer->Pixel()), c.Expected) << c.Type << " " << int(c.Format);
  }
}

// The random types: two dabs at one point never match.
TEST_F(BrushTypeTestBase, RandomTypesNeverRepeatADab) {
  // Each dab strokes a fresh 80 by 80 layer, so the two readings can differ only through the
  // type's randomness.
  for (const TPaintCoreType type : {PaintCoreTypeID::Airbrush, PaintCoreTypeID::PixelAirbrush,
                                    PaintCoreTypeID::Watercolor}) {
    const auto dab = [&] {
      TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16, 80, 80);
      EXPECT_TRUE(Stroke(TypeSettings(type, 30), {Sample(40, 40), Sample(41, 40)}));
      return Bytes(layer->Pixel());
    };
    const std::vector<uint8_t> first = dab(), second = dab();
    EXPECT_NE(first, second) << type;
    // Also requires that the first reading is not all zero bytes.
    EXPECT_NE(first, std::vector<uint8_t>(first.size(), 0)) << type;
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
