#pragma once
// The tile cache's least-recently-used list: intrusive (the links live in the tile
// records), from the least recently locked tile (first) to the most recent (last).
#include <atomic>
#include <cstdint>

#include "platform/SpinLock.h"
#include "tessel/Tile.h"

namespace velvorin {

class TTesselTileCacheTileList {
 public:
  TTesselTileCacheTileList() = default;
  TTesselTileCacheTileList(const TTesselTileCacheTileList&) = delete;
  TTesselTileCacheTileList& operator=(const TTesselTileCacheTileList&) = delete;

  void Add(TTesselTile* tile);
  // Unlinks and clears the tile's links; nothing when the tile is not in the list.
  void Remove(TTesselTile* tile);
  void MoveToEnd(TTesselTile* tile);
  TTesselTile* GetFirst();
  uint64_t Count() const { return FCount.load(std::memory_order_relaxed); }

  // For a walk over the list: hold Lock() while reading links, and use the
  // Locked* operations meanwhile.
  TSpinLock& Lock() { return FLock; }
  TTesselTile* LockedFirst() const { return FFirstTile; }
  void LockedMoveToEnd(TTesselTile* tile);

 private:
  void Unlink(TTesselTile* tile);
  void Append(TTesselTile* tile);
  bool Contains(const TTesselTile* tile) const { return tile->PrevTile || FFirstTile == tile; }

  std::atomic<uint64_t> FCount{0};
  TTesselTile* FFirstTile = nullptr;
  TTesselTile* FLastTile = nullptr;
  TSpinLock FLock;
};

}  // namespace velvorin
