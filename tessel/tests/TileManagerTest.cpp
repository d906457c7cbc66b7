/*
 * Tests TTesselTileManager with the cache: splitting a map into 64 by 64 tiles with narrower edge
 * tiles, reading and writing pixels across tile borders with clipping to the map, and sharing
 * tiles between managers through MapTile and MapTiles. A write to a shared tile gives the writer a
 * copy, and invalidating a shared tile through one manager leaves the other holder's tile valid.
 * Validation callbacks, Ref and Unref counting, sparse managers made with TTesselNoTiles and
 * access from many threads are covered as well. Most tests end by checking that the cache's tile
 * list is empty once every manager is gone.
 */
#include "tessel/TileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tessel/Configuration.h"
#include "tessel/MemoryAllocator.h"
#include "tessel/Parallel.h"
#include "tessel/TileHelper.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {
namespace {

class TileManagerTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    // Every test in this fixture starts with a 4 MiB budget unless it restarts the manager.
    StartManager(4 << 20);
  }
  // A manager whose invalid tiles are filled with one byte value.
  static TTesselTileManager* Filled(int W, int H, TTesselColorFormat Format, uint8_t* Value) {
    // The byte Value points to is read at each fill, so it must outlive the manager; tests pass a
    // local.
    auto* manager = new TTesselTileManager(W, H, Format);
    manager->SetOnValidateTile([](TTesselTileManager*, TTesselTile* Tile, void* UserData) {
      if (Tile->Data) std::memset(Tile->Data, *static_cast<uint8_t*>(UserData), Tile->Size);
    });
    manager->SetUserData(Value);
    return manager;
  }
  static uint8_t PixelByte(TTesselTileManager* Manager, int X, int Y) {
    // An 8-byte buffer has room for any pixel size used here; only the first byte is returned.
    uint8_t pixel[8] = {};
    Manager->ReadTileData(X, Y, X, Y, pixel, 8);
    return pixel[0];
  }
  static void SetPixelByte(TTesselTileManager* Manager, int X, int Y, uint8_t Value) {
    // Every byte of the pixel is Value, so its first byte reads back as Value in any format used
    // here.
    uint8_t pixel[8];
    std::memset(pixel, Value, sizeof pixel);
    Manager->WriteTileData(X, Y, X, Y, pixel, 8);
  }
};

TEST_F(TileManagerTest, GridOfA100By70Map) {
  // 100 by 70 is 2 columns by 2 rows: the right tiles are 100 - 64 = 36 wide and the bottom tiles
  // 70 - 64 = 6 high.
  auto* manager = new TTesselTileManager(100, 70, TTesselColorFormat::RGBA8);
  EXPECT_EQ(manager->NrTileCols(), 2);
  EXPECT_EQ(manager->NrTileRows(), 2);
  EXPECT_EQ(manager->NrTiles(), 4);
  EXPECT_EQ(manager->Bpp(), 4);
  struct TCase { int N, W, H; };
  for (const TCase c : {TCase{0, 64, 64}, TCase{1, 36, 64}, TCase{2, 64, 6}, TCase{3, 36, 6}}) {
    TTesselTile* tile = manager->GetTile(c.N, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Width, c.W) << c.N;
    EXPECT_EQ(tile->Height, c.H) << c.N;
    // Each tile belongs only to this manager.
    EXPECT_EQ(tile->ShareCount(), 1);
    int32_t x, y;
    manager->GetTileCoordinates(tile, x, y);
    EXPECT_EQ(x, 64 * (c.N % 2));
    EXPECT_EQ(y, 64 * (c.N / 2));
  }
  // (99, 69) is in column 1, row 1, tile 1 * 2 + 1 = 3; points outside the map give -1.
  EXPECT_EQ(manager->GetTileNum(99, 69), 3);
  EXPECT_EQ(manager->GetTileNum(100, 0), -1);
  EXPECT_EQ(manager->GetTileNum(-1, 0), -1);
  // Number 4 is past the last tile and column 2 past the last column, so both give null.
  EXPECT_EQ(manager->GetTile(4, TileOptionsRead), nullptr);
  EXPECT_EQ(manager->GetTileAt(2, 0, TileOptionsRead), nullptr);
  EXPECT_EQ(manager->GetTileAt(1, 1, 0), manager->GetTile(3, 0));
  TTesselTileManager::Unref(manager);
  // Unref takes the pointer by reference and sets it to null.
  EXPECT_EQ(manager, nullptr);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
  // With the tiles gone, only the static part stays locked.
  EXPECT_EQ(Cache().LockedMemoryReserved(), TTesselTileCache::StaticReserve);
}

