#include "paintcore/brushtype/Captured.h"

#include "paintcore/BufferTransformation.h"
#include "paintcore/Captured.h"
#include "paintcore/PaintData.h"

namespace velvorin {

TPaintCoreFeatures TPaintCoreBrushTypeCaptured::GetFeatures() const {
  using F = TPaintCoreFeature;
  return TPaintCoreBrushTypeCircular::GetFeatures().Exclude(F::Profile).Include(F::Captured);
}

std::unique_ptr<TPaintCoreBrushData> TPaintCoreBrushTypeCaptured::BuildBrushData(
    const TPaintCorePaintSettings& Settings, bool) {
  // The preset creates its tip on first use; the stroke's own copy of the settings
  // holds it, so a const view must not stop that.
  TPaintCorePaintSettings& settings = const_cast<TPaintCorePaintSettings&>(Settings);
  const TPaintCoreBrushSettings& s = Settings.BrushSettings;
  TPaintCoreBuffer squashed = CreateCapturedMask(settings.CapturedData.Data(), s.Shape_Ratio);
  TPaintCoreBufferHolder holder(squashed);
  // No pixels, no scale: an empty tip is an empty brush, never a division by zero.
  if (IsPaintCoreBufferEmpty(squashed)) return std::make_unique<TPaintCoreBrushData>();
  const float scale = static_cast<float>(double(s.Size_Size) / squashed.Width);
  return std::make_unique<TPaintCoreBrushData>(
      TPaintCoreBufferTransformation::RotateScale(squashed, scale, s.Angle_Angle, TPaintCoreQuality::Linear));
}

void TPaintCoreBrushTypeCaptured::RenderPoint() {
  const TPaintCoreBrushData* data = FPaintData->BrushData();
  if (!data || IsPaintCoreBufferEmpty(data->Mask())) {
    TPaintCoreBrushTypeStroke::RenderPoint();
    return;
  }
  TPaintCoreBrushTypeCircular::RenderPoint();
}

}  // namespace velvorin
