#pragma once
// The slot array of a tile manager: one tile pointer per tile number, held in groups of
// slots that are made when a tile first enters them, so a manager that keeps only a few
// tiles of a large bitmap (an undo capture, a sparse copy) costs a few groups, not a
// slot for every tile.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/SpinLock.h"
#include "tessel/Tile.h"

namespace velvorin {

class TTesselTileManagerList {
 public:
  static constexpr int64_t SlotCharge = 8;  // fixed memory per slot

  TTesselTileManagerList() = default;
  TTesselTileManagerList(const TTesselTileManagerList&) = delete;
  TTesselTileManagerList& operator=(const TTesselTileManagerList&) = delete;

  // Once: cols x rows empty slots, charged to the tile cache's fixed memory.
  void InitTiles(int Cols, int Rows);
  // Returns the charge, trims the allocator and empties the array.
  void ReleaseTiles();
  bool Initialized();
  TTesselTile* GetTile(int32_t TileNum);
  void AddTile(int32_t TileNum, TTesselTile* Tile);
  void RemoveTile(int32_t TileNum);
  int32_t TileCount();
  // The numbers of the slots holding a tile, read under one lock.
  std::vector<int32_t> UsedTileNumbers();

 private:
  static constexpr int32_t GroupShift = 6;
  static constexpr int32_t GroupSlots = 1 << GroupShift;
  struct TGroup {
    std::atomic<TTesselTile*> Slots[GroupSlots];
  };

  // The groups, made when a tile first enters them; a null group holds no tile.
  std::unique_ptr<std::atomic<TGroup*>[]> FGroups;
  int32_t FCount = 0;
  bool FInitialized = false;
  TSpinLock FLock;
};

}  // namespace velvorin
