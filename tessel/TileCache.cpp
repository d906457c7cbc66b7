#include "tessel/TileCache.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/Format.h"
#include "tessel/Logger.h"
#include "tessel/MemoryAllocator.h"
#include "tessel/MemoryManager.h"
#include "tessel/TileHelper.h"
#include "tessel/TileManager.h"
#include "tessel/TileSwap.h"

namespace velvorin {

TTesselTileCache::TTesselTileCache(int64_t maxTileCacheSize, const std::string& swapFile,
                                   TTesselTileSwapLimits swapLimits)
    : FMaxTileCacheSize(maxTileCacheSize), FLockedMemoryMax(maxTileCacheSize / 2) {
  // Swap-file records are fixed memory of this cache.
  FSwap = std::make_unique<TTesselTileSwap>(swapFile, swapLimits, [this](int64_t bytes) {
    if (bytes >= 0)
      LockMemory(bytes);
    else
      UnLockMemory(-bytes);
  });
}

TTesselTileCache::~TTesselTileCache() {
  // The swap files are deleted first; they return their fixed memory to this cache.
  try {
    FSwap.reset();
  } catch (const std::exception& e) {
    TTesselLogger::Error(&e, "TTesselTileCache: closing the swap files");
  }
  if (FTileList.Count() != 0)
    TTesselLogger::Error(Format("TTesselTileCache: %llu tiles were not released",
                                static_cast<unsigned long long>(FTileList.Count())));
  if (FLockedMemoryReserved.load() != StaticReserve) TTesselLogger::Error("There is still memory locked");
}

int64_t TTesselTileCache::MaxUseableSize() const {
  const int64_t fixed = std::min(FLockedMemoryReserved.load(std::memory_order_relaxed), FLockedMemoryMax);
  return std::max<int64_t>(0, FMaxTileCacheSize - fixed);
}

int64_t TTesselTileCache::CurrentSize() const {
  return std::max<int64_t>(0, MaxUseableSize() - FreeBytes(0));
}

int64_t TTesselTileCache::FreeBytes(int bpp) const { return std::max<int64_t>(0, TesselAllocator().Available(bpp)); }

void TTesselTileCache::WaitForGlobalLock() const {
  while (FGlobalLock.IsLocked()) std::this_thread::yield();
}

TTesselTile* TTesselTileCache::NewTile(int width, int height, int bpp) {
  if (width < 0 || height < 0 || bpp < 0 || width > TesselTileSize || height > TesselTileSize ||
      bpp > TesselTileMaxBpp)
    return nullptr;
  auto* tile = new TTesselTile;
  TileInit(tile, width, height, bpp);
  LockMemory(TileRecordCharge);
  FTileList.Add(tile);
  return tile;
}

void TTesselTileCache::LockTile(TTesselTile* tile, bool fillInvalid) {
  if (!tile) return;
  WaitForGlobalLock();
  tile->Lock.Enter();
  bool counted = false;
  bool allocatedHere = false;
  const bool wasValid = tile->Has(TTesselTileFlag::Valid);
  try {
    if (tile->RefCount() == 0xFFFF) throw ETesselAssertion("TTesselTileCache.LockTile: Too many locks on tile!");
    tile->Counts.fetch_add(TTesselTile::RefOne, std::memory_order_acq_rel);
    counted = true;
    FTileList.MoveToEnd(tile);
    if (!tile->Data) {
      TTesselCustomMemoryAllocator& allocator = TesselAllocator();
      bool ok = true;
      if (std::max<int64_t>(0, allocator.Available(tile->Bpp)) <= tile->Size) {
        FGlobalLock.Enter();
        try {
          MakeRoomInternal(2 * static_cast<int64_t>(tile->Size), tile);
        } catch (...) {
          FGlobalLock.Exit();
          throw;
        }
        FGlobalLock.Exit();
        ok = std::max<int64_t>(0, allocator.Available(tile->Bpp)) >= tile->Size;
      }
      if (!ok) throw ETesselAssertion("TTesselTileCache.LockTile: No more room in cache for tile!");
      if (!tile->Data) {
        allocator.Allocate(tile);
        allocatedHere = true;
        tile->Exclude(TTesselTileFlag::Valid);
      }
      if (tile->HasSwapSlot()) FSwap->ReadTile(tile);
    }
    if (!tile->Has(TTesselTileFlag::Valid) && !fillInvalid) {
      tile->Include(TTesselTileFlag::Valid);
    } else if (!tile->Has(TTesselTileFlag::Valid)) {
      TTesselTileLink* first = std::atomic_ref<TTesselTileLink*>(tile->Owners).load(std::memory_order_acquire);
      if (first) first->TileManager->ValidateTile(tile);
    }
  } catch (...) {
    // Undo what this call did: a kept count would pin the tile forever, and a block
    // left half-read would hide the pixels still waiting in the swap slot.
    if (allocatedHere && tile->Data && !tile->Has(TTesselTileFlag::Valid)) {
      try {
        TileFreeData(tile);
      } catch (...) {
      }
      if (wasValid) tile->Include(TTesselTileFlag::Valid);
    }
    if (counted) tile->Counts.fetch_sub(TTesselTile::RefOne, std::memory_order_acq_rel);
    tile->Lock.Exit();
    throw;
  }
  tile->Lock.Exit();
}

void TTesselTileCache::UnLockTile(TTesselTile* tile) {
  if (!tile) return;
  WaitForGlobalLock();
  tile->Lock.Enter();
  if (tile->RefCount() == 0) {
    tile->Lock.Exit();
    throw ETesselAssertion("TTesselTileCache.UnLockTile: Tile is not locked!");
  }
  const uint32_t before = tile->Counts.fetch_sub(TTesselTile::RefOne, std::memory_order_acq_rel);
  // Exactly one thread sees both counts reach zero: this one or the last detach.
  if (before == TTesselTile::RefOne && ReleaseTile(tile)) return;
  tile->Lock.Exit();
}

bool TTesselTileCache::ReleaseTile(TTesselTile* tile) {
  if (!tile || tile->Counts.load() != 0) return false;
  FSwap->DeleteTile(tile);
  FTileList.Remove(tile);
  if (tile->Counts.load() != 0) return false;
  if (tile->Owners) throw ETesselAssertion("There is still an owner");
  TileFreeData(tile);
  delete tile;
  UnLockMemory(TileRecordCharge);
  return true;
}

void TTesselTileCache::InvalidateTile(TTesselTile* tile) {
  if (!tile) return;
  WaitForGlobalLock();
  std::lock_guard guard(tile->Lock);
  if (tile->Data && tile->RefCount() == 0) {
    TesselAllocator().Release(tile);
    tile->Data = nullptr;
    tile->DataOwner = nullptr;
  }
  FSwap->DeleteTile(tile);
  tile->Exclude(TTesselTileFlag::Valid);
}

void TTesselTileCache::MakeRoom(int64_t roomSpace) {
  if (!FGlobalLock.TryEnter()) return;
  std::lock_guard guard(FGlobalLock, std::adopt_lock);
  MakeRoomInternal(roomSpace, nullptr);
}

void TTesselTileCache::SwapOut(TTesselTile* tile) {
  if (tile->Has(TTesselTileFlag::Dirty) || !tile->HasSwapSlot()) FSwap->WriteTile(tile);
  if (tile->Has(TTesselTileFlag::Dirty))
    throw ETesselAssertion("TTesselTileCache.MakeRoomInternal: Tile is still dirty");
  if (tile->Data) {
    TesselAllocator().Release(tile);
    tile->Data = nullptr;
    tile->DataOwner = nullptr;
  }
}

void TTesselTileCache::MakeRoomInternal(int64_t roomSpace, TTesselTile* except) {
  const int bpp = except ? except->Bpp : 0;
  if (FreeBytes(bpp) > roomSpace) return;
  // Tiles without a block have nothing to give; they go to the end as they are
  // passed, so that later walks find the blocks near the front instead of stepping
  // over every swapped-out tile again. The walk is bounded by the list's length.
  TSpinLock& listLock = FTileList.Lock();
  listLock.Enter();
  TTesselTile* tile = FTileList.LockedFirst();
  for (uint64_t steps = FTileList.Count(); tile && steps > 0; --steps) {
    if (FreeBytes(bpp) > roomSpace) break;
    TTesselTile* next = tile->NextTile;
    if (tile == except || tile->RefCount() != 0 || !tile->Lock.TryEnter()) {
      tile = next;
      continue;
    }
    if (tile->RefCount() != 0) {
      tile->Lock.Exit();
    } else if (!tile->Data) {
      FTileList.LockedMoveToEnd(tile);
      tile->Lock.Exit();
    } else {
      // The tile's own lock keeps it in the list while the list lock is let go for
      // the swap output.
      listLock.Exit();
      try {
        SwapOut(tile);
      } catch (...) {
        tile->Lock.Exit();
        throw;
      }
      listLock.Enter();
      next = tile->NextTile;
      FTileList.LockedMoveToEnd(tile);
      tile->Lock.Exit();
    }
    tile = next;
  }
  listLock.Exit();
  TesselAllocator().Trim();
}

void TTesselTileCache::LockMemory(int64_t size) { FLockedMemoryReserved.fetch_add(size); }

void TTesselTileCache::UnLockMemory(int64_t size) {
  const int64_t now = FLockedMemoryReserved.fetch_sub(size) - size;
  if (now < 0) throw ETesselAssertion("Unlocking invalid memory!");
  if (now < StaticReserve) throw ETesselAssertion("Unlocking static memory!");
}

}  // namespace velvorin
