/*
 * Keeps the tile cache's intrusive list of tiles. Add, Remove, MoveToEnd and GetFirst take the
 * list's spin lock themselves. Unlink, Append and LockedMoveToEnd expect the caller to hold that
 * lock already.
 */
#include "tessel/TileCacheList.h"

#include <mutex>

namespace velvorin {

void TTesselTileCacheTileList::Append(TTesselTile* Tile) {
  Tile->NextTile = nullptr;
  Tile->PrevTile = FLastTile;
  if (FLastTile)
    FLastTile->NextTile = Tile;
  else
    FFirstTile = Tile;
  FLastTile = Tile;
}

void TTesselTileCacheTileList::Unlink(TTesselTile* Tile) {
  if (Tile->PrevTile)
    Tile->PrevTile->NextTile = Tile->NextTile;
  else
    FFirstTile = Tile->NextTile;
  if (Tile->NextTile)
    Tile->NextTile->PrevTile = Tile->PrevTile;
  else
    FLastTile = Tile->PrevTile;
  // Clearing both links lets Contains see an unlinked tile (no PrevTile, not first) as out of the
  // list, which Remove and LockedMoveToEnd rely on.
  Tile->NextTile = nullptr;
  Tile->PrevTile = nullptr;
}

void TTesselTileCacheTileList::Add(TTesselTile* Tile) {
  std::lock_guard guard(FLock);
  Append(Tile);
  FCount.fetch_add(1, std::memory_order_relaxed);
}

void TTesselTileCacheTileList::Remove(TTesselTile* Tile) {
  std::lock_guard guard(FLock);
  if (!Contains(Tile)) return;
  Unlink(Tile);
  FCount.fetch_sub(1, std::memory_order_relaxed);
}

void TTesselTileCacheTileList::MoveToEnd(TTesselTile* Tile) {
  std::lock_guard guard(FLock);
  LockedMoveToEnd(Tile);
}

void TTesselTileCacheTileList::LockedMoveToEnd(TTesselTile* Tile) {
  // A tile already last needs no move, and a removed tile is never appended again.
  if (FLastTile == Tile || !Contains(Tile)) return;
  Unlink(Tile);
  Append(Tile);
}

TTesselTile* TTesselTileCacheTileList::GetFirst() {
  std::lock_guard guard(FLock);
  return FFirstTile;
}

}  // namespace velvorin
