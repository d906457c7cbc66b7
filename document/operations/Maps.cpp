/*
 * Handles the tiles of TProxyPixelMap. The view keeps one tile-manager tile locked; Move swaps it
 * for the tile that holds a requested pixel, and Release gives it back, including at destruction.
 */
#include "document/operations/Maps.h"

#include <cstring>
#include <stdexcept>

#include "tessel/TileManager.h"

namespace velvorin {

TProxyPixelMap::TProxyPixelMap(TTesselBitmap* Bitmap, bool ReadOnly)
    : TBaseTiledMap<void*>(Bitmap->Width(), Bitmap->Height()),
      FData(Bitmap),
      FColorFormat(Bitmap->ColorFormat()),
      FBpp(Bitmap->Bpp()),
      FReadOnly(ReadOnly) {}

TProxyPixelMap::~TProxyPixelMap() { Release(); }

// GetValue may move the view to another tile before the copy is made.
void TProxyPixelMap::SetValue(int64_t Index, void* Value) { std::memcpy(GetValue(Index), Value, size_t(FBpp)); }

void TProxyPixelMap::Release() {
  if (FTile) FData->TileManager()->ReleaseTile(FTile);
  FTile = nullptr;
  FBits = nullptr;
  // Setting these to -1 makes the next PixelAt always call Move.
  FCol = FRow = -1;
}

void TProxyPixelMap::Move(int32_t Col, int32_t Row) {
  Release();
  TTesselTileManager* manager = FData->TileManager();
  TTesselTile* tile = manager ? manager->GetTileAt(Col, Row, FReadOnly ? TileOptionsRead : TileOptionsReadWrite)
                              : nullptr;
  // A tile without data is released before throwing, and the view is then left holding no tile.
  if (!tile || !tile->Data) {
    if (tile) manager->ReleaseTile(tile);
    throw std::out_of_range("TProxyPixelMap: pixel outside the bitmap");
  }
  FTile = tile;
  FBits = static_cast<uint8_t*>(tile->Data);
  FTileWidth = tile->Width;
  FCol = Col;
  FRow = Row;
}

}  // namespace velvorin
