#pragma once
// Grows a tiled bitmap by margins. Left and top margins are rounded up to whole
// tiles, so every old tile lands on a tile boundary and full tiles move by sharing
// their memory instead of being copied.
#include "tessel/Bitmap.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselBitmapExtender {
 public:
  // Margins: pixels to add on the left, top, right and bottom. The result is how far
  // the existing pixels moved right and down; (0, 0) when the bitmap did not grow.
  static TPoint Extend(TTesselBitmap& Bitmap, const TRect& Margins);
};

}  // namespace velvorin
