#pragma once
// The process-wide tile cache: creates and frees tile records, keeps every tile in
// one least-recently-used list, brings a tile's pixels into memory when it is locked
// and makes room by writing unlocked tiles to swap when the budget is spent.
//
// Lock order: the global lock, a tile's lock, the list's lock, then the allocator's
// and the swap files' locks. A thread holding a tile lock may take the global lock;
// the thread that makes room takes tile locks only without waiting.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/SpinLock.h"
#include "tessel/Tile.h"
#include "tessel/TileCacheList.h"
#include "tessel/TileSwap.h"

namespace velvorin {

class TTesselCustomMemoryAllocator;

class TTesselTileCache {
 public:
  static constexpr int64_t StaticReserve = 10485760;  // fixed memory charged from the start
  static constexpr int64_t TileRecordCharge = 64;

  TTesselTileCache(int64_t MaxTileCacheSize, const std::string& SwapFile, TTesselTileSwapLimits SwapLimits = {});
  ~TTesselTileCache();
  TTesselTileCache(const TTesselTileCache&) = delete;
  TTesselTileCache& operator=(const TTesselTileCache&) = delete;

  int64_t MaxSize() const { return FMaxTileCacheSize; }
  // The budget less the fixed memory charged (capped at half the budget).
  int64_t MaxUseableSize() const;
  // Bytes of tile blocks in use.
  int64_t CurrentSize() const;
  int64_t LockedMemoryReserved() const { return FLockedMemoryReserved.load(); }
  TTesselTileCacheTileList& TileList() { return FTileList; }
  TTesselTileSwap& Swap() { return *FSwap; }
  TSpinLock& GlobalLock() { return FGlobalLock; }

  // nullptr (and nothing added) when the size or depth is out of range.
  TTesselTile* NewTile(int Width, int Height, int Bpp);
  // Makes the pixels present and valid and counts one lock. On failure the count is
  // not kept, so a failed lock never pins the tile. Without fillInvalid an invalid
  // tile is only marked valid: for a caller that writes every pixel of it at once.
  // A tile already in memory costs its own spin lock only: no cache-wide lock.
  void LockTile(TTesselTile* Tile, bool FillInvalid = true);
  // LockTile in two steps: PinTile counts the lock (room is then never made from the
  // tile), LockPinnedTile makes the pixels present and valid, and takes the count
  // back when it fails. A tile manager pins under its slot lock and fills after it.
  void PinTile(TTesselTile* Tile);
  void LockPinnedTile(TTesselTile* Tile, bool FillInvalid = true);
  // Counts one lock less; frees the tile when no position and no lock holds it.
  void UnLockTile(TTesselTile* Tile);
  // Frees a tile that no position and no lock holds.
  bool ReleaseTile(TTesselTile* Tile);
  // Drops the pixels in memory and in swap and clears Valid. A block that someone
  // has locked is kept (and refilled on the next lock) rather than freed under them.
  void InvalidateTile(TTesselTile* Tile);
  // Makes room for roomSpace bytes unless another thread is making room already.
  void MakeRoom(int64_t RoomSpace);
  void LockMemory(int64_t Size);
  void UnLockMemory(int64_t Size);

  // Spins until nobody holds the global lock, without taking it.
  void WaitForGlobalLock() const;

 private:
  void MakeRoomInternal(int64_t RoomSpace, TTesselTile* Except);
  void SwapOut(TTesselTile* Tile);
  int64_t FreeBytes(int Bpp) const;
  // Brings the block of a tile without one (caller holds the tile's lock).
  void MakePresent(TTesselTile* Tile, bool& AllocatedHere);
  // The next use stamp: ascending on each thread, roughly ascending across threads.
  uint32_t NextUseStamp();

  int64_t FMaxTileCacheSize;
  TTesselTileCacheTileList FTileList;
  std::unique_ptr<TTesselTileSwap> FSwap;
  std::atomic<int64_t> FLockedMemoryReserved{StaticReserve};
  int64_t FLockedMemoryMax;
  mutable TSpinLock FGlobalLock;
  std::atomic<uint32_t> FUseClock{0};
};

}  // namespace velvorin
