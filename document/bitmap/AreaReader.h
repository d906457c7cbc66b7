#pragma once
// Reads a rectangle of a tiled bitmap into packed memory without giving memory to
// tiles that were never written: those read as the bitmap's fill colour, which is
// what locking them would have filled them with. Scaling and transforming a large,
// mostly empty layer so cost what was painted, not the layer's whole area.
#include <cstdint>

#include "tessel/Bitmap.h"
#include "tessel/Types.h"

namespace velvorin {

class TBitmapAreaReader {
 public:
  // Area (half-open) must lie inside the bitmap; pixel (x, y) lands at
  // Stride * (y - Area.Top) + Bpp * (x - Area.Left).
  static void Read(TTesselBitmap& Bitmap, const TRect& Area, uint8_t* Buffer, int64_t Stride);
  // True when no tile under Area holds written pixels: the whole area reads as the
  // fill colour.
  static bool Unwritten(TTesselBitmap& Bitmap, const TRect& Area);
  // The fill colour in the bitmap's own format (Bpp bytes used).
  static void FillPixel(const TTesselBitmap& Bitmap, uint8_t (&Pixel)[8]);
};

}  // namespace velvorin
