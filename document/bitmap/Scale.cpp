/*
 * Scales a whole bitmap into a destination that already has its new size. One mapping table, the
 * resample arguments and a format-converting line procedure are built once and shared read-only.
 * The destination is then cut into clip-sized pieces that are resampled in parallel.
 */
#include "document/bitmap/Scale.h"

#include "document/bitmap/Resample.h"
#include "tessel/Composite.h"
#include "tessel/Parallel.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

int32_t Pieces(const TRect& Area, TSize Clip) {
  // These are ceiling divisions, so partial pieces at the edges count. For example, 1000 x 600
  // with a 256 x 256 clip gives 4 * 3 = 12 pieces.
  const int64_t cols = (int64_t(Area.Width()) + Clip.Width - 1) / Clip.Width;
  const int64_t rows = (int64_t(Area.Height()) + Clip.Height - 1) / Clip.Height;
  return int32_t(cols * rows);
}

}  // namespace

bool TBitmapScale::Scale(TTesselBitmap& Src, TTesselBitmap& Dst, TBitmapScaleQuality Quality,
                         const TProcessProgressEvent& OnProgress) {
  // Equal sizes are checked before emptiness, and both cases return false without touching Dst.
  if (Src.Width() == Dst.Width() && Src.Height() == Dst.Height()) return false;
  if (Src.Empty() || Dst.Empty()) return false;
  InsideUpdate(Dst, [&] {
    const TRect srcRect = Src.BoundsRect();
    const TRect dstRect = Dst.BoundsRect();
    const TSize clip = GetParallelClipSize(srcRect, dstRect);
    // Without FullEdge, the first and last pixels map exactly onto each other.
    const TMappingTable table(srcRect, dstRect, Quality, false);
    const TResampleArguments args = TResampleArguments::Create(table, srcRect, dstRect);
    // Raw combining only converts Src's format to Dst's, and each piece overwrites its pixels.
    const TLineCombineEvent line = CompositeLineProcs(Src.ColorFormat(), Dst.ColorFormat(), TTesselBlendMode::Raw);
    TProcessProgress progress;
    progress.Init(Pieces(dstRect, clip));
    progress.OnPercentChanged = OnProgress;
    TTesselParallel::ForEachClipMT(dstRect, clip, [&](const TRect& Piece) {
      TResample::Resample(Dst, Piece, Src, args, line);
      progress.Step();
    });
  });
  return true;
}

}  // namespace velvorin
