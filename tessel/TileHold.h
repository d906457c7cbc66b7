#pragma once
// A tile lock taken from a manager (GetTile with options, GetTileToOverwrite), given
// back when the scope ends, on every path out. A null tile holds nothing.
#include "tessel/TileManager.h"

namespace velvorin {

class TTesselTileHold {
 public:
  TTesselTileHold(TTesselTileManager& Manager, TTesselTile* Tile) : FManager(Manager), FTile(Tile) {}
  ~TTesselTileHold() { FManager.ReleaseTile(FTile); }
  TTesselTileHold(const TTesselTileHold&) = delete;
  TTesselTileHold& operator=(const TTesselTileHold&) = delete;

  TTesselTile* Tile() const { return FTile; }

 private:
  TTesselTileManager& FManager;
  TTesselTile* FTile;
};

}  // namespace velvorin
