/*
 * Copies a rectangle of a tiled bitmap into a caller's buffer one tile-sized piece at a time.
 * Pieces over tiles never written are filled with the bitmap's fill colour, while written tiles
 * are copied through the manager. When the manager fills tiles with something other than the
 * bitmap's own validator, the whole area is read through the manager instead. TPixelBlock wraps
 * this with its own packed storage.
 */
#include "document/bitmap/AreaReader.h"

#include <algorithm>
#include <cstring>

#include "document/bitmap/ColorFormatConverter.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

// Only a bitmap's own tile filling is known to give the fill colour; a manager with
// another filler must be asked through a lock.
bool FillsWithFillColor(TTesselBitmap& Bitmap) {
  TTesselTileManager* manager = Bitmap.TileManager();
  // Both the validator and the user data must point at this bitmap; either alone could belong to a
  // different filling.
  return manager->OnValidateTile() == &TTesselBitmap::ValidateBitmapTile && manager->UserData() == &Bitmap;
}

// A position with no tile object counts as written, so it is read through the manager rather than
// filled.
bool Written(TTesselTile* Tile) { return !Tile || Tile->Has(TTesselTileFlag::Valid); }

void FillRows(uint8_t* First, int64_t Stride, int32_t Width, int32_t Height, const uint8_t* Pixel, int Bpp) {
  for (int32_t y = 0; y < Height; ++y) {
    uint8_t* row = First + Stride * y;
    for (int32_t x = 0; x < Width; ++x) std::memcpy(row + int64_t(x) * Bpp, Pixel, size_t(Bpp));
  }
}

}  // namespace

void TBitmapAreaReader::FillPixel(const TTesselBitmap& Bitmap, uint8_t (&Pixel)[8]) {
  FillColorToPixel(Bitmap.FillColor(), Bitmap.ColorFormat(), Pixel);
}

void TBitmapAreaReader::Read(TTesselBitmap& Bitmap, const TRect& Area, uint8_t* Buffer, int64_t Stride) {
  TTesselTileManager* manager = Bitmap.TileManager();
  if (!manager || Area.IsEmpty()) return;
  const int bpp = Bitmap.Bpp();
  if (!FillsWithFillColor(Bitmap)) {
    // ReadTileData takes inclusive corners, hence Right - 1 and Bottom - 1.
    manager->ReadTileData(Area.Left, Area.Top, Area.Right - 1, Area.Bottom - 1, Buffer, Stride);
    return;
  }
  uint8_t fill[8];
  FillPixel(Bitmap, fill);
  // Each step jumps to the first row of the next tile row, so each piece lies within one tile;
  // this relies on non-negative coordinates inside the bitmap.
  for (int32_t y = Area.Top; y < Area.Bottom; y = (y / TesselTileSize + 1) * TesselTileSize) {
    const int32_t y2 = std::min(Area.Bottom, (y / TesselTileSize + 1) * TesselTileSize);
    for (int32_t x = Area.Left; x < Area.Right; x = (x / TesselTileSize + 1) * TesselTileSize) {
      const int32_t x2 = std::min(Area.Right, (x / TesselTileSize + 1) * TesselTileSize);
      // The destination offset of this piece, with the bytes per pixel taken from the bitmap.
      uint8_t* first = Buffer + Stride * (y - Area.Top) + int64_t(x - Area.Left) * bpp;
      // The tile is probed with options 0, as the converter does, instead of being locked for
      // reading.
      if (Written(manager->GetTile(x, y, 0)))
        manager->ReadTileData(x, y, x2 - 1, y2 - 1, first, Stride);
      else
        FillRows(first, Stride, x2 - x, y2 - y, fill, bpp);
    }
  }
}

bool TBitmapAreaReader::Unwritten(TTesselBitmap& Bitmap, const TRect& Area) {
  TTesselTileManager* manager = Bitmap.TileManager();
  // The contents of a manager with another filler cannot be known without locking, so the answer
  // is false.
  if (!manager || !FillsWithFillColor(Bitmap)) return false;
  for (int32_t y = Area.Top; y < Area.Bottom; y = (y / TesselTileSize + 1) * TesselTileSize)
    for (int32_t x = Area.Left; x < Area.Right; x = (x / TesselTileSize + 1) * TesselTileSize)
      if (Written(manager->GetTile(x, y, 0))) return false;
  return true;
}

void TPixelBlock::Read(TTesselBitmap& Bitmap, const TRect& NewArea) {
  Area = NewArea;
  Bpp = Bitmap.Bpp();
  Pixels.resize(size_t(Area.Width()) * Area.Height() * Bpp);
  // The stride is Width * Bpp, so rows sit back to back with no padding.
  TBitmapAreaReader::Read(Bitmap, Area, Pixels.data(), int64_t(Area.Width()) * Bpp);
}

}  // namespace velvorin
