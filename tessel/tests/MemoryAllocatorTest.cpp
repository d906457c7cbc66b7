/*
 * Checks the two tile memory allocators. The default allocator charges each tile's exact byte size
 * and frees the block on release. The caching allocator charges whole blocks of 4096 bytes per
 * unit of depth. On release it keeps each block in a list for its depth, 1 to 8, and gives cached
 * blocks back through Discard, Trim, or an allocation that finds no room. It judges room against a
 * budget that the fixture supplies through SetBudgetSource. Both allocators must log an error, not
 * throw, when destroyed with memory still out.
 */
#include "tessel/MemoryAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tessel/Logger.h"
#include "tessel/TileHelper.h"

namespace velvorin {
namespace {

// The caching allocator's fixed charge, counted in Allocated from construction on. It is 512000,
// as the first caching test checks.
constexpr int64_t Charge = TTesselCachingMemoryAllocator::ListCharge;

struct TTestTile : TTesselTile {
  TTestTile(int Width, int Height, int Bpp) : TTesselTile() { TileInit(this, Width, Height, Bpp); }
};

// Keeps only error-severity messages, so the destruction test sees nothing but the
// outstanding-memory errors.
class TErrorRecorder : public TTesselLogger {
 public:
  explicit TErrorRecorder(std::vector<std::string>* Lines) : FLines(Lines) {}
  void Log(TTesselLoggerSeverity Severity, const std::string& Msg) override {
    if (Severity == TTesselLoggerSeverity::Error) FLines->push_back(Msg);
  }

 private:
  std::vector<std::string>* FLines;
};

// A caching allocator whose budget the test sets, with blocks cached per depth.
class CachingAllocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads Budget whenever the allocator asks, so a test changes the room just by
    // assigning Budget.
    Allocator.SetBudgetSource([this] { return Budget.load(); });
  }
  void TearDown() override {
    // Held tiles are released before the Allocator member is destroyed; otherwise its destructor
    // would log outstanding memory.
    for (auto& t : Held) Allocator.Release(t.get());
  }
  // Allocates and releases count tiles of a depth, leaving their blocks cached.
  void Cache(int Bpp, int Count) {
    std::vector<std::unique_ptr<TTestTile>> tiles;
    for (int i = 0; i < Count; ++i) {
      tiles.push_back(std::make_unique<TTestTile>(64, 64, Bpp));
      Allocator.Allocate(tiles.back().get());
    }
    // Every tile is allocated before any is released, so each gets its own block and Count blocks
    // end up cached. Releasing them one at a time would let the next tile reuse the same block.
    for (auto& t : tiles) Allocator.Release(t.get());
  }
  TTestTile* Hold(int Width, int Height, int Bpp) {
    Held.push_back(std::make_unique<TTestTile>(Width, Height, Bpp));
    Allocator.Allocate(Held.back().get());
    return Held.back().get();
  }
  std::vector<size_t> Lists() {
    std::vector<size_t> counts;
    // Entry n-1 is the number of cached blocks of depth n.
    for (int n = 1; n <= 8; ++n) counts.push_back(Allocator.CachedBlocks(n));
    return counts;
  }

  std::atomic<int64_t> Budget{int64_t{1} << 40};
  TTesselCachingMemoryAllocator Allocator{int64_t{1} << 40};
  std::vector<std::unique_ptr<TTestTile>> Held;
};

TEST(DefaultAllocatorTest, ChargesExactlyTheTileSize) {
  TTesselDefaultMemoryAllocator allocator(1000000);
  TTestTile edge(10, 7, 4);
  allocator.Allocate(&edge);
  ASSERT_NE(edge.Data, nullptr);
  // A 10x7 tile at 4 bytes per pixel is charged exactly 280 bytes.
  EXPECT_EQ(allocator.Allocated(), 280);
  EXPECT_EQ(allocator.Available(4), 1000000 - 280);
  allocator.Release(&edge);
  EXPECT_EQ(edge.Data, nullptr);
  EXPECT_EQ(allocator.Allocated(), 0);
  // Releasing a tile whose Data is already null, or a null tile, changes no count.
  allocator.Release(&edge);  // no block: nothing to give back
  allocator.Release(nullptr);
  EXPECT_EQ(allocator.Allocated(), 0);
}

