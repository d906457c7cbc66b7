/*
 * Checks the TTesselBitmapHelper functions that set fill colours, clear, fill, read and write
 * pixels of tiled bitmaps. Each test makes a fresh TTesselBitmap, changes it through the helper
 * and reads it back with GetPixel or the ReadAll and PixelAt support functions. The tests cover
 * every colour format, tile borders at multiples of 64, rectangles clipped at or beyond the bitmap
 * edge and the int32 extremes. 8-bit colours widen to a 16-bit scale on which 255 maps to 32768.
 * The cleared pixels show that gray formats take the red channel and impasto formats store
 * channels in reverse order.
 */
#include "tessel/BitmapHelper.h"

#include <gtest/gtest.h>

#include "tessel/EngineNames.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using F = TTesselColorFormat;

class BitmapHelperTest : public EngineTest {};

// TColorRGB8 is in B, G, R order. Blue 255 widens to 32768 and red 128 to 16448 (128 * 32768 / 255
// = 16448.25). Alpha is set opaque at 32768.
TEST_F(BitmapHelperTest, FillColourSettersWidenEightBitChannels) {
  TTesselBitmap b;
  TTesselBitmapHelper::SetFillColorRGB8(b, TColorRGB8{255, 0, 128});
  EXPECT_EQ(b.FillColor().B, 32768);
  EXPECT_EQ(b.FillColor().G, 0);
  EXPECT_EQ(b.FillColor().R, 16448);
  EXPECT_EQ(b.FillColor().A, 32768);
  // The packed 0x80FF0001 reads, from the low byte up, B 1, G 0, R 0xFF and A 0x80.
  TTesselBitmapHelper::SetFillColorRGBA8(b, 0x80FF0001u);
  EXPECT_EQ(b.FillColor().B, 129);  // round(1 * 128.50196), halves to even
  EXPECT_EQ(b.FillColor().R, 32768);
  EXPECT_EQ(b.FillColor().A, 16448);
}

// Setting the 16-bit fill colour and clearing must yield the same pixel in every format. At 8 bits
// the colour becomes B 255, G 0, R 128, A 255. Gray takes R, and impasto reverses the order.
// 16-bit values appear as little-endian byte pairs, for example 16448 = 0x4040.
TEST_F(BitmapHelperTest, ClearWithFillColourConvertsToEachFormat) {
  struct TCase {
    F Format;
    std::vector<uint8_t> Pixel;
  };
  // Fill colour B 32768, G 0, R 16448, A 32768.
  const TCase cases[] = {
      {F::Gray8, {128}},
      {F::RGB8, {255, 0, 128}},
      {F::RGBA8, {255, 0, 128, 255}},
      {F::Impasto8, {128, 0, 255}},
      {F::Gray16, {0x40, 0x40}},
      {F::RGB16, {0x00, 0x80, 0, 0, 0x40, 0x40}},
      {F::RGBA16, {0x00, 0x80, 0, 0, 0x40, 0x40, 0x00, 0x80}},
      {F::Impasto16, {0x40, 0x40, 0, 0, 0x00, 0x80}},
  };
  for (const TCase& c : cases) {
    TTesselBitmap b;
    b.SetSize(70, 65, c.Format);
    // Written first so the clear has something to overwrite.
    TTesselBitmapHelper::FillRectNoClip8(b, 0, 0, 70, 65, 0x01010101u);
    TTesselBitmapHelper::FillRectNoClip16(b, 0, 0, 70, 65, TColorRGBA16{1, 1, 1, 1});
    TTesselBitmapHelper::SetFillColorRGBA16(b, TColorRGBA16{32768, 0, 16448, 32768});
    TTesselBitmapHelper::ClearWithFillColor(b);
    // The points are the two corners and a pixel in the second tile column, so pixels past the
    // first 64-pixel tile and the edge tiles of a 70 x 65 bitmap are covered.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{69, 64}, std::pair{64, 3}}) {
      std::vector<uint8_t> pixel(b.Bpp());
      ASSERT_TRUE(TTesselBitmapHelper::GetPixel(b, x, y, pixel.data()));
      EXPECT_EQ(pixel, c.Pixel) << int(c.Format) << " at " << x << "," << y;
    }
  }
}

