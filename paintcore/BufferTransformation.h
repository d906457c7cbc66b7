#pragma once
// Scales, rotates and flips brush masks and stamps (Gray8, Gray16, RGBA8), and shifts
// masks by a sub-pixel offset. Stateless; 16.16 fixed-point inner loops.
#include <cstdint>

#include "paintcore/Buffer.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/Types.h"
#include "tessel/Types.h"

namespace velvorin {

class TPaintCorePaintData;

class TPaintCoreBufferTransformation {
 public:
  static bool ScalingNeeded(const TPaintCorePaintData& PaintData);
  static bool RotationNeeded(const TPaintCorePaintData& PaintData);
  // A new buffer owned by the caller.
  static TPaintCoreBuffer RotateScale(const TPaintCoreBuffer& Mask, float ToScale, uint16_t ToAngle,
                                      TPaintCoreQuality Quality);
  // Replaces Mask's contents when the dab's size or angle differs from the tip's.
  static void RotateScale(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData);
  static void Flip(TPaintCoreBuffer& Mask, TPaintCoreFlipDirection Direction);
  static void Scale(const TPaintCoreBuffer& Src, TPaintCoreBuffer& Dst, TPaintCoreQuality Quality);
  static TSize RotatedSize(uint16_t Angle, int32_t W, int32_t H);
};

class TPaintCoreBufferSubsample {
 public:
  static void Subsample(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData,
                        const TPaintCorePaintPoint& CurrentPoint);
  static void Subsample(TPaintCoreBuffer& Mask, float XPos, float YPos);
  // The shift itself: right by A and down by B pixels (0 <= A, B < 1).
  static void Shift(TPaintCoreBuffer& Mask, float A, float B);
};

}  // namespace velvorin
