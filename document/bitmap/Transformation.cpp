/*
 * Transforms a source bitmap into the whole destination by sampling each destination piece through
 * the transformation, with the fill colour used wherever the mapping leaves the source. Linear
 * quality picks bilinear sampling; any other quality picks nearest-neighbour. The transformation
 * is prepared once before the parallel loop, so the pieces only read it.
 */
#include "document/bitmap/Transformation.h"

#include "document/bitmap/Linear.h"
#include "document/bitmap/Nearest.h"
#include "tessel/Composite.h"
#include "tessel/Parallel.h"
#include "tessel/Transfer.h"

namespace velvorin {

bool TBitmapTransformation::Transform(TTesselBitmap& Src, TTesselBitmap& Dst, TTesselTransformation& Transformation,
                                      TBitmapTransformQuality Quality, const TBitmapTransformColor& Color,
                                      const TProcessProgressEvent& OnProgress) {
  // An invalid colour or an empty bitmap returns false without preparing anything.
  if (!Color.Valid() || Src.Empty() || Dst.Empty()) return false;
  InsideUpdate(Dst, [&] {
    // Preparation happens here, on one thread, before any piece reads the transformation.
    if (!Transformation.TransformValid()) Transformation.PrepareTransform();
    const TRect bounds = Dst.BoundsRect();
    const TSize clip = GetParallelClipSize(Src.BoundsRect(), bounds);
    TProcessProgress progress;
    // The count matches the pieces ForEachClipMT makes, rounded up on both axes, so progress
    // reaches its end.
    progress.Init(int32_t(((int64_t(bounds.Width()) + clip.Width - 1) / clip.Width) *
                          ((int64_t(bounds.Height()) + clip.Height - 1) / clip.Height)));
    progress.OnPercentChanged = OnProgress;
    const TLineCombineEvent line = CompositeLineProcs(Src.ColorFormat(), Dst.ColorFormat(), TTesselBlendMode::Raw);
    // Pieces write disjoint pixels and only read the source and the prepared
    // transformation, so they run on the engine pool; the calling thread takes part.
    TTesselParallel::ForEachClipMT(bounds, clip, [&](const TRect& Piece) {
      if (Quality == TBitmapTransformQuality::Linear)
        TBitmapTransformationLinear::Sample(Src, Dst, Piece, Transformation, Color, line);
      else
        TBitmapTransformationNearest::Sample(Src, Dst, Piece, Transformation, Color, line);
      progress.Step();
    });
  });
  return true;
}

}  // namespace velvorin
