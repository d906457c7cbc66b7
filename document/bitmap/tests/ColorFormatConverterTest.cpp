/*
 * Drives TColorFormatConverter through in-place format changes, conversions into a second bitmap,
 * raw pixel block conversions and channel layout changes. The tests check pixel values, tile
 * sparsity, logged refusals and exact ENotImplemented messages. Alpha is flattened against a
 * background that is white unless SetBackgroundColor sets another. The 8-to-16-bit expectations go
 * through Color8To16Table, and the tests expect 255 to become 32768.
 */
#include "document/bitmap/ColorFormatConverter.h"

#include <gtest/gtest.h>

#include "document/bitmap/tests/BitmapTestSupport.h"
#include "tessel/BitmapHelper.h"
#include "services/StartupShutdown.h"
#include "tessel/EngineNames.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

class ColorFormatConverterTest : public DocumentBitmapTest {};

// Runs Call and expects ENotImplemented with exactly Message.
template <class TCall>
void ExpectNotImplemented(TCall&& Call, const char* Message) {
  try {
    Call();
    // Reached only when Call returned normally; an exception of another type passes out of the
    // helper and gtest reports it against the test.
    ADD_FAILURE() << "no exception, expected " << Message;
  } catch (const ENotImplemented& e) {
    EXPECT_STREQ(e.what(), Message);
  }
}

// Pixel (0, 0) is red at alpha 128 over white. B and G become 255 * (255 - 128) / 255 = 127, and R
// stays 255. An opaque pixel keeps its colour, and alpha 0 yields pure background.
TEST_F(ColorFormatConverterTest, RGBA8ToRGB8LaysPixelsOverTheBackground) {
  TTesselBitmap bitmap;
  bitmap.SetSize(70, 3, F::RGBA8);
  PutPixel(bitmap, 0, 0, TColorRGBA8{0, 0, 255, 128});
  PutPixel(bitmap, 1, 0, TColorRGBA8{10, 20, 30, 255});
  PutPixel(bitmap, 2, 0, TColorRGBA8{10, 20, 30, 0});
  TColorFormatConverter converter(&bitmap);
  ASSERT_TRUE(converter.ChangeFormat(F::RGB8));
  EXPECT_EQ(bitmap.ColorFormat(), F::RGB8);
  EXPECT_EQ(GetPixel<TColorRGB8>(bitmap, 0, 0), (TColorRGB8{127, 127, 255}));
  EXPECT_EQ(GetPixel<TColorRGB8>(bitmap, 1, 0), (TColorRGB8{10, 20, 30}));
  EXPECT_EQ(GetPixel<TColorRGB8>(bitmap, 2, 0), (TColorRGB8{255, 255, 255}));
  // Never-written pixels (right tile) take the background too.
  EXPECT_EQ(GetPixel<TColorRGB8>(bitmap, 69, 2), (TColorRGB8{255, 255, 255}));
}

TEST_F(ColorFormatConverterTest, BackgroundColorIsUsedForTransparentPixels) {
  TTesselBitmap bitmap;
  bitmap.SetSize(4, 4, F::RGBA8);
  PutPixel(bitmap, 0, 0, TColorRGBA8{1, 2, 3, 0});
  TColorFormatConverter converter(&bitmap);
  // Given in B, G, R order; it replaces the alpha-0 pixel and the never-written ones alike.
  converter.SetBackgroundColor(TColorRGB8{0, 128, 64});
  ASSERT_TRUE(converter.ChangeFormat(F::RGB8));
  EXPECT_EQ(GetPixel<TColorRGB8>(bitmap, 0, 0), (TColorRGB8{0, 128, 64}));
  EXPECT_EQ(GetPixel<TColorRGB8>(bitmap, 3, 3), (TColorRGB8{0, 128, 64}));
}

TEST_F(ColorFormatConverterTest, RGB8ToGray8AveragesTheChannels) {
  TTesselBitmap bitmap;
  bitmap.SetSize(2, 2, F::RGB8);
  PutPixel(bitmap, 1, 1, TColorRGB8{10, 20, 31});
  TColorFormatConverter converter(&bitmap);
  ASSERT_TRUE(converter.ChangeFormat(F::Gray8));
  // (10 + 20 + 31) / 3 = 61 / 3 gives 20.
  EXPECT_EQ(GetPixel<uint8_t>(bitmap, 1, 1), 20);
}

