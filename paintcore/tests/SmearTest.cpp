// The smear method: each dab drags the pixels under the previous dab into its own place.
#include "paintcore/PaintCore.h"
#include "paintcore/tests/MethodTestSupport.h"

namespace velvorin::paint_testing {
namespace {

// Blue follows the column, green the row: any shift of pixels shows in one of them.
TColorRGBA8 Ramp(int32_t X, int32_t Y) {
  return TColorRGBA8{static_cast<uint8_t>(X * 3 % 256), static_cast<uint8_t>(Y * 5 % 256), 77, 255};
}

class SmearTest : public MethodTest {
 protected:
  TPaintCorePaintSettings FlatSmear(uint16_t Size = 20) {
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Smear, 0, Size);
    s.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
    return s;
  }
};

TEST_F(SmearTest, TheFirstDabSmearsFromItselfAndChangesNothing) {
  for (const TPaintCoreCategory category : {0, 1, 2, 3}) {
    TPixelLayer* layer = NewPatternDocument(TTesselColorFormat::RGBA8, Ramp);
    const std::vector<uint8_t> before = Bytes(layer->Pixel());
    ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Smear, category, 24), {DabAt(80, 50), DabAt(80, 50)}));
    EXPECT_EQ(Bytes(layer->Pixel()), before) << category;
  }
}

// A flat smear at full opacity copies the previous dab's pixels one for one into the
// current dab, also where the layer's edge clips both dabs by different amounts.
TEST_F(SmearTest, FlatSmearCopiesThePreviousDabAlsoAtTheLayerEdges) {
  struct TCase {
    TPoint From, To;
  };
  for (const TCase c : {TCase{{60, 50}, {63, 50}}, TCase{{3, 50}, {6, 50}}, TCase{{80, 3}, {80, 7}},
                        TCase{{2, 2}, {5, 4}}, TCase{{157, 97}, {154, 95}}}) {
    TPixelLayer* layer = NewPatternDocument(TTesselColorFormat::RGB16, Ramp);
    ASSERT_TRUE(Stroke(FlatSmear(), {DabAt(c.From.X, c.From.Y), DabAt(c.From.X, c.From.Y), DabAt(c.To.X, c.To.Y)}));
    const int32_t dx = c.To.X - c.From.X, dy = c.To.Y - c.From.Y;
    // Inside a radius every dab covers fully, each pixel holds what lay (dx, dy) back.
    for (int32_t y = c.To.Y - 6; y <= c.To.Y + 6; ++y)
      for (int32_t x = c.To.X - 6; x <= c.To.X + 6; ++x) {
        if (x < 0 || y < 0 || x >= 160 || y >= 100) continue;
        const TColorRGB16 p = PixelAt<TColorRGB16>(layer->Pixel(), x, y);
        const bool inside = x - dx >= 0 && y - dy >= 0 && x - dx < 160 && y - dy < 100;
        // Outside the layer there is nothing to drag in, so such pixels keep theirs.
        const TColorRGBA8 expected = inside ? Ramp(x - dx, y - dy) : Ramp(x, y);
        ASSERT_EQ(p.B, Channel8To16Table[expected.B]) << c.From.X << "," << c.From.Y << " at " << x << "," << y;
        ASSERT_EQ(p.G, Channel8To16Table[expected.G]) << c.From.X << "," << c.From.Y << " at " << x << "," << y;
      }
  }
}

// The mirror passes of a dab share one previous position: the mirrored dab drags in
// the pixels under the dab it mirrors.
TEST_F(SmearTest, AMirroredDabSmearsFromTheDabBeforeIt) {
  TPixelLayer* layer = NewPatternDocument(TTesselColorFormat::RGB16, Ramp);
  TPaintCorePaintSettings s = FlatSmear();
  s.MirrorMode = TPaintCoreMirrorMode::Vertical;
  s.MirrorCenter = TPoint{80, 50};
  ASSERT_TRUE(Stroke(s, {DabAt(60, 50), DabAt(60, 50)}));
  for (int32_t k = -6; k <= 6; ++k) {
    EXPECT_EQ(PixelAt<TColorRGB16>(layer->Pixel(), 60 + k, 50).B, Channel8To16Table[Ramp(60 + k, 50).B]) << k;
    EXPECT_EQ(PixelAt<TColorRGB16>(layer->Pixel(), 100 + k, 50).B, Channel8To16Table[Ramp(60 + k, 50).B]) << k;
  }
}

TEST_F(SmearTest, SpacingIsForcedAndNeverOffered) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Smear, 1, 30);
  s.BrushSettings.Spacing_Spacing = 150;
  s.BrushSettings.Spacing_MinSpacing = 20;
  ASSERT_TRUE(Engine->StartPainting(s, Sample(10, 10)));
  EXPECT_EQ(Engine->PaintData().BrushSettings().Spacing_Spacing, 2);
  EXPECT_EQ(Engine->PaintData().BrushSettings().Spacing_MinSpacing, 1);
  EXPECT_FALSE(Engine->PaintData().Features().Contains(TPaintCoreFeature::Spacing));
  ASSERT_TRUE(Engine->PaintTo(Sample(40, 10)));
  EXPECT_EQ(Engine->PaintData().BrushSettings().Spacing_Spacing, 2);
  EXPECT_EQ(Engine->PaintData().BrushSettings().Spacing_MinSpacing, 1);
  EXPECT_TRUE(Engine->StopPainting(Sample(40, 10)));
}

