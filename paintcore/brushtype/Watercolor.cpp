/*
 * Implements the watercolour brush type. For each dab and each mirror axis, RenderPoint builds a
 * new set of layer polygons from the current size, flow, fringe and rate, and measures the mask
 * they need. It skips the copy when that mask would lie wholly off the layer. Otherwise it
 * rasterises the polygons into a zeroed Gray16 mask and hands the mask to the renderer.
 * BuildWatercolorMask builds a mask from a given base polygon with the current size and rate.
 */
#include "paintcore/brushtype/Watercolor.h"

#include "document/DocumentData.h"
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
  // A plain circle of the brush size with a pixel edge; the preview flag is not used.
  return std::make_unique<TPaintCoreBrushData>(CreateBrushMask(TPaintCoreBrushShape::Circle,
                                                               Settings.BrushSettings.Size_Size, 0, 100, 0,
                                                               TPaintCoreBrushProfile::PixelEdge));
}

TPaintCoreBuffer TPaintCoreBrushTypeWatercolor::BuildWatercolorMask(const TPaintCorePolygon& BasePolygon) const {
  const TPaintCoreBrushSettings& s = FPaintData->BrushSettings();
  return velvorin::BuildWatercolorMask(BasePolygon, s.Size_Size, s.Water_Rate, &TesselThreadPool());
}

bool TPaintCoreBrushTypeWatercolor::ReachesLayer(const TSize& Size) const {
  const TRect L = FPaintData->LayerLocation();
  const TTesselBitmap* pixel = FPaintData->Layer()->Pixel();
  // The renderer's placement: the mask's centre on the dab's pixel.
  const int64_t left = int64_t(FCurrentPaintPoint.XPos) - Size.Width / 2 - L.Left;
  const int64_t top = int64_t(FCurrentPaintPoint.YPos) - Size.Height / 2 - L.Top;
  // The mask overlaps the layer when its right and bottom edges lie past 0 and its left and top
  // edges lie before the layer's width and height.
  return left + Size.Width > 0 && top + Size.Height > 0 && left < pixel->Width() && top < pixel->Height();
}

void TPaintCoreBrushTypeWatercolor::RenderPoint() {
  TPaintCoreBrushTypeStroke::RenderPoint();
  for (int axis = 1; axis <= FMirror->Axes(); ++axis) {
    TPaintCoreBuffer mask;
    // The mirror pass is given the mask's address while the mask is still empty; the mask is
    // filled later in the same iteration.
    const TPaintCoreMirrorPass pass(FMirror, axis, FCurrentPaintPoint, &mask);
    // Every dab and every mirror copy gets a shape of its own; one that cannot reach
    // the layer is not rasterised at all.
    const TPaintCoreBrushSettings& s = FPaintData->BrushSettings();
    const TPaintCorePolygonList polygons =
        BuildLayerPolygons(CreateBasePolygon(s.Size_Size, s.Water_Flow, s.Water_Fringe), s.Water_Rate,
                           &TesselThreadPool());
    const TSize size = WatercolorMaskSize(polygons, s.Size_Size);
    if (!ReachesLayer(size)) continue;
    // The mask starts at zero, so the polygons' coverage is all that ends up in it.
    mask = CreateZeroPaintCoreBuffer(size.Width, size.Height, TTesselColorFormat::Gray16);
    RenderPolygonsTo(polygons, mask, &TesselThreadPool());
    FRenderer->RenderMask(static_cast<TPaintCorePaintSettingsRepaintAxis>(axis), mask, FCurrentPaintPoint);
  }
}

}  // namespace velvorin
