/*
 * Checks TTesselBitmap and the plain buffers: sizing and its change and resize events, fill
 * colours of never-painted tiles, and Assign and Map sharing tiles with copy-on-write. It also
 * checks shared tile managers, alpha scaling, blend dispatch, and the memory rules of
 * TTesselBuffer and TTesselBackBuffer. Bitmap tests run under a fixture that starts a 16 MiB
 * memory manager. They reach pixels straight through the tile manager with the local helpers,
 * whose rectangles use inclusive corners. TEvents counts a map's change and resize notifications
 * so each test can check how many of each fired.
 */
#include "tessel/Bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "tessel/BackBuffer.h"
#include "tessel/BitmapHelper.h"
#include "tessel/BitmapLayer.h"
#include "tessel/Buffer.h"
#include "tessel/Composite.h"
#include "tessel/Document.h"
#include "tessel/Impasto.h"
#include "tessel/TileManager.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

struct TEvents {
  int Changes = 0;
  int Resizes = 0;
  // Installing the handlers replaces any set before. The lambdas capture this, so the counts
  // belong to the TEvents object watching the map.
  void Watch(TTesselCustomMap& Map) {
    Map.SetOnChange([this](TTesselPersistent*) { ++Changes; });
    Map.SetOnResize([this](TTesselPersistent*) { ++Resizes; });
  }
};

// ReadTileData takes inclusive corners, hence Width - 1 and Height - 1. The stride is one packed
// row of Width * Bpp bytes.
std::vector<uint8_t> ReadAll(TTesselBitmap& Bitmap) {
  std::vector<uint8_t> pixels(size_t(Bitmap.Width()) * Bitmap.Height() * Bitmap.Bpp());
  Bitmap.TileManager()->ReadTileData(0, 0, Bitmap.Width() - 1, Bitmap.Height() - 1, pixels.data(),
                                     int64_t(Bitmap.Width()) * Bitmap.Bpp());
  return pixels;
}

// One pixel is read or written as a 1 x 1 inclusive rectangle whose stride is a single pixel.
void WritePixel(TTesselBitmap& Bitmap, int X, int Y, const void* Pixel) {
  Bitmap.TileManager()->WriteTileData(X, Y, X, Y, Pixel, Bitmap.Bpp());
}

std::vector<uint8_t> ReadPixel(TTesselBitmap& Bitmap, int X, int Y) {
  std::vector<uint8_t> pixel(Bitmap.Bpp());
  Bitmap.TileManager()->ReadTileData(X, Y, X, Y, pixel.data(), Bitmap.Bpp());
  return pixel;
}

class BitmapTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(16 << 20);
  }
};

// A negative width clamps to 0. With height 10 this still counts as a change (true, one change,
// one resize), but the bitmap is empty and has no tile manager.
TEST_F(BitmapTest, NegativeWidthCountsAsZero) {
  TTesselBitmap bitmap;
  TEvents events;
  events.Watch(bitmap);
  EXPECT_TRUE(bitmap.SetSize(-5, 10, F::RGBA8));
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 10);
  EXPECT_EQ(bitmap.ColorFormat(), F::RGBA8);
  EXPECT_EQ(bitmap.Bpp(), 4);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.TileManager(), nullptr);
  EXPECT_EQ(events.Changes, 1);
  EXPECT_EQ(events.Resizes, 1);
}

// The same size and format return false, keep the tile manager and notify nothing.
TEST_F(BitmapTest, UnchangedSizeReturnsFalseAndFiresNothing) {
  TTesselBitmap bitmap;
  bitmap.SetSize(10, 10, F::Gray8);
  TEvents events;
  events.Watch(bitmap);
  TTesselTileManager* manager = bitmap.TileManager();
  EXPECT_FALSE(bitmap.SetSize(10, 10, F::Gray8));
  EXPECT_EQ(bitmap.TileManager(), manager);
  EXPECT_EQ(events.Changes, 0);
  EXPECT_EQ(events.Resizes, 0);
}

