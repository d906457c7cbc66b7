/*
 * Checks TTesselMemoryManager, which registers itself as Instance while it lives and owns the tile
 * allocator, the tile cache with its swap files, and a back-buffer pool. Budget percent, budget
 * bytes, temp folder and temp name may be set before Initialize. After it, changes are ignored.
 * Initialize creates the temp folder and picks the allocator. On failure it leaves the manager
 * uninitialised, with no cache or allocator. The platform helpers for physical memory and free
 * disk space are checked at the end.
 */
#include "tessel/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "tessel/BackBuffer.h"
#include "tessel/MemoryAllocator.h"
#include "tessel/Platform.h"
#include "tessel/TileManager.h"
#include "tessel/TileSwap.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {
namespace {

using MemoryManagerTest = TesselMemoryTest;

TEST_F(MemoryManagerTest, DefaultsAndThePercentageBudget) {
  Manager = std::make_unique<TTesselMemoryManager>();
  EXPECT_EQ(TTesselMemoryManager::Instance(), Manager.get());
  EXPECT_FALSE(Manager->Initialized());
  EXPECT_EQ(Manager->TempName(), "Tessel");
  EXPECT_EQ(Manager->MaxMemoryPercent(), 50);
  const int64_t total = TesselTotalPhysicalMemory();
  ASSERT_GT(total, 0);
  // The default budget is 50 percent of physical memory, with 1 byte allowed for rounding the
  // division.
  EXPECT_LE(std::llabs(Manager->MaxMemoryByte() - total / 2), 1);
  EXPECT_EQ(Manager->Cache(), nullptr);
  EXPECT_NE(Manager->BackBuffers(), nullptr);

  // A percentage above 100 is clamped to 100, and the byte budget follows it to the whole of
  // physical memory.
  Manager->SetMaxMemoryPercent(150);
  EXPECT_EQ(Manager->MaxMemoryPercent(), 100);
  EXPECT_EQ(Manager->MaxMemoryByte(), total);

  Manager->SetTempDir(Dir);
  Manager->Initialize();
  EXPECT_TRUE(Manager->Initialized());
  Manager->SetMaxMemoryPercent(10);
  Manager->SetMaxMemoryByte(12345);
  Manager->SetTempName("Other");
  // Each setter called after Initialize is ignored, and the cache's maximum size equals the byte
  // budget.
  EXPECT_EQ(Manager->MaxMemoryPercent(), 100);
  EXPECT_EQ(Manager->MaxMemoryByte(), total);
  EXPECT_EQ(Manager->TempName(), "Tessel");
  EXPECT_EQ(Manager->Cache()->MaxSize(), total);
  Manager.reset();
  EXPECT_EQ(TTesselMemoryManager::Instance(), nullptr);
}

TEST_F(MemoryManagerTest, EmptyTempDirUsesTheTemporaryFolderWithoutTrailingDelimiter) {
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  // TMPDIR is set with a trailing slash only around Initialize and is restored right after. The
  // manager keeps the folder without the delimiter and builds the swap name pattern from it and
  // TempName.
  setenv("TMPDIR", (Dir + "/").c_str(), 1);
  Manager = std::make_unique<TTesselMemoryManager>();
  Manager->SetTempDir("");
  Manager->SetMaxMemoryByte(1 << 20);
  Manager->Initialize();
  if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
  EXPECT_EQ(Manager->TempDir(), Dir);
  EXPECT_EQ(Manager->Cache()->Swap().SwapFileName(), Dir + "/Tessel-%d.tmp");
}

TEST_F(MemoryManagerTest, InitializeCreatesMissingFolders) {
  Manager = std::make_unique<TTesselMemoryManager>();
  Manager->SetTempDir(Dir + "/a/b/c/");
  Manager->SetMaxMemoryByte(1 << 20);
  // Every missing level of the path is created, the stored folder loses its trailing slash, and
  // the Caching option installs a TTesselCachingMemoryAllocator.
  Manager->Initialize(TTesselMemoryManagerAllocator::Caching);
  EXPECT_TRUE(std::filesystem::is_directory(Dir + "/a/b/c"));
  EXPECT_EQ(Manager->TempDir(), Dir + "/a/b/c");
  EXPECT_NE(dynamic_cast<TTesselCachingMemoryAllocator*>(Manager->Allocator()), nullptr);
}

TEST_F(MemoryManagerTest, FolderThatCannotBeCreatedLeavesTheManagerUninitialised) {
  const std::string file = Dir + "/file";
  { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
  Manager = std::make_unique<TTesselMemoryManager>();
  Manager->SetTempDir(file + "/sub");
  // A regular file stands where a folder must be created, so Initialize throws filesystem_error
  // and sets up nothing.
  EXPECT_THROW(Manager->Initialize(), std::filesystem::filesystem_error);
  EXPECT_FALSE(Manager->Initialized());
  EXPECT_EQ(Manager->Cache(), nullptr);
  EXPECT_EQ(Manager->Allocator(), nullptr);
}

TEST_F(MemoryManagerTest, UnsupportedAllocatorIsRefused) {
  Manager = std::make_unique<TTesselMemoryManager>();
  Manager->SetTempDir(Dir);
  try {
    // 7 is not an allocator the enum names, so Initialize throws with this message and stays
    // uninitialised.
    Manager->Initialize(static_cast<TTesselMemoryManagerAllocator>(7));
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Unsupported Tessel memory manager allocator");
  }
  EXPECT_FALSE(Manager->Initialized());
}

TEST_F(MemoryManagerTest, AvailableFreeMemoryOfAFreshManager) {
  StartManager(1 << 20, TTesselMemoryManagerAllocator::Caching);
  // Only the caching allocator's fixed charge is in use.
  EXPECT_EQ(Manager->AvailableFreeMemory(TTesselMemoryManagerMemory::Physical),
            Manager->MaxMemoryByte() - TTesselCachingMemoryAllocator::ListCharge);
  EXPECT_GE(Manager->FreeDisk(), 0);
  // FreeDisk is never negative and stays below the MaxUsableMemory cap.
  EXPECT_LT(Manager->FreeDisk(), TTesselMemoryManager::MaxUsableMemory);
  // Free disk is not memory: a document larger than the budget does not fit because
  // the swap volume is large.
  const int64_t virt = Manager->AvailableFreeMemory(TTesselMemoryManagerMemory::Virtual);
  EXPECT_EQ(virt, Manager->MaxMemoryByte() - TTesselCachingMemoryAllocator::ListCharge);
}

TEST_F(MemoryManagerTest, ReserveMemoryMakesRoomForAtMostAQuarter) {
  StartManager(16 * TileBytes);  // budget 32 tiles, a quarter is 8 tiles
  auto* manager = new TTesselTileManager(64 * 16, 64, TTesselColorFormat::RGBA8);
  // Writing and releasing each of the first 15 tiles leaves all of them in the cache,
  // 15*TileBytes.
  for (int n = 0; n < 15; ++n) manager->ReleaseTile(manager->GetTile(n, TileOptionsWrite));
  EXPECT_EQ(Cache().CurrentSize(), 15 * TileBytes);
  // 2^40 bytes is far beyond the budget, so the cap inside ReserveMemory decides how much is
  // freed, not the request.
  Manager->ReserveMemory(int64_t{1} << 40);
  const int64_t freed = Cache().MaxUseableSize() - Cache().CurrentSize();
  EXPECT_EQ(freed, 9 * TileBytes);  // free space just above a quarter, from 1 tile
  TTesselTileManager::Unref(manager);
}

TEST_F(MemoryManagerTest, NoSwapFileIsLeftBehind) {
  StartManager(2 * TileBytes);
  // A budget of two tiles forces written tiles out to swap. Sixteen RGBA16 tiles, 8 bytes per
  // pixel, and eight Gray8 tiles, 1 byte, each use the swap file of their depth.
  auto* manager = new TTesselTileManager(64 * 8, 64 * 2, TTesselColorFormat::RGBA16);
  auto* gray = new TTesselTileManager(64 * 8, 64, TTesselColorFormat::Gray8);
  for (auto* m : {manager, gray})
    for (int n = 0; n < m->NrTiles(); ++n) m->ReleaseTile(m->GetTile(n, TileOptionsWrite));
  EXPECT_EQ(Manager->Cache()->Swap().FileCount(8), 1);  // one per depth, none visible
  EXPECT_EQ(Manager->Cache()->Swap().FileCount(1), 1);
  // No swap file appears in the folder, while the managers live or after they are gone.
  EXPECT_TRUE(SwapFiles().empty());
  TTesselTileManager::Unref(manager);
  TTesselTileManager::Unref(gray);
  Manager.reset();
  EXPECT_TRUE(SwapFiles().empty());
}

TEST_F(MemoryManagerTest, BackBufferPoolHandsOutTheOldestFirst) {
  TTesselBackBufferCache pool;
  // Pop on an empty pool still returns a new, empty buffer.
  TTesselBackBuffer* fresh = pool.Pop();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Empty());
  fresh->SetSize(20, 10, TTesselColorFormat::Gray16);
  auto* second = new TTesselBackBuffer();
  pool.Push(fresh);
  pool.Push(second);
  // Pushing null is ignored, so the pool holds two buffers.
  pool.Push(nullptr);
  EXPECT_EQ(pool.Count(), 2u);
  TTesselBackBuffer* popped = pool.Pop();
  // The first buffer pushed is the first popped, and it keeps its width.
  EXPECT_EQ(popped, fresh);
  EXPECT_EQ(popped->Width(), 20);  // kept its size in the pool
  EXPECT_EQ(popped->ColorFormat(), TTesselColorFormat::RGBA8);
  pool.Push(popped);
  pool.Clear();
  EXPECT_EQ(pool.Count(), 0u);
}

TEST(TesselPlatformTest, MemoryAndDiskFigures) {
  EXPECT_GT(TesselTotalPhysicalMemory(), 0);
  // A folder that does not exist reports the largest int64 instead of failing.
  EXPECT_EQ(TesselFreeDiskSpace("/no/such/folder/at/all"), std::numeric_limits<int64_t>::max());
  EXPECT_GT(TesselFreeDiskSpace("/"), 0);
  EXPECT_EQ(TesselScrollBarSize, 17);
}

}  // namespace
}  // namespace velvorin
