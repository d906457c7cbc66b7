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

  void Add(TTesselTile* Tile);
  // Unlinks and clears the tile's links; nothing when the tile is not in the list.
  void Remove(TTesselTile* Tile);
  void MoveToEnd(TTesselTile* Tile);
  TTesselTile* GetFirst();
  uint64_t Count() const { return FCount.load(std::memory_order_relaxed); }

  // For a walk over the list: hold Lock() while reading links, and use the
  // Locked* operations meanwhile.
  TSpinLock& Lock() { return FLock; }
  TTesselTile* LockedFirst() const { return FFirstTile; }
  void LockedMoveToEnd(TTesselTile* Tile);

 private:
  void Unlink(TTesselTile* Tile);
  void Append(TTesselTile* Tile);
  bool Contains(const TTesselTile* Tile) const { return Tile->PrevTile || FFirstTile == Tile; }

  std::atomic<uint64_t> FCount{0};
  TTesselTile* FFirstTile = nullptr;
  TTesselTile* FLastTile = nullptr;
  TSpinLock FLock;
};

}  // namespace velvorin
