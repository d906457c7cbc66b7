#pragma once
// Scales, rotates and flips brush masks and stamps (Gray8, Gray16, RGBA8), and shifts
// masks by a sub-pixel offset. Stateless; 16.16 fixed-point inner loops.
#include <cstdint>
#include <vector>

#include "paintcore/Buffer.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/Types.h"
#include "tessel/Types.h"

namespace velvorin {

class TPaintCorePaintData;

// Two growing stores for masks that change per dab; a buffer bound to a store is never
// freed with FreePaintCoreBuffer.
class TPaintCoreScratch {
 public:
  // A buffer in the store not holding Keep (uninitialised, or zero-filled with Zero).
  TPaintCoreBuffer Bind(int32_t Width, int32_t Height, TTesselColorFormat Format, bool Zero,
                        const TPaintCoreBuffer* Keep = nullptr);
  // A copy of Source in a store.
  TPaintCoreBuffer CopyOf(const TPaintCoreBuffer& Source);
  // The scratch of the calling thread.
  static TPaintCoreScratch& OfThread();

 private:
  std::vector<uint8_t> FStores[2];
};

class TPaintCoreBufferTransformation {
 public:
  static bool ScalingNeeded(const TPaintCorePaintData& PaintData);
  static bool RotationNeeded(const TPaintCorePaintData& PaintData);
  // A new buffer owned by the caller.
  static TPaintCoreBuffer RotateScale(const TPaintCoreBuffer& Mask, float ToScale, uint16_t ToAngle,
                                      TPaintCoreQuality Quality);
  // Replaces Mask's contents when the dab's size or angle differs from the tip's.
  static void RotateScale(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData);
  // The same for a mask in scratch storage: the result goes to the other half of
  // Scratch, so a dab allocates nothing once the storage has grown.
  static void RotateScale(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData,
                          class TPaintCoreScratch& Scratch);
  static void Flip(TPaintCoreBuffer& Mask, TPaintCoreFlipDirection Direction);
  static void Scale(const TPaintCoreBuffer& Src, TPaintCoreBuffer& Dst, TPaintCoreQuality Quality);
  static TSize RotatedSize(uint16_t Angle, int32_t W, int32_t H);
};

class TPaintCoreBufferSubsample {
 public:
  // The shift a dab at CurrentPoint needs (A right, B down): true when the mask is
  // Gray16, the brush places dabs anti-aliased and the point has a sub-pixel part.
  static bool PhaseOf(const TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData,
                      const TPaintCorePaintPoint& CurrentPoint, float& A, float& B);
  static void Subsample(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData,
                        const TPaintCorePaintPoint& CurrentPoint);
  static void Subsample(TPaintCoreBuffer& Mask, float XPos, float YPos);
  // The shift itself, in place: right by A and down by B pixels (0 <= A, B < 1).
  static void Shift(TPaintCoreBuffer& Mask, float A, float B);
};

}  // namespace velvorin
