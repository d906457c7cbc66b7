#pragma once
// Creating and emptying tile records, the chain of positions that hold a tile, and
// the offset of a coordinate inside its tile.
#include <cstdint>

#include "tessel/Tile.h"

namespace velvorin {

class TTesselTileManager;

// Empties the record: no flags, counts 0, no block, no owners, no swap slot.
void TileInit(TTesselTile* Tile, int Width, int Height, int Bpp);

// Gives the tile's block back to the allocator and clears Valid.
void TileFreeData(TTesselTile* Tile);

// Entry c + 32767 holds c mod 64 with the sign of c, for c = -32767 .. 32768.
extern int8_t TileOffsetTable[65536];
void BuildTileOffsetTable();
inline int TileOffset(int C) { return TileOffsetTable[C + 32767]; }

// The owner chain; every call runs with the tile cache's global lock held.
void TesselTile_AddOwner(TTesselTile* Tile, TTesselTileManager* Manager, int32_t TileNum);
void TesselTile_RemoveOwner(TTesselTileManager* Manager, int32_t TileNum);
int32_t TesselTile_GetOwnerTileNum(TTesselTile* Tile, TTesselTileManager* Manager);

}  // namespace velvorin
