/*
 * Owns the engine's tile memory. While the manager is uninitialised it collects the budget, swap
 * folder, swap name and limits; Initialize then creates the allocator and the tile cache from them
 * and points the allocator's budget at the cache's usable size. The newest constructed manager is
 * published as the process-wide instance, which TesselTileCache and TesselAllocator read and
 * reject until it is initialised. Setters are ignored after Initialize, since the allocator and
 * cache were already sized from the old values. The destructor tears down the cache, the back
 * buffers and the allocator in that order.
 */
#include "tessel/MemoryManager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "tessel/BackBuffer.h"
#include "tessel/MemoryAllocator.h"
#include "tessel/Platform.h"
#include "tessel/TileCache.h"
#include "tessel/TileHelper.h"
#include "tessel/TileSwap.h"

namespace velvorin {

std::atomic<TTesselCustomMemoryManager*> TTesselCustomMemoryManager::GInstance{nullptr};

namespace {

// num / den rounded to nearest, ties to even; den > 0.
int64_t DivRoundHalfEven(__int128 Num, int64_t Den) {
  // C++ division truncates toward zero, so q moves one step away from zero only when the remainder
  // is above half the divisor, or exactly half with q odd. Example: 7/2 gives q 3 and r 1, so
  // twice is 2, equal to Den with q odd, giving 4; 5/2 stays 2.
  __int128 q = Num / Den;
  const __int128 r = Num % Den;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  if (twice > Den || (twice == Den && (q & 1) != 0)) q += (Num < 0 ? -1 : 1);
  return static_cast<int64_t>(q);
}

void RequireInitialized(TTesselCustomMemoryManager* Manager) {
  if (!Manager || !Manager->Initialized())
    throw ETesselAssertion("The Tessel memory manager is not initialized");
}

}  // namespace

TTesselTileCache& TesselTileCache() {
  TTesselCustomMemoryManager* manager = TTesselCustomMemoryManager::Instance();
  // Raises ETesselAssertion when no manager exists or Initialize has not run, so the pointer read
  // below has been set.
  RequireInitialized(manager);
  return *manager->Cache();
}

TTesselCustomMemoryAllocator& TesselAllocator() {
  TTesselCustomMemoryManager* manager = TTesselCustomMemoryManager::Instance();
  RequireInitialized(manager);
  return *manager->Allocator();
}

TTesselBackBufferCache::~TTesselBackBufferCache() { Clear(); }

TTesselBackBuffer* TTesselBackBufferCache::Pop() {
  {
    std::lock_guard guard(FLock);
    if (!FBuffers.empty()) {
      TTesselBackBuffer* buffer = FBuffers.front();
      FBuffers.pop_front();
      return buffer;
    }
  }
  // The new buffer is made after the lock is left, so the spin lock is never held across the
  // allocation.
  return new TTesselBackBuffer();
}

void TTesselBackBufferCache::Push(TTesselBackBuffer* Buffer) {
  if (!Buffer) return;
  std::lock_guard guard(FLock);
  FBuffers.push_back(Buffer);
}

void TTesselBackBufferCache::Clear() {
  std::deque<TTesselBackBuffer*> buffers;
  {
    std::lock_guard guard(FLock);
    // Takes the whole pool under the lock and deletes outside it, so buffer destructors never run
    // while other threads spin on the lock.
    buffers.swap(FBuffers);
  }
  for (TTesselBackBuffer* buffer : buffers) delete buffer;
}

size_t TTesselBackBufferCache::Count() {
  std::lock_guard guard(FLock);
  return FBuffers.size();
}

TTesselCustomMemoryManager::TTesselCustomMemoryManager(void* /*owner*/)
    : FTempName("Tessel"),
      FFreeDisk(std::numeric_limits<int64_t>::max()),
      FBackBuffers(new TTesselBackBufferCache()) {
  FTempDir = TesselTempFolder();
  SetMaxMemoryPercent(50);
  BuildTileOffsetTable();
  // Published last, after the 50 percent default has set the budget; a later manager replaces this
  // one as the instance.
  GInstance.store(this, std::memory_order_release);
}

TTesselCustomMemoryManager::~TTesselCustomMemoryManager() {
  // The cache goes first: closing the swap files returns their fixed memory to it,
  // and freeing the cached blocks needs the allocator.
  delete FCache;
  FCache = nullptr;
  delete FBackBuffers;
  FBackBuffers = nullptr;
  delete FAllocator;
  FAllocator = nullptr;
  TTesselCustomMemoryManager* self = this;
  // Clears the instance only while it still points here, so a newer manager stays published.
  GInstance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void TTesselCustomMemoryManager::SetMaxMemoryByte(int64_t Value) {
  if (FInitialized) return;
  FMaxMemoryByte = std::min(Value, MaxUsableMemory);
}

void TTesselCustomMemoryManager::SetMaxMemoryPercent(int32_t Value) {
  if (FInitialized) return;
  Value = std::min(Value, 100);
  FMaxMemoryPercent = Value;
  const int64_t total = TesselTotalPhysicalMemory();
  // The product is taken in 128 bits so total times percent cannot overflow. Example: 1001 bytes
  // at 50 percent gives 500.5, which rounds to the even 500.
  FMaxMemoryByte = std::min(DivRoundHalfEven(static_cast<__int128>(total) * Value, 100), MaxUsableMemory);
}

void TTesselCustomMemoryManager::SetTempDir(const std::string& Value) {
  if (!FInitialized) FTempDir = Value;
}

void TTesselCustomMemoryManager::SetTempName(const std::string& Value) {
  if (!FInitialized) FTempName = Value;
}

void TTesselCustomMemoryManager::SetSwapLimits(const TTesselTileSwapLimits& Value) {
  if (!FInitialized) FSwapLimits = Value;
}

void TTesselCustomMemoryManager::Initialize(TTesselMemoryManagerAllocator Allocator) {
  if (FInitialized) return;
  const int64_t maxTileCacheSize = std::min(FMaxMemoryByte, MaxUsableMemory);
  std::string dir = FTempDir.empty() ? TesselTempFolder() : FTempDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::filesystem::create_directories(dir);
  FTempDir = dir;

  TTesselCustomMemoryAllocator* created = nullptr;
  switch (Allocator) {
    case TTesselMemoryManagerAllocator::Default:
      created = new TTesselDefaultMemoryAllocator(maxTileCacheSize);
      break;
    case TTesselMemoryManagerAllocator::Caching:
      created = new TTesselCachingMemoryAllocator(maxTileCacheSize);
      break;
    default:
      // Raises before anything is created, leaving the manager uninitialised.
      throw std::invalid_argument("Unsupported Tessel memory manager allocator");
  }
  FAllocator = created;
  try {
    FCache = new TTesselTileCache(maxTileCacheSize, dir + "/" + FTempName, FSwapLimits);
  } catch (...) {
    delete FAllocator;
    FAllocator = nullptr;
    throw;
  }
  TTesselTileCache* cache = FCache;
  // Each Budget() call asks the cache afresh instead of using a value copied here.
  FAllocator->SetBudgetSource([cache] { return cache->MaxUseableSize(); });
  FInitialized = true;
}

void TTesselCustomMemoryManager::ReserveMemory(int64_t Bytes) {
  // Example: a budget of 1000 bytes and a request of 400 gives 250. The cache makes room first,
  // then the allocator gives back cached blocks; each step is skipped while its object does not
  // exist.
  Bytes = std::min(Bytes, DivRoundHalfEven(FMaxMemoryByte, 4));
  if (FCache) FCache->MakeRoom(Bytes);
  if (FAllocator) FAllocator->Discard(Bytes);
}

int64_t TTesselCustomMemoryManager::AvailableFreeMemory(TTesselMemoryManagerMemory) {
  const int64_t disk = TesselFreeDiskSpace(FTempDir.empty() ? TesselTempFolder() : FTempDir);
  // A failed query reports the largest int64, which stays large after the reserve is taken off; a
  // volume with less than the reserve counts as 0 free.
  const int64_t freeDisk = std::max<int64_t>(0, disk - DiskReserve);
  FFreeDisk.store(freeDisk, std::memory_order_relaxed);
  // Free disk is no memory: the swap files take what is pushed out to make room, they
  // do not make room for a document larger than the budget. Both kinds answer the
  // budget less the blocks in use.
  return FMaxMemoryByte - (FCache ? FCache->CurrentSize() : 0);
}

}  // namespace velvorin
