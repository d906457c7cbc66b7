#pragma once
// Reads a rectangle of a tiled bitmap into packed memory without giving memory to
// tiles that were never written: those read as the bitmap's fill colour, which is
// what locking them would have filled them with. Scaling and transforming a large,
// mostly empty layer so cost what was painted, not the layer's whole area.
#include <cstdint>
#include <vector>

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

// A rectangle of a bitmap's pixels, packed row by row.
struct TPixelBlock {
  TRect Area;
  int32_t Bpp = 0;
  std::vector<uint8_t> Pixels;

  // Reads Area (inside Bitmap) through TBitmapAreaReader.
  void Read(TTesselBitmap& Bitmap, const TRect& NewArea);
  const uint8_t* At(int32_t X, int32_t Y) const {
    return Pixels.data() + (int64_t(Y - Area.Top) * Area.Width() + (X - Area.Left)) * Bpp;
  }
};

}  // namespace velvorin
