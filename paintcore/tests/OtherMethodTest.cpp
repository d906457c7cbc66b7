// The filter method: its categories and features, the values its curves give, and its
// strokes on real layers of every pixel format.
#include <cmath>
#include <cstring>

#include "paintcore/BrushOperators.h"
#include "paintcore/brushmethod/DefaultContrastTable.h"
#include "paintcore/brushmethod/Helper.h"
#include "paintcore/brushmethod/Other.h"
#include "paintcore/tests/CheckerboardLayer.h"

namespace velvorin::paint_testing {
namespace {

using F = TPaintCoreFeature;
// All tests in this file go through the method with ID 8 (checked in CategoriesAndFeatures).
constexpr TPaintCoreMethod Other = PaintCoreMethodID::Other;

// ---- values -------------------------------------------------------------------------------

TEST(OtherValuesTest, PowerCurvesOfDarkenAndLighten) {
  // Each case feeds one channel value through the exponent for one opacity and direction and
  // compares the integer result.
  struct TCase {
    uint32_t Opacity;
    bool Darken;
    uint32_t Channel;
    uint16_t Expected;
  };
  // At full opacity the darken exponent is 4/3: 0.5^(4/3) ≈ 0.3969, and 0.3969 x 32768 ≈ 13004.
  // The lighten exponent is 0.5: 0.7071 x 32768 ≈ 23170. At half opacity lighten gives 20643 ≈
  // 0.63 x 32768. Zero opacity leaves the channel as it is. The endpoints 0 and 32768 are fixed
  // points in both directions.
  const TCase cases[] = {
      {32768, true, 16384, 13004}, {32768, false, 16384, 23170}, {32768, true, 0, 0},
      {32768, true, 32768, 32768}, {32768, false, 0, 0},         {32768, false, 32768, 32768},
      {0, true, 16384, 16384},     {0, false, 12345, 12345},     {16384, false, 16384, 20643},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(OtherPowerChannel(c.Channel, OtherPowerExponent(c.Opacity, c.Darken)), c.Expected)
        << c.Opacity << " " << c.Darken << " " << c.Channel;
  // The float exponents are checked on their own so that a change in the exponent can be told
  // apart from a change in the rounding in OtherPowerChannel.
  EXPECT_FLOAT_EQ(OtherPowerExponent(32768, true), 1.333333f);
  EXPECT_FLOAT_EQ(OtherPowerExponent(32768, false), 0.5f);
  EXPECT_FLOAT_EQ(OtherPowerExponent(0, true), 1.0f);
}

TEST(OtherValuesTest, GreyLerpAndContrastRows) {
  // Red weighs 3277 and blue 9830, not the other way round.
  EXPECT_EQ(OtherGrey(0, 0, 32768), 3277u);
  // The three weights 3277 + 19661 + 9830 add up to 32768, so a pixel with every channel at 32768
  // maps to a grey of exactly 32768.
  EXPECT_EQ(OtherGrey(0, 32768, 0), 19661u);
  EXPECT_EQ(OtherGrey(32768, 0, 0), 9830u);
  EXPECT_EQ(OtherGrey(32768, 32768, 32768), 32768u);
  struct TLerp {
    uint32_t C, E, O, Expected;
  };
  // OtherLerp moves from C toward E by O / 32768. In the last case 32768 moves a quarter of the
  // way to 0 and gives 24576. The fourth case shows that a falling lerp works as well.
  for (const TLerp l : {TLerp{100, 200, 0, 100}, TLerp{100, 200, 32768, 200}, TLerp{100, 200, 16384, 150},
                        TLerp{200, 100, 16384, 150}, TLerp{32768, 0, 8192, 24576}})
    EXPECT_EQ(OtherLerp(l.C, l.E, l.O), l.Expected) << l.C << " " << l.E << " " << l.O;
  const auto& t = DefaultContrastTable();
  // The table is an S curve: every input up to 4615 maps to 0, every input from 28153 maps to
  // 32768, and the midpoint 16384 maps to itself.
  const std::pair<int, int> rows[] = {{0, 0},         {4615, 0},      {4616, 1},      {8192, 4980},
                                      {12288, 10682}, {16384, 16384}, {20480, 22086}, {24576, 27788},
                                      {28152, 32767}, {28153, 32768}, {32768, 32768}};
  for (const auto& [in, out] : rows) EXPECT_EQ(t[size_t(in)], out) << in;
  // Every pair of inputs that are mirror images around 16384 must give outputs that add up to
  // 32768, so the curve is point-symmetric about the midpoint across the whole range 0 to 32768.
  for (int i = 0; i <= 32768; ++i) ASSERT_EQ(t[size_t(i)] + t[size_t(32768 - i)], 32768) << i;
}

TEST(OtherValuesTest, KernelsKeepAUniformAreaAndPremultiplyRounds) {
  int sharpen = 0, blur = 0;
  // When the weights add up to the divisor, an area of one uniform colour comes out unchanged,
  // because the weighted sum divided by the divisor is that colour again.
  for (int w : TPaintCoreBrushMethodOther::SharpenKernel) sharpen += w;
  for (int w : TPaintCoreBrushMethodOther::BlurKernel) blur += w;
  EXPECT_EQ(sharpen, TPaintCoreBrushMethodOther::SharpenDivisor);
  EXPECT_EQ(blur, TPaintCoreBrushMethodOther::BlurDivisor);
  // In the nine-weight kernel, index 4 is the centre.
  EXPECT_EQ(TPaintCoreBrushMethodOther::BlurKernel[4], 0);  // the centre weighs nothing

  // Alpha 128 scales each 8-bit channel by about 128 / 255. For example, 200 x 128 / 255 ≈ 100.4
  // gives 100, and 50 gives 25.
  const TColorRGBA8 in8{200, 100, 50, 128};
  TPaintCoreBuffer b8 = CreatePaintCoreBufferFromData(&in8, 1, 1, TTesselColorFormat::RGBA8);
  PremultiplyPaintCoreBuffer(b8);
  const auto* p8 = static_cast<const TColorRGBA8*>(b8.Data);
  EXPECT_EQ(p8->B, 100);
  EXPECT_EQ(p8->G, 50);
  EXPECT_EQ(p8->R, 25);
  EXPECT_EQ(p8->A, 128);
  FreePaintCoreBuffer(b8);

  // 1 x 0.5 is a tie and rounds to even.
  const TColorRGBA16 in16{32768, 16384, 1, 16384};
  // Alpha 16384 is half of 32768, so 32768 becomes 16384 and 16384 becomes 8192.
  TPaintCoreBuffer b16 = CreatePaintCoreBufferFromData(&in16, 1, 1, TTesselColorFormat::RGBA16);
  PremultiplyPaintCoreBuffer(b16);
  const auto* p16 = static_cast<const TColorRGBA16*>(b16.Data);
  EXPECT_EQ(p16->B, 16384);
  EXPECT_EQ(p16->G, 8192);
  EXPECT_EQ(p16->R, 0);
  FreePaintCoreBuffer(b16);

  // A format without alpha has nothing to premultiply by, so the colour channels stay as they are.
  const TColorRGB8 rgb{200, 100, 50};
  TPaintCoreBuffer b3 = CreatePaintCoreBufferFromData(&rgb, 1, 1, TTesselColorFormat::RGB8);
  PremultiplyPaintCoreBuffer(b3);
  EXPECT_EQ(static_cast<const TColorRGB8*>(b3.Data)->B, 200);
  FreePaintCoreBuffer(b3);
}

// ---- categories and features -----------------------------------------------------------------

using OtherMethodTest = PaintCoreTest;

// Each category name is paired with its ID, so the expectation fixes both the order and the
// numbering of all eight filters.
TEST_F(OtherMethodTest, CategoriesAndFeatures) {
  TPaintCoreBrushMethod* method = Engine->BrushOperators().GetMethod(Other);
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->ID(), 8);
  std::vector<std::string> names;
  for (const TPaintCoreBrushCategory* c : method->Categories())
    names.push_back(std::to_string(c->ID()) + " " + c->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"0 Darken Other", "1 Lighten Other", "2 Sharpen Other", "3 Blur Other",
                                             "4 Add Grain Other", "5 Difference Other", "6 Reduce Saturation Other",
                                             "7 Add Contrast Other"}));
  // The list offers every feature, so whatever GetFeatures returns is exactly the set that the
  // category itself permits.
  const TPaintCoreFeatures all{F::Grain,
                               F::Resat,
                               F::Bleed,
                               F::ColorVariation,
                               F::StrokeAttribute,
                               F::PickupUnderlaying,
                               F::GrainExpression,
                               F::Size,
                               F::StrokeAttributeExpression,
                               F::CloneColor,
                               F::Opacity};
  const TPaintCoreFeatures darken = method->GetFeatures(all, 0);
  // The darken category keeps only size, clone colour and opacity out of the whole offered set.
  EXPECT_EQ(darken, (TPaintCoreFeatures{F::Size, F::CloneColor, F::Opacity}));
  const TPaintCoreFeatures grain = method->GetFeatures(all, 4);
  // The add-grain category keeps those three as well and adds grain and the stroke attribute,
  // together with its expression.
  EXPECT_EQ(grain, (TPaintCoreFeatures{F::Size, F::CloneColor, F::Opacity, F::Grain, F::StrokeAttribute,
                                       F::StrokeAttributeExpression}));
  // Features the brush type does not offer are not added.
  EXPECT_FALSE(method->GetFeatures(TPaintCoreFeatures{F::Size}, 4).Contains(F::Resat));
}

