#pragma once
// A tile of a tile manager locked for one scope and given back on every path out.
#include <cstdint>

#include "tessel/TileManager.h"

namespace velvorin {

class TPaintCoreTileLock {
 public:
  // The tile holding pixel (X, Y), locked per Options; empty where the manager has none.
  TPaintCoreTileLock(TTesselTileManager* Manager, int32_t X, int32_t Y, TTesselGetTileOptions Options)
      : FManager(Manager), FTile(Manager ? Manager->GetTile(X, Y, Options) : nullptr) {}
  ~TPaintCoreTileLock() {
    if (FTile) FManager->ReleaseTile(FTile);
  }
  TPaintCoreTileLock(const TPaintCoreTileLock&) = delete;
  TPaintCoreTileLock& operator=(const TPaintCoreTileLock&) = delete;

  TTesselTile* Tile() const { return FTile; }
  explicit operator bool() const { return FTile != nullptr; }

 private:
  TTesselTileManager* FManager;
  TTesselTile* FTile;
};

}  // namespace velvorin