// Clear is overloaded by pixel type. An overload whose type doesn't match the format (RGB8 or
// 16-bit gray on an RGBA8 bitmap) leaves the pixels as they are and fires no change event. The
// matching overload fires once.
TEST_F(BitmapHelperTest, ClearOfAnotherFormatChangesNothing) {
  TTesselBitmap b;
  b.SetSize(10, 10, F::RGBA8);
  TTesselBitmapHelper::Clear(b, 0x11223344u);
  int changes = 0;
  b.SetOnChange([&](TTesselPersistent*) { ++changes; });
  TTesselBitmapHelper::Clear(b, TColorRGB8{1, 2, 3});
  TTesselBitmapHelper::Clear(b, uint16_t(5));
  EXPECT_EQ(PixelAt<uint32_t>(b, 9, 9), 0x11223344u);
  EXPECT_EQ(changes, 0);
  TTesselBitmapHelper::Clear(b, 0x55667788u);
  EXPECT_EQ(changes, 1);
  TTesselBitmap empty;
  TTesselBitmapHelper::Clear(empty, uint8_t(1));  // no tiles: nothing to do
}

// ClearParallelMode is a global, so it is saved and restored before any assertion can return
// early. At 300 x 130 the bitmap spans 5 x 3 tiles, so each pool task's tiles get checked, 6 bytes
// per RGB16 pixel.
TEST_F(BitmapHelperTest, ClearOnThePoolFillsEveryTile) {
  const TTesselParallelMode saved = ClearParallelMode;
  ClearParallelMode = TTesselParallelMode::MultiThreaded;
  TTesselBitmap b;
  b.SetSize(300, 130, F::RGB16);
  TTesselBitmapHelper::Clear(b, TColorRGB16{1, 2, 3});
  ClearParallelMode = saved;
  const auto pixels = ReadAll(b);
  for (size_t i = 0; i < pixels.size(); i += 6) {
    uint16_t c[3];
    std::memcpy(c, &pixels[i], 6);
    ASSERT_TRUE(c[0] == 1 && c[1] == 2 && c[2] == 3) << i;
  }
}

// The rectangle from (-10, -10) to (5, 5) is clipped at the origin, and its exclusive far edge
// fills only x and y below 5.
TEST_F(BitmapHelperTest, ClippedFillsStayInsideTheBitmap) {
  TTesselBitmap b;
  b.SetSize(20, 20, F::Gray8);
  TTesselBitmapHelper::FillRectGray8(b, -10, -10, 5, 5, 200);
  const auto pixels = ReadAll(b);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(pixels[y * 20 + x], (x < 5 && y < 5) ? 200 : 0) << x << "," << y;
  // A zero-width rectangle, one wholly right of the bitmap and a zero-height one above it must all
  // leave every pixel untouched.
  TTesselBitmapHelper::FillRect8(b, 3, 0, 3, 20, 0xFFFFFFFFu);
  TTesselBitmapHelper::FillRect8(b, 20, 0, 30, 20, 0xFFFFFFFFu);
  TTesselBitmapHelper::FillRect8(b, 0, -5, 20, 0, 0xFFFFFFFFu);
  EXPECT_EQ(ReadAll(b), pixels);
  // A far edge of 1000 is clipped to the bitmap, so only x and y from 15 to 19 change.
  TTesselBitmapHelper::FillRectGray8(b, 15, 15, 1000, 1000, 9);
  EXPECT_EQ(PixelAt<uint8_t>(b, 19, 19), 9);
  EXPECT_EQ(PixelAt<uint8_t>(b, 14, 19), 0);
}

