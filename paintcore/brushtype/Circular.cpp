/*
 * Round-brush dab rendering. The profile mask is built once per stroke from the shape, size,
 * roundness, angle and profile settings. Each dab first runs the stroke's own point handling, then
 * makes one pass per mirror axis: the pass moves the current point for its axis, takes the dab
 * mask from the dab-mask cache and hands it to the renderer. A scope guard puts the point back
 * after each pass.
 */
#include "paintcore/brushtype/Circular.h"

#include "paintcore/BrushMask.h"
#include "paintcore/BufferTransformation.h"
#include "paintcore/Mirror.h"
#include "paintcore/PaintData.h"
#include "paintcore/Renderer.h"

namespace velvorin {

TPaintCoreFeatures TPaintCoreBrushTypeCircular::GetFeatures() const {
  using F = TPaintCoreFeature;
  return TPaintCoreFeatures{F::Size,         F::MinSize,          F::Opacity,          F::Resat,
                            F::Bleed,        F::Jitter,           F::Profile,          F::Shape,
                            F::Angle,        F::Spacing,          F::Impasto,          F::Method,
                            F::Category,     F::ColorVariation,   F::AntiAlias,        F::Dryout,
                            F::PickupUnderlaying, F::SizeExpression, F::OpacityExpression, F::AngleExpression,
                            F::JitterExpression, F::ImpastoExpression, F::BleedExpression, F::ResatExpression,
                            F::CloneColor,   F::Smooth,           F::SmoothExpression, F::ImpastoMethod,
                            F::ImpastoDepth};
}

std::unique_ptr<TPaintCoreBrushData> TPaintCoreBrushTypeCircular::BuildBrushData(const TPaintCorePaintSettings& Settings,
                                                                                 bool) {
  const TPaintCoreBrushSettings& s = Settings.BrushSettings;
  return std::make_unique<TPaintCoreBrushData>(
      CreateBrushMask(s.Shape_Shape, s.Size_Size, 0, s.Shape_Ratio, s.Angle_Angle, s.General_Profile));
}

void TPaintCoreBrushTypeCircular::PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) {
  // The cache is emptied after the base start, so no dab mask kept from the previous stroke is
  // reused.
  TPaintCoreBrushTypeStroke::PaintStart(PaintData, StartPoint);
  FDabMask.Clear();
}

void TPaintCoreBrushTypeCircular::RenderPoint() {
  TPaintCoreBrushTypeStroke::RenderPoint();
  // Axes are numbered from 1 and cast straight to the repaint axis enum. The guard is declared
  // after Apply, so the point is restored at the end of every pass, also when Get or RenderMask
  // raises. An Apply that raises leaves nothing to restore.
  for (int axis = 1; axis <= FMirror->Axes(); ++axis) {
    FMirror->Apply(static_cast<TPaintCorePaintSettingsRepaintAxis>(axis), FCurrentPaintPoint);
    struct TRestore {
      TPaintCoreMirror* Mirror;
      TPaintCorePaintPoint& Point;
      ~TRestore() { Mirror->Restore(Point); }
    } restore{FMirror, FCurrentPaintPoint};
    const TPaintCoreBuffer& mask =
        FDabMask.Get(FPaintData->BrushData()->Mask(), *FPaintData, FMirror->FlipDirection(), FCurrentPaintPoint);
    FRenderer->RenderMask(static_cast<TPaintCorePaintSettingsRepaintAxis>(axis), mask, FCurrentPaintPoint, true);
  }
}

}  // namespace velvorin