TEST_F(ColorFormatConverterTest, RGB8ToRGB16AndBackIsExact) {
  TTesselBitmap bitmap;
  bitmap.SetSize(130, 70, F::RGB8);
  // The fill is given as table values, so never-written pixels must come back as exactly 7, 77,
  // 177 after the round trip.
  bitmap.SetFillColor(TColorRGBA16{Color8To16Table[7], Color8To16Table[77], Color8To16Table[177], 32768});
  std::vector<TColorRGB8> row(130);
  // Column x holds (x, 255 - x, 2x) cut to 8 bits; at x = 127 that is (127, 128, 254), and column
  // 0 is (0, 255, 0), which becomes (0, 32768, 0).
  for (int x = 0; x < 130; ++x) row[x] = TColorRGB8{uint8_t(x), uint8_t(255 - x), uint8_t(x * 2)};
  bitmap.TileManager()->WriteTileData(0, 5, 129, 5, row.data(), 130 * 3);
  TColorFormatConverter converter(&bitmap);
  ASSERT_TRUE(converter.ChangeFormat(F::RGB16));
  EXPECT_EQ(bitmap.ColorFormat(), F::RGB16);
  EXPECT_EQ(GetPixel<TColorRGB16>(bitmap, 255 / 2, 5),
            (TColorRGB16{Color8To16Table[127], Color8To16Table[128], Color8To16Table[254]}));
  EXPECT_EQ(GetPixel<TColorRGB16>(bitmap, 0, 5), (TColorRGB16{0, 32768, 0}));
  EXPECT_EQ(GetPixel<TColorRGB16>(bitmap, 129, 69),
            (TColorRGB16{Color8To16Table[7], Color8To16Table[77], Color8To16Table[177]}));
  // Converting back must reproduce row 5 byte for byte.
  ASSERT_TRUE(converter.ChangeFormat(F::RGB8));
  std::vector<TColorRGB8> back(130);
  bitmap.TileManager()->ReadTileData(0, 5, 129, 5, back.data(), 130 * 3);
  for (int x = 0; x < 130; ++x) EXPECT_EQ(back[x], row[x]) << x;
  EXPECT_EQ(GetPixel<TColorRGB8>(bitmap, 100, 60), (TColorRGB8{7, 77, 177}));
}

// A large layer painted in one spot keeps its untouched tiles empty when converted.
TEST_F(ColorFormatConverterTest, SparseBitmapConvertsOnlyWrittenTiles) {
  TTesselBitmap bitmap;
  // One painted pixel in a 20000 x 20000 layer: only its tile may be valid afterwards, and pixel
  // (0, 0) still reads all zero.
  bitmap.SetSize(20000, 20000, F::RGBA8);
  PutPixel(bitmap, 10000, 10000, TColorRGBA8{1, 2, 3, 255});
  TColorFormatConverter converter(&bitmap);
  ASSERT_TRUE(converter.ChangeFormat(F::RGBA16));
  EXPECT_EQ(ValidTiles(bitmap), 1);
  EXPECT_EQ(GetPixel<TColorRGBA16>(bitmap, 10000, 10000),
            (TColorRGBA16{Color8To16Table[1], Color8To16Table[2], Color8To16Table[3], 32768}));
  EXPECT_EQ(GetPixel<TColorRGBA16>(bitmap, 0, 0), (TColorRGBA16{0, 0, 0, 0}));
}

// Counts calls of the target's validate-tile callback; reset right before use.
int GFills = 0;
void CountFill(TTesselTileManager*, TTesselTile*, void*) { ++GFills; }

