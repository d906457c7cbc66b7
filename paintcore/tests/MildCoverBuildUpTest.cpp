// The mild cover and build-up methods: the colour each lays down and how repeated dabs
// of one stroke add up (mild cover toward a fixed mix, build-up ever darker).
#include "paintcore/brushmethod/BuildUp.h"
#include "paintcore/tests/MethodTestSupport.h"

namespace velvorin::paint_testing {
namespace {

class MildCoverBuildUpTest : public MethodTest {
 protected:
  // The centre pixel after a stroke of Dabs dabs, all at (80, 50).
  template <class TPixel>
  TPixel CentreAfterDabs(TPixelLayer* Layer, const TPaintCorePaintSettings& S, int Dabs) {
    const std::vector<TPaintCorePaintInput> points(size_t(Dabs) + 1, DabAt(80, 50));
    EXPECT_TRUE(Stroke(S, points));
    return PixelAt<TPixel>(Layer->Pixel(), 80, 50);
  }
};

TEST(BuildUpColorTest, MultiplyFadesToThePlainColourWithTheAlpha) {
  struct TCase {
    uint32_t Color, Pixel, Alpha, Expected;
  };
  for (const TCase c : {TCase{20000, 10000, 0, 20000},       // transparent: the plain colour
                        TCase{20000, 10000, 32768, 6103},    // opaque: the multiply
                        TCase{20000, 10000, 16384, 13051},   // half: 20000 + floor(-13897 / 2)
                        TCase{32768, 12345, 32768, 12345},   // white leaves the pixel
                        TCase{16384, 30001, 32768, 15000},   // grey halves, truncating
                        TCase{0, 30000, 20000, 0}}) {
    const TColorRGB16 t = BuildUpColor(TColorRGB16{uint16_t(c.Color), 0, 32768}, c.Pixel, c.Pixel, c.Pixel, c.Alpha);
    EXPECT_EQ(t.B, c.Expected) << c.Color << " " << c.Pixel << " " << c.Alpha;
  }
}

TEST_F(MildCoverBuildUpTest, BuildUpWithGreyHalvesTheChannelsAtEveryDab) {
  for (int dabs = 1; dabs <= 4; ++dabs) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
    const TColorRGB16 start{30001, 30001, 30001};
    layer->Pixel()->TileManager()->WriteTileData(80, 50, 80, 50, &start, 6);
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::BuildUp, 0, 10);
    s.ForegroundColor = TColorRGB8{128, 128, 128};  // 16448 on the 16-bit scale
    const TColorRGB16 p = CentreAfterDabs<TColorRGB16>(layer, s, dabs);
    uint32_t expected = 30001;
    for (int i = 0; i < dabs; ++i) expected = (16448 * expected) >> 15;
    EXPECT_EQ(p.B, expected) << dabs;
  }
}

TEST_F(MildCoverBuildUpTest, BuildUpWithWhiteLeavesOpaqueLayersExactly) {
  for (const TTesselColorFormat f : {TTesselColorFormat::RGB8, TTesselColorFormat::RGB16}) {
    TPixelLayer* layer = NewPatternDocument(f, Checkerboard(3));
    const std::vector<uint8_t> before = Bytes(layer->Pixel());
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::BuildUp, 1, 30);
    s.ForegroundColor = TColorRGB8{255, 255, 255};
    ASSERT_TRUE(Stroke(s, {Sample(20, 50), Sample(140, 50)}));
    EXPECT_EQ(Bytes(layer->Pixel()), before) << int(f);
  }
}

// Build-up lays the multiply through the stroke attribute: darken keeps it (it is never
// lighter than the pixel), lighten keeps the pixel, multiply multiplies once more.
TEST_F(MildCoverBuildUpTest, BuildUpGoesThroughTheStrokeAttribute) {
  using A = TPaintCoreStrokeAttribute;
  for (const A attribute : {A::None, A::Darken, A::Lighten, A::Multiply}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
    const TColorRGB16 start{20000, 20000, 20000};
    layer->Pixel()->TileManager()->WriteTileData(80, 50, 80, 50, &start, 6);
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::BuildUp, 0, 10);
    s.ForegroundColor = TColorRGB8{128, 128, 128};
    s.BrushSettings.Stroke_Attribute = attribute;
    // 16448 x 20000 >> 15 = 10039: the grey of 128 is a little above half.
    const uint16_t t = 10039;
    const uint16_t expected = attribute == A::Lighten ? 20000 : attribute == A::Multiply ? (10039 * 20000) >> 15 : t;
    EXPECT_EQ(CentreAfterDabs<TColorRGB16>(layer, s, 1).G, expected) << int(attribute);
  }
}