TEST_F(TileManagerTest, EmptyManagerHasNoTiles) {
  // A zero or negative side gives a map with no tiles, and every GetTile returns null.
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}}) {
    auto* manager = new TTesselTileManager(w, h, TTesselColorFormat::Gray8);
    EXPECT_EQ(manager->NrTiles(), 0);
    EXPECT_EQ(manager->GetTile(0, 0, TileOptionsRead), nullptr);
    TTesselTileManager::Unref(manager);
  }
  EXPECT_EQ(Cache().TileList().Count(), 0u);
}

// Sides near 2^31 would wrap the tile count; such a size is refused with a clear
// error and leaves nothing behind.
TEST_F(TileManagerTest, SizeWithTooManyTilesIsRefused) {
  // INT32_MAX needs 33554432 columns and as many rows, 2^50 tiles, far beyond an int32 count, so
  // the constructor throws before any tile is made.
  EXPECT_THROW(TTesselTileManager(INT32_MAX, INT32_MAX, TTesselColorFormat::Gray8), std::length_error);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
}

// A manager made without tiles holds its slots in groups made on first use: tiles on
// either side of a group's edge, in the last, partly used group and alone in a far group
// keep their own pixels, the used numbers come back in order and the rest stay empty.
TEST_F(TileManagerTest, ScatteredTilesOfASparseManagerKeepTheirSlots) {
  const int32_t cols = 70;
  // 70 columns by 3 rows, 210 tiles; tile n is at x = 64 * (n % 70), y = 64 * (n / 70), so 130
  // sits at column 60 of row 1.
  auto* source = new TTesselTileManager(64 * cols, 64 * 3, TTesselColorFormat::Gray8);
  // Made with TTesselNoTiles, this manager holds no tile until MapTile gives it one.
  auto* sparse = new TTesselTileManager(64 * cols, 64 * 3, TTesselColorFormat::Gray8, TTesselNoTiles{});
  const std::vector<int32_t> numbers = {0, 63, 64, 130, 209};
  for (const int32_t n : numbers) {
    // Each chosen tile gets byte n + 1 in its top left pixel before being shared.
    SetPixelByte(source, 64 * (n % cols), 64 * (n / cols), uint8_t(n + 1));
    sparse->MapTile(n, source->GetTile(n, 0));
  }
  // UsedTileNumbers lists only mapped tiles, in ascending order.
  EXPECT_EQ(sparse->Tiles().UsedTileNumbers(), numbers);
  for (const int32_t n : numbers) EXPECT_EQ(PixelByte(sparse, 64 * (n % cols), 64 * (n / cols)), uint8_t(n + 1)) << n;
  for (const int32_t n : {1, 65, 140, 208}) EXPECT_EQ(sparse->Tiles().GetTile(n), nullptr) << n;
  // Numbers outside 0..209 give null too.
  for (const int32_t n : {-1, 210}) EXPECT_EQ(sparse->Tiles().GetTile(n), nullptr) << n;
  // Detaching a tile removes its number from the used list.
  sparse->DetachTile(63);
  EXPECT_EQ(sparse->Tiles().UsedTileNumbers(), (std::vector<int32_t>{0, 64, 130, 209}));
  TTesselTileManager::Unref(sparse);
  TTesselTileManager::Unref(source);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
}

