/*
 * Splits a transformed fill into square pieces of the clip and runs TransformFilled on each
 * through TTesselParallel, every piece with its own copy of the parameters.
 */
#include "tessel/display/TransformTiled.h"

#include <algorithm>
#include <cmath>

#include "tessel/Parallel.h"
#include "tessel/Transfer.h"

namespace velvorin {

void TransformFilledTiled(TTesselBackBuffer& Dst, TTesselBitmap& Src, const TTesselTransformFilledParams& Params,
                          TTesselParallelMode Mode) {
  if (!Params.Transformation) return;
  const TRect clip = IntersectRect(Params.ClippingRect, Dst.BoundsRect());
  if (clip.IsEmpty()) return;
  // Prepared once here, before the pieces run in parallel.
  if (!Params.Transformation->TransformValid()) Params.Transformation->PrepareTransform();
  const TRect bounds = Params.Transformation->GetTransformedBounds();
  const int32_t srcWidth = Params.Transformation->SrcRectI().Width();
  int32_t side = 128;
  if (srcWidth > 0) {
    const double ratio = double(bounds.Width()) / double(srcWidth);
    // A reducing transformation shrinks the pieces: 64-pixel-wide bounds from a 256-wide source
    // give 128 x 0.25 = 32, never below 1.
    if (ratio < 1) side = std::max(1, int32_t(std::nearbyint(128 * ratio)));
  }
  TTesselParallel::ForEachClip(clip, TSize{side, side}, Mode, [&](const TRect& Piece) {
    TTesselTransformFilledParams p = Params;
    p.ClippingRect = Piece;
    TransformFilled(Dst, Src, p);
  });
}

}  // namespace velvorin