// Inside BeginUpdate/EndUpdate the change event is held back, but the resize is still reported
// once.
TEST_F(BitmapTest, InsideAnUpdateOnlyResizeIsNotified) {
  TTesselBitmap bitmap;
  TEvents events;
  events.Watch(bitmap);
  bitmap.BeginUpdate();
  EXPECT_TRUE(bitmap.SetSize(20, 30, F::RGB16));
  bitmap.EndUpdate();
  EXPECT_EQ(events.Changes, 0);
  EXPECT_EQ(events.Resizes, 1);
  EXPECT_EQ(bitmap.BoundsRect(), (TRect{0, 0, 20, 30}));
}

struct TFillCase {
  F Format;
  std::vector<int> Pixel;  // channels in memory order
};

// Gray formats take R, impasto formats reverse the channel order, and 16-bit channels are rebuilt
// from little-endian byte pairs before comparing.
TEST_F(BitmapTest, NewPixelsTakeTheFillColorInEveryFormat) {
  // B 16448 -> 128, G 32768 -> 255, R 129 -> 1, A 257 -> 2 at 8 bits.
  const TColorRGBA16 fill{16448, 32768, 129, 257};
  const TFillCase cases[] = {
      {F::Gray8, {1}},
      {F::RGB8, {128, 255, 1}},
      {F::RGBA8, {128, 255, 1, 2}},
      {F::Impasto8, {1, 255, 128}},
      {F::Gray16, {129}},
      {F::RGB16, {16448, 32768, 129}},
      {F::RGBA16, {16448, 32768, 129, 257}},
      {F::Impasto16, {129, 32768, 16448}},
  };
  for (const auto& c : cases) {
    TTesselBitmap bitmap;
    bitmap.SetFillColor(fill);
    bitmap.SetSize(70, 65, c.Format);  // edge tiles of 6 x 64, 64 x 1 and 6 x 1
    const std::vector<uint8_t> pixels = ReadAll(bitmap);
    const int bpp = bitmap.Bpp();
    const bool wide = Is16BitFormat(c.Format);
    for (size_t p = 0; p < pixels.size(); p += bpp) {
      std::vector<int> channels;
      // 16-bit formats step two bytes per channel, 8-bit formats one.
      for (int i = 0; i < bpp; i += wide ? 2 : 1)
        channels.push_back(wide ? pixels[p + i] | pixels[p + i + 1] << 8 : pixels[p + i]);
      ASSERT_EQ(channels, c.Pixel) << "format " << int(c.Format) << " byte " << p;
    }
  }
}

// A gray bitmap takes the red channel, 32768 giving 255. An RGB16 bitmap keeps the 16-bit values
// as given, and the zero alpha doesn't matter to either.
TEST_F(BitmapTest, DocumentedFills) {
  TTesselBitmap gray;
  gray.SetFillColor({0, 0, 32768, 0});
  gray.SetSize(100, 100, F::Gray8);
  for (uint8_t v : ReadAll(gray)) ASSERT_EQ(v, 255);

  TTesselBitmap rgb;
  rgb.SetFillColor({100, 200, 300, 0});
  rgb.SetSize(100, 100, F::RGB16);
  const auto pixel = ReadPixel(rgb, 99, 99);
  TColorRGB16 p;
  std::memcpy(&p, pixel.data(), sizeof p);
  EXPECT_EQ(p.B, 100);
  EXPECT_EQ(p.G, 200);
  EXPECT_EQ(p.R, 300);
}

// Even a one-column resize discards the painted pixel, and the new tiles read as the zero fill
// colour. Delete also resets the format to None.
TEST_F(BitmapTest, ResizeDropsPixelsAndStartsFromTheFillColor) {
  TTesselBitmap bitmap;
  bitmap.SetSize(10, 10, F::Gray8);
  const uint8_t white = 255;
  WritePixel(bitmap, 3, 3, &white);
  EXPECT_EQ(ReadPixel(bitmap, 3, 3)[0], 255);
  bitmap.SetSize(11, 10, F::Gray8);
  EXPECT_EQ(ReadPixel(bitmap, 3, 3)[0], 0);
  bitmap.Delete();
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.ColorFormat(), F::None);
  EXPECT_EQ(bitmap.TileManager(), nullptr);
}