TEST(TileManagerWithoutEngineTest, TilesNeedAnInitialisedMemoryManager) {
  // No fixture runs here, so no memory manager is started.
  ASSERT_EQ(TTesselMemoryManager::Instance(), nullptr);
  EXPECT_THROW(TTesselTileManager(10, 10, TTesselColorFormat::Gray8), ETesselAssertion);
  // Zero sides mean no tiles, so this one needs no memory manager.
  TTesselTileManager empty(0, 0, TTesselColorFormat::None);  // no tiles, no engine needed
  EXPECT_EQ(empty.NrTiles(), 0);
}

TEST_F(TileManagerTest, UnrefOfASharedManagerKeepsItAlive) {
  auto* manager = new TTesselTileManager(10, 10, TTesselColorFormat::Gray8);
  // Ref returns the same manager with its count raised to 2.
  TTesselTileManager* second = TTesselTileManager::Ref(manager);
  EXPECT_EQ(manager->RefCount(), 2);
  // Unref drops one reference and nulls second; manager lives on with one.
  TTesselTileManager::Unref(second);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(manager->RefCount(), 1);
  EXPECT_EQ(TTesselTileManager::Ref(nullptr), nullptr);
  TTesselTileManager::Unref(manager);
}

TEST_F(TileManagerTest, ReadAndWriteTouchOnlyPixelsInsideTheMap) {
  uint8_t fill = 7;
  auto* manager = Filled(100, 70, TTesselColorFormat::RGB8, &fill);
  // Buffer covers -10..109 x -5..74: larger than the map on every side.
  const int bw = 120, bh = 80, stride = bw * 3 + 4;
  std::vector<uint8_t> buffer(static_cast<size_t>(stride) * bh, 0xEE);
  // Only pixels inside the map are written, so they turn 7 and the rest stay 0xEE.
  manager->ReadTileData(-10, -5, 109, 74, buffer.data(), stride);
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx) {
      const int x = bx - 10, y = by - 5;
      const bool inside = x >= 0 && y >= 0 && x < 100 && y < 70;
      ASSERT_EQ(buffer[static_cast<size_t>(by) * stride + bx * 3], inside ? 7 : 0xEE) << x << "," << y;
    }
  // Writing a gradient across tile borders, then reading a sub-rectangle back.
  std::vector<uint8_t> image(100 * 70 * 3);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i % 251);
  // The rectangle starts 3 pixels above and left of the map, so the pointer moves back 3 rows of
  // 300 bytes and 3 pixels of 3 bytes, 909 bytes, lining map pixel (0, 0) up with image[0]; only
  // pixels inside the map are read.
  manager->WriteTileData(-3, -3, 200, 200, image.data() - (3 * 100 * 3 + 3 * 3), 100 * 3);
  std::vector<uint8_t> part(40 * 20 * 3);
  // Rows 60..79 are asked for, but the map ends at row 69, so only rows 60..69 are compared.
  manager->ReadTileData(50, 60, 89, 79, part.data(), 40 * 3);
  for (int y = 60; y < 70; ++y)
    for (int x = 50; x < 90; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(part[((y - 60) * 40 + (x - 50)) * 3 + c], image[(y * 100 + x) * 3 + c]);
  TTesselTileManager::Unref(manager);
}

TEST_F(TileManagerTest, WritingASharedTileCopiesItForTheWriterOnly) {
  uint8_t fillA = 1, fillB = 2;
  // 130 wide gives 3 tile columns, the last only 2 wide.
  auto* a = Filled(130, 64, TTesselColorFormat::RGBA8, &fillA);
  auto* b = Filled(130, 64, TTesselColorFormat::RGBA8, &fillB);
  SetPixelByte(a, 5, 5, 9);
  // b's tiles are replaced by a's, which now have two holders each.
  b->MapTiles(a, 0, 0, 130, 64, false);
  TTesselTile* shared = a->GetTile(0, 0);
  EXPECT_EQ(b->GetTile(0, 0), shared);
  EXPECT_EQ(shared->ShareCount(), 2);
  EXPECT_EQ(PixelByte(b, 5, 5), 9);
  EXPECT_EQ(PixelByte(b, 100, 5), 1);  // filled by its first owner, a

  // b gets a copy of the shared tile first, and 42 goes into the copy.
  SetPixelByte(b, 5, 5, 42);
  EXPECT_EQ(PixelByte(a, 5, 5), 9);
  EXPECT_EQ(PixelByte(b, 5, 5), 42);
  EXPECT_EQ(PixelByte(b, 6, 5), 1);  // the copy kept the old contents
  EXPECT_NE(b->GetTile(0, 0), shared);
  EXPECT_EQ(shared->ShareCount(), 1);
  EXPECT_EQ(b->GetTile(0, 0)->ShareCount(), 1);

  TTesselTileManager::Unref(a);
  // Tile 1 is still shared with b, so a's release only drops one holder.
  EXPECT_EQ(PixelByte(b, 100, 5), 1);  // b's tile survives a's release
  TTesselTileManager::Unref(b);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
  EXPECT_EQ(Manager->Allocator()->Allocated(), 0);
}

