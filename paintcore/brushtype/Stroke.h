#pragma once
// The base of the brush types that follow the pen path: walks each segment between two
// samples and places dabs by the brush spacing, on whole pixels or, for anti-aliased
// brushes, at sub-pixel positions. Positions and steps are 64-bit, so samples far apart
// cannot overflow the walk.
#include <cstdint>

#include "paintcore/brushtype/Base.h"

namespace velvorin {

class TPaintCoreBrushTypeStroke : public TPaintCoreBrushTypeBase {
 public:
  using TPaintCoreBrushTypeBase::TPaintCoreBrushTypeBase;
  void RenderPoint() override;
  void PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) override;
  void PaintReady() override;
  void PaintTo(const TPaintCorePaintInput& Point) override;
  void PaintTo(const TPaintCorePaintInput& StartPoint, const TPaintCorePaintInput& StopPoint) override;

  // The spacing distance in pixels, and the anti-aliased one in 16.16.
  float SpacingDistance() const;
  int32_t SpacingDistanceAA() const;

 protected:
  void InterpolatePixels(const TPaintCorePaintInput& StartPoint, const TPaintCorePaintInput& StopPoint);
  void InterpolateAntiAliased(const TPaintCorePaintInput& StartPoint, const TPaintCorePaintInput& StopPoint);
  void Interpolate(const TPaintCorePaintInput& StartPoint, const TPaintCorePaintInput& StopPoint);

  uint16_t FPreviousBrushSize = 0;
  int32_t FPixelDistanceAA = 0;
  TPoint FLastPoint;
  TPaintCorePaintInput FStartPoint;
  bool FAntiAliased = false;

 private:
  void TryPixelDab(int64_t X, int64_t Y, int64_t P, int64_t D, int64_t S, float& Spacing);
};

}  // namespace velvorin
