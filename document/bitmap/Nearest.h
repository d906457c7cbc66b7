#pragma once
// Nearest-neighbour sampling of one piece of a bitmap transformation.
#include "document/bitmap/Color.h"
#include "tessel/Bitmap.h"
#include "tessel/Transformation.h"

namespace velvorin {

class TBitmapTransformationNearest {
 public:
  // Each destination pixel of Piece inside the transformed bounds takes its source
  // pixel, or Color where that lies outside the source.
  static void Sample(TTesselBitmap& Src, TTesselBitmap& Dst, const TRect& Piece, TTesselTransformation& Transformation,
                     const TBitmapTransformColor& Color, TLineCombineEvent LineProc);
};

}  // namespace velvorin