TEST_F(MildCoverBuildUpTest, BuildUpLaysThePlainColourOnTransparencyAndTheMultiplyOnOpaquePixels) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16);
  const TColorRGBA16 opaque{20000, 20000, 20000, 32768};
  layer->Pixel()->TileManager()->WriteTileData(80, 50, 80, 50, &opaque, 8);
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::BuildUp, 0, 10);
  s.ForegroundColor = TColorRGB8{128, 128, 128};
  const TColorRGBA16 centre = CentreAfterDabs<TColorRGBA16>(layer, s, 1);
  EXPECT_EQ(centre.G, (16448u * 20000u) >> 15);
  EXPECT_EQ(centre.A, 32768);
  const TColorRGBA16 beside = PixelAt<TColorRGBA16>(layer->Pixel(), 81, 50);
  EXPECT_EQ(beside.G, 16448);
  EXPECT_EQ(beside.A, 32768);
}

// Mild cover at brush opacity p lays the p-mix of the stroke colour and the pre-stroke
// pixel, and however many dabs follow, never goes beyond it.
TEST_F(MildCoverBuildUpTest, MildCoverConvergesToTheMixOfTheBrushOpacity) {
  struct TCase {
    uint8_t Opacity;
    uint16_t Expected;  // white toward black
  };
  for (const TCase c : {TCase{100, 0}, TCase{50, 16384}, TCase{25, 24576}, TCase{1, 32440}}) {
    for (const TPaintCoreCategory category : {0, 1}) {
      for (const int dabs : {1, 5}) {
        TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
        TPaintCorePaintSettings s = Settings(PaintCoreMethodID::MildCover, category, 12);
        s.ForegroundColor = TColorRGB8{0, 0, 0};
        s.BrushSettings.Opacity_Opacity = c.Opacity;
        s.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
        const TColorRGB16 p = CentreAfterDabs<TColorRGB16>(layer, s, dabs);
        EXPECT_EQ(p.R, c.Expected) << int(c.Opacity) << " " << category << " " << dabs;
      }
    }
  }
}

// The grainy hard category scales by the dab opacity itself: half opacity goes half way
// to the half mix, where the plain categories reach the mix in one dab.
TEST_F(MildCoverBuildUpTest, MildCoverGrainyHardScalesByTheDabOpacity) {
  struct TCase {
    TPaintCoreCategory Category;
    uint16_t Expected;
  };
  for (const TCase c : {TCase{1, 16384}, TCase{5, 24576}}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::MildCover, c.Category, 12);
    s.ForegroundColor = TColorRGB8{0, 0, 0};
    s.BrushSettings.Opacity_Opacity = 50;
    s.BrushSettings.Grain_Grain = 0;
    s.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
    EXPECT_EQ(CentreAfterDabs<TColorRGB16>(layer, s, 1).R, c.Expected) << c.Category;
  }
}

// The mix starts from the pixel as it was before the stroke: a dab over paint of the
// same stroke does not mix from that paint.
TEST_F(MildCoverBuildUpTest, MildCoverMixesFromThePreStrokePixelOnEveryFormat) {
  for (const TTesselColorFormat f :
       {TTesselColorFormat::RGB8, TTesselColorFormat::RGBA8, TTesselColorFormat::RGB16, TTesselColorFormat::RGBA16}) {
    TPixelLayer* layer = NewPatternDocument(f, Checkerboard(5));
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::MildCover, 0, 16);
    s.BrushSettings.Opacity_Opacity = 60;
    ASSERT_TRUE(Stroke(s, {DabAt(80, 50), DabAt(80, 50)}));
    const std::vector<uint8_t> once = Bytes(layer->Pixel());
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Stroke(s, {DabAt(80, 50), DabAt(80, 50), DabAt(80, 50), DabAt(81, 50), DabAt(80, 50)}));
    const std::vector<uint8_t> again = Bytes(layer->Pixel());
    // The centre region every dab fully covers ends the same however often it was hit.
    const int bpp = layer->Pixel()->Bpp();
    for (int x = 76; x <= 84; ++x)
      EXPECT_EQ(std::memcmp(&once[(50 * 160 + x) * bpp], &again[(50 * 160 + x) * bpp], size_t(bpp)), 0)
          << int(f) << " " << x;
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