// A write over a whole tile shared with another holder (an undo step) gives the
// writer a new tile and leaves the shared one unread: swapped out, it stays out.
TEST_F(TileManagerTest, OverwritingASharedTileLeavesItUnreadForTheOtherHolder) {
  uint8_t fill = 7;
  auto* a = Filled(128, 64, TTesselColorFormat::Gray8, &fill);
  SetPixelByte(a, 5, 3, 9);
  auto* b = new TTesselTileManager(128, 64, TTesselColorFormat::Gray8);
  b->MapTiles(a, 0, 0, 128, 64, false);
  TTesselTile* shared = a->GetTile(0, 0);
  ASSERT_EQ(b->GetTile(0, 0), shared);
  // Every tile goes to its slot, so the shared tile has no block.
  Cache().MakeRoom(Cache().MaxUseableSize() - 1);  // every tile to its swap slot
  ASSERT_EQ(shared->Data, nullptr);

  const std::vector<uint8_t> ones(size_t(128) * 64, 1);
  // Writing whole tiles gives b new tiles without reading the shared tile's pixels, so the shared
  // tile stays swapped out.
  b->WriteTileData(0, 0, 127, 63, ones.data(), 128);
  EXPECT_EQ(shared->Data, nullptr);
  EXPECT_NE(b->GetTile(0, 0), shared);
  EXPECT_EQ(shared->ShareCount(), 1);
  // a still reads its 9 and its fill byte 7 from the swapped tile.
  EXPECT_EQ(PixelByte(a, 5, 3), 9);
  EXPECT_EQ(PixelByte(a, 6, 3), 7);
  EXPECT_EQ(PixelByte(b, 5, 3), 1);
  EXPECT_EQ(PixelByte(b, 100, 60), 1);
  TTesselTileManager::Unref(a);
  TTesselTileManager::Unref(b);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
}

TEST_F(TileManagerTest, MapTilesWithOnlyValidSkipsUnfilledTiles) {
  uint8_t fill = 3;
  auto* a = Filled(128, 64, TTesselColorFormat::Gray8, &fill);
  auto* b = new TTesselTileManager(128, 64, TTesselColorFormat::Gray8);
  // Reading tile 0 of a fills it and makes it valid; tile 1 never was.
  a->ReleaseTile(a->GetTile(0, TileOptionsRead));
  // With true as the last argument only valid tiles are shared, so b keeps its own tile 1.
  b->MapTiles(a, 0, 0, 128, 64, true);
  EXPECT_EQ(b->GetTile(0, 0), a->GetTile(0, 0));
  EXPECT_NE(b->GetTile(1, 0), a->GetTile(1, 0));
  b->MapTile(0, a->GetTile(0, 0));  // the same tile again changes nothing
  EXPECT_EQ(a->GetTile(0, 0)->ShareCount(), 2);
  TTesselTileManager::Unref(a);
  TTesselTileManager::Unref(b);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
}

