#include "paintcore/brushtype/Watercolor.h"

#include "paintcore/BrushMask.h"
#include "paintcore/Mirror.h"
#include "paintcore/PaintData.h"
#include "paintcore/Renderer.h"
#include "tessel/ThreadPool.h"

namespace velvorin {

TPaintCoreFeatures TPaintCoreBrushTypeWatercolor::GetFeatures() const {
  using F = TPaintCoreFeature;
  return TPaintCoreFeatures{F::Size,           F::MinSize,          F::Opacity,         F::Grain,
                            F::Resat,          F::Bleed,            F::Jitter,          F::Spacing,
                            F::Method,         F::Category,         F::ColorVariation,  F::AntiAlias,
                            F::Dryout,         F::PickupUnderlaying, F::Water,          F::SizeExpression,
                            F::OpacityExpression, F::JitterExpression, F::GrainExpression, F::WaterExpression,
                            F::BleedExpression, F::ResatExpression, F::CloneColor};
}

std::unique_ptr<TPaintCoreBrushData> TPaintCoreBrushTypeWatercolor::BuildBrushData(
    const TPaintCorePaintSettings& Settings, bool) {
  return std::make_unique<TPaintCoreBrushData>(CreateBrushMask(TPaintCoreBrushShape::Circle,
                                                               Settings.BrushSettings.Size_Size, 0, 100, 0,
                                                               TPaintCoreBrushProfile::PixelEdge));
}

TPaintCoreBuffer TPaintCoreBrushTypeWatercolor::BuildWatercolorMask(const TPaintCorePolygon& BasePolygon) const {
  const TPaintCoreBrushSettings& s = FPaintData->BrushSettings();
  return velvorin::BuildWatercolorMask(BasePolygon, s.Size_Size, s.Water_Rate, &TesselThreadPool());
}

void TPaintCoreBrushTypeWatercolor::RenderPoint() {
  TPaintCoreBrushTypeStroke::RenderPoint();
  for (int axis = 1; axis <= FMirror->Axes(); ++axis) {
    TPaintCoreBuffer mask;
    const TPaintCoreMirrorPass pass(FMirror, axis, FCurrentPaintPoint, &mask);
    // Every dab and every mirror copy gets a shape of its own.
    const TPaintCoreBrushSettings& s = FPaintData->BrushSettings();
    mask = BuildWatercolorMask(CreateBasePolygon(s.Size_Size, s.Water_Flow, s.Water_Fringe));
    FRenderer->RenderMask(static_cast<TPaintCorePaintSettingsRepaintAxis>(axis), mask, FCurrentPaintPoint);
  }
}

}  // namespace velvorin
