#include "tessel/TileCache.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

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
  // Owner changes hold the lock for a few instructions: spin on those; room-making
  // (swap output) takes longer, and then the waiter gives its core away.
  for (int spins = 0; FGlobalLock.IsLocked(); ++spins) {
    if (spins < 64)
      CpuRelax();
    else
      std::this_thread::yield();
  }
}

uint32_t TTesselTileCache::NextUseStamp() {
  // Each thread takes stamps in runs from the shared clock, so a lock touches the
  // shared clock once in a run instead of every time.
  constexpr uint32_t Run = 64;
  thread_local uint32_t next = 0, end = 0;
  if (next == end) {
    next = FUseClock.fetch_add(Run, std::memory_order_relaxed);
    end = next + Run;
  }
  return next++;
}

TTesselTile* TTesselTileCache::NewTile(int Width, int Height, int Bpp) {
  if (Width < 0 || Height < 0 || Bpp < 0 || Width > TesselTileSize || Height > TesselTileSize ||
      Bpp > TesselTileMaxBpp)
    return nullptr;
  auto* tile = new TTesselTile;
  TileInit(tile, Width, Height, Bpp);
  tile->UseStamp = tile->PlaceStamp = NextUseStamp();
  LockMemory(TileRecordCharge);
  FTileList.Add(tile);
  return tile;
}

void TTesselTileCache::LockTile(TTesselTile* Tile, bool FillInvalid) {
  if (!Tile) return;
  PinTile(Tile);
  LockPinnedTile(Tile, FillInvalid);
}

void TTesselTileCache::PinTile(TTesselTile* Tile) {
  uint32_t counts = Tile->Counts.load(std::memory_order_relaxed);
  do {
    if ((counts >> 16) == 0xFFFF) throw ETesselAssertion("TTesselTileCache.LockTile: Too many locks on tile!");
  } while (!Tile->Counts.compare_exchange_weak(counts, counts + TTesselTile::RefOne, std::memory_order_acq_rel));
}

void TTesselTileCache::MakePresent(TTesselTile* Tile, bool& AllocatedHere) {
  // Tiles out of memory are rare and slow anyway: they take their place at the end of
  // the list at once.
  {
    std::lock_guard guard(FTileList.Lock());
    FTileList.LockedMoveToEnd(Tile);
    const uint32_t stamp = NextUseStamp();
    std::atomic_ref<uint32_t>(Tile->UseStamp).store(stamp, std::memory_order_relaxed);
    Tile->PlaceStamp = stamp;
  }
  TTesselCustomMemoryAllocator& allocator = TesselAllocator();
  bool ok = true;
  if (std::max<int64_t>(0, allocator.Available(Tile->Bpp)) <= Tile->Size) {
    std::lock_guard global(FGlobalLock);
    MakeRoomInternal(2 * static_cast<int64_t>(Tile->Size), Tile);
    ok = std::max<int64_t>(0, allocator.Available(Tile->Bpp)) >= Tile->Size;
  }
  if (!ok) throw ETesselAssertion("TTesselTileCache.LockTile: No more room in cache for tile!");
  if (!Tile->Data) {
    allocator.Allocate(Tile);
    AllocatedHere = true;
    Tile->Exclude(TTesselTileFlag::Valid);
  }
  if (Tile->HasSwapSlot()) FSwap->ReadTile(Tile);
}

void TTesselTileCache::LockPinnedTile(TTesselTile* Tile, bool FillInvalid) {
  WaitForGlobalLock();
  Tile->Lock.Enter();
  bool allocatedHere = false;
  const bool wasValid = Tile->Has(TTesselTileFlag::Valid);
  try {
    if (Tile->Data)
      std::atomic_ref<uint32_t>(Tile->UseStamp).store(NextUseStamp(), std::memory_order_relaxed);
    else
      MakePresent(Tile, allocatedHere);
    if (!Tile->Has(TTesselTileFlag::Valid) && !FillInvalid) {
      Tile->Include(TTesselTileFlag::Valid);
    } else if (!Tile->Has(TTesselTileFlag::Valid)) {
      TTesselTileLink* first = std::atomic_ref<TTesselTileLink*>(Tile->Owners).load(std::memory_order_acquire);
      if (first) first->TileManager->ValidateTile(Tile, first->TileNum);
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
    Tile->Counts.fetch_sub(TTesselTile::RefOne, std::memory_order_acq_rel);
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
  auto enough = [&] { return FreeBytes(bpp) > RoomSpace; };
  if (enough()) return;
  // Locks of tiles in memory only stamp the tile. The walk from the front gives tiles
  // used since they took their place a second chance: they go to the end of the list
  // in the order of their last use, and the walk goes on over them, so room is made
  // from the least recently locked tiles as if every lock had moved its tile. Tiles
  // without a block have nothing to give; they go to the end as they are passed, so
  // that later walks find the blocks near the front. Each round is bounded by the
  // tiles it walks.
  thread_local std::vector<TTesselTile*> usedAgain;
  usedAgain.clear();
  auto useOf = [](const TTesselTile* T) { return std::atomic_ref<const uint32_t>(T->UseStamp).load(std::memory_order_relaxed); };
  TSpinLock& listLock = FTileList.Lock();
  listLock.Enter();
  TTesselTile* tile = FTileList.LockedFirst();
  uint64_t steps = FTileList.Count();
  try {
    // A tile used again by another thread during a round comes round again; a few
    // rounds are enough to find the least recently locked tiles.
    for (int round = 0; round < 4; ++round) {
      for (; tile && steps > 0 && !enough(); --steps) {
        TTesselTile* next = tile->NextTile;
        if (tile == Except || tile->RefCount() != 0 || !tile->Lock.TryEnter()) {
          tile = next;
          continue;
        }
        if (tile->RefCount() != 0) {
          tile->Lock.Exit();
        } else if (useOf(tile) != tile->PlaceStamp) {
          usedAgain.push_back(tile);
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
            listLock.Enter();
            throw;
          }
          listLock.Enter();
          next = tile->NextTile;
          FTileList.LockedMoveToEnd(tile);
          tile->Lock.Exit();
        }
        tile = next;
      }
      if (usedAgain.empty()) break;
      // Stamps wrap: compared by their distance, the use order of tiles in memory at once.
      std::sort(usedAgain.begin(), usedAgain.end(),
                [&](const TTesselTile* A, const TTesselTile* B) { return int32_t(useOf(A) - useOf(B)) < 0; });
      for (TTesselTile* used : usedAgain) {
        used->PlaceStamp = useOf(used);
        FTileList.LockedMoveToEnd(used);
      }
      tile = usedAgain.front();
      steps = usedAgain.size();
      usedAgain.clear();
      if (enough()) break;
    }
  } catch (...) {
    listLock.Exit();
    throw;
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