TEST_F(SmearTest, GrainyCategoriesWithoutGrainEqualThePlainOnes) {
  const auto paint = [&](TPaintCoreCategory Category) {
    TPixelLayer* layer = NewPatternDocument(TTesselColorFormat::RGBA16, Checkerboard(3));
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Smear, Category, 18);
    s.BrushSettings.Grain_Grain = 0;
    s.BrushSettings.Opacity_Opacity = 70;
    EXPECT_TRUE(Stroke(s, {Sample(20, 30), Sample(90, 60), Sample(140, 40)}));
    return Hash(layer->Pixel());
  };
  EXPECT_EQ(paint(2), paint(0));
  EXPECT_EQ(paint(3), paint(1));
  EXPECT_NE(paint(1), paint(0));
}

// Smearing transparent pixels into transparent pixels leaves no colour behind.
TEST_F(SmearTest, TransparentResultsAreAllZero) {
  TPixelLayer* layer = NewPatternDocument(TTesselColorFormat::RGBA8, [](int32_t X, int32_t) {
    return X < 80 ? TColorRGBA8{50, 60, 70, 0} : TColorRGBA8{200, 100, 20, 255};
  });
  ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Smear, 0, 16), {Sample(20, 50), Sample(60, 50)}));
  const TColorRGBA8 p = PixelAt<TColorRGBA8>(layer->Pixel(), 40, 50);
  EXPECT_EQ(p.A, 0);
  EXPECT_EQ(p.B, 0);
  EXPECT_EQ(p.R, 0);
  // Far from the stroke the colour bytes of transparent pixels stay.
  EXPECT_EQ(PixelAt<TColorRGBA8>(layer->Pixel(), 40, 10).B, 50);
}

// With colour and depth, the pixel pass keeps the previous position for the depth pass,
// so both planes are dragged from the same place.
TEST_F(SmearTest, ColourAndDepthSmearFromTheSamePlace) {
  const auto paint = [&](TPaintCoreImpastoDrawTo DrawTo, uint64_t& DepthHash) {
    TPixelLayer* layer = NewPatternDocument(TTesselColorFormat::RGB16, Ramp);
    layer->AddImpasto();
    const int32_t w = layer->Impasto()->Width(), h = layer->Impasto()->Height();
    std::vector<TColorImp16> depth(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        depth[size_t(y) * w + x] = TColorImp16{uint16_t(x * 200), uint16_t(y * 300), uint16_t((x + y) * 100)};
    if (layer->Impasto()->ColorFormat() != TTesselColorFormat::Impasto16) return uint64_t(0);
    layer->Impasto()->TileManager()->WriteTileData(0, 0, w - 1, h - 1, depth.data(), int64_t(w) * 6);
    const uint64_t depthBefore = Hash(layer->Impasto());
    // Soft: a flat pixel pass would harden the mask the depth pass reads afterwards.
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Smear, 1, 16);
    s.BrushSettings.Impasto_DrawTo = DrawTo;
    EXPECT_TRUE(Stroke(s, {Sample(30, 50), Sample(120, 55)}));
    DepthHash = Hash(layer->Impasto());
    EXPECT_NE(DepthHash == depthBefore, DrawTo != TPaintCoreImpastoDrawTo::Color);
    return Hash(layer->Pixel());
  };
  uint64_t colorOnlyDepth = 0, bothDepth = 0, depthOnlyDepth = 0;
  const uint64_t colorOnly = paint(TPaintCoreImpastoDrawTo::Color, colorOnlyDepth);
  if (colorOnly == 0) GTEST_SKIP() << "16-bit documents keep 8-bit depth";
  EXPECT_EQ(paint(TPaintCoreImpastoDrawTo::ColorAndDepth, bothDepth), colorOnly);
  paint(TPaintCoreImpastoDrawTo::Depth, depthOnlyDepth);
  EXPECT_EQ(bothDepth, depthOnlyDepth);
}

TEST_F(SmearTest, EveryFormatNamesItsKernelFamilyWhenUnsupported) {
  NewPaintDocument(TTesselColorFormat::RGBA16);
  Doc->Layer()->NewPixel("Grey", 160, 100, TTesselColorFormat::Gray16, Transparent, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  ASSERT_TRUE(Engine->StartPainting(Settings(PaintCoreMethodID::Smear, 1), Sample(50, 50)));
  EXPECT_FALSE(Engine->PaintTo(Sample(60, 50)));
  Engine->StopPainting(Sample(60, 50));
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors.front(), "Unsupported SmearBlend: 5");
}

}  // namespace
}  // namespace velvorin::paint_testing
