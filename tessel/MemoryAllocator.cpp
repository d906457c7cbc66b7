/*
 * Implements two tile allocators that count held bytes in FAllocated against a budget. The default
 * one gives each tile a heap block of Tile->Size bytes and frees it on release. The caching one
 * sizes blocks by tile depth with BlockSize, keeps released blocks per depth under FLock for
 * reuse, and evicts cached blocks, highest depth first, when room runs short in Allocate, Trim or
 * Discard. Both destructors log an error through TTesselLogger when counted bytes remain.
 */
#include "tessel/MemoryAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

#include "tessel/Logger.h"

namespace velvorin {

namespace {

void CheckDepth(const TTesselTile* Tile) {
  // Runs before any FCache list is indexed by the depth.
  if (Tile->Bpp > TesselTileMaxBpp) throw ETesselAssertion("Tile depth out of range");
}

void* HeapBlock(int64_t Size) {
  // At least one byte is requested, so a zero Size still yields a block; a null result becomes
  // std::bad_alloc.
  void* block = std::malloc(static_cast<size_t>(std::max<int64_t>(Size, 1)));
  if (!block) throw std::bad_alloc();
  return block;
}

}  // namespace

// ---- TTesselCustomMemoryAllocator --------------------------------------------------

TTesselCustomMemoryAllocator::TTesselCustomMemoryAllocator(int64_t MaxSize) : FMaxSize(MaxSize) {}

TTesselCustomMemoryAllocator::~TTesselCustomMemoryAllocator() = default;

int64_t TTesselCustomMemoryAllocator::Budget() const {
  if (FBudgetSource) return FBudgetSource();
  return FMaxSize;
}

int64_t TTesselCustomMemoryAllocator::Available(int) const {
  // Clamped at 0: neither allocator here refuses a request over budget.
  return std::max<int64_t>(0, Budget() - Allocated());
}

void TTesselCustomMemoryAllocator::CheckReleased() const {
  if (Allocated() != 0) TTesselLogger::Error("There is still memory allocated!");
}

// ---- TTesselDefaultMemoryAllocator -------------------------------------------------

TTesselDefaultMemoryAllocator::~TTesselDefaultMemoryAllocator() { CheckReleased(); }

void TTesselDefaultMemoryAllocator::Allocate(TTesselTile* Tile) {
  if (!Tile) return;
  CheckDepth(Tile);
  Tile->Data = HeapBlock(Tile->Size);
  // Release subtracts the same Size field, so Size must not change while the block is held.
  FAllocated.fetch_add(Tile->Size, std::memory_order_acq_rel);
}

void TTesselDefaultMemoryAllocator::Release(TTesselTile* Tile) {
  if (!Tile || !Tile->Data) return;
  std::free(Tile->Data);
  Tile->Data = nullptr;
  FAllocated.fetch_sub(Tile->Size, std::memory_order_acq_rel);
}

// ---- TTesselCachingMemoryAllocator -------------------------------------------------

TTesselCachingMemoryAllocator::TTesselCachingMemoryAllocator(int64_t MaxSize)
    : TTesselCustomMemoryAllocator(MaxSize) {
  // Depth 0 has no list; Release frees those blocks at once. ListCharge counts the reserved list
  // storage and the destructor removes it before CheckReleased.
  for (int n = 1; n <= TesselTileMaxBpp; ++n) FCache[n].reserve(ListCapacity);
  FAllocated.fetch_add(ListCharge, std::memory_order_acq_rel);
}

TTesselCachingMemoryAllocator::~TTesselCachingMemoryAllocator() {
  {
    std::lock_guard guard(FLock);
    for (auto& list : FCache) {
      for (void* block : list) std::free(block);
      list.clear();
    }
    FCacheSize.store(0, std::memory_order_release);
  }
  FAllocated.fetch_sub(ListCharge, std::memory_order_acq_rel);
  CheckReleased();
}

int64_t TTesselCachingMemoryAllocator::Unreserved() const {
  return Budget() - CacheSize() - Allocated();
}

// Callers hold FLock. Stops once at least Target bytes are freed, so it may overshoot by less than
// one block, or free less when the cache empties.
void TTesselCachingMemoryAllocator::FreeCached(int64_t Target) {
  int64_t freed = 0;
  for (int n = TesselTileMaxBpp; n >= 1; --n) {
    auto& list = FCache[n];
    const int64_t size = BlockSize(n);
    while (!list.empty()) {
      std::free(list.back());
      list.pop_back();
      FCacheSize.fetch_sub(size, std::memory_order_acq_rel);
      freed += size;
      if (freed >= Target) return;
    }
  }
}

void TTesselCachingMemoryAllocator::Allocate(TTesselTile* Tile) {
  if (!Tile) return;
  CheckDepth(Tile);
  const int n = Tile->Bpp;
  const int64_t size = BlockSize(n);
  // The budget is asked before the lock: it calls out of the allocator.
  const int64_t budget = Budget();
  void* block = nullptr;
  {
    std::lock_guard guard(FLock);
    auto& list = FCache[n];
    if (!list.empty()) {
      block = list.back();
      list.pop_back();
      FCacheSize.fetch_sub(size, std::memory_order_acq_rel);
    } else {
      // Budget 100, cache 60, allocated 30 and size 16 give 10, so at least 32 cached bytes are
      // freed before the heap is asked.
      const int64_t free = std::max<int64_t>(0, budget - CacheSize() - Allocated());
      if (free < size && n != 0) FreeCached(2 * size);
      block = HeapBlock(size);
    }
  }
  Tile->Data = block;
  // Counted with BlockSize, not Tile->Size, matching Release.
  FAllocated.fetch_add(size, std::memory_order_acq_rel);
}

void TTesselCachingMemoryAllocator::Release(TTesselTile* Tile) {
  if (!Tile || !Tile->Data) return;
  CheckDepth(Tile);
  const int n = Tile->Bpp;
  const int64_t size = BlockSize(n);
  {
    std::lock_guard guard(FLock);
    if (n == 0) {
      std::free(Tile->Data);
    } else {
      FCache[n].push_back(Tile->Data);
      FCacheSize.fetch_add(size, std::memory_order_acq_rel);
    }
  }
  Tile->Data = nullptr;
  FAllocated.fetch_sub(size, std::memory_order_acq_rel);
}

void TTesselCachingMemoryAllocator::Trim() {
  const int64_t deficit = Unreserved();
  // Acts only when over budget and frees twice the overrun: budget 100, cache 50, allocated 70
  // give -20, so 40 bytes are targeted.
  if (deficit >= 0) return;
  std::lock_guard guard(FLock);
  FreeCached(-2 * deficit);
}

void TTesselCachingMemoryAllocator::Discard(int64_t Required) {
  const int64_t free = std::max<int64_t>(0, Unreserved());
  // Frees only the shortfall: 10 unreserved bytes and Required 30 free at least 20 cached bytes.
  if (free >= Required) return;
  std::lock_guard guard(FLock);
  FreeCached(Required - free);
}

size_t TTesselCachingMemoryAllocator::CachedBlocks(int Bpp) {
  if (Bpp < 1 || Bpp > TesselTileMaxBpp) return 0;
  std::lock_guard guard(FLock);
  return FCache[Bpp].size();
}

}  // namespace velvorin