TEST_F(TileManagerTest, InvalidatingASharedTileLeavesTheOtherHolderValid) {
  uint8_t fill = 4;
  auto* a = Filled(64, 64, TTesselColorFormat::Gray8, &fill);
  auto* b = new TTesselTileManager(64, 64, TTesselColorFormat::Gray8);
  b->MapTiles(a, 0, 0, 64, 64, false);
  TTesselTile* shared = a->GetTile(0, 0);
  ASSERT_TRUE(shared->Has(TTesselTileFlag::Valid));
  // Invalidating through b gives b its own invalid tile and leaves a's tile valid and no longer
  // shared.
  b->Invalidate(0, 0, 64, 64);
  EXPECT_TRUE(shared->Has(TTesselTileFlag::Valid));
  EXPECT_EQ(shared->ShareCount(), 1);
  EXPECT_FALSE(b->GetTile(0, 0)->Has(TTesselTileFlag::Valid));
  EXPECT_EQ(PixelByte(a, 1, 1), 4);
  TTesselTileManager::Unref(a);
  TTesselTileManager::Unref(b);
}

TEST_F(TileManagerTest, ValidateFillsOnlyInvalidTiles) {
  static std::atomic<int> calls;
  calls = 0;
  auto* manager = new TTesselTileManager(128, 64, TTesselColorFormat::Gray8);
  manager->SetOnValidateTile([](TTesselTileManager*, TTesselTile* Tile, void*) {
    // The tile is marked Validating while its fill runs, and the mark is gone afterwards.
    EXPECT_TRUE(Tile->Has(TTesselTileFlag::Validating));
    calls++;
  });
  // True when the pixel's tile had to be filled; false when it was already valid or the pixel is
  // outside the map.
  EXPECT_TRUE(manager->ValidatePixel(10, 10));
  EXPECT_EQ(calls.load(), 1);
  EXPECT_FALSE(manager->GetTile(0, 0)->Has(TTesselTileFlag::Validating));
  EXPECT_FALSE(manager->ValidatePixel(10, 10));
  EXPECT_EQ(calls.load(), 1);
  EXPECT_FALSE(manager->ValidatePixel(500, 10));
  // Only tile 1 is still invalid, so the range call fills one tile and reports true; a second call
  // has nothing to fill.
  EXPECT_TRUE(manager->Validate(0, 0, 128, 64));
  EXPECT_EQ(calls.load(), 2);
  EXPECT_FALSE(manager->Validate(0, 0, 128, 64));
  TTesselTileManager::Unref(manager);
}

TEST_F(TileManagerTest, FailingFillLeavesTheTileInvalidAndUnpinned) {
  auto* manager = new TTesselTileManager(64, 64, TTesselColorFormat::Gray8);
  // A fill that throws lets the exception out of GetTile.
  manager->SetOnValidateTile([](TTesselTileManager*, TTesselTile*, void*) { throw std::runtime_error("fill"); });
  EXPECT_THROW(manager->GetTile(0, TileOptionsRead), std::runtime_error);
  TTesselTile* tile = manager->GetTile(0, 0);
  // The failed lock leaves no reference, no held lock and no Valid flag.
  EXPECT_EQ(tile->RefCount(), 0);
  EXPECT_FALSE(tile->Has(TTesselTileFlag::Valid));
  EXPECT_FALSE(tile->Lock.IsLocked());
  TTesselTileManager::Unref(manager);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
}

TEST_F(TileManagerTest, ThreadsWritingSharedTilesEachGetTheirOwnCopy) {
  uint8_t fill = 0;
  // 8 by 4 tiles filled with 0, mapped into six managers that share every tile.
  auto* source = Filled(64 * 8, 64 * 4, TTesselColorFormat::RGBA8, &fill);
  const int threads = 6;
  std::vector<TTesselTileManager*> copies;
  for (int t = 0; t < threads; ++t) {
    copies.push_back(new TTesselTileManager(64 * 8, 64 * 4, TTesselColorFormat::RGBA8));
    copies.back()->MapTiles(source, 0, 0, 64 * 8, 64 * 4, false);
  }
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      // Each thread write-locks every tile of its own copy; all six start from the same shared
      // tiles, and each must end with its own.
      TTesselParallel::ForEachTileST(copies[t], TileOptionsReadWrite, [t](TTesselTile* Tile) {
        std::memset(Tile->Data, t + 1, Tile->Size);
      });
    });
  for (auto& worker : workers) worker.join();
  for (int t = 0; t < threads; ++t) {
    // (300, 200) lies in tile column 4, row 3: each copy reads its own t + 1 while the source
    // still reads 0.
    EXPECT_EQ(PixelByte(copies[t], 300, 200), t + 1);
    TTesselTileManager::Unref(copies[t]);
  }
  EXPECT_EQ(PixelByte(source, 300, 200), 0);
  TTesselTileManager::Unref(source);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
}