// ---- strokes on every format ---------------------------------------------------------------

class OtherStrokeTest : public PaintCoreTest, public ::testing::WithParamInterface<TFormatName> {};

// Three samples along y 50 from x 20 to x 140, shared by several tests below.
const std::vector<TPaintCorePaintInput> Across = {Sample(20, 50), Sample(80, 50), Sample(140, 50)};

// Every category changes the checkerboard under the stroke, nothing outside its band,
// and undo gives the layer back bit for bit.
TEST_P(OtherStrokeTest, ChangesOnlyTheBandAndUndoes) {
  // Each of the eight categories runs on a freshly filled checkerboard document.
  for (TPaintCoreCategory category = 0; category < 8; ++category) {
    TPixelLayer* layer = NewPaintDocument(GetParam().Format);
    FillCheckerboard(layer->Pixel());
    const std::vector<uint8_t> board = Bytes(layer->Pixel());
    Errors.clear();
    ASSERT_TRUE(Stroke(Settings(Other, category, 20), Across)) << category;
    EXPECT_TRUE(Errors.empty()) << category << ": " << Errors.front();
    const std::vector<uint8_t> after = Bytes(layer->Pixel());
    // ChangedArea gives the bounding box of every pixel whose bytes differ. It is computed on rows
    // 160 pixels wide, the same width as the documents built here.
    const TRect changed = ChangedArea(board, after, 160, layer->Pixel()->Bpp());
    EXPECT_FALSE(changed.IsEmpty()) << category;
    // For a size-20 tip the allowed band runs from 11 pixels before the first sample to 12 past
    // the last one. With the right and bottom edges exclusive that is x 9 to 152 and y 39 to 62.
    EXPECT_TRUE(Contains(TRect{20 - 11, 50 - 11, 140 + 12, 50 + 12}, changed))
        << category << ": " << changed.Left << "," << changed.Top << " " << changed.Right << "," << changed.Bottom;
    // After undo the layer must match the checkerboard byte for byte, for every category and
    // format.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Bytes(layer->Pixel()), board) << category;
  }
}