TEST(DefaultAllocatorTest, AvailableNeverGoesBelowZero) {
  TTesselDefaultMemoryAllocator allocator(100);
  TTestTile tile(64, 64, 1);
  allocator.Allocate(&tile);
  // 64*64*1=4096 bytes are charged against a limit of 100, yet Available reports 0 rather than a
  // negative number.
  EXPECT_EQ(allocator.Available(1), 0);
  allocator.Release(&tile);
}

TEST_F(CachingAllocatorTest, FreshAllocatorCarriesTheListChargeAndChargesWholeBlocks) {
  EXPECT_EQ(Allocator.Allocated(), 512000);
  TTestTile* edge = Hold(10, 7, 4);
  // Even a 10x7 tile takes a whole depth-4 block of 4*4096=16384 bytes. After release the block
  // moves into the cache, so Allocated falls back to Charge while CacheSize keeps the 16384.
  EXPECT_EQ(Allocator.Allocated(), Charge + 16384);
  Allocator.Release(edge);
  EXPECT_EQ(edge->Data, nullptr);
  EXPECT_EQ(Allocator.Allocated(), Charge);
  EXPECT_EQ(Allocator.CacheSize(), 16384);
}

TEST_F(CachingAllocatorTest, ReleasedBlockIsReusedForAnyTileOfItsDepth) {
  TTestTile* first = Hold(10, 7, 4);
  void* block = first->Data;
  Allocator.Release(first);
  TTestTile* second = Hold(64, 64, 4);
  // The cached block is reused whatever the new tile's width and height, as long as the depth
  // matches.
  EXPECT_EQ(second->Data, block);
  EXPECT_EQ(Allocator.CacheSize(), 0);
  TTestTile* other = Hold(64, 64, 3);  // another depth gets a fresh block
  EXPECT_NE(other->Data, block);
}

TEST_F(CachingAllocatorTest, DiscardFreesOnlyTheShortfallLargestDepthFirst) {
  Cache(8, 2);
  Cache(4, 2);
  Cache(1, 2);
  const int64_t cached = 2 * 32768 + 2 * 16384 + 2 * 4096;
  ASSERT_EQ(Allocator.CacheSize(), cached);
  Budget = Charge + cached + 10000;  // 10000 bytes free

  // With 10000 bytes free, a request for 5000 has no shortfall, so nothing is freed.
  Allocator.Discard(5000);
  EXPECT_EQ(Lists(), (std::vector<size_t>{2, 0, 0, 2, 0, 0, 0, 2}));

  // Depth 8 goes first. One block of 32768 is less than 40000, so both go, and depths 4 and 1 are
  // untouched.
  Allocator.Discard(50000);  // shortfall 40000: two blocks of depth 8
  EXPECT_EQ(Lists(), (std::vector<size_t>{2, 0, 0, 2, 0, 0, 0, 0}));

  Budget = Charge;  // no room at all
  // With no room, the whole 16385 is short. One depth-4 block of 16384 is a byte too few, so both
  // go and the depth-1 blocks stay.
  Allocator.Discard(16384 + 1);  // one depth-4 block is not enough, two are
  EXPECT_EQ(Lists(), (std::vector<size_t>{2, 0, 0, 0, 0, 0, 0, 0}));
  // A request beyond any budget empties every list.
  Allocator.Discard(int64_t{1} << 40);
  EXPECT_EQ(Lists(), (std::vector<size_t>(8, 0)));
  EXPECT_EQ(Allocator.CacheSize(), 0);
}

TEST_F(CachingAllocatorTest, TrimFreesTwiceTheExcessOnlyWhenTheBudgetIsExceeded) {
  Cache(8, 3);
  Cache(2, 4);
  const int64_t cached = 3 * 32768 + 4 * 8192;
  Budget = Charge + cached;
  // Usage equals the budget exactly, which does not count as exceeded, so Trim frees nothing.
  Allocator.Trim();
  EXPECT_EQ(Allocator.CacheSize(), cached);

  Budget = Charge + cached - 20000;  // exceeded by 20000: free 40000
  Allocator.Trim();
  // A target of 40000 from depth 8 down takes two blocks of 32768, since one is not enough. That
  // leaves one depth-8 block and all four depth-2 blocks.
  EXPECT_EQ(Lists(), (std::vector<size_t>{0, 4, 0, 0, 0, 0, 0, 1}));
}

