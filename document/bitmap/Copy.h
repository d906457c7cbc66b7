#pragma once
// Copies an area of one tiled bitmap into another, through a grey mask or with a
// blend mode.
#include "tessel/Bitmap.h"
#include "tessel/Configuration.h"
#include "tessel/Types.h"

namespace velvorin {

class TBitmapCopy {
 public:
  // DstRect of Dst becomes the pixels of SrcRect weighted by the mask values of
  // MaskRect over the empty pixel of Dst's format. The three rectangles have one size.
  // Runs on the calling thread whatever Mode says.
  static bool Copy(TTesselBitmap* Src, const TRect& SrcRect, TTesselBitmap* Dst, const TRect& DstRect,
                   TTesselBitmap* Mask, const TRect& MaskRect, TTesselParallelMode Mode);
  // Composites SrcRect into DstRect in BlendMode, stretching when sizes differ.
  static bool Copy(TTesselBitmap* Src, const TRect& SrcRect, TTesselBitmap* Dst, const TRect& DstRect,
                   TTesselBlendMode BlendMode);
};

}  // namespace velvorin