// Assign copies size, blend mode, master alpha and the chosen combine procs, but not the fill
// colour. The copy gets its own tile manager whose tiles are the source's tile objects: a 100 x 70
// bitmap has tiles 0 to 3, two per row. Writing one pixel of the copy replaces only the tile
// holding it (tile 0), so the source keeps its red and tile 1 stays shared.
TEST_F(BitmapTest, AssignSharesTilesAndWritesCopyOnWrite) {
  TTesselBitmap source;
  source.SetSize(100, 70, F::RGBA8);
  const TColorRGBA8 red{0, 0, 255, 255};
  WritePixel(source, 10, 10, &red);
  source.SetBlendMode(TTesselBlendMode::Multiply);
  source.SetMasterAlpha(100);
  source.UpdateBlendMode(F::None);
  source.SetFillColor({1, 2, 3, 4});

  TTesselBitmap copy;
  TEvents events;
  events.Watch(copy);
  copy.Assign(&source);
  EXPECT_EQ(events.Changes, 1);
  EXPECT_EQ(copy.Width(), 100);
  EXPECT_EQ(copy.Height(), 70);
  EXPECT_NE(copy.TileManager(), source.TileManager());
  for (int n = 0; n < 4; ++n) EXPECT_EQ(copy.TileManager()->GetTile(n, 0), source.TileManager()->GetTile(n, 0));
  EXPECT_EQ(copy.BlendMode(), TTesselBlendMode::Multiply);
  EXPECT_EQ(copy.MasterAlpha(), 100);
  EXPECT_EQ(copy.RealAlpha(), 100);
  EXPECT_EQ(copy.OnLineCombine(), source.OnLineCombine());
  EXPECT_EQ(copy.FillColor().B, 0);  // not copied

  const TColorRGBA8 blue{255, 0, 0, 255};
  WritePixel(copy, 10, 10, &blue);
  EXPECT_EQ(ReadPixel(copy, 10, 10), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(ReadPixel(source, 10, 10), (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_NE(copy.TileManager()->GetTile(0, 0), source.TileManager()->GetTile(0, 0));
  EXPECT_EQ(copy.TileManager()->GetTile(1, 0), source.TileManager()->GetTile(1, 0));
}

// Copies of large, mostly unpainted layers (temporary copies of crop, rotate and
// scale) must cost what was painted, not the whole area.
TEST_F(BitmapTest, AssignLeavesNeverPaintedTilesUnpainted) {
  // 2000 x 1500 gives 32 x 24 tiles, of which only the one holding (1000, 700) is ever written.
  // The copy must hold exactly one Valid tile as well.
  TTesselBitmap source;
  source.SetSize(2000, 1500, F::RGBA8);
  const TColorRGBA8 red{0, 0, 255, 255};
  WritePixel(source, 1000, 700, &red);
  TTesselBitmap copy;
  copy.Assign(&source);
  const auto validTiles = [](TTesselBitmap& Bitmap) {
    int count = 0;
    for (int32_t n = 0; n < Bitmap.TileManager()->NrTiles(); ++n) {
      TTesselTile* tile = Bitmap.TileManager()->GetTile(n, 0);
      count += tile && tile->Has(TTesselTileFlag::Valid);
    }
    return count;
  };
  EXPECT_EQ(validTiles(source), 1);
  EXPECT_EQ(validTiles(copy), 1);
  EXPECT_EQ(ReadPixel(copy, 1000, 700), (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ(ReadPixel(copy, 5, 5), ReadPixel(source, 5, 5));

  // Assigned over a painted bitmap: its old pixels are gone.
  TTesselBitmap painted;
  painted.SetSize(2000, 1500, F::RGBA8);
  WritePixel(painted, 5, 5, &red);
  // Assigning over a painted bitmap drops its own tiles, so (5, 5) reads as in the source.
  painted.Assign(&source);
  EXPECT_EQ(ReadPixel(painted, 5, 5), ReadPixel(source, 5, 5));
}

// A large bitmap never painted reads as its fill colour without a block of memory per
// tile; what is written reads back and alone costs a tile; a new fill colour shows at
// once where nothing was painted.
TEST_F(BitmapTest, UnpaintedTilesAreReadWithoutMemoryOfTheirOwn) {
  // 20000 x 20000 RGB8 would need 1.2 GB of pixels. Every 997th full row is read, and each must
  // start and end with the fill colour while the cache grows by at most a few tile buffers.
  TTesselBitmap bitmap;
  TTesselBitmapHelper::SetFillColorRGB8(bitmap, TColorRGB8{10, 20, 30});
  bitmap.SetSize(20000, 20000, F::RGB8);
  const int64_t before = Cache().CurrentSize();
  std::vector<uint8_t> row(size_t(20000) * 3);
  for (int32_t y = 0; y < 20000; y += 997) {
    bitmap.TileManager()->ReadTileData(0, y, 19999, y, row.data(), int64_t(row.size()));
    EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + 3), (std::vector<uint8_t>{10, 20, 30})) << y;
    EXPECT_EQ(std::vector<uint8_t>(row.end() - 3, row.end()), (std::vector<uint8_t>{10, 20, 30})) << y;
  }
  uint8_t pixel[3] = {};
  EXPECT_TRUE(TTesselBitmapHelper::GetPixel(bitmap, 19999, 19999, pixel));
  EXPECT_EQ(pixel[2], 30);
  // Four shapes of tile (full, last column, last row, corner) at most.
  EXPECT_LE(Cache().CurrentSize() - before, 4 * 64 * 64 * 3);

  // Only the tile holding the written pixel gets pixels of its own. Neighbours and far tiles still
  // read the fill colour, and a new fill colour shows on them without repainting.
  const TColorRGB8 written{1, 2, 3};
  WritePixel(bitmap, 7000, 9000, &written);
  EXPECT_EQ(ReadPixel(bitmap, 7000, 9000), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadPixel(bitmap, 7001, 9000), (std::vector<uint8_t>{10, 20, 30}));
  EXPECT_EQ(ReadPixel(bitmap, 100, 100), (std::vector<uint8_t>{10, 20, 30}));
  TTesselBitmapHelper::SetFillColorRGB8(bitmap, TColorRGB8{40, 50, 60});
  EXPECT_EQ(ReadPixel(bitmap, 100, 100), (std::vector<uint8_t>{40, 50, 60}));
  EXPECT_EQ(ReadPixel(bitmap, 7000, 9000), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_LE(Cache().CurrentSize() - before, 6 * 64 * 64 * 3);
}

// A layer copied for another thread (a display's snapshot) takes the source's fill
// colours, so its unpainted tiles stay unpainted on both sides whatever the colour.
TEST_F(BitmapTest, ALayerCopyLeavesUnpaintedTilesOfAnyFillUnpainted) {
  // The copy is made after the white fill colour is set on the source. Cache growth under 16 MiB
  // means the copy allocated tile records, not 1.2 GB of white pixels.
  TTesselDocument document(nullptr, 20000, 20000, 72, TTesselColorMode::RGB8);
  auto* source = document.Layers()->Add<TTesselBitmapLayer>();
  source->SetSize(20000, 20000, F::RGB8);
  TTesselBitmapHelper::SetFillColorRGB8(*source->Pixel(), TColorRGB8{255, 255, 255});
  const int64_t before = Cache().CurrentSize();
  auto* copy = document.Layers()->Add<TTesselBitmapLayer>();
  copy->Assign(source);
  EXPECT_LT(Cache().CurrentSize() - before, int64_t(16) << 20) << "tile records only, no pixels";
  EXPECT_EQ(ReadPixel(*copy->Pixel(), 12345, 6789), (std::vector<uint8_t>{255, 255, 255}));
}

// Assigning nullptr empties the bitmap and resets its format. Assigning a TTesselBuffer throws
// std::invalid_argument and leaves the update count balanced at 0.
TEST_F(BitmapTest, AssignOfNothingOrOfAnotherClass) {
  TTesselBitmap bitmap;
  bitmap.SetSize(5, 5, F::RGB8);
  bitmap.Assign(nullptr);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.ColorFormat(), F::None);

  TTesselBuffer buffer;
  EXPECT_THROW(bitmap.Assign(&buffer), std::invalid_argument);
  EXPECT_EQ(bitmap.UpdateCount(), 0);
}

// Map shares tiles only when size and format match. Gray8 against Gray16 keeps c's own tile and
// logs the mismatch through the fixture's logger.
TEST_F(BitmapTest, MapSharesTilesOnlyBetweenEqualBitmaps) {
  TTesselBitmap a, b, c;
  a.SetSize(64, 64, F::Gray16);
  b.SetSize(64, 64, F::Gray16);
  c.SetSize(64, 64, F::Gray8);
  b.Map(&a);
  EXPECT_EQ(b.TileManager()->GetTile(0, 0), a.TileManager()->GetTile(0, 0));
  TTesselTile* own = c.TileManager()->GetTile(0, 0);
  c.Map(&a);
  EXPECT_EQ(c.TileManager()->GetTile(0, 0), own);
  const auto lines = Logger->Snapshot();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "TTesselBitmap.Map: Source and destination are not equal in size and/or format");
}

// Constructing from an existing manager takes one reference (count 2) and reads size and format
// from it, and destruction gives that reference back. The final Unref releases the test's own
// reference.
TEST_F(BitmapTest, SharedTileManager) {
  auto* manager = new TTesselTileManager(30, 40, F::RGBA16);
  {
    TTesselBitmap bitmap(manager);
    EXPECT_EQ(manager->RefCount(), 2);
    EXPECT_EQ(bitmap.Width(), 30);
    EXPECT_EQ(bitmap.Height(), 40);
    EXPECT_EQ(bitmap.Bpp(), 8);
    EXPECT_EQ(bitmap.ColorFormat(), F::RGBA16);
    EXPECT_EQ(bitmap.RealAlpha(), 32768);
    EXPECT_EQ(manager->OnValidateTile(), nullptr);  // the manager keeps its own
  }
  EXPECT_EQ(manager->RefCount(), 1);
  TTesselTileManager::Unref(manager);
}

// RealAlpha scales the master alpha to the depth: 128 stays 128 at 8 bits but becomes 16448 at 16
// bits, and 255 becomes 32768. Changing back to an 8-bit format (Impasto8) brings it back to 255.
TEST_F(BitmapTest, RealAlphaFollowsTheDepth) {
  TTesselBitmap bitmap;
  bitmap.SetMasterAlpha(128);
  EXPECT_EQ(bitmap.RealAlpha(), 128);
  bitmap.SetSize(2, 2, F::RGBA16);
  EXPECT_EQ(bitmap.RealAlpha(), 16448);
  bitmap.SetMasterAlpha(255);
  EXPECT_EQ(bitmap.RealAlpha(), 32768);
  bitmap.SetSize(2, 2, F::Impasto8);
  EXPECT_EQ(bitmap.RealAlpha(), 255);
}

// SetBlendMode only stores the mode, and UpdateBlendMode looks up the procs. F::None uses the
// bitmap's own format as destination. For an RGB8 destination only the line proc is real, and the
// pixel proc is CompositePixelNone.
TEST_F(BitmapTest, UpdateBlendModePicksTheDispatchCell) {
  TTesselBitmap bitmap;
  bitmap.SetSize(2, 2, F::RGBA8);
  bitmap.SetBlendMode(TTesselBlendMode::Multiply);
  EXPECT_EQ(bitmap.OnPixelCombine(), nullptr);  // setting the mode alone picks nothing
  bitmap.UpdateBlendMode(F::None);
  EXPECT_EQ(bitmap.OnPixelCombine(), CompositePixelProcs(F::RGBA8, F::RGBA8, TTesselBlendMode::Multiply));
  EXPECT_EQ(bitmap.OnLineCombine(), CompositeLineProcs(F::RGBA8, F::RGBA8, TTesselBlendMode::Multiply));
  bitmap.UpdateBlendMode(F::RGB8);
  EXPECT_EQ(bitmap.OnLineCombine(), CompositeLineProcs(F::RGBA8, F::RGB8, TTesselBlendMode::Multiply));
  EXPECT_NE(bitmap.OnLineCombine(), &CompositeLineNone);
  EXPECT_EQ(bitmap.OnPixelCombine(), &CompositePixelNone);
}

TEST_F(BitmapTest, ReliefOfABitmapLightsAColourBuffer) {
  // As the view renders a tile: an impasto buffer starts without relief, the
  // layer's impasto bitmap is blended onto it row by row through the bitmap's own
  // compositor, and the Merge cell lights the colour buffer in one call.
  TTesselBitmap relief;
  relief.SetFillColor({32768, 0, 0, 0});  // X = 0, Y = 0 (steepest), M = 255
  relief.SetSize(64, 64, F::Impasto8);
  relief.UpdateBlendMode(F::None);
  ASSERT_EQ(relief.OnLineCombine(), CompositeLineProcs(F::Impasto8, F::Impasto8, TTesselBlendMode::Blend));

  TTesselBuffer reliefBuffer;
  ASSERT_TRUE(reliefBuffer.SetSize(64, 64, F::Impasto8));
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) TTesselImpasto::Reset(*reinterpret_cast<TColorImp8*>(reliefBuffer.GetPixelPtr(x, y)));
  // The tile is taken with read options and must be released after the rows are read.
  TTesselTile* tile = relief.TileManager()->GetTile(0, TileOptionsRead);
  ASSERT_NE(tile, nullptr);
  // Tile data is packed at Width * 3 bytes per Impasto8 row, so each row is blended onto the
  // matching scan line.
  for (int32_t y = 0; y < tile->Height; ++y)
    relief.OnLineCombine()(static_cast<uint8_t*>(tile->Data) + y * tile->Width * 3, reliefBuffer.GetScanLine(y),
                           tile->Width, relief.RealAlpha(), nullptr);
  relief.TileManager()->ReleaseTile(tile);
  // Byte 2 of an Impasto8 pixel carries M, 255 from the fill colour.
  EXPECT_EQ(reliefBuffer.GetPixelPtr(63, 63)[2], 255);

  TTesselBuffer colour;
  ASSERT_TRUE(colour.SetSize(64, 64, F::RGB8));
  std::memset(colour.Bits(), 100, size_t(colour.Size()));
  TTesselImpasto impasto;
  impasto.Initialize();
  // The buffer rows are contiguous, so Merge lights all 64 * 64 pixels in one call. A gray 100
  // everywhere must come out 255 in every byte.
  CompositeLineProcs(F::Impasto8, F::RGB8, TTesselBlendMode::Merge)(reliefBuffer.Bits(), colour.Bits(), 64 * 64, 0,
                                                                     &impasto);
  for (int64_t i = 0; i < colour.Size(); ++i) ASSERT_EQ(colour.Bits()[i], 255) << i;
}

// ---- Buffers ---------------------------------------------------------------------

TEST(BufferTest, ResizeGetsMemoryOfTheNewDepth) {
  // Size is Width * Height * Bpp bytes: 10 * 10 * 1 = 100, then 10 * 10 * 8 = 800 after moving to
  // RGBA16.
  TTesselBuffer buffer;
  EXPECT_TRUE(buffer.Empty());
  EXPECT_TRUE(buffer.SetSize(10, 10, F::Gray8));
  EXPECT_EQ(buffer.Size(), 100);
  EXPECT_TRUE(buffer.SetSize(10, 10, F::RGBA16));
  EXPECT_EQ(buffer.Size(), 800);
  ASSERT_NE(buffer.Bits(), nullptr);
  std::memset(buffer.Bits(), 0xAB, size_t(buffer.Size()));
  // The last pixel's 8 bytes end exactly at the end of the memory.
  EXPECT_EQ(buffer.GetPixelPtr(9, 9) + 8, buffer.Bits() + 800);
}

// RGB8 and Impasto8 both use 3 bytes per pixel, so only the format changes and the memory stays.
TEST(BufferTest, SameDepthKeepsTheMemory) {
  TTesselBuffer buffer;
  buffer.SetSize(4, 4, F::RGB8);
  uint8_t* bits = buffer.Bits();
  EXPECT_TRUE(buffer.SetSize(4, 4, F::Impasto8));
  EXPECT_EQ(buffer.Bits(), bits);
  EXPECT_EQ(buffer.ColorFormat(), F::Impasto8);
}

// Whatever format is asked for, a back buffer becomes RGBA8: 3 * 3 * 4 = 36 bytes.
TEST(BufferTest, BackBufferIsAlwaysRGBA8) {
  TTesselBackBuffer buffer;
  EXPECT_TRUE(buffer.SetSize(3, 3, F::Gray16));
  EXPECT_EQ(buffer.ColorFormat(), F::RGBA8);
  EXPECT_EQ(buffer.Bpp(), 4);
  EXPECT_EQ(buffer.Size(), 36);
}

// The wrapping constructor uses the caller's memory without owning it. Rows are 2 * 4 = 8 bytes,
// so row 2 starts at 16 and pixel (1, 2) at 20. Resizing switches to memory of its own and leaves
// the vector's bytes untouched.
TEST(BufferTest, WrappedMemoryIsNeverFreed) {
  std::vector<uint8_t> data(2 * 3 * 4, 7);
  {
    TTesselBuffer buffer(2, 3, F::RGBA8, data.data());
    EXPECT_EQ(buffer.Bits(), data.data());
    EXPECT_FALSE(buffer.BitsOwner());
    EXPECT_EQ(buffer.GetScanLine(2), data.data() + 16);
    EXPECT_EQ(buffer.GetPixelPtr(1, 2), data.data() + 20);
  }
  TTesselBuffer buffer(2, 3, F::RGBA8, data.data());
  buffer.SetSize(5, 5, F::RGBA8);
  EXPECT_TRUE(buffer.BitsOwner());
  EXPECT_NE(buffer.Bits(), data.data());
  EXPECT_EQ(data[0], 7);
}

// Delete resets size, format and memory but fires neither a change nor a resize event.
TEST(BufferTest, DeleteEmptiesWithoutEvents) {
  TTesselBuffer buffer;
  buffer.SetSize(4, 4, F::Gray8);
  TEvents events;
  events.Watch(buffer);
  buffer.Delete();
  EXPECT_TRUE(buffer.Empty());
  EXPECT_EQ(buffer.Width(), 0);
  EXPECT_EQ(buffer.ColorFormat(), F::None);
  EXPECT_EQ(buffer.Bits(), nullptr);
  EXPECT_EQ(events.Changes + events.Resizes, 0);
}

// Only addresses are computed and nothing is touched, so a single byte can anchor a 22.4 GB buffer
// (70000 * 40000 * 8). Sizes and offsets must use 64-bit arithmetic to match.
TEST(BufferTest, SizesAndOffsetsBeyond31Bits) {
  // Addresses only: the rows of a 70000 x 40000 RGBA16 map span 22 GB.
  uint8_t anchor = 0;
  TTesselBuffer buffer(70000, 40000, F::RGBA16, &anchor);
  EXPECT_EQ(buffer.Size(), int64_t(70000) * 40000 * 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.GetScanLine(39999)) - reinterpret_cast<uintptr_t>(&anchor),
            uintptr_t(39999) * 70000 * 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.GetPixelPtr(69999, 39999)) -
                reinterpret_cast<uintptr_t>(&anchor),
            (uintptr_t(39999) * 70000 + 69999) * 8);
}

