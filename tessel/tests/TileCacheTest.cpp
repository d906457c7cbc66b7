/*
 * Exercises the tile cache under small memory budgets: how tile records are charged to the locked
 * reserve, how unlocked tiles are pushed out to swap slots and read back unchanged, and how locks,
 * invalidation and swap-file limits work together. Most tests start the memory manager through the
 * fixture and build a TTesselTileManager whose map has more tiles than the budget holds. They then
 * force swapping with MakeRoom or further locks before checking pixels, counts and flags. GetTile
 * with no options is used to look at a tile record without locking or loading it. Several tests
 * end by checking that the allocator and the swap directory are empty again.
 */
#include "tessel/TileCache.h"
#include "tessel/TileSwap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>

#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "tessel/MemoryAllocator.h"
#include "tessel/TileManager.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {
namespace {

// Fixture with an extra start-up that also caps the swap files, so tests can run the swap store
// out of slots.
class TileCacheTest : public TesselMemoryTest {
 protected:
  // Room for Tiles tiles of 64 x 64 RGBA8 and small swap files.
  void StartManagerWithSwapLimits(int64_t Tiles, int32_t SlotsPerFile, int32_t FilesPerDepth) {
    // Every setting below is made before Initialize, which starts the manager with them.
    Manager = std::make_unique<TTesselMemoryManager>();
    // Twice the room for Tiles tiles, since the fixed charge can take up to half of the budget, as
    // the usable-size test shows for 2 MiB.
    Manager->SetMaxMemoryByte(2 * Tiles * TileBytes);
    Manager->SetTempDir(Dir);
    Manager->SetTempName("Swap");
    TTesselTileSwapLimits limits;
    // SlotsPerFile and FilesPerDepth together bound the slots: with 4 and 2, a depth has at most 2
    // files of 4 slots, 8 in all.
    limits.SlotsPerFile = SlotsPerFile;
    limits.FilesPerDepth = FilesPerDepth;
    Manager->SetSwapLimits(limits);
    Manager->Initialize();
  }
};

// Fills each tile with bytes derived from its number and counts the calls.
struct TFillCounter {
  std::atomic<int> Calls{0};
  // Sets every byte to 0x5A whatever the tile's number, so tests read the call count rather than
  // the contents; a tile without a block is only counted.
  static void Fill(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
    auto* self = static_cast<TFillCounter*>(UserData);
    self->Calls++;
    if (Tile->Data) std::memset(Tile->Data, 0x5A, Tile->Size);
  }
  // Installs Fill as the validate callback with this counter as user data and returns the manager
  // so it can wrap the new expression; the counter must outlive the manager.
  TTesselTileManager* Attach(TTesselTileManager* Manager) {
    Manager->SetOnValidateTile(&TFillCounter::Fill);
    Manager->SetUserData(this);
    return Manager;
  }
};

// Sides above 64 or 9 as the last argument are refused without adding a record; an accepted tile
// charges 64 bytes to the locked reserve and ReleaseTile gives them back.
TEST_F(TileCacheTest, NewTileRejectsOversizeAndChargesTheRecord) {
  StartManager(1 << 20);
  const uint64_t count = Cache().TileList().Count();
  const int64_t reserved = Cache().LockedMemoryReserved();
  EXPECT_EQ(Cache().NewTile(65, 10, 4), nullptr);
  EXPECT_EQ(Cache().NewTile(10, 65, 4), nullptr);
  EXPECT_EQ(Cache().NewTile(10, 10, 9), nullptr);
  EXPECT_EQ(Cache().TileList().Count(), count);
  TTesselTile* tile = Cache().NewTile(64, 64, 4);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(Cache().LockedMemoryReserved(), reserved + 64);
  EXPECT_EQ(Cache().TileList().Count(), count + 1);
  EXPECT_TRUE(Cache().ReleaseTile(tile));
  EXPECT_EQ(Cache().LockedMemoryReserved(), reserved);
}

// A tile made directly by the cache has no owning manager: two locks and one unlock leave one
// reference and its TileBytes block, and the final unlock frees block and record together.
TEST_F(TileCacheTest, LastUnlockOfAnOwnerlessTileFreesIt) {
  StartManager(1 << 20);
  const int64_t reserved = Cache().LockedMemoryReserved();
  TTesselTile* tile = Cache().NewTile(64, 64, 4);
  Cache().LockTile(tile);
  Cache().LockTile(tile);
  Cache().UnLockTile(tile);
  EXPECT_EQ(tile->RefCount(), 1);
  EXPECT_NE(tile->Data, nullptr);
  EXPECT_EQ(Manager->Allocator()->Allocated(), TileBytes);
  Cache().UnLockTile(tile);  // frees the record
  EXPECT_EQ(Cache().LockedMemoryReserved(), reserved);
  EXPECT_EQ(Manager->Allocator()->Allocated(), 0);
  EXPECT_EQ(Cache().TileList().Count(), 0u);
}

// Unlocking at a reference count of 0 throws, and the count stays 0 instead of going negative,
// with the tile's lock left free.
TEST_F(TileCacheTest, UnlockingAnUnlockedTileIsRefusedWithoutTouchingTheCounts) {
  StartManager(1 << 20);
  TTesselTile* tile = Cache().NewTile(8, 8, 1);
  EXPECT_THROW(Cache().UnLockTile(tile), ETesselAssertion);
  EXPECT_EQ(tile->RefCount(), 0);
  EXPECT_FALSE(tile->Lock.IsLocked());
  EXPECT_TRUE(Cache().ReleaseTile(tile));
}

// ReleaseTile returns false for a locked tile and for null; the closing UnLockTile frees the
// record itself, so no ReleaseTile follows.
TEST_F(TileCacheTest, ReleaseTileRefusesHeldTiles) {
  StartManager(1 << 20);
  TTesselTile* tile = Cache().NewTile(8, 8, 1);
  Cache().LockTile(tile);
  EXPECT_FALSE(Cache().ReleaseTile(tile));
  EXPECT_FALSE(Cache().ReleaseTile(nullptr));
  Cache().UnLockTile(tile);  // frees it
}

TEST_F(TileCacheTest, FixedMemoryChecks) {
  StartManager(1 << 20);
  const int64_t reserved = Cache().LockedMemoryReserved();
  Cache().LockMemory(100);
  Cache().UnLockMemory(100);
  EXPECT_EQ(Cache().LockedMemoryReserved(), reserved);
  try {
    // One byte more than the part above StaticReserve, so this unlock would reach into the static
    // reserve.
    Cache().UnLockMemory(reserved - TTesselTileCache::StaticReserve + 1);
    FAIL();
  } catch (const ETesselAssertion& e) {
    EXPECT_STREQ(e.what(), "Unlocking static memory!");
  }
  // Locks back the refused amount; the next check expects the reserve to be at reserved again, so
  // it counts on the refused unlock having taken the amount off.
  Cache().LockMemory(reserved - TTesselTileCache::StaticReserve + 1);
  try {
    // With the reserve at reserved, reserved + 1 is more than is locked at all, which is the
    // invalid case rather than the static one.
    Cache().UnLockMemory(reserved + 1);
    FAIL();
  } catch (const ETesselAssertion& e) {
    EXPECT_STREQ(e.what(), "Unlocking invalid memory!");
  }
  // Locks back what the second refused unlock took, leaving the reserve where it started.
  Cache().LockMemory(reserved + 1);
}

TEST_F(TileCacheTest, UsableSizeLeavesTheCappedFixedCharge) {
  StartManager(1 << 20);
  // Budget 2 MiB, fixed charge above 10 MiB is capped at half of it.
  EXPECT_EQ(Cache().MaxSize(), 2 << 20);
  // 1 MiB is what stays of the 2 MiB budget after the fixed charge, capped at half; nothing is
  // cached yet, so CurrentSize is 0.
  EXPECT_EQ(Cache().MaxUseableSize(), 1 << 20);
  EXPECT_EQ(Cache().CurrentSize(), 0);
}

TEST_F(TileCacheTest, SwappedOutTilesComeBackBitExact) {
  StartManager(16 * TileBytes);  // room for 16 tiles of 64 x 64 RGBA8
  const int w = 640, h = 640;    // 100 tiles
  // 640 by 640 is 10 by 10 tiles, far more than the 16 the budget holds, so writing the whole
  // image pushes most tiles out to swap.
  auto* manager = new TTesselTileManager(w, h, TTesselColorFormat::RGBA8);
  std::vector<uint8_t> image(static_cast<size_t>(w) * h * 4);
  // Bytes vary from one position to the next, so a byte read from the wrong tile or offset fails
  // the compare.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  manager->WriteTileData(0, 0, w - 1, h - 1, image.data(), w * 4);
  // The cache stays within its usable size, and FileCount(4) shows that tiles went to swap files.
  EXPECT_LE(Cache().CurrentSize(), Cache().MaxUseableSize());
  EXPECT_GT(Cache().Swap().FileCount(4), 0);
  std::vector<uint8_t> back(image.size(), 0);
  manager->ReadTileData(0, 0, w - 1, h - 1, back.data(), w * 4);
  EXPECT_TRUE(back == image);
  // Reading in reverse order swaps again; still the same pixels.
  std::vector<uint8_t> again(image.size(), 0);
  // Rows of tiles from y = 576 down to 0, each 64 pixels high, land at the matching place in
  // again; each row pushes out tiles the row before loaded.
  for (int y = h - 64; y >= 0; y -= 64)
    manager->ReadTileData(0, y, w - 1, y + 63, again.data() + static_cast<size_t>(y) * w * 4, w * 4);
  EXPECT_TRUE(again == image);
  // Unref drops the last reference, so every tile block returns to the allocator.
  TTesselTileManager::Unref(manager);
  EXPECT_EQ(Manager->Allocator()->Allocated(), 0);
  // Destroying the memory manager removes the swap files, and the logger must hold no complaints.
  Manager.reset();
  EXPECT_TRUE(SwapFiles().empty());
  EXPECT_TRUE(Logger->Snapshot().empty());
}

// Edge tiles are narrower and lower than 64: each slot still starts at its own
// place, so tiles swapped to any slot come back as they were.
TEST_F(TileCacheTest, EdgeTilesComeBackFromEverySlot) {
  StartManager(2 * TileBytes);
  // 229 by 73 pixels: 4 columns by 2 rows, the last column 37 wide and the last row 9 high.
  const int w = 64 * 3 + 37, h = 64 + 9;  // eight tiles, four of them at an edge
  for (TTesselColorFormat format : {TTesselColorFormat::RGBA8, TTesselColorFormat::RGB16}) {
    auto* manager = new TTesselTileManager(w, h, format);
    const int bpp = manager->Bpp();
    std::vector<uint8_t> image(size_t(w) * h * bpp);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t((i * 2654435761u) >> 11);
    // The row stride is w times the format's pixel size, so each format fills and reads the whole
    // map.
    manager->WriteTileData(0, 0, w - 1, h - 1, image.data(), int64_t(w) * bpp);
    // Asking for all but one byte of the usable room makes the cache push out every unlocked tile.
    Cache().MakeRoom(Cache().MaxUseableSize() - 1);  // every tile to its slot
    for (int n = 0; n < manager->NrTiles(); ++n) ASSERT_EQ(manager->GetTile(n, 0)->Data, nullptr) << n;
    std::vector<uint8_t> back(image.size(), 0);
    // Reading from the last tile back makes slot reads run in the reverse order of the writes.
    for (int n = manager->NrTiles() - 1; n >= 0; --n) {  // slots read in another order than written
      // Tile n sits at column n % 4 and row n / 4; for n = 7 that is x = 192, y = 64, read as
      // 192..228 by 64..72 once the min calls clip it.
      const int x = 64 * (n % manager->NrTileCols()), y = 64 * (n / manager->NrTileCols());
      manager->ReadTileData(x, y, std::min(x + 63, w - 1), std::min(y + 63, h - 1),
                            back.data() + (size_t(y) * w + x) * bpp, int64_t(w) * bpp);
    }
    EXPECT_TRUE(back == image) << int(format);
    TTesselTileManager::Unref(manager);
  }
}

// A write lock marks its tile dirty: a tile that already has a swap slot and is
// written again must be written to its slot again when it goes out.
TEST_F(TileCacheTest, WrittenTileWithASlotIsSwappedOutAgain) {
  StartManager(2 * TileBytes);
  auto* manager = new TTesselTileManager(64 * 4, 64, TTesselColorFormat::RGBA8);
  // Four tiles, filled with 0x11, 0x22, 0x33 and 0x44 in turn.
  for (int n = 0; n < 4; ++n) {
    TTesselTile* tile = manager->GetTile(n, TileOptionsWrite);
    std::memset(tile->Data, 0x11 * (n + 1), tile->Size);
    manager->ReleaseTile(tile);
  }
  // Sends every tile to swap, giving each a slot.
  Cache().MakeRoom(Cache().MaxUseableSize() - 1);
  // Write-locking tile 0 loads it back from its slot, and the slot stays assigned to it.
  TTesselTile* tile = manager->GetTile(0, TileOptionsWrite);
  ASSERT_TRUE(tile->HasSwapSlot());
  std::memset(tile->Data, 0x77, tile->Size);
  manager->ReleaseTile(tile);
  // This push must write the 0x77 bytes to the slot; the read below would show 0x11 if the old
  // slot contents came back.
  Cache().MakeRoom(Cache().MaxUseableSize() - 1);
  ASSERT_EQ(manager->GetTile(0, 0)->Data, nullptr);
  uint8_t pixel[4] = {};
  manager->ReadTileData(5, 5, 5, 5, pixel, 4);
  EXPECT_EQ(pixel[0], 0x77);
  TTesselTileManager::Unref(manager);
}

// A freed tile gives its swap slot back: managers made and freed again and again
// never run into the limit of swap files.
TEST_F(TileCacheTest, FreedTilesGiveTheirSlotsBack) {
  // Room for 2 tiles and at most 2 files of 4 slots, 8 slots, far fewer than the 36 tiles the six
  // rounds send out.
  StartManagerWithSwapLimits(2, 4, 2);
  // Slots free before any tile is swapped; each round must end back at this number.
  const int64_t all = Cache().Swap().Available();
  for (int round = 0; round < 6; ++round) {
    auto* manager = new TTesselTileManager(64 * 6, 64, TTesselColorFormat::RGBA8);
    // Six write-locked tiles, more than one file's four slots, all sent to swap by MakeRoom.
    for (int n = 0; n < 6; ++n) manager->ReleaseTile(manager->GetTile(n, TileOptionsWrite));
    Cache().MakeRoom(Cache().MaxUseableSize() - 1);
    // Destroying the manager frees its tiles, which must hand their slots back.
    TTesselTileManager::Unref(manager);
    EXPECT_EQ(Cache().Swap().Available(), all) << round;
  }
  EXPECT_LE(Cache().Swap().FileCount(4), 2);
}

TEST_F(TileCacheTest, SwappedOutTileIsReadBackWithoutAskingItsOwner) {
  StartManager(4 * TileBytes);
  TFillCounter fills;
  auto* manager = fills.Attach(new TTesselTileManager(64 * 8, 64, TTesselColorFormat::RGBA8));
  TTesselTile* first = manager->GetTile(0, TileOptionsWrite);
  std::memset(first->Data, 0x11, first->Size);
  manager->ReleaseTile(first);
  for (int n = 1; n < 8; ++n) manager->ReleaseTile(manager->GetTile(n, TileOptionsWrite));
  // One fill per tile, since each was invalid when first locked.
  EXPECT_EQ(fills.Calls.load(), 8);
  EXPECT_EQ(first->Data, nullptr);  // the oldest went to swap
  EXPECT_TRUE(first->Has(TTesselTileFlag::Valid));
  EXPECT_TRUE(first->HasSwapSlot());
  TTesselTile* tile = manager->GetTile(0, TileOptionsRead);
  // Still 8: the swap-in restored the 0x11 bytes from the slot without calling the fill, which
  // would have written 0x5A.
  EXPECT_EQ(fills.Calls.load(), 8);
  EXPECT_TRUE(tile->Has(TTesselTileFlag::Valid));
  EXPECT_EQ(static_cast<uint8_t*>(tile->Data)[123], 0x11);
  manager->ReleaseTile(tile);
  TTesselTileManager::Unref(manager);
}

TEST_F(TileCacheTest, RoomIsMadeFromTheLeastRecentlyLockedTiles) {
  StartManager(6 * TileBytes);
  auto* manager = new TTesselTileManager(64 * 10, 64, TTesselColorFormat::RGBA8);
  // Touch 0..5, then 0 and 1 again: 2 and 3 are now the least recently locked.
  for (int n : {0, 1, 2, 3, 4, 5, 0, 1}) manager->ReleaseTile(manager->GetTile(n, TileOptionsWrite));
  // Locking tile 6 needs room, which the cache takes from 2 and 3, locked longest ago, not from 0
  // and 1, which were locked again.
  manager->ReleaseTile(manager->GetTile(6, TileOptionsWrite));
  // GetTile with no options returns the record without loading it, so these checks leave the lock
  // order as it was.
  auto inMemory = [&](int N) { return manager->GetTile(N, 0)->Data != nullptr; };
  EXPECT_FALSE(inMemory(2));
  EXPECT_FALSE(inMemory(3));
  EXPECT_TRUE(inMemory(0));
  EXPECT_TRUE(inMemory(1));
  EXPECT_TRUE(inMemory(5));
  EXPECT_TRUE(inMemory(6));
  TTesselTileManager::Unref(manager);
}

TEST_F(TileCacheTest, LockFailsWhenEveryTileIsLockedAndKeepsNoCount) {
  // Tile 5 is filled first, then 0..3 are held write-locked, which pushes 5 out and leaves no
  // unheld tile in memory to make room with.
  StartManager(4 * TileBytes);
  auto* manager = new TTesselTileManager(64 * 6, 64, TTesselColorFormat::RGBA8);
  manager->ReleaseTile(manager->GetTile(5, TileOptionsWrite));
  std::vector<TTesselTile*> held;
  for (int n = 0; n < 4; ++n) held.push_back(manager->GetTile(n, TileOptionsWrite));
  TTesselTile* swapped = manager->GetTile(5, 0);
  ASSERT_EQ(swapped->Data, nullptr);
  try {
    // Locking tile 5 needs a block, but every tile in memory is held, so the lock throws.
    manager->GetTile(5, TileOptionsRead);
    FAIL();
  } catch (const ETesselAssertion& e) {
    EXPECT_STREQ(e.what(), "TTesselTileCache.LockTile: No more room in cache for tile!");
  }
  // The failed lock took no reference and left the tile's own lock free.
  EXPECT_EQ(swapped->RefCount(), 0);
  EXPECT_FALSE(swapped->Lock.IsLocked());
  for (TTesselTile* tile : held) manager->ReleaseTile(tile);
  // Not pinned: it can be locked and swapped out again.
  TTesselTile* tile = manager->GetTile(5, TileOptionsRead);
  ASSERT_NE(tile, nullptr);
  EXPECT_NE(tile->Data, nullptr);
  manager->ReleaseTile(tile);
  // Locking 0..3 again needs room and takes it from tile 5, which holds no reference.
  for (int n = 0; n < 4; ++n) manager->ReleaseTile(manager->GetTile(n, TileOptionsRead));
  EXPECT_EQ(manager->GetTile(5, 0)->Data, nullptr);
  TTesselTileManager::Unref(manager);
}

TEST_F(TileCacheTest, MakeRoomReturnsWhileAnotherThreadMakesRoom) {
  StartManager(8 * TileBytes);
  auto* manager = new TTesselTileManager(64 * 4, 64, TTesselColorFormat::RGBA8);
  for (int n = 0; n < 4; ++n) manager->ReleaseTile(manager->GetTile(n, TileOptionsWrite));
  const int64_t used = Cache().CurrentSize();
  // This thread holds the global lock while the other thread calls MakeRoom; the join returns only
  // because MakeRoom gives up instead of waiting for the lock.
  Cache().GlobalLock().Enter();
  std::thread other([&] { Cache().MakeRoom(Cache().MaxUseableSize()); });
  other.join();
  Cache().GlobalLock().Exit();
  // Nothing was pushed out while another thread held the lock.
  EXPECT_EQ(Cache().CurrentSize(), used);
  // With the lock free, the same kind of request pushes out all four tiles.
  Cache().MakeRoom(Cache().MaxUseableSize() - 1);
  EXPECT_EQ(Cache().CurrentSize(), 0);
  TTesselTileManager::Unref(manager);
}

TEST_F(TileCacheTest, InvalidatedTileLosesItsSlotAndIsFilledAgain) {
  StartManager(2 * TileBytes);
  TFillCounter fills;
  auto* manager = fills.Attach(new TTesselTileManager(64 * 4, 64, TTesselColorFormat::RGBA8));
  for (int n = 0; n < 4; ++n) manager->ReleaseTile(manager->GetTile(n, TileOptionsWrite));
  TTesselTile* tile = manager->GetTile(0, 0);
  // Four tiles in a budget for two, so tile 0 was pushed out and holds a slot.
  ASSERT_TRUE(tile->HasSwapSlot());
  // Invalidation drops the slot along with Valid, so the old pixels can no longer come back from
  // swap.
  manager->InvalidateTile(0);
  EXPECT_FALSE(tile->HasSwapSlot());
  EXPECT_FALSE(tile->Has(TTesselTileFlag::Valid));
  const int before = fills.Calls.load();
  tile = manager->GetTile(0, TileOptionsRead);
  // With no slot to read, the read lock asks the owner for one fill.
  EXPECT_EQ(fills.Calls.load(), before + 1);
  EXPECT_NE(tile->Data, nullptr);
  manager->ReleaseTile(tile);
  TTesselTileManager::Unref(manager);
}

TEST_F(TileCacheTest, InvalidatingALockedTileKeepsItsBlock) {
  StartManager(8 * TileBytes);
  auto* manager = new TTesselTileManager(64, 64, TTesselColorFormat::RGBA8);
  TTesselTile* tile = manager->GetTile(0, TileOptionsWrite);
  void* block = tile->Data;
  // The tile is write-locked, so invalidation only clears Valid; the block stays in place under
  // the holder.
  manager->InvalidateTile(0);
  EXPECT_EQ(tile->Data, block);
  EXPECT_FALSE(tile->Has(TTesselTileFlag::Valid));
  manager->ReleaseTile(tile);
  TTesselTileManager::Unref(manager);
}

TEST_F(TileCacheTest, ManyThreadsLockAndUnlockUnderATinyBudget) {
  // The caching allocator charges ListCharge on top of the tiles, so the budget adds it to room
  // for 12 tiles, far below the 48 the threads use.
  StartManager(TTesselCachingMemoryAllocator::ListCharge + 12 * TileBytes, TTesselMemoryManagerAllocator::Caching);
  const int threads = 6, perThread = 8;
  // Each thread uses its own 8 tiles, n = t * 8 + i, so threads share the cache but never a tile.
  auto* manager = new TTesselTileManager(64 * threads * perThread, 64, TTesselColorFormat::RGBA8);
  std::atomic<int> mismatches{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < perThread; ++i) {
          const int n = t * perThread + i;
          // Round 0 write-locks each tile and fills it with n * 31 + k; the 19 later rounds
          // read-lock it after other threads' locks may have pushed it out.
          TTesselTile* tile = manager->GetTile(n, round == 0 ? TileOptionsWrite : TileOptionsRead);
          auto* bytes = static_cast<uint8_t*>(tile->Data);
          if (round == 0) {
            for (int k = 0; k < tile->Size; ++k) bytes[k] = static_cast<uint8_t>(n * 31 + k);
          } else {
            for (int k = 0; k < tile->Size; ++k)
              if (bytes[k] != static_cast<uint8_t>(n * 31 + k)) {
                mismatches++;
                break;
              }
          }
          manager->ReleaseTile(tile);
        }
      }
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(mismatches.load(), 0);
  TTesselTileManager::Unref(manager);
  // With every tile gone, only the caching allocator's own charge is left.
  EXPECT_EQ(Manager->Allocator()->Allocated(), TTesselCachingMemoryAllocator::ListCharge);
}

