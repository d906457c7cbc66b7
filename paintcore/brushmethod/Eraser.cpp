/*
 * Erases in three categories. Category 0 removes paint, 1 paints the background colour, and 2
 * paints a paper-dependent mix of the stroke and background colours. GetFeatures strips every
 * colour feature and clone colour, then grants stroke attributes only to category 1 and grain only
 * to category 2. PaintRemove chooses by layer format: layers without alpha are painted white,
 * while alpha layers lose alpha in proportion to coverage unless their transparency is locked.
 */
#include "paintcore/brushmethod/Eraser.h"

#include <algorithm>

#include "paintcore/Colors.h"
#include "paintcore/brushmethod/DefaultContrastTable.h"
#include "paintcore/brushmethod/StrokeMerge.h"
#include "tessel/EngineNames.h"

namespace velvorin {

using F = TPaintCoreFeature;

void TPaintCoreBrushMethodEraser::RegisterCategories() {
  constexpr TPaintCorePaintReach PerPixel = TPaintCorePaintReach::Pixel;
  using T = TPaintCoreBrushMethodEraser;
  AddCategory(0, Bind(&T::PaintRemove), PerPixel);
  AddCategory(1, Bind(&T::PaintBackground), PerPixel);
  AddCategory(2, Bind(&T::PaintGrainy), PerPixel);
}

TPaintCoreFeatures TPaintCoreBrushMethodEraser::GetFeatures(TPaintCoreFeatures Default,
                                                             TPaintCoreCategory Category) const {
  TPaintCoreFeatures f = WithoutColourFeatures(Default);
  f.Exclude(F::CloneColor);
  if (Category == 1) f.Include(F::StrokeAttribute).Include(F::StrokeAttributeExpression);
  if (Category == 2) f.Include(F::Grain).Include(F::GrainExpression);
  return f;
}

void TPaintCoreBrushMethodEraser::PaintRemove(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  const uint32_t o = FPaintData->Opacity();
  TPaintCoreBuffer& pixel = Context.Pixel();
  const TPaintCoreMaskValueKind kind = FBrushMaskValue.Kind;
  switch (pixel.Format) {
    case TTesselColorFormat::RGB8:
    case TTesselColorFormat::RGB16: {
      static const TColorRGB16 white{32768, 32768, 32768};
      // On layers without alpha, removing paint means covering with white, where 32768 is the full
      // channel value.
      PaintStrokeColor(Mask, Context, kind, white, [o](uint32_t V, int32_t, int32_t) { return (V * o) >> 15; });
      return;
    }
    case TTesselColorFormat::RGBA8:
      // A layer whose transparency is locked keeps its alpha: erasing there lays down
      // the background colour, as the background eraser does.
      if (FPaintData->TransparencyLocked()) return PaintBackground(Mask, Context);
      ForEachDabPixelBpp<4>(Mask, Context, pixel, kind, [o](uint8_t* P, uint32_t V, int32_t, int32_t) {
        const uint32_t c = (V * o) >> 15;
        if (c == 0) return;
        // The 15-bit coverage is clamped and mapped to 0–255. Alpha is then scaled by (255 −
        // k)/255 through the division table, and full coverage zeroes it directly.
        const uint32_t k = Channel16To8Table[std::min<uint32_t>(c, 32768)];
        if (k > 0) P[3] = k == 255 ? 0 : Div255Table[(255 - k) * P[3]];
        // A fully erased pixel also has its colour cleared, so no stale colour sits under zero
        // alpha.
        if (P[3] == 0) P[0] = P[1] = P[2] = 0;
      });
      return;
    case TTesselColorFormat::RGBA16:
      if (FPaintData->TransparencyLocked()) return PaintBackground(Mask, Context);
      ForEachDabPixelBpp<8>(Mask, Context, pixel, kind, [o](uint8_t* P, uint32_t V, int32_t, int32_t) {
        const uint32_t c = (V * o) >> 15;
        if (c == 0) return;
        auto* q = reinterpret_cast<TColorRGBA16*>(P);
        // Alpha falls by the coverage fraction. For example, c = 16384 on A = 32768 leaves A =
        // 16384.
        q->A = c >= 32768 ? 0 : static_cast<uint16_t>(((32768 - c) * q->A) >> 15);
        if (q->A == 0) *q = TColorRGBA16{0, 0, 0, 0};
      });
      return;
    default:
      ForEachDabPixel(Mask, Context, pixel, kind, [&](uint8_t*, uint32_t V, int32_t, int32_t) {
        // The format error is raised only when some pixel would actually be covered, so a dab with
        // zero coverage leaves an unsupported layer alone.
        if (((V * o) >> 15) > 0) RaiseUnsupportedFormat("EraseBlend", pixel.Format);
      });
  }
}

void TPaintCoreBrushMethodEraser::PaintBackground(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  const uint32_t o = FPaintData->Opacity();
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->BackgroundColor(),
                   [o](uint32_t V, int32_t, int32_t) { return (V * o) >> 15; });
}

void TPaintCoreBrushMethodEraser::PaintGrainy(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  // The mixed colour changes per pixel, so the loop calls the merge itself.
  const uint32_t o = FPaintData->Opacity();
  const TPaper paper = PaperOf(*FPaintData);
  const auto& contrast = DefaultContrastTable();
  const TColorRGB16 foreground = FColors->Color(), background = FColors->BackgroundColor();
  const TPixelCombineEvent toward = BaseMergeKernels().MergeRGB16ToRGB16;
  TPaintCoreBuffer& pixel = Context.Pixel();
  const TPixelCombineEvent merge = StrokeMergeFor(FPaintData->Kernels(), pixel.Format);
  // For each covered pixel, the foreground is first mixed toward the background by the contrast
  // curve of the paper value under it. The result is then merged onto the layer at the coverage.
  ForEachDabPixel(Mask, Context, pixel, FBrushMaskValue.Kind, [&](uint8_t* P, uint32_t V, int32_t C, int32_t R) {
    const uint32_t coverage = (V * o) >> 15;
    if (coverage == 0) return;
    // The missing-kernel check sits inside the loop, so it fires only when a pixel is covered.
    if (!merge) RaiseUnsupportedFormat("MergeBlendEx", pixel.Format);
    // The copy is reset per pixel because the mixing call writes into it.
    TColorRGB16 mixed = foreground;
    toward(&background, &mixed, contrast[paper.At16(C, R)], nullptr);
    merge(&mixed, P, static_cast<uint16_t>(coverage), nullptr);
  });
}

}  // namespace velvorin
