#include "tessel/TileCacheList.h"

#include <mutex>

namespace velvorin {

void TTesselTileCacheTileList::Append(TTesselTile* tile) {
  tile->NextTile = nullptr;
  tile->PrevTile = FLastTile;
  if (FLastTile)
    FLastTile->NextTile = tile;
  else
    FFirstTile = tile;
  FLastTile = tile;
}

void TTesselTileCacheTileList::Unlink(TTesselTile* tile) {
  if (tile->PrevTile)
    tile->PrevTile->NextTile = tile->NextTile;
  else
    FFirstTile = tile->NextTile;
  if (tile->NextTile)
    tile->NextTile->PrevTile = tile->PrevTile;
  else
    FLastTile = tile->PrevTile;
  tile->NextTile = nullptr;
  tile->PrevTile = nullptr;
}

void TTesselTileCacheTileList::Add(TTesselTile* tile) {
  std::lock_guard guard(FLock);
  Append(tile);
  FCount.fetch_add(1, std::memory_order_relaxed);
}

void TTesselTileCacheTileList::Remove(TTesselTile* tile) {
  std::lock_guard guard(FLock);
  if (!Contains(tile)) return;
  Unlink(tile);
  FCount.fetch_sub(1, std::memory_order_relaxed);
}

void TTesselTileCacheTileList::MoveToEnd(TTesselTile* tile) {
  std::lock_guard guard(FLock);
  LockedMoveToEnd(tile);
}

void TTesselTileCacheTileList::LockedMoveToEnd(TTesselTile* tile) {
  if (FLastTile == tile || !Contains(tile)) return;
  Unlink(tile);
  Append(tile);
}

TTesselTile* TTesselTileCacheTileList::GetFirst() {
  std::lock_guard guard(FLock);
  return FFirstTile;
}

}  // namespace velvorin