// Every pixel of a converted tile is written: filling the target tile first with the
// fill colour is wasted work (most of the time of the conversion).
TEST_F(ColorFormatConverterTest, ConvertedTilesAreNotFilledFirst) {
  TTesselBitmap source, target;
  source.SetSize(200, 130, F::RGBA8);
  std::vector<TColorRGBA8> pixels(200 * 130, TColorRGBA8{10, 20, 30, 255});
  TTesselBitmapHelper::WriteRect(source, 0, 0, 200, 130, pixels.data());
  target.SetSize(200, 130, F::RGBA16);
  GFills = 0;
  // Any tile the converter validated with the fill colour before writing it would raise GFills.
  target.TileManager()->SetOnValidateTile(&CountFill);
  TColorFormatConverter converter(&source);
  ASSERT_TRUE(converter.ChangeFormat(&target));
  EXPECT_EQ(GFills, 0);
  for (auto [x, y] : {std::pair{0, 0}, {199, 129}, {64, 64}, {130, 5}})
    EXPECT_EQ(GetPixel<TColorRGBA16>(target, x, y),
              (TColorRGBA16{Color8To16Table[10], Color8To16Table[20], Color8To16Table[30], 32768}));
}

TEST_F(ColorFormatConverterTest, MasterAlphaWeightsTheConversion) {
  TTesselBitmap bitmap;
  bitmap.SetSize(1, 1, F::RGBA8);
  // Master alpha 128 weights opaque black to about half over white, so B should land near 127; the
  // 100 to 150 window keeps the check free of exact rounding.
  bitmap.SetMasterAlpha(128);
  PutPixel(bitmap, 0, 0, TColorRGBA8{0, 0, 0, 255});
  TColorFormatConverter converter(&bitmap);
  ASSERT_TRUE(converter.ChangeFormat(F::RGB8));
  const TColorRGB8 p = GetPixel<TColorRGB8>(bitmap, 0, 0);
  EXPECT_GT(p.B, 100);
  EXPECT_LT(p.B, 150);
}

TEST_F(ColorFormatConverterTest, IntoASecondBitmapKeepsItsFormat) {
  TTesselBitmap source, target;
  source.SetSize(100, 80, F::RGB16);
  PutPixel(source, 99, 79, TColorRGB16{0, 16384, 32768});
  target.SetSize(10, 10, F::RGBA8);
  TColorFormatConverter converter(&source);
  // The target takes the source's 100 x 80 size but keeps RGBA8. The RGB16 source has no alpha, so
  // pixels come out with alpha 255, while 16384 and 32768 become 128 and 255.
  ASSERT_TRUE(converter.ChangeFormat(&target));
  EXPECT_EQ(target.ColorFormat(), F::RGBA8);
  EXPECT_EQ(target.Width(), 100);
  EXPECT_EQ(target.Height(), 80);
  EXPECT_EQ(GetPixel<TColorRGBA8>(target, 99, 79), (TColorRGBA8{0, 128, 255, 255}));
  // The source's never-written pixels are black (its fill colour), and so are the target's.
  EXPECT_EQ(GetPixel<TColorRGBA8>(target, 0, 0), (TColorRGBA8{0, 0, 0, 255}));
  EXPECT_EQ(source.ColorFormat(), F::RGB16);
}

TEST_F(ColorFormatConverterTest, IntoABitmapOfTheSameSizeReplacesOldContent) {
  TTesselBitmap source, target;
  source.SetSize(64, 64, F::RGB8);
  target.SetSize(64, 64, F::Gray8);
  // Old target content must not survive: the unwritten source's black fill converts to 0.
  PutPixel(target, 3, 3, uint8_t(99));
  TColorFormatConverter converter(&source);
  ASSERT_TRUE(converter.ChangeFormat(&target));
  EXPECT_EQ(GetPixel<uint8_t>(target, 3, 3), 0);
}

