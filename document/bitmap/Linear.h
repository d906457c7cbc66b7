#pragma once
// Bilinear sampling of one piece of a bitmap transformation: four neighbours
// weighted by the fraction of the 24.8 source position, neighbours outside the
// source taking the fill colour, colours of formats with alpha weighted by alpha.
#include "document/bitmap/Color.h"
#include "tessel/Bitmap.h"
#include "tessel/Transformation.h"

namespace velvorin {

class TBitmapTransformationLinear {
 public:
  // Raises ENotImplemented "Unsupported pixel format %d" for a format without pixels.
  static void Sample(TTesselBitmap& Src, TTesselBitmap& Dst, const TRect& Piece, TTesselTransformation& Transformation,
                     const TBitmapTransformColor& Color, TLineCombineEvent LineProc);
};

}  // namespace velvorin