TEST_F(TileCacheTest, FailedSwapInLeavesTheTileSwappedOutAndUnpinned) {
  StartManager(2 * TileBytes);
  TFillCounter fills;
  auto* manager = fills.Attach(new TTesselTileManager(64 * 4, 64, TTesselColorFormat::RGBA8));
  for (int n = 0; n < 4; ++n) manager->ReleaseTile(manager->GetTile(n, TileOptionsWrite));
  Cache().MakeRoom(Cache().MaxUseableSize() - 1);  // every tile to swap; no more writes
  TTesselTile* tile = manager->GetTile(0, 0);
  ASSERT_EQ(tile->Data, nullptr);
  ASSERT_TRUE(tile->HasSwapSlot());
  // All four tiles went to one swap file.
  ASSERT_EQ(Cache().Swap().FileCount(4), 1);
  // Cutting that file to zero length makes reading any slot from it fail.
  ASSERT_EQ(::ftruncate(Cache().Swap().File(4, 1)->Handle, 0), 0);
  const int calls = fills.Calls.load();
  // The failed slot read leaves GetTile as std::system_error.
  EXPECT_THROW(manager->GetTile(0, TileOptionsRead), std::system_error);
  EXPECT_EQ(tile->RefCount(), 0);
  EXPECT_FALSE(tile->Lock.IsLocked());
  EXPECT_EQ(tile->Data, nullptr);  // no block pretending to hold the pixels
  // The tile stays valid and keeps its slot, and the fill callback was not called in place of the
  // lost read.
  EXPECT_TRUE(tile->Has(TTesselTileFlag::Valid));
  EXPECT_TRUE(tile->HasSwapSlot());
  EXPECT_EQ(fills.Calls.load(), calls);
  // Nothing is counted as cached after the failed swap-in.
  EXPECT_EQ(Cache().CurrentSize(), 0);
  TTesselTileManager::Unref(manager);
  EXPECT_EQ(Manager->Allocator()->Allocated(), 0);
}