TEST_F(ColorFormatConverterTest, RefusalsAreLoggedAndAnsweredFalse) {
  // Five refusals, each answered false; the log must hold at least five lines, and the first three
  // are matched exactly.
  TColorFormatConverter none;
  EXPECT_FALSE(none.ChangeFormat(F::RGB8));
  EXPECT_FALSE(none.ChangeLayout(TColorLayout::Invert));
  TTesselBitmap bitmap, other;
  bitmap.SetSize(2, 2, F::RGB8);
  other.SetSize(2, 2, F::RGB8);
  TColorFormatConverter converter(&bitmap);
  EXPECT_FALSE(converter.ChangeFormat(F::RGB8));
  EXPECT_FALSE(converter.ChangeFormat(&other));
  EXPECT_FALSE(converter.ChangeLayout(TColorLayout::BGR));
  const auto lines = Logger->Snapshot();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "{TColorFormatConverter} Invalid / no source [1]");
  EXPECT_EQ(lines[1], "{TColorFormatConverter} Invalid / no source [3]");
  EXPECT_EQ(lines[2], "{TColorFormatConverter} Source and new format are the same");
}

// One refused source/target pair and the exact text its ENotImplemented must carry.
struct TRefusedPair {
  F Source;
  F Target;
  const char* Message;
};

class UnsupportedPairTest : public ColorFormatConverterTest, public ::testing::WithParamInterface<TRefusedPair> {};

