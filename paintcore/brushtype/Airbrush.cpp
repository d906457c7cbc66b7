/*
 * Implements what the spray guns share: their feature list, a plain circle brush mask, and the
 * stroke's set-up, teardown and per-sample rendering. PaintStart picks the mask kind from the
 * document before any RenderPoint runs, and both PaintStart and PaintStop clear the airbrush
 * pattern state. RenderPoint builds a fresh pattern for every mirror axis, transforms it, and
 * passes it to the renderer. The renderer gets PaintSpray as the pixel procedure and the impasto
 * painter for depth.
 */
#include "paintcore/brushtype/Airbrush.h"

#include "document/DocumentData.h"
#include "paintcore/BrushMask.h"
#include "paintcore/BufferTransformation.h"
#include "paintcore/Colors.h"
#include "paintcore/Impasto.h"
#include "paintcore/Mirror.h"
#include "paintcore/PaintData.h"
#include "paintcore/brushmethod/StrokeMerge.h"

namespace velvorin {

TPaintCoreFeatures TPaintCoreBrushTypeSpray::GetFeatures() const {
  using F = TPaintCoreFeature;
  return TPaintCoreFeatures{F::Size,           F::MinSize,          F::Opacity,        F::Resat,
                            F::Bleed,          F::Jitter,           F::Flow,           F::Profile,
                            F::Impasto,        F::ColorVariation,   F::StrokeAttribute, F::Pressure,
                            F::PickupUnderlaying, F::SizeExpression, F::OpacityExpression, F::JitterExpression,
                            F::AirbrushExpression, F::ImpastoExpression, F::StrokeAttributeExpression,
                            F::BleedExpression, F::ResatExpression,  F::Smooth,         F::SmoothExpression,
                            F::ImpastoMethod,  F::ImpastoDepth};
}

TPaintCoreFeatures TPaintCoreBrushTypeAirbrush::GetFeatures() const {
  using F = TPaintCoreFeature;
  // The spray feature set plus Feature and its expression.
  return TPaintCoreBrushTypeSpray::GetFeatures().Include(F::Feature).Include(F::FeatureExpression);
}

std::unique_ptr<TPaintCoreBrushData> TPaintCoreBrushTypeSpray::BuildBrushData(const TPaintCorePaintSettings& Settings,
                                                                              bool) {
  const TPaintCoreBrushSettings& s = Settings.BrushSettings;
  // A circle of the brush size shaped by the general profile; the other shape arguments are fixed,
  // and the preview flag is ignored.
  return std::make_unique<TPaintCoreBrushData>(
      CreateBrushMask(TPaintCoreBrushShape::Circle, s.Size_Size, 0, 100, 0, s.General_Profile));
}

void TPaintCoreBrushTypeSpray::PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) {
  TPaintCoreBrushTypeBase::PaintStart(PaintData, StartPoint);
  const TDocumentData* doc = PaintData->Document();
  // Re-chosen at each stroke from the document mode and whether a selection is present.
  FBrushMaskValue.Initialize(doc->Mode(), doc->Selection()->IsPresent());
  // No pattern state from an earlier stroke carries into this one.
  FAirbrushMask.Clear();
}

void TPaintCoreBrushTypeSpray::PaintStop() {
  TPaintCoreBrushTypeBase::PaintStop();
  FAirbrushMask.Clear();
}

void TPaintCoreBrushTypeSpray::RenderPoint() {
  TPaintCoreBrushTypeBase::RenderPoint();
  for (int axis = 1; axis <= FMirror->Axes(); ++axis) {
    TPaintCoreBuffer mask;
    // The pass mirrors the current point for this iteration; its destructor frees the mask and
    // restores the point, even when the iteration ends early with continue.
    const TPaintCoreMirrorPass pass(FMirror, axis, FCurrentPaintPoint, &mask);
    // Every mirror copy gets its own pattern.
    mask = BuildSprayMask();
    // An empty pattern paints nothing on this axis, so the dab is skipped.
    if (IsPaintCoreBufferEmpty(mask)) continue;
    TPaintCoreBufferTransformation::RotateScale(mask, *FPaintData);
    TPaintCoreBufferTransformation::Flip(mask, FMirror->FlipDirection());
    // Only types whose ShiftsSubpixel returns true shift the mask to the point's fractional
    // position; Airbrush does.
    if (ShiftsSubpixel()) TPaintCoreBufferSubsample::Subsample(mask, *FPaintData, FCurrentPaintPoint);
    FRenderer->RenderMask(
        static_cast<TPaintCorePaintSettingsRepaintAxis>(axis), mask, FCurrentPaintPoint,
        [this](const TPaintCoreBuffer& M, TPaintCoreRendererContext& C) { PaintSpray(M, C); },
        [this](const TPaintCoreBuffer& M, TPaintCoreRendererContext& C) { FImpasto->Paint(M, C); });
  }
}

void TPaintCoreBrushTypeSpray::PaintSpray(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  const uint32_t o = FPaintData->Opacity();
  // The coverage is scaled by the opacity in 1/32768 steps: with an opacity of 32768, (V * 32768)
  // >> 15 gives V unchanged, and with 16384 it halves.
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->Color(),
                   [o](uint32_t V, int32_t, int32_t) { return (V * o) >> 15; });
}

}  // namespace velvorin