// An allocation that can't succeed returns false, leaves the buffer empty with format None, fires
// one resize and logs exactly one line. A recording logger is installed for the check, and a
// default logger replaces it afterwards.
TEST(BufferTest, MemoryThatCannotBeHadIsReportedAsFailure) {
  TRecordingLogger* logger = new TRecordingLogger();
  TTesselLogger::SetDefault(logger);
  TTesselBuffer buffer;
  buffer.SetSize(8, 8, F::RGBA8);
  TEvents events;
  events.Watch(buffer);
  EXPECT_FALSE(buffer.SetSize(INT_MAX, INT_MAX, F::RGBA16));
  EXPECT_TRUE(buffer.Empty());
  EXPECT_EQ(buffer.Width(), 0);
  EXPECT_EQ(buffer.Height(), 0);
  EXPECT_EQ(buffer.ColorFormat(), F::None);
  EXPECT_EQ(buffer.Bits(), nullptr);
  EXPECT_EQ(events.Resizes, 1);  // it did change: it is empty now
  const auto lines = logger->Snapshot();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("TTesselBackBuffer.ChangeSize: ", 0), 0u) << lines[0];
  TTesselLogger::SetDefault(new TTesselDefaultLogger());
  // Usable again afterwards.
  EXPECT_TRUE(buffer.SetSize(2, 2, F::Gray8));
  EXPECT_EQ(buffer.Size(), 4);
}

}  // namespace
}  // namespace velvorin