// The grain and the difference filters do not depend on the layer's alpha; the others
// leave pixels alone that were transparent before the stroke.
TEST_P(OtherStrokeTest, TransparentPixelsKeepTheirValues) {
  // Transparency only exists in the two alpha formats, so the other formats return without
  // checking anything.
  if (GetParam().Format != TTesselColorFormat::RGBA8 && GetParam().Format != TTesselColorFormat::RGBA16) return;
  // The convolution categories 2 and 3 and the grain category 4 are not in this list. As
  // ConvolutionToNoAlphaClearsThePixel shows, 2 and 3 clear transparent pixels to black.
  for (TPaintCoreCategory category : {0, 1, 5, 6, 7}) {
    TPixelLayer* layer = NewPaintDocument(GetParam().Format);
    // Each column gets its own grey taken from its x value, all at alpha 0. Any filter that wrote
    // through to these pixels would change their bytes.
    FillLayer(layer->Pixel(), [](int32_t X, int32_t, uint8_t(&C)[4]) {
      C[0] = C[1] = C[2] = uint8_t(X);
      C[3] = 0;
    });
    const std::vector<uint8_t> before = Bytes(layer->Pixel());
    ASSERT_TRUE(Stroke(Settings(Other, category, 20), Across));
    EXPECT_EQ(Bytes(layer->Pixel()), before) << category;
  }
}

