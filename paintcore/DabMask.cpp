/*
 * Keeps a dab's mask between calls in two levels. Prepared copies the tip, then rotates, scales
 * and flips it, and keeps the result while its key stays equal. Get shifts that mask to the
 * point's sub-pixel phase in a store of its own, and keeps the result while the phase stays equal.
 */
#include "paintcore/DabMask.h"

#include "paintcore/DabKernels.h"
#include "paintcore/PaintData.h"

namespace velvorin {

void TPaintCoreDabMask::Clear() {
  FHasPrepared = false;
  FHasPlaced = false;
}

const TPaintCoreBuffer& TPaintCoreDabMask::Prepared(const TPaintCoreBuffer& Tip, const TPaintCorePaintData& PaintData,
                                                    TPaintCoreFlipDirection Flip) {
  TKey key;
  key.Tip = Tip.Data;
  key.TipWidth = Tip.Width;
  key.TipHeight = Tip.Height;
  key.Scaled = TPaintCoreBufferTransformation::ScalingNeeded(PaintData);
  key.Rotated = TPaintCoreBufferTransformation::RotationNeeded(PaintData);
  // Size fields enter the key only when scaling is needed, so size changes that cause no scaling
  // keep the cached mask.
  if (key.Scaled) {
    key.Size = PaintData.BrushSettings().Size_Size;
    key.OriginalSize = PaintData.OriginalBrushSettings().Size_Size;
  }
  if (key.Rotated) key.Angle = PaintData.Angle();
  key.Quality = PaintData.Quality();
  key.Flip = Flip;
  if (FHasPrepared && key == FKey) return FPrepared;
  // A rebuilt prepared mask makes the placed mask stale too, so both flags drop first.
  FHasPrepared = false;
  FHasPlaced = false;
  FPrepared = FScratch.CopyOf(Tip);
  TPaintCoreBufferTransformation::RotateScale(FPrepared, PaintData, FScratch);
  TPaintCoreBufferTransformation::Flip(FPrepared, Flip);
  FKey = key;
  FHasPrepared = true;
  return FPrepared;
}

const TPaintCoreBuffer& TPaintCoreDabMask::Get(const TPaintCoreBuffer& Tip, const TPaintCorePaintData& PaintData,
                                               TPaintCoreFlipDirection Flip, const TPaintCorePaintPoint& Point) {
  const TPaintCoreBuffer& prepared = Prepared(Tip, PaintData, Flip);
  float a = 0, b = 0;
  // When PhaseOf reports no phase, the prepared mask is used unshifted.
  if (!TPaintCoreBufferSubsample::PhaseOf(prepared, PaintData, Point, a, b)) return prepared;
  if (FHasPlaced && a == FPhaseX && b == FPhaseY) return FPlaced;
  FPlaced = prepared;
  FPlaced.Stride = 0;
  const size_t bytes = size_t(PaintCoreBufferSize(FPlaced));
  // The store only grows, so later dabs of the same or a smaller size reuse it.
  if (FPlacedStore.size() < bytes) FPlacedStore.resize(bytes);
  FPlaced.Data = FPlacedStore.data();
  ShiftMaskProc()(prepared, FPlaced, TPaintCoreShiftWeights::Of(a, b));
  FPhaseX = a;
  FPhaseY = b;
  FHasPlaced = true;
  return FPlaced;
}

}  // namespace velvorin