TEST_F(CachingAllocatorTest, AllocateWithoutRoomGivesCachedBlocksBack) {
  Cache(8, 2);
  Budget = Charge + 2 * 32768;  // everything spent on cached blocks
  TTestTile* tile = Hold(64, 64, 1);
  EXPECT_NE(tile->Data, nullptr);
  // The 4096 bytes for the depth-1 tile are found by giving back one depth-8 block of 32768, not
  // both. So Available is the budget 65536 minus the 4096 in use.
  EXPECT_EQ(Lists(), (std::vector<size_t>{0, 0, 0, 0, 0, 0, 0, 1}));
  // Cached blocks do not count against Available.
  EXPECT_EQ(Allocator.Available(1), 2 * 32768 - 4096);
}

TEST_F(CachingAllocatorTest, DepthAboveEightIsRefused) {
  TTestTile tile(8, 8, 1);
  tile.Bpp = 9;
  // There is no list for a depth of 9, so Allocate throws, leaves Data null and charges nothing.
  EXPECT_THROW(Allocator.Allocate(&tile), ETesselAssertion);
  EXPECT_EQ(tile.Data, nullptr);
  EXPECT_EQ(Allocator.Allocated(), Charge);
}

TEST_F(CachingAllocatorTest, ConcurrentAllocateAndReleaseKeepExactCounts) {
  // Six threads allocate 300 tiles each with depths cycling through 1 to 8, touching each block
  // and trimming on every third allocation. After every tile is released, Allocated must be back
  // to Charge and CacheSize must equal the sum of the lists, so no update is lost under
  // contention.
  Budget = Charge + 100000;  // tight, so blocks are given back while others allocate
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([this, t] {
      std::vector<std::unique_ptr<TTestTile>> tiles;
      for (int i = 0; i < 300; ++i) {
        tiles.push_back(std::make_unique<TTestTile>(64, 64, 1 + (i + t) % 8));
        Allocator.Allocate(tiles.back().get());
        static_cast<char*>(tiles.back()->Data)[0] = static_cast<char>(i);
        if (i % 3 == 0) Allocator.Trim();
      }
      for (auto& tile : tiles) Allocator.Release(tile.get());
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Allocator.Allocated(), Charge);
  int64_t cached = 0;
  // A cached block of depth n is n*4096 bytes.
  for (int n = 1; n <= 8; ++n) cached += static_cast<int64_t>(Allocator.CachedBlocks(n)) * n * 4096;
  EXPECT_EQ(Allocator.CacheSize(), cached);
}

TEST(AllocatorDestructionTest, OutstandingMemoryIsLoggedNotRaised) {
  std::vector<std::string> errors;
  TTesselLogger::SetDefault(new TErrorRecorder(&errors));
  TTestTile a(64, 64, 4), b(64, 64, 4);
  {
    TTesselDefaultMemoryAllocator allocator(1 << 20);
    // Each allocator goes out of scope with a tile still out. Its destructor logs the error
    // instead of throwing, and the blocks are later freed with std::free once both allocators are
    // gone.
    allocator.Allocate(&a);
  }
  {
    TTesselCachingMemoryAllocator allocator(1 << 20);
    allocator.Allocate(&b);
  }
  TTesselLogger::SetDefault(new TTesselDefaultLogger());
  std::free(a.Data);
  std::free(b.Data);
  EXPECT_EQ(errors, (std::vector<std::string>{"There is still memory allocated!", "There is still memory allocated!"}));

  errors.clear();
  TTesselLogger::SetDefault(new TErrorRecorder(&errors));
  { TTesselCachingMemoryAllocator clean(1 << 20); }
  TTesselLogger::SetDefault(new TTesselDefaultLogger());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace velvorin