// One instance runs per entry of PaintFormats, and each instance is named after that entry.
INSTANTIATE_TEST_SUITE_P(Formats, OtherStrokeTest, ::testing::ValuesIn(PaintFormats),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- what each filter does -------------------------------------------------------------------

// A flat tip at full opacity and pressure: the centre of the dab gets the full filter.
TPaintCorePaintSettings FullStrength(TPaintCorePaintSettings S) {
  S.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
  S.BrushSettings.Opacity_Opacity = 100;
  return S;
}

void FillGrey(TTesselBitmap* Bitmap, uint8_t Value) {
  FillLayer(Bitmap, [Value](int32_t, int32_t, uint8_t(&C)[4]) { C[0] = C[1] = C[2] = Value; });
}

TEST_F(OtherMethodTest, DarkenAndLightenAreExactAndDoNotCompound) {
  // The expected values are the full-opacity darken and lighten results for 16384 traced in
  // PowerCurvesOfDarkenAndLighten. Five dabs giving one filter pass shows that the dabs do not
  // compound.
  for (const auto& [category, expected] : {std::pair{0, 13004}, std::pair{1, 23170}}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
    FillLayer(layer->Pixel(), [](int32_t, int32_t, uint8_t(&C)[4]) { C[0] = C[1] = C[2] = 0; });
    const TColorRGB16 half{16384, 16384, 16384};
    // A 40 x 20 block of half grey is written in, one pixel at a time, around the stroke on an
    // otherwise black layer.
    for (int y = 40; y < 60; ++y)
      for (int x = 60; x < 100; ++x) layer->Pixel()->TileManager()->WriteTileData(x, y, x, y, &half, 6);
    // Back and forth over the same spot: every dab filters the layer as it was before.
    ASSERT_TRUE(Stroke(FullStrength(Settings(Other, category, 10)),
                       {Sample(75, 50), Sample(85, 50), Sample(75, 50), Sample(85, 50), Sample(80, 50)}));
    const auto p = PixelAt<TColorRGB16>(layer->Pixel(), 80, 50);
    EXPECT_EQ(p.B, expected) << category;
    EXPECT_EQ(p.R, expected) << category;
    // Black stays black.
    EXPECT_EQ(PixelAt<TColorRGB16>(layer->Pixel(), 80, 58).G, 16384);
  }
}

// On black with a single white pixel, the blur centre has no weight of its own, so (80, 50) sees
// only black neighbours and stays 0. Its neighbour (81, 50) has the white pixel in its window, so
// it comes out above 0.
TEST_F(OtherMethodTest, BlurIgnoresTheCentreAndSharpenKeepsAUniformArea) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
  FillGrey(layer->Pixel(), 0);
  const TColorRGB16 white{32768, 32768, 32768};
  layer->Pixel()->TileManager()->WriteTileData(80, 50, 80, 50, &white, 6);
  ASSERT_TRUE(Stroke(FullStrength(Settings(Other, 3, 12)), {Sample(80, 50), Dab(80, 50)}));
  EXPECT_EQ(PixelAt<TColorRGB16>(layer->Pixel(), 80, 50).G, 0);
  EXPECT_GT(PixelAt<TColorRGB16>(layer->Pixel(), 81, 50).G, 0);  // the neighbours took some of it

  TPixelLayer* grey = NewPaintDocument(TTesselColorFormat::RGBA8);
  FillGrey(grey->Pixel(), 120);
  const std::vector<uint8_t> before = Bytes(grey->Pixel());
  // Sharpen over uniform grey must leave every byte as it was, since its weights add up to its
  // divisor.
  ASSERT_TRUE(Stroke(FullStrength(Settings(Other, 2, 30)), Across));
  EXPECT_EQ(Bytes(grey->Pixel()), before);
}

