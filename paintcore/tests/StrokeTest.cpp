// Strokes of the round brush with the Cover and Eraser methods on real layers.
#include <cstring>

#include "paintcore/tests/PaintTestSupport.h"
#include "tessel/ChannelConversation.h"

namespace velvorin::paint_testing {
namespace {

// The name labels each instantiated test through the generator given to INSTANTIATE_TEST_SUITE_P.
struct TFormatCase {
  TTesselColorFormat Format;
  const char* Name;
};

class StrokeFormatTest : public PaintCoreTest, public ::testing::WithParamInterface<TFormatCase> {};

// Three samples along row 50 from x 20 to x 140, so the middle one marks the stroke's centre at
// (80, 50).
const std::vector<TPaintCorePaintInput> Horizontal = {Sample(20, 50), Sample(80, 50), Sample(140, 50)};

TEST_P(StrokeFormatTest, CoverPaintsTheColourAtTheCentreAndLeavesOtherRowsAlone) {
  TPixelLayer* layer = NewPaintDocument(GetParam().Format);
  const std::vector<uint8_t> before = Bytes(layer->Pixel());
  ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 0), Horizontal));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  TTesselBitmap* bitmap = layer->Pixel();
  const int bpp = bitmap->Bpp();
  const std::vector<uint8_t> after = Bytes(bitmap);
  // Flat cover at full opacity lays the exact colour at the centre.
  const uint8_t* centre = after.data() + (50 * bitmap->Width() + 80) * bpp;
  if (Is16BitFormat(GetParam().Format)) {
    const auto* p = reinterpret_cast<const uint16_t*>(centre);
    EXPECT_EQ(p[0], Channel8To16Table[40]);
    EXPECT_EQ(p[1], Channel8To16Table[80]);
    EXPECT_EQ(p[2], Channel8To16Table[200]);
    if (bpp == 8) EXPECT_EQ(p[3], 32768);
  } else {
    EXPECT_EQ(centre[0], 40);
    EXPECT_EQ(centre[1], 80);
    EXPECT_EQ(centre[2], 200);
    if (bpp == 4) EXPECT_EQ(centre[3], 255);
  }
  // A 20-pixel brush at y = 50 cannot reach rows 0..30 or 70..99, nor the far columns.
  const size_t row = size_t(bitmap->Width()) * bpp;
  for (int y : {0, 30, 70, 99})
    EXPECT_TRUE(std::equal(after.begin() + y * row, after.begin() + (y + 1) * row, before.begin() + y * row)) << y;
  EXPECT_EQ(std::memcmp(after.data() + 50 * row, before.data() + 50 * row, 5 * bpp), 0);
  EXPECT_FALSE(Repaints.empty());
}

// Each undo restores the bytes of the step before it exactly, in reverse order: first the state
// after the cover stroke, then the blank layer.
TEST_P(StrokeFormatTest, UndoGivesTheLayerBackBitForBit) {
  TPixelLayer* layer = NewPaintDocument(GetParam().Format);
  const std::vector<uint8_t> blank = Bytes(layer->Pixel());
  ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 1), Horizontal));
  const std::vector<uint8_t> first = Bytes(layer->Pixel());
  ASSERT_NE(first, blank);
  ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Eraser, 0), {Sample(30, 40), Sample(120, 60)}));
  ASSERT_NE(Bytes(layer->Pixel()), first);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Bytes(layer->Pixel()), first);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Bytes(layer->Pixel()), blank);
}