TEST_P(UnsupportedPairTest, RaisesAndLeavesTheBitmapAlone) {
  const TRefusedPair c = GetParam();
  TTesselBitmap bitmap;
  bitmap.SetSize(3, 3, c.Source);
  TColorFormatConverter converter(&bitmap);
  ExpectNotImplemented([&] { converter.ChangeFormat(c.Target); }, c.Message);
  // After the throw the bitmap keeps its format, and UpdateCount is back at 0.
  EXPECT_EQ(bitmap.ColorFormat(), c.Source);
  EXPECT_EQ(bitmap.UpdateCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, UnsupportedPairTest,
    ::testing::Values(TRefusedPair{F::RGB16, F::Gray16, "Unsupported dst format 5 to convert (6)"},
                      TRefusedPair{F::Gray8, F::RGBA8, "Unsupported dst format 3 to convert (1)"},
                      TRefusedPair{F::RGB8, F::Impasto8, "Unsupported dst format 4 to convert (2)"},
                      TRefusedPair{F::Impasto8, F::RGB8, "Unsupported dst format 2 to convert (4)"}));

TEST_F(ColorFormatConverterTest, BlockWithoutSourceFormatRaises) {
  TColorFormatConverter converter;
  const uint8_t data[4] = {};
  // Source format None raises, while equal formats, a null block or a count of 0 return nullptr
  // without raising.
  EXPECT_THROW(converter.ChangeFormat(data, 1, F::None, F::RGB8), ENotImplemented);
  EXPECT_EQ(converter.ChangeFormat(data, 1, F::RGB8, F::RGB8), nullptr);
  EXPECT_EQ(converter.ChangeFormat(nullptr, 1, F::RGB8, F::RGBA8), nullptr);
  EXPECT_EQ(converter.ChangeFormat(data, 0, F::RGB8, F::RGBA8), nullptr);
}

TEST_F(ColorFormatConverterTest, BlockConversionUsesTheFullAlpha) {
  TColorFormatConverter converter;
  // The same red at alpha 128 gives the same (127, 127, 255) against white as the bitmap
  // conversion above.
  const TColorRGBA8 src[2] = {{0, 0, 255, 128}, {9, 8, 7, 255}};
  auto out = converter.ChangeFormat(src, 2, F::RGBA8, F::RGB8);
  ASSERT_NE(out, nullptr);
  const auto* p = reinterpret_cast<const TColorRGB8*>(out.get());
  EXPECT_EQ(p[0], (TColorRGB8{127, 127, 255}));
  EXPECT_EQ(p[1], (TColorRGB8{9, 8, 7}));
  auto wide = converter.ChangeFormat(src, 2, F::RGBA8, F::RGBA16);
  const auto* w = reinterpret_cast<const TColorRGBA16*>(wide.get());
  EXPECT_EQ(w[1], (TColorRGBA16{Color8To16Table[9], Color8To16Table[8], Color8To16Table[7], 32768}));
}

TEST_F(ColorFormatConverterTest, LayoutOfBitmaps) {
  TTesselBitmap rgba;
  rgba.SetSize(2, 1, F::RGBA8);
  PutPixel(rgba, 0, 0, TColorRGBA8{1, 2, 3, 4});
  TColorFormatConverter converter(&rgba);
  // The RGBA layout swaps the B and R bytes, so {1, 2, 3, 4} becomes {3, 2, 1, 4}, and the format
  // stays RGBA8.
  ASSERT_TRUE(converter.ChangeLayout(TColorLayout::RGBA));
  EXPECT_EQ(GetPixel<TColorRGBA8>(rgba, 0, 0), (TColorRGBA8{3, 2, 1, 4}));
  EXPECT_EQ(rgba.ColorFormat(), F::RGBA8);

  TTesselBitmap rgb;
  rgb.SetSize(100, 1, F::RGB8);
  // A fill of 32768 in every channel makes untouched pixels white, so inverting them must give
  // black; painted 8-bit channels become 255 - v.
  rgb.SetFillColor(TColorRGBA16{32768, 32768, 32768, 32768});
  PutPixel(rgb, 0, 0, TColorRGB8{0, 100, 255});
  TColorFormatConverter inverter(&rgb);
  ASSERT_TRUE(inverter.ChangeLayout(TColorLayout::Invert));
  EXPECT_EQ(GetPixel<TColorRGB8>(rgb, 0, 0), (TColorRGB8{255, 155, 0}));
  // Untouched white tiles invert along with the painted ones.
  EXPECT_EQ(GetPixel<TColorRGB8>(rgb, 99, 0), (TColorRGB8{0, 0, 0}));

  TTesselBitmap rgb16;
  rgb16.SetSize(1, 1, F::RGB16);
  PutPixel(rgb16, 0, 0, TColorRGB16{0, 100, 32768});
  TColorFormatConverter inverter16(&rgb16);
  ASSERT_TRUE(inverter16.ChangeLayout(TColorLayout::Invert));
  // 16-bit inversion is taken against 32768: (0, 100, 32768) becomes (32768, 32668, 0).
  EXPECT_EQ(GetPixel<TColorRGB16>(rgb16, 0, 0), (TColorRGB16{32768, 32668, 0}));
}

TEST_F(ColorFormatConverterTest, InvertOfRGBA8KeepsTransparentPixels) {
  TColorFormatConverter converter;
  TColorRGBA8 px[2] = {{10, 20, 30, 0}, {10, 20, 30, 1}};
  // Only the alpha-0 pixel keeps its colour; alpha 1 is enough for 255 - v to apply.
  converter.ChangeLayout(px, 2, TColorLayout::BGRA, TColorLayout::Invert);
  EXPECT_EQ(px[0], (TColorRGBA8{10, 20, 30, 0}));
  EXPECT_EQ(px[1], (TColorRGBA8{245, 235, 225, 1}));
}

TEST_F(ColorFormatConverterTest, LayoutRefusals) {
  TTesselBitmap gray;
  gray.SetSize(1, 1, F::Gray8);
  TColorFormatConverter converter(&gray);
  // Gray8, RGBA16 inversion and an RGB8 to RGBA layout each raise with their exact message; for
  // raw blocks, BGR to RGB raises and an unchanged layout does not.
  ExpectNotImplemented([&] { converter.ChangeLayout(TColorLayout::Invert); }, "Unsupported src format 0");
  TTesselBitmap rgba16;
  rgba16.SetSize(1, 1, F::RGBA16);
  TColorFormatConverter c16(&rgba16);
  ExpectNotImplemented([&] { c16.ChangeLayout(TColorLayout::Invert); }, "Unsupported mode 2 (2)");
  TTesselBitmap rgb;
  rgb.SetSize(1, 1, F::RGB8);
  TColorFormatConverter c8(&rgb);
  ExpectNotImplemented([&] { c8.ChangeLayout(TColorLayout::RGBA); }, "Unsupported dst format 4 (1)");
  TColorFormatConverter block;
  uint8_t px[3] = {};
  EXPECT_THROW(block.ChangeLayout(px, 1, TColorLayout::BGR, TColorLayout::RGB), ENotImplemented);
  EXPECT_NO_THROW(block.ChangeLayout(px, 1, TColorLayout::BGR, TColorLayout::BGR));
}

}  // namespace
}  // namespace velvorin