// Missing neighbours repeat the dab rectangle's edge; the layer just outside it is
// never read, however bright.
TEST_F(OtherMethodTest, SharpenReadsOnlyInsideTheDabRectangle) {
  // The first stroke runs on plain grey only to learn the dab rectangle, from the area of the last
  // repaint.
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB8);
  FillGrey(layer->Pixel(), 100);
  ASSERT_TRUE(Stroke(FullStrength(Settings(Other, 2, 11)), {Sample(80, 50), Dab(80, 50)}));
  ASSERT_FALSE(Repaints.empty());
  const TRect dab = Repaints.back().Area;
  ASSERT_FALSE(dab.IsEmpty());
  TPixelLayer* fresh = NewPaintDocument(TTesselColorFormat::RGB8);
  // The second layer is grey 100 inside the rectangle and in the pixels along its outer edge. It
  // is 255 on the ring of pixels just outside that edge.
  FillLayer(fresh->Pixel(), [&](int32_t X, int32_t Y, uint8_t(&C)[4]) {
    const bool outside = X == dab.Left - 1 || X == dab.Right || Y == dab.Top - 1 || Y == dab.Bottom;
    C[0] = C[1] = C[2] = outside ? 255 : 100;
  });
  const std::vector<uint8_t> before = Bytes(fresh->Pixel());
  // Sharpen over uniform 100 changes nothing, so any change here would mean the bright ring had
  // been read.
  ASSERT_TRUE(Stroke(FullStrength(Settings(Other, 2, 11)), {Sample(80, 50), Dab(80, 50)}));
  EXPECT_EQ(Bytes(fresh->Pixel()), before);
}

// Colour channels that hide under alpha 0 filter to alpha 0: the pixel is cleared to
// transparent black wherever the mask reaches, faint or not.
TEST_F(OtherMethodTest, ConvolutionToNoAlphaClearsThePixel) {
  // Categories 2 and 3 are sharpen and blur. The low opacity of 10 shows that even a faint mask
  // clears the pixels.
  for (TPaintCoreCategory category : {2, 3}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16);
    FillLayer(layer->Pixel(), [](int32_t, int32_t, uint8_t(&C)[4]) {
      C[0] = C[1] = C[2] = 90;
      C[3] = 0;
    });
    TPaintCorePaintSettings s = Settings(Other, category, 20);
    s.BrushSettings.Opacity_Opacity = 10;
    ASSERT_TRUE(Stroke(s, {Sample(80, 50), Dab(80, 50)}));
    const TRect dab = Repaints.back().Area;
    // A pixel counts as cleared when its blue channel reads 0. Every cleared pixel must lie inside
    // the dab rectangle, there must be more than 100 of them, and some pixels must stay untouched.
    int cleared = 0, kept = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 160; ++x) {
        const auto p = PixelAt<TColorRGBA16>(layer->Pixel(), x, y);
        (p.B == 0 ? cleared : kept)++;
        if (p.B == 0) {
          EXPECT_TRUE(x >= dab.Left && x < dab.Right && y >= dab.Top && y < dab.Bottom);
        }
      }
    EXPECT_GT(cleared, 100) << category;
    EXPECT_GT(kept, 0) << category;
  }
}