TEST_F(TileCacheTest, SwapFileLimitsStopTheLockCleanly) {
  // Room for 3 tiles and at most 2 files of 4 slots.
  StartManagerWithSwapLimits(3, 4, 2);
  const int64_t reserved = Cache().LockedMemoryReserved();
  auto* manager = new TTesselTileManager(64 * 12, 64, TTesselColorFormat::RGBA8);
  const int64_t withTiles = Cache().LockedMemoryReserved();
  // Making the 12-tile map charges 12 * (64 + 8) = 864 bytes to the reserve.
  EXPECT_EQ(withTiles, reserved + 12 * (64 + 8));
  // 2 tiles stay in memory and 8 slots take the rest: tiles 0..9 fit.
  for (int n = 0; n < 10; ++n) {
    TTesselTile* tile = manager->GetTile(n, TileOptionsWrite);
    std::memset(tile->Data, n + 1, tile->Size);
    manager->ReleaseTile(tile);
  }
  EXPECT_EQ(Cache().Swap().FileCount(4), 2);
  // Each of the two swap files adds 32 bytes to the reserve.
  EXPECT_EQ(Cache().LockedMemoryReserved(), withTiles + 2 * 32);
  try {
    // Tile 10 needs room, but the unheld tiles in memory, 8 and 9, have no free slot to go to,
    // since all 8 are taken.
    manager->GetTile(10, TileOptionsWrite);
    FAIL();
  } catch (const ETesselAssertion& e) {
    EXPECT_STREQ(e.what(), "Max number of swap files reached");
  }
  // The refused tile took no reference, and both its lock and the global lock were released.
  TTesselTile* refused = manager->GetTile(10, 0);
  EXPECT_EQ(refused->RefCount(), 0);
  EXPECT_FALSE(refused->Lock.IsLocked());
  EXPECT_FALSE(Cache().GlobalLock().IsLocked());
  auto pixelOf = [&](int N) {
    uint8_t pixel[4] = {};
    manager->ReadTileData(64 * N + 3, 3, 64 * N + 3, 3, pixel, 4);
    return pixel[0];
  };
  // The tiles in memory still read; dropping them makes room without swapping, and
  // the swapped tiles come back.
  EXPECT_EQ(pixelOf(8), 9);
  EXPECT_EQ(pixelOf(9), 10);
  // Invalidates x 512..639, tiles 8 and 9, so their blocks can go without being written to a slot.
  manager->Invalidate(64 * 8, 0, 128, 64);
  // Tiles 0..2 come back from their slots with bytes 1, 2 and 3.
  for (int n = 0; n < 3; ++n) EXPECT_EQ(pixelOf(n), n + 1) << n;
  TTesselTileManager::Unref(manager);
  EXPECT_EQ(Manager->Allocator()->Allocated(), 0);
  Manager.reset();
  EXPECT_TRUE(SwapFiles().empty());
}

TEST_F(TileCacheTest, DestroyingWithMemoryStillLockedLogsInsteadOfThrowing) {
  StartManager(1 << 20);
  // 64 bytes stay locked while the manager is destroyed; teardown logs the line below instead of
  // throwing.
  Cache().LockMemory(64);
  Manager.reset();
  const auto lines = Logger->Snapshot();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "There is still memory locked"), lines.end());
}

}  // namespace
}  // namespace velvorin
