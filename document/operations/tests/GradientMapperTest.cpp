/*
 * Tests TGradientMapper, which recolours a layer's pixels by their luminance through a table built
 * between a start and a stop colour. The fixture's Entry recomputes a table entry independently,
 * and the tests compare mapped pixels against it. They check that alpha is carried over, fully
 * transparent pixels are skipped, only the selection is changed, RGBA16 layers map their ends
 * exactly onto the start and stop colours, and group layers are refused.
 */
#include "document/operations/GradientMapper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/operations/tests/OperationsTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

// Start colour dark blue, stop colour opaque green-ish: entry i is the straight
// blend at i / 255.
const TColorRGBA16 Start{16384, 0, 0, 32768}, Stop{0, 32768, 8192, 32768};

class GradientMapperTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    Doc = NewDocument(40, 30);
  }
  static TGradientData Plain() { return TGradientData::Default(); }
  // The table entry i, as the mapper stores it.
  static TColorRGBA8 Entry(int32_t I) {
    const double t = I / 255.0;
    auto mix = [&](uint16_t A, uint16_t B) {
      const float s = A / 32768.0f, e = B / 32768.0f;
      // Each channel is read as a fraction of 32768, mixed at t = I / 255, scaled to 0..255 and
      // rounded to nearest. The float and double casts fix the rounding path so the bytes compare
      // exactly.
      return uint8_t(std::nearbyint(double(float(s + double(e - s) * float(t))) * 255));
    };
    // The entry is packed B, G, R with alpha 255; the tests compare only its colour channels.
    return TColorRGBA8{mix(Start.B, Stop.B), mix(Start.G, Stop.G), mix(Start.R, Stop.R), 255};
  }
};

TEST_F(GradientMapperTest, PixelsTakeTheEntryOfTheirLuminance) {
  const TColorRGBA8 colours[] = {{0, 0, 255, 255}, {255, 255, 255, 128}, {0, 0, 0, 255}, {9, 9, 9, 0}};
  TPixelLayer* layer = AddPainted("a", 0, 0, 4, 1, [&](int X, int) { return colours[X]; });
  TGradientMapper mapper(Doc.get(), Doc->Layer()->IndexOf(layer->ID()));
  ASSERT_TRUE(mapper.Map(Plain(), Start, Stop));
  const std::vector<TColorRGBA8> out = ReadRGBA(*layer->Pixel());
  // Full red is expected at entry (61 * 255) >> 8 = 60, white at 255 and black at 0.
  const int32_t entries[] = {(61 * 255) >> 8, 255, 0};
  for (int32_t i = 0; i < 3; ++i) {
    const TColorRGBA8 e = Entry(entries[i]);
    EXPECT_EQ(out[size_t(i)].B, e.B) << i;
    EXPECT_EQ(out[size_t(i)].G, e.G) << i;
    EXPECT_EQ(out[size_t(i)].R, e.R) << i;
    // Mapping changes only colour; each pixel keeps its own alpha, including the 128 of the white
    // one.
    EXPECT_EQ(out[size_t(i)].A, colours[i].A) << i;
  }
  // The fourth pixel has alpha 0, so its colour bytes stay 9.
  EXPECT_EQ(out[3].B, 9);  // fully transparent pixels stay as they were
  EXPECT_EQ(out[3].A, 0);
}

TEST_F(GradientMapperTest, OnlyTheSelectionIsRecoloured) {
  TPixelLayer* layer = AddPainted("a", 0, 0, 10, 1, [](int, int) { return Solid(0, 0, 0); });
  // The mask covers columns 5 to 9 at full strength 32768.
  Doc->Selection()->CreateMask(TRect{5, 0, 10, 1}, 32768);
  ASSERT_TRUE(TGradientMapper(Doc.get(), Doc->Layer()->IndexOf(layer->ID())).Map(Plain(), Start, Stop));
  const std::vector<TColorRGBA8> out = ReadRGBA(*layer->Pixel());
  // Column 4 lies outside the mask and stays black. Black maps to entry 0, which is the start
  // colour.
  EXPECT_EQ(out[4].B, 0);
  EXPECT_EQ(out[5].B, Entry(0).B);
  EXPECT_EQ(out[9].B, Entry(0).B);
}

TEST_F(GradientMapperTest, SixteenBitLayersUseTheWideTable) {
  Doc = NewDocument(8, 8, TTesselColorMode::RGB16);
  ASSERT_TRUE(Doc->Layer()->NewPixel("a", 2, 1, TTesselColorFormat::RGBA16, Transparent, 100, TLayerColor::Default(),
                                     TTesselBlendMode::Blend, false, -1));
  TPixelLayer* layer = Doc->Layer()->Active();
  const TColorRGBA16 pixels[2] = {{32768, 32768, 32768, 1000}, {0, 0, 0, 32768}};
  TTesselBitmapHelper::WriteRect(*layer->Pixel(), 0, 0, 2, 1, pixels);
  ASSERT_TRUE(TGradientMapper(Doc.get(), Doc->Layer()->IndexOf(layer->ID())).Map(Plain(), Start, Stop));
  const TColorRGBA16 white = PixelAt<TColorRGBA16>(*layer->Pixel(), 0, 0);
  const TColorRGBA16 black = PixelAt<TColorRGBA16>(*layer->Pixel(), 1, 0);
  // At 16 bits, full white maps exactly to the stop colour and black to the start colour, with no
  // 8-bit rounding.
  EXPECT_EQ(white.B, Stop.B);
  EXPECT_EQ(white.G, Stop.G);
  EXPECT_EQ(white.R, Stop.R);
  // The odd alpha of 1000 survives mapping unchanged.
  EXPECT_EQ(white.A, 1000);
  EXPECT_EQ(black.B, Start.B);
  EXPECT_EQ(black.R, Start.R);
  EXPECT_EQ(black.A, 32768);
}

TEST_F(GradientMapperTest, GroupLayersAreRefused) {
  ASSERT_TRUE(Doc->Layer()->NewGroup("g", TLayerColor::Default(), true, -1));
  TGradientMapper mapper(Doc.get(), Doc->Layer()->IndexOf(Doc->Layer()->Active()->ID()));
  // Map returns false for a group layer.
  EXPECT_FALSE(mapper.Map(Plain(), Start, Stop));
}

}  // namespace
}  // namespace velvorin