TEST_F(OtherMethodTest, DifferenceSubtractsTheForegroundColour) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
  FillCheckerboard(layer->Pixel());
  const std::vector<uint8_t> board = Bytes(layer->Pixel());
  // With black as the foreground colour, each channel has 0 subtracted, so every byte of the
  // checkerboard stays the same.
  TPaintCorePaintSettings black = FullStrength(Settings(Other, 5, 20));
  black.ForegroundColor = TColorRGB8{0, 0, 0};
  ASSERT_TRUE(Stroke(black, Across));
  EXPECT_EQ(Bytes(layer->Pixel()), board);
  // With white as the foreground colour, 32768 is subtracted from every channel, and the result
  // clamps at 0, so the centre of the stroke turns black.
  TPaintCorePaintSettings white = FullStrength(Settings(Other, 5, 20));
  white.ForegroundColor = TColorRGB8{255, 255, 255};
  ASSERT_TRUE(Stroke(white, Across));
  const auto p = PixelAt<TColorRGB16>(layer->Pixel(), 80, 50);
  EXPECT_EQ(p.B, 0);
  EXPECT_EQ(p.G, 0);
  EXPECT_EQ(p.R, 0);
}

// Half the opacity halves both the filter and the merge: about a quarter of the change.
TEST_F(OtherMethodTest, HalfOpacityGivesAboutAQuarterOfTheChange) {
  // The layer is pure red, with byte 2 being red in B, G, R order. At full opacity, desaturate
  // turns the red channel into its grey weight of 3277, a change of 29491.
  const auto redAfter = [&](uint8_t Opacity) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
    FillLayer(layer->Pixel(), [](int32_t, int32_t, uint8_t(&C)[4]) { C[0] = C[1] = 0, C[2] = 255; });
    TPaintCorePaintSettings s = FullStrength(Settings(Other, 6, 20));
    s.BrushSettings.Opacity_Opacity = Opacity;
    EXPECT_TRUE(Stroke(s, {Sample(80, 50), Dab(80, 50)}));
    return int(PixelAt<TColorRGB16>(layer->Pixel(), 80, 50).R);
  };
  // Half opacity scales both the filter and the merge by one half, so the expected change is about
  // a quarter of 29491. The tolerance is one fiftieth of it, about 589.
  const int full = 32768 - redAfter(100), half = 32768 - redAfter(50);
  EXPECT_EQ(full, 32768 - 3277);
  EXPECT_NEAR(half, full / 4, full / 50);
}

TEST_F(OtherMethodTest, AddGrainDarkensOnlyOnToothierPaper) {
  // The paper is a single Gray8 pixel. A tooth value of 110 must leave every byte unchanged, while
  // 200 must darken the layer.
  for (const auto& [tooth, changes] : {std::pair{uint8_t(110), false}, std::pair{uint8_t(200), true}}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8);
    FillGrey(layer->Pixel(), 200);
    const std::vector<uint8_t> before = Bytes(layer->Pixel());
    TPaintCorePaintSettings s = FullStrength(Settings(Other, 4, 20));
    const uint8_t value = tooth;
    s.PaperData = TPaintCorePreset<TPaintCoreBuffer>([value] {
      TPaintCoreBuffer paper = CreatePaintCoreBuffer(1, 1, TTesselColorFormat::Gray8);
      static_cast<uint8_t*>(paper.Data)[0] = value;
      return paper;
    });
    s.Options.Include(TPaintCorePaintSettingsOption::ReleasePaperData);
    ASSERT_TRUE(Stroke(s, Across));
    EXPECT_EQ(Bytes(layer->Pixel()) != before, changes) << int(tooth);
    if (changes) {
      EXPECT_LT(PixelAt<TColorRGBA8>(layer->Pixel(), 80, 50).G, 200);
    }
  }
}