// Formats with alpha lose both alpha and colour where erased (A and R are 0); formats without
// alpha turn white instead, 255 in 8-bit and 32768 in 16-bit, with the default branch reading
// RGB16.
TEST_P(StrokeFormatTest, EraserTakesAlphaToZeroOrPaintsWhite) {
  TPixelLayer* layer = NewPaintDocument(GetParam().Format);
  ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 0, 30), Horizontal));
  // A flat profile covers fully inside the radius, so the alpha reaches 0 there.
  TPaintCorePaintSettings eraser = Settings(PaintCoreMethodID::Eraser, 0, 30);
  eraser.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
  ASSERT_TRUE(Stroke(eraser, Horizontal));
  TTesselBitmap* bitmap = layer->Pixel();
  switch (GetParam().Format) {
    case TTesselColorFormat::RGBA8: {
      const auto p = PixelAt<TColorRGBA8>(bitmap, 80, 50);
      EXPECT_EQ(p.A, 0);
      EXPECT_EQ(p.R, 0);
      break;
    }
    case TTesselColorFormat::RGBA16: {
      const auto p = PixelAt<TColorRGBA16>(bitmap, 80, 50);
      EXPECT_EQ(p.A, 0);
      EXPECT_EQ(p.R, 0);
      break;
    }
    case TTesselColorFormat::RGB8: {
      const auto p = PixelAt<TColorRGB8>(bitmap, 80, 50);
      EXPECT_EQ(p.R, 255);
      EXPECT_EQ(p.G, 255);
      break;
    }
    default: {
      const auto p = PixelAt<TColorRGB16>(bitmap, 80, 50);
      EXPECT_EQ(p.R, 32768);
      EXPECT_EQ(p.B, 32768);
    }
  }
}

// The lambda names each instance by its Name, so test names end in RGBA8, RGBA16, RGB8 or RGB16.
INSTANTIATE_TEST_SUITE_P(Formats, StrokeFormatTest,
                         ::testing::Values(TFormatCase{TTesselColorFormat::RGBA8, "RGBA8"},
                                           TFormatCase{TTesselColorFormat::RGBA16, "RGBA16"},
                                           TFormatCase{TTesselColorFormat::RGB8, "RGB8"},
                                           TFormatCase{TTesselColorFormat::RGB16, "RGB16"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velvorin::paint_testing

namespace velvorin::paint_testing {
namespace {

// Fixed layer hashes: any change to the arithmetic of placement, masks or kernels
// shows here.
struct THashCase {
  TTesselColorFormat Format;
  TPaintCoreMethod Method;
  TPaintCoreCategory Category;
  uint64_t Expected;
};

using StrokeHashTest = PaintCoreTest;

// Every case first lays the same category-1 Cover stroke of size 25, then paints the case's method
// and category at size 17 through fractional positions with pressures below 1, and compares the
// layer hash with the fixed value.
TEST_F(StrokeHashTest, StrokesAreDeterministic) {
  const THashCase cases[] = {
      {TTesselColorFormat::RGBA8, PaintCoreMethodID::Cover, 0, 3014089510607112798ull},
      {TTesselColorFormat::RGBA8, PaintCoreMethodID::Cover, 1, 1168570949586236953ull},
      {TTesselColorFormat::RGBA16, PaintCoreMethodID::Cover, 1, 7442615354775064126ull},
      {TTesselColorFormat::RGB16, PaintCoreMethodID::Cover, 5, 8225209239071627277ull},
      {TTesselColorFormat::RGBA16, PaintCoreMethodID::Eraser, 0, 17194883413160560448ull},
      {TTesselColorFormat::RGB8, PaintCoreMethodID::Eraser, 1, 14683994679349647083ull},
  };
  for (const THashCase& c : cases) {
    TPixelLayer* layer = NewPaintDocument(c.Format);
    ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 1, 25), {Sample(10, 20), Sample(150, 80)}));
    TPaintCorePaintSettings s = Settings(c.Method, c.Category, 17);
    ASSERT_TRUE(Stroke(s, {Sample(10.3, 70.6, 0.7), Sample(90.25, 30.5, 0.9), Sample(150, 60, 0.5)}));
    EXPECT_EQ(Hash(layer->Pixel()), c.Expected) << int(c.Format) << " " << c.Method << " " << c.Category;
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