// FillRect8 packs B 0x10, G 0x20, R 0x30, A 0x40, and the 16-bit fill has B 1, G 2, R 3, A 4. Gray
// takes R and impasto reverses the order. The rectangle from (10, 5) to (140, 69) has 139 as its
// last column, so (140, 68) must stay zero. (64, 64) lies in a later tile than (10, 5).
TEST_F(BitmapHelperTest, FillsWriteTheChannelsOfEachFormat) {
  struct TCase {
    F Format;
    std::vector<uint8_t> Pixel;
  };
  const TCase cases[] = {
      {F::Gray8, {0x30}},
      {F::RGB8, {0x10, 0x20, 0x30}},
      {F::RGBA8, {0x10, 0x20, 0x30, 0x40}},
      {F::Impasto8, {0x30, 0x20, 0x10}},
      {F::Gray16, {3, 0}},
      {F::RGB16, {1, 0, 2, 0, 3, 0}},
      {F::RGBA16, {1, 0, 2, 0, 3, 0, 4, 0}},
      {F::Impasto16, {3, 0, 2, 0, 1, 0}},
  };
  for (const TCase& c : cases) {
    TTesselBitmap b;
    b.SetSize(150, 70, c.Format);
    // Each fill writes only its own depth.
    TTesselBitmapHelper::FillRect8(b, 10, 5, 140, 69, 0x40302010u);
    TTesselBitmapHelper::FillRect16(b, 10, 5, 140, 69, TColorRGBA16{1, 2, 3, 4});
    std::vector<uint8_t> pixel(b.Bpp()), outside(b.Bpp()), zero(b.Bpp(), 0);
    for (auto [x, y] : {std::pair{10, 5}, std::pair{139, 68}, std::pair{64, 64}}) {
      TTesselBitmapHelper::GetPixel(b, x, y, pixel.data());
      EXPECT_EQ(pixel, c.Pixel) << int(c.Format) << " at " << x << "," << y;
    }
    TTesselBitmapHelper::GetPixel(b, 140, 68, outside.data());
    EXPECT_EQ(outside, zero);
  }
}

// The RGB fills set alpha to full (255 or 32768). The Reversed variants take R, G, B as separate
// arguments, so (3, 2, 1) gives the same pixel as TColorRGB8{1, 2, 3}: 0xFF030201 read
// little-endian as uint32. Gray fills copy one value into all three colour channels.
TEST_F(BitmapHelperTest, NamedFillsSetAlphaAndOrder) {
  TTesselBitmap b;
  b.SetSize(4, 4, F::RGBA8);
  TTesselBitmapHelper::FillRectNoClipRGB8(b, 0, 0, 1, 1, TColorRGB8{1, 2, 3});
  TTesselBitmapHelper::FillRectNoClipRGB8Reversed(b, 1, 0, 2, 1, 3, 2, 1);
  TTesselBitmapHelper::FillRectNoClipGray8(b, 2, 0, 3, 1, 7);
  EXPECT_EQ(PixelAt<uint32_t>(b, 0, 0), 0xFF030201u);
  EXPECT_EQ(PixelAt<uint32_t>(b, 1, 0), 0xFF030201u);
  EXPECT_EQ(PixelAt<uint32_t>(b, 2, 0), 0xFF070707u);
  TTesselBitmap w;
  w.SetSize(4, 4, F::RGBA16);
  TTesselBitmapHelper::FillRectNoClipRGB16Reversed(w, 0, 0, 1, 1, 3, 2, 1);
  TTesselBitmapHelper::FillRectNoClipGray16(w, 1, 0, 2, 1, 9);
  TTesselBitmapHelper::FillRectNoClipRGB16(w, 2, 0, 3, 1, TColorRGB16{4, 5, 6});
  auto p = PixelAt<TColorRGBA16>(w, 0, 0);
  EXPECT_TRUE(p.B == 1 && p.G == 2 && p.R == 3 && p.A == 32768);
  p = PixelAt<TColorRGBA16>(w, 1, 0);
  EXPECT_TRUE(p.B == 9 && p.G == 9 && p.R == 9 && p.A == 32768);
  p = PixelAt<TColorRGBA16>(w, 2, 0);
  EXPECT_TRUE(p.B == 4 && p.G == 5 && p.R == 6 && p.A == 32768);
}

// The fill runs from x 63 up to, but not including, 999 and from y 1 to the bottom. The probes sit
// on both sides of the tile borders at 64 and 128 and of the excluded last column. Only the first
// 16-bit channel of each 8-byte pixel is read.
TEST_F(BitmapHelperTest, LargeFillsSpanManyTilesExactly) {
  TTesselBitmap b;
  b.SetSize(1000, 700, F::RGBA16);
  TTesselBitmapHelper::FillRectNoClip16(b, 63, 1, 999, 700, TColorRGBA16{7, 7, 7, 7});
  const auto pixels = ReadAll(b);
  for (int y : {0, 1, 64, 699})
    for (int x : {62, 63, 64, 127, 128, 998, 999}) {
      uint16_t c;
      std::memcpy(&c, &pixels[(size_t(y) * 1000 + x) * 8], 2);
      const bool inside = x >= 63 && x < 999 && y >= 1;
      EXPECT_EQ(c, inside ? 7 : 0) << x << "," << y;
    }
}