TEST_F(OtherMethodTest, UnsupportedFormatsNameTheirFilter) {
  // Each entry is indexed by category. Sharpen and blur share the Convolve kernel, and add grain
  // goes through MergeBlendEx.
  const char* messages[] = {"Unsupported Darken: 5",     "Unsupported Lighten: 5",      "Unsupported Convolve: 5",
                            "Unsupported Convolve: 5",   "Unsupported MergeBlendEx: 5", "Unsupported Difference: 5",
                            "Unsupported Desaturate: 5", "Unsupported Contrast: 5"};
  for (TPaintCoreCategory category = 0; category < 8; ++category) {
    NewPaintDocument(TTesselColorFormat::RGBA16);
    Doc->Layer()->NewPixel("Grey", 160, 100, TTesselColorFormat::Gray16, Transparent, 100, TLayerColor::Default(),
                           TTesselBlendMode::Blend, false, -1);
    Errors.clear();
    // Starting the stroke succeeds and the first PaintTo fails. StopPainting still closes the
    // stroke before the next document is built.
    ASSERT_TRUE(Engine->StartPainting(Settings(Other, category), Sample(50, 50)));
    EXPECT_FALSE(Engine->PaintTo(Sample(60, 50)));
    Engine->StopPainting(Sample(60, 50));
    ASSERT_FALSE(Errors.empty()) << category;
    EXPECT_EQ(Errors.front(), messages[category]);
  }
}

// Fixed layer hashes: any change to the filters' arithmetic shows here.
TEST_F(OtherMethodTest, StrokesAreDeterministic) {
  // Each case hashes the whole layer after a fixed two-stroke sequence, for one format and one
  // category.
  struct THashCase {
    TTesselColorFormat Format;
    TPaintCoreCategory Category;
    uint64_t Expected;
  };
  const THashCase cases[] = {
      {TTesselColorFormat::RGBA8, 0, 4949975226021559744ull},  {TTesselColorFormat::RGBA8, 1, 7530876341049959777ull},
      {TTesselColorFormat::RGBA8, 2, 7152726776330039385ull},  {TTesselColorFormat::RGBA8, 3, 1982782445007855333ull},
      {TTesselColorFormat::RGBA8, 4, 15774017557356581306ull}, {TTesselColorFormat::RGBA8, 5, 8507265809297592929ull},
      {TTesselColorFormat::RGBA8, 6, 16802608637515223444ull}, {TTesselColorFormat::RGBA8, 7, 11214977025475666066ull},
      {TTesselColorFormat::RGB16, 0, 2438197912372984788ull},  {TTesselColorFormat::RGB16, 1, 12714148654542695939ull},
      {TTesselColorFormat::RGB16, 2, 7103010624121109415ull},  {TTesselColorFormat::RGB16, 3, 6020467244110174395ull},
      {TTesselColorFormat::RGB16, 4, 5401819752649118419ull},  {TTesselColorFormat::RGB16, 5, 3892729568026578772ull},
      {TTesselColorFormat::RGB16, 6, 622224378465308583ull},   {TTesselColorFormat::RGB16, 7, 116700001800539105ull},
  };
  // A cover stroke first lays a diagonal over a three-pixel checkerboard. The filter stroke then
  // crosses it with fractional positions and three different pressures, so both the
  // partial-coverage paths and the full-coverage paths feed into the hash.
  for (const THashCase& c : cases) {
    TPixelLayer* layer = NewPaintDocument(c.Format);
    FillCheckerboard(layer->Pixel(), 3);
    ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 1, 25), {Sample(10, 20), Sample(150, 80)}));
    TPaintCorePaintSettings s = Settings(Other, c.Category, 17);
    ASSERT_TRUE(Stroke(s, {Sample(10.3, 70.6, 0.7), Sample(90.25, 30.5, 0.9), Sample(150, 60, 0.5)}));
    EXPECT_EQ(Hash(layer->Pixel()), c.Expected) << int(c.Format) << " " << c.Category;
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
