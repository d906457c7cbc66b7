/*
 * Grows a tiled bitmap by margins. It holds a reference to the old tile grid, resizes the bitmap,
 * then places each valid old tile in the new grid shifted by the rounded left and top margins. A
 * full tile landing on a slot of the same shape is mapped in, sharing its memory; any other is
 * copied row by row over the overlap. Tiles falling outside the new grid are dropped.
 */
#include "document/bitmap/Extender.h"

#include <cstring>

#include "tessel/Tile.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

// Rounds a positive V up to a whole number of tiles. For example, one tile plus one pixel becomes
// two tiles; zero and negative values stay as they are.
int64_t RoundUpToTile(int64_t V) {
  return V > 0 && V % TesselTileSize != 0 ? (V / TesselTileSize + 1) * TesselTileSize : V;
}

}  // namespace

TPoint TTesselBitmapExtender::Extend(TTesselBitmap& Bitmap, const TRect& Margins) {
  // A bitmap without a format has no pixels to move and cannot be sized.
  if (Bitmap.ColorFormat() == TTesselColorFormat::None) return TPoint{0, 0};
  const int64_t left = RoundUpToTile(Margins.Left);
  const int64_t top = RoundUpToTile(Margins.Top);
  // Right and bottom hold the old size plus the margin, rounded up only when the margin is
  // positive, so a negative margin can cut the edge.
  int64_t right = int64_t(Bitmap.Width()) + Margins.Right;
  if (Margins.Right > 0) right = RoundUpToTile(right);
  int64_t bottom = int64_t(Bitmap.Height()) + Margins.Bottom;
  if (Margins.Bottom > 0) bottom = RoundUpToTile(bottom);
  const int64_t newWidth = left + right;
  const int64_t newHeight = top + bottom;
  // Growth on either axis is enough to proceed; otherwise the bitmap is left untouched.
  if (newWidth <= Bitmap.Width() && newHeight <= Bitmap.Height()) return TPoint{0, 0};
  // Sizes stay within what a bitmap can address.
  if (newWidth > INT32_MAX || newHeight > INT32_MAX || newWidth <= 0 || newHeight <= 0) return TPoint{0, 0};

  TTesselTileManager* old = Bitmap.TileManager();
  // The reference keeps the old grid alive after SetSize replaces it, so its tiles can still be
  // read.
  if (old) TTesselTileManager::Ref(old);
  try {
    Bitmap.SetSize(int32_t(newWidth), int32_t(newHeight), Bitmap.ColorFormat());
    TTesselTileManager* target = Bitmap.TileManager();
    if (old && target) {
      const int32_t dx = int32_t(left), dy = int32_t(top);
      const int32_t count = old->NrTiles();
      for (int32_t n = 0; n < count; ++n) {
        TTesselTile* probe = old->GetTile(n, 0);
        // Tiles not flagged valid are skipped and not read.
        if (!probe || !probe->Has(TTesselTileFlag::Valid)) continue;
        // Tile n sits at column n % cols and row n / cols. For example, with 4 columns, n = 5
        // lands one tile right and one down, plus the margins.
        const int64_t nx = int64_t(n % old->NrTileCols()) * TesselTileSize + dx;
        const int64_t ny = int64_t(n / old->NrTileCols()) * TesselTileSize + dy;
        // Negative margins can move tiles out of the new grid.
        if (nx < 0 || ny < 0 || nx >= newWidth || ny >= newHeight) continue;
        TTesselTile* src = old->GetTile(n, TileOptionsRead);
        if (!src) continue;
        try {
          // Only a tile of the same shape can be shared; negative right or bottom
          // margins can put a full tile on a cut edge slot.
          TTesselTile* slot = target->GetTile(int32_t(nx), int32_t(ny), 0);
          if (slot && src->Width == TesselTileSize && src->Height == TesselTileSize && slot->Width == src->Width &&
              slot->Height == src->Height) {
            target->MapTile(int32_t(nx), int32_t(ny), src);
          } else {
            TTesselTile* dst = target->GetTile(int32_t(nx), int32_t(ny), TileOptionsReadWrite);
            if (dst) {
              // Only the overlap is copied, and each buffer is addressed with its own row stride.
              const int rows = src->Height < dst->Height ? src->Height : dst->Height;
              const int cols = src->Width < dst->Width ? src->Width : dst->Width;
              const size_t rowBytes = size_t(cols) * src->Bpp;
              for (int r = 0; r < rows; ++r)
                std::memcpy(static_cast<uint8_t*>(dst->Data) + size_t(r) * dst->Width * dst->Bpp,
                            static_cast<const uint8_t*>(src->Data) + size_t(r) * src->Width * src->Bpp, rowBytes);
              target->ReleaseTile(dst);
            }
          }
        } catch (...) {
          // The source tile is released before rethrowing, as on the normal path.
          old->ReleaseTile(src);
          throw;
        }
        old->ReleaseTile(src);
      }
    }
  } catch (...) {
    // The old grid's reference is dropped on failure as well.
    if (old) TTesselTileManager::Unref(old);
    throw;
  }
  if (old) TTesselTileManager::Unref(old);
  return TPoint{int32_t(left), int32_t(top)};
}

}  // namespace velvorin