// The column from (65, 62) has three pixels and crosses the tile border at y 64, and the row from
// (62, 10) crosses the one at x 64. Data is packed at 3 bytes per pixel with no padding, so the
// third pixel holds bytes 7, 8, 9 (B 7, R 9). ReadRect from (63, 10) to (65, 12) returns 2 x 2
// pixels. Its first bytes are 4, from (63, 10), and 7, from (64, 10).
TEST_F(BitmapHelperTest, RowsAndColumnsArePacked) {
  TTesselBitmap b;
  b.SetSize(70, 70, F::RGB8);
  const uint8_t column[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  TTesselBitmapHelper::WriteVertLine(b, 65, 62, 3, column);
  uint8_t read[9] = {};
  TTesselBitmapHelper::ReadVertLine(b, 65, 62, 3, read);
  EXPECT_EQ(std::memcmp(read, column, 9), 0);
  TColorRGB8 p = PixelAt<TColorRGB8>(b, 65, 64);
  EXPECT_EQ(p.B, 7);
  TTesselBitmapHelper::WriteHorzLine(b, 62, 10, 3, column);
  TTesselBitmapHelper::ReadHorzLine(b, 62, 10, 3, read);
  EXPECT_EQ(std::memcmp(read, column, 9), 0);
  EXPECT_EQ(PixelAt<TColorRGB8>(b, 64, 10).R, 9);
  uint8_t rect[2 * 2 * 3];
  TTesselBitmapHelper::ReadRect(b, 63, 10, 65, 12, rect);
  EXPECT_EQ(rect[0], 4);
  EXPECT_EQ(rect[3], 7);
}

// A 4-pixel line starting at INT32_MAX - 1 would run past the int32 range, so the helper skips it.
// A rectangle spanning the whole int32 range still clips to the full bitmap.
TEST_F(BitmapHelperTest, LinesAtTheEndOfTheCoordinateRangeAreSkipped) {
  TTesselBitmap b;
  b.SetSize(10, 10, F::Gray8);
  uint8_t line[4] = {1, 2, 3, 4};
  TTesselBitmapHelper::WriteHorzLine(b, INT32_MAX - 1, 0, 4, line);
  TTesselBitmapHelper::WriteVertLine(b, 0, INT32_MAX - 1, 4, line);
  TTesselBitmapHelper::FillRectGray8(b, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 5);
  EXPECT_EQ(PixelAt<uint8_t>(b, 9, 9), 5);
  TTesselBitmapHelper::FillRectNoClipGray8(b, 8, 8, INT32_MAX, INT32_MAX, 6);  // outside parts skipped
  EXPECT_EQ(PixelAt<uint8_t>(b, 9, 9), 6);
  EXPECT_EQ(PixelAt<uint8_t>(b, 7, 9), 5);
}

// Any coordinate outside 0..Width-1 or 0..Height-1, or any pixel of an empty bitmap, gives false
// and leaves the caller's buffer as it was. A new RGBA8 bitmap reads 0 inside.
TEST_F(BitmapHelperTest, GetPixelOutsideReportsFalseAndKeepsThePixel) {
  TTesselBitmap b;
  b.SetSize(10, 5, F::RGBA8);
  uint32_t pixel = 0xDEADBEEF;
  for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{10, 0}, std::pair{0, 5}}) {
    EXPECT_FALSE(TTesselBitmapHelper::GetPixel(b, x, y, &pixel));
    EXPECT_EQ(pixel, 0xDEADBEEFu);
  }
  EXPECT_TRUE(TTesselBitmapHelper::GetPixel(b, 9, 4, &pixel));
  EXPECT_EQ(pixel, 0u);
  TTesselBitmap empty;
  EXPECT_FALSE(TTesselBitmapHelper::GetPixel(empty, 0, 0, &pixel));
}

}  // namespace
}  // namespace velvorin