TEST_F(TileManagerTest, SharingReleasingAndSwappingFromManyThreads) {
  Manager.reset();
  StartManager(16 * 64 * 64 * 4);  // above the 12 tiles 6 threads can hold at once
  uint8_t fill = 0x33;
  auto* source = Filled(64 * 6, 64 * 2, TTesselColorFormat::RGBA8, &fill);
  std::atomic<int> bad{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 6; ++t)
    workers.emplace_back([&, t] {
      for (int round = 0; round < 15; ++round) {
        auto* copy = new TTesselTileManager(64 * 6, 64 * 2, TTesselColorFormat::RGBA8);
        // Each round makes a copy sharing all 12 of source's tiles.
        copy->MapTiles(source, 0, 0, 64 * 6, 64 * 2, false);
        // The pixel lies in tile row 1 at column (t + round) % 6, so threads write different
        // shared tiles from round to round.
        const int x = 64 * ((t + round) % 6) + 10;
        SetPixelByte(copy, x, 70, static_cast<uint8_t>(t + 1));
        // The copy sees its own byte while the neighbouring pixel and the source keep 0x33.
        if (PixelByte(copy, x, 70) != t + 1 || PixelByte(copy, x + 1, 70) != 0x33 ||
            PixelByte(source, x, 70) != 0x33)
          bad++;
        // Half the copies go while their own (copied) tile is still locked: the
        // last unlock frees it then.
        TTesselTile* held = round % 2 ? copy->GetTile(x, 70, TileOptionsRead) : nullptr;
        TTesselTileManager::Unref(copy);
        if (held) TesselTileCache().UnLockTile(held);
      }
    });
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(bad.load(), 0);
  TTesselTileManager::Unref(source);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
  // Every block was given back, including those freed by the late unlocks.
  EXPECT_EQ(Manager->Allocator()->Allocated(), 0);
}

TEST_F(TileManagerTest, ParallelTileLoopUnderATinyBudget) {
  Manager.reset();
  // Room for more tiles than the pool's workers and the caller hold locked at once,
  // and a map four times as large.
  const int budgetTiles = 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) + 8;
  StartManager(int64_t{budgetTiles} * 64 * 64 * 4);
  auto* manager = new TTesselTileManager(64 * budgetTiles, 64 * 4, TTesselColorFormat::RGBA8);
  // Each pixel's value comes from its tile's coordinates and its index, so a tile read back into
  // the wrong place fails the check.
  TTesselParallel::ForEachTile(manager, TileOptionsWrite, TTesselParallelMode::MultiThreaded, [manager](TTesselTile* Tile) {
    int32_t x, y;
    manager->GetTileCoordinates(Tile, x, y);
    auto* pixels = static_cast<uint32_t*>(Tile->Data);
    for (int i = 0; i < Tile->Width * Tile->Height; ++i) pixels[i] = static_cast<uint32_t>(x * 7919 + y * 31 + i);
  });
  std::atomic<int> bad{0};
  // The read pass runs under the same budget, so tiles come back from swap while the workers read.
  TTesselParallel::ForEachTile(manager, TileOptionsRead, TTesselParallelMode::MultiThreaded, [&](TTesselTile* Tile) {
    int32_t x, y;
    manager->GetTileCoordinates(Tile, x, y);
    auto* pixels = static_cast<uint32_t*>(Tile->Data);
    for (int i = 0; i < Tile->Width * Tile->Height; ++i)
      if (pixels[i] != static_cast<uint32_t>(x * 7919 + y * 31 + i)) {
        bad++;
        break;
      }
  });
  EXPECT_EQ(bad.load(), 0);
  TTesselTileManager::Unref(manager);
}

}  // namespace
}  // namespace velvorin
