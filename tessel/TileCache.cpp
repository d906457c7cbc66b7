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

TTesselTileCache::TTesselTileCache(int64_t MaxTileCacheSize, const std::string& SwapFile,
                                   TTesselTileSwapLimits SwapLimits)
    : FMaxTileCacheSize(MaxTileCacheSize), FLockedMemoryMax(MaxTileCacheSize / 2) {
  // Swap-file records are fixed memory of this cache.
  FSwap = std::make_unique<TTesselTileSwap>(SwapFile, SwapLimits, [this](int64_t Bytes) {
    if (Bytes >= 0)
      LockMemory(Bytes);
    else
      UnLockMemory(-Bytes);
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

int64_t TTesselTileCache::FreeBytes(int Bpp) const { return std::max<int64_t>(0, TesselAllocator().Available(Bpp)); }

void TTesselTileCache::WaitForGlobalLock() const {
  while (FGlobalLock.IsLocked()) std::this_thread::yield();
}

TTesselTile* TTesselTileCache::NewTile(int Width, int Height, int Bpp) {
  if (Width < 0 || Height < 0 || Bpp < 0 || Width > TesselTileSize || Height > TesselTileSize ||
      Bpp > TesselTileMaxBpp)
    return nullptr;
  auto* tile = new TTesselTile;
  TileInit(tile, Width, Height, Bpp);
  LockMemory(TileRecordCharge);
  FTileList.Add(tile);
  return tile;
}

void TTesselTileCache::LockTile(TTesselTile* Tile, bool FillInvalid) {
  if (!Tile) return;
  WaitForGlobalLock();
  Tile->Lock.Enter();
  bool counted = false;
  bool allocatedHere = false;
  const bool wasValid = Tile->Has(TTesselTileFlag::Valid);
  try {
    if (Tile->RefCount() == 0xFFFF) throw ETesselAssertion("TTesselTileCache.LockTile: Too many locks on tile!");
    Tile->Counts.fetch_add(TTesselTile::RefOne, std::memory_order_acq_rel);
    counted = true;
    FTileList.MoveToEnd(Tile);
    if (!Tile->Data) {
      TTesselCustomMemoryAllocator& allocator = TesselAllocator();
      bool ok = true;
      if (std::max<int64_t>(0, allocator.Available(Tile->Bpp)) <= Tile->Size) {
        FGlobalLock.Enter();
        try {
          MakeRoomInternal(2 * static_cast<int64_t>(Tile->Size), Tile);
        } catch (...) {
          FGlobalLock.Exit();
          throw;
        }
        FGlobalLock.Exit();
        ok = std::max<int64_t>(0, allocator.Available(Tile->Bpp)) >= Tile->Size;
      }
      if (!ok) throw ETesselAssertion("TTesselTileCache.LockTile: No more room in cache for tile!");
      if (!Tile->Data) {
        allocator.Allocate(Tile);
        allocatedHere = true;
        Tile->Exclude(TTesselTileFlag::Valid);
      }
      if (Tile->HasSwapSlot()) FSwap->ReadTile(Tile);
    }
    if (!Tile->Has(TTesselTileFlag::Valid) && !FillInvalid) {
      Tile->Include(TTesselTileFlag::Valid);
    } else if (!Tile->Has(TTesselTileFlag::Valid)) {
      TTesselTileLink* first = std::atomic_ref<TTesselTileLink*>(Tile->Owners).load(std::memory_order_acquire);
      if (first) first->TileManager->ValidateTile(Tile);
    }
  } catch (...) {
    // Undo what this call did: a kept count would pin the tile forever, and a block
    // left half-read would hide the pixels still waiting in the swap slot.
    if (allocatedHere && Tile->Data && !Tile->Has(TTesselTileFlag::Valid)) {
      try {
        TileFreeData(Tile);
      } catch (...) {
      }
      if (wasValid) Tile->Include(TTesselTileFlag::Valid);
    }
    if (counted) Tile->Counts.fetch_sub(TTesselTile::RefOne, std::memory_order_acq_rel);
    Tile->Lock.Exit();
    throw;
  }
  Tile->Lock.Exit();
}

void TTesselTileCache::UnLockTile(TTesselTile* Tile) {
  if (!Tile) return;
  WaitForGlobalLock();
  Tile->Lock.Enter();
  if (Tile->RefCount() == 0) {
    Tile->Lock.Exit();
    throw ETesselAssertion("TTesselTileCache.UnLockTile: Tile is not locked!");
  }
  const uint32_t before = Tile->Counts.fetch_sub(TTesselTile::RefOne, std::memory_order_acq_rel);
  // Exactly one thread sees both counts reach zero: this one or the last detach.
  if (before == TTesselTile::RefOne && ReleaseTile(Tile)) return;
  Tile->Lock.Exit();
}

bool TTesselTileCache::ReleaseTile(TTesselTile* Tile) {
  if (!Tile || Tile->Counts.load() != 0) return false;
  FSwap->DeleteTile(Tile);
  FTileList.Remove(Tile);
  if (Tile->Counts.load() != 0) return false;
  if (Tile->Owners) throw ETesselAssertion("There is still an owner");
  TileFreeData(Tile);
  delete Tile;
  UnLockMemory(TileRecordCharge);
  return true;
}

void TTesselTileCache::InvalidateTile(TTesselTile* Tile) {
  if (!Tile) return;
  WaitForGlobalLock();
  std::lock_guard guard(Tile->Lock);
  if (Tile->Data && Tile->RefCount() == 0) {
    TesselAllocator().Release(Tile);
    Tile->Data = nullptr;
    Tile->DataOwner = nullptr;
  }
  FSwap->DeleteTile(Tile);
  Tile->Exclude(TTesselTileFlag::Valid);
}

void TTesselTileCache::MakeRoom(int64_t RoomSpace) {
  if (!FGlobalLock.TryEnter()) return;
  std::lock_guard guard(FGlobalLock, std::adopt_lock);
  MakeRoomInternal(RoomSpace, nullptr);
}

void TTesselTileCache::SwapOut(TTesselTile* Tile) {
  if (Tile->Has(TTesselTileFlag::Dirty) || !Tile->HasSwapSlot()) FSwap->WriteTile(Tile);
  if (Tile->Has(TTesselTileFlag::Dirty))
    throw ETesselAssertion("TTesselTileCache.MakeRoomInternal: Tile is still dirty");
  if (Tile->Data) {
    TesselAllocator().Release(Tile);
    Tile->Data = nullptr;
    Tile->DataOwner = nullptr;
  }
}

void TTesselTileCache::MakeRoomInternal(int64_t RoomSpace, TTesselTile* Except) {
  const int bpp = Except ? Except->Bpp : 0;
  if (FreeBytes(bpp) > RoomSpace) return;
  // Tiles without a block have nothing to give; they go to the end as they are
  // passed, so that later walks find the blocks near the front instead of stepping
  // over every swapped-out tile again. The walk is bounded by the list's length.
  TSpinLock& listLock = FTileList.Lock();
  listLock.Enter();
  TTesselTile* tile = FTileList.LockedFirst();
  for (uint64_t steps = FTileList.Count(); tile && steps > 0; --steps) {
    if (FreeBytes(bpp) > RoomSpace) break;
    TTesselTile* next = tile->NextTile;
    if (tile == Except || tile->RefCount() != 0 || !tile->Lock.TryEnter()) {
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

void TTesselTileCache::LockMemory(int64_t Size) { FLockedMemoryReserved.fetch_add(Size); }

void TTesselTileCache::UnLockMemory(int64_t Size) {
  const int64_t now = FLockedMemoryReserved.fetch_sub(Size) - Size;
  if (now < 0) throw ETesselAssertion("Unlocking invalid memory!");
  if (now < StaticReserve) throw ETesselAssertion("Unlocking static memory!");
}

}  // namespace velvorin
