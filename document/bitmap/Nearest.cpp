/*
 * Nearest-neighbour sampling: the shared piece sampler is driven with a per-pixel step that copies
 * the source pixel at the mapped position unchanged.
 */
#include "document/bitmap/Nearest.h"

#include "document/bitmap/Helper.h"

namespace velvorin {

void TBitmapTransformationNearest::Sample(TTesselBitmap& Src, TTesselBitmap& Dst, const TRect& Piece,
                                          TTesselTransformation& Transformation, const TBitmapTransformColor& Color,
                                          TLineCombineEvent LineProc) {
  TBitmapTransformationHelper::SamplePiece(
      Src, Dst, Piece, Transformation, Color, LineProc, false, 0,
      [](const TTransformSource& Source, const TPoint& P, uint8_t* Pixel) {
        // Exactly Bpp bytes are copied, so the source format passes through to LineProc as is.
        std::memcpy(Pixel, Source.At(P.X, P.Y), size_t(Source.Bpp));
      });
}

}  // namespace velvorin
