/*
 * Paints by copying pixels from the clone source. PaintReady fetches the clone service, and each
 * of the four categories runs PaintClone with its own number. PaintClone holds a read scope on the
 * clone for the whole dab. For each covered pixel it asks the clone for a source colour and blends
 * it into the destination by coverage, choosing the blend by the destination's pixel format.
 */
#include "paintcore/brushmethod/Clone.h"

#include "paintcore/Clone.h"
#include "paintcore/Registry.h"
#include "paintcore/brushmethod/Coverage.h"
#include "tessel/EngineNames.h"

namespace velvorin {

using F = TPaintCoreFeature;

// No reach is given here, unlike the per-pixel reach passed by the build-up categories.
void TPaintCoreBrushMethodClone::RegisterCategories() {
  using T = TPaintCoreBrushMethodClone;
  AddCategory(0, Bind(&T::PaintFlat));
  AddCategory(1, Bind(&T::PaintSoft));
  AddCategory(2, Bind(&T::PaintGrainyFlat));
  AddCategory(3, Bind(&T::PaintGrainySoft));
}

TPaintCoreFeatures TPaintCoreBrushMethodClone::GetFeatures(TPaintCoreFeatures Default,
                                                            TPaintCoreCategory Category) const {
  // Unlike WithoutColourFeatures, this keeps StrokeAttribute and StrokeAttributeExpression; grain
  // comes back only for the grainy categories 2 and 3.
  TPaintCoreFeatures f = Default - TPaintCoreFeatures{F::Grain,
                                                      F::Resat,
                                                      F::Bleed,
                                                      F::ColorVariation,
                                                      F::PickupUnderlaying,
                                                      F::GrainExpression,
                                                      F::BleedExpression,
                                                      F::ResatExpression};
  if (IsCategoryIn(Category, {2, 3})) f.Include(F::Grain).Include(F::GrainExpression);
  return f;
}

void TPaintCoreBrushMethodClone::PaintReady() {
  TPaintCoreBrushMethodBase::PaintReady();
  FClone = FRegistry->Get<TPaintCoreClone>();
}

void TPaintCoreBrushMethodClone::PaintClone(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                            TPaintCoreCategory Category) {
  TPaintCoreBuffer& pixel = Context.Pixel();
  const TPaintCoreMergeKernels& current = FPaintData->Kernels();
  const TPaintCoreClone& clone = *FClone;
  // Held until PaintClone returns, so every clone read of this dab happens under one scope.
  const TPaintCoreClone::TReadScope scope(clone);
  const uint16_t* to16 = Channel8To16Table.data();
  WithCoverCoverage(Category, FBrushMaskValue.Kind, *FPaintData, [&](auto Coverage, TPaintCoreMaskValueKind kind) {
    // Per covered pixel: Paint(pixel, Column, Row, coverage).
    const auto run = [&]<int Bpp>(auto&& Paint) {
      ForEachDabPixelBpp<Bpp>(Mask, Context, pixel, kind, [&](uint8_t* P, uint32_t V, int32_t Column, int32_t Row) {
        const uint32_t c = Coverage(V, Column, Row);
        // Pixels with zero coverage are skipped, so the clone is never queried for them.
        if (c != 0) Paint(P, Column, Row, c);
      });
    };
    switch (pixel.Format) {
      case TTesselColorFormat::RGB8:
        return run.template operator()<3>([&](uint8_t* P, int32_t X, int32_t Y, uint32_t C) {
          auto& d = *reinterpret_cast<TColorRGB8*>(P);
          // The colour starts as the destination pixel widened to 16 bits and is blended only when
          // GetPixelRGB returns true, so a pixel with no clone source stays as it is.
          TColorRGB16 color{to16[d.B], to16[d.G], to16[d.R]};
          if (clone.GetPixelRGB(X, Y, color)) LerpRGB16ToRGB8(color, d, C);
        });
      case TTesselColorFormat::RGB16:
        return run.template operator()<6>([&](uint8_t* P, int32_t X, int32_t Y, uint32_t C) {
          auto& d = *reinterpret_cast<TColorRGB16*>(P);
          TColorRGB16 color = d;
          if (clone.GetPixelRGB(X, Y, color)) LerpRGB16ToRGB16(color, d, C);
        });
      case TTesselColorFormat::RGBA8:
      case TTesselColorFormat::RGBA16: {
        // Formats with alpha blend through the stroke's current merge kernel, picked once per dab
        // rather than per pixel. The source colour starts fully transparent, and the coverage is
        // passed as the merge amount.
        const TPixelCombineEvent merge = pixel.Format == TTesselColorFormat::RGBA8 ? current.MergeRGBA16ToRGBA8
                                                                                   : current.MergeRGBA16ToRGBA16;
        return run.template operator()<0>([&, merge](uint8_t* P, int32_t X, int32_t Y, uint32_t C) {
          TColorRGBA16 color{0, 0, 0, 0};
          if (clone.GetPixelRGBA(X, Y, color)) merge(&color, P, static_cast<uint16_t>(C), nullptr);
        });
      }
      default:
        // Throws only at the first covered pixel, so a dab with no coverage on an unsupported
        // format paints nothing and does not throw.
        return run.template operator()<0>(
            [&](uint8_t*, int32_t, int32_t, uint32_t) { RaiseUnsupportedFormat("CloneBlendEx", pixel.Format); });
    }
  });
}

void TPaintCoreBrushMethodClone::PaintFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintClone(Mask, Context, 0);
}

void TPaintCoreBrushMethodClone::PaintSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintClone(Mask, Context, 1);
}

void TPaintCoreBrushMethodClone::PaintGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintClone(Mask, Context, 2);
}

void TPaintCoreBrushMethodClone::PaintGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintClone(Mask, Context, 3);
}

}  // namespace velvorin
