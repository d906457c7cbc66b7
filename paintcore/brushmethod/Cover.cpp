#include "paintcore/brushmethod/Cover.h"

#include <algorithm>
#include <cmath>

#include "paintcore/Colors.h"
#include "paintcore/brushmethod/DefaultContrastTable.h"
#include "paintcore/brushmethod/StrokeMerge.h"
#include "tessel/EngineNames.h"

namespace velvorin {

using F = TPaintCoreFeature;

void TPaintCoreBrushMethodCover::RegisterCategories() {
  using T = TPaintCoreBrushMethodCover;
  AddCategory(0, "Flat Cover", Bind(&T::MergeBlendHard));
  AddCategory(1, "Soft Cover", Bind(&T::MergeBlend));
  AddCategory(2, "Grainy Flat Cover", Bind(&T::PaintGrainyFlat));
  AddCategory(3, "Grainy Soft Cover", Bind(&T::PaintGrainySoft));
  AddCategory(4, "Grainy Edge Flat Cover", Bind(&T::PaintGrainyEdgeFlat));
  AddCategory(5, "Grainy Hard Cover", Bind(&T::PaintGrainyHard));
}

TPaintCoreFeatures TPaintCoreBrushMethodCover::GetFeatures(TPaintCoreFeatures Default,
                                                            TPaintCoreCategory Category) const {
  TPaintCoreFeatures f = Default;
  f.Include(F::StrokeAttribute).Include(F::StrokeAttributeExpression).Exclude(F::Grain).Exclude(F::GrainExpression);
  if (IsCategoryIn(Category, {2, 3, 4, 5})) f.Include(F::Grain).Include(F::GrainExpression);
  return f;
}


void TPaintCoreBrushMethodCover::PaintGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  HardenMask(Mask);
  const uint32_t o = FPaintData->Opacity(), g = FPaintData->Grain();
  const TPaper paper = PaperOf(*FPaintData);
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->Color(), [&](uint32_t v, int32_t c, int32_t r) {
    return (GrainFactor(g, paper.At16(c, r)) * ((v * o) >> 15)) >> 15;
  });
}

void TPaintCoreBrushMethodCover::PaintGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  const uint32_t o = FPaintData->Opacity(), g = FPaintData->Grain();
  const TPaper paper = PaperOf(*FPaintData);
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->Color(), [&](uint32_t v, int32_t c, int32_t r) {
    return (((GrainFactor(g, paper.At16(c, r)) * v) >> 15) * o) >> 15;
  });
}

void TPaintCoreBrushMethodCover::PaintGrainyEdgeFlat(const TPaintCoreBuffer& Mask,
                                                     TPaintCoreRendererContext& Context) {
  const uint32_t g = FPaintData->Grain();
  const TPaper paper = PaperOf(*FPaintData);
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->Color(),
                   [&](uint32_t v, int32_t c, int32_t r) -> uint32_t {
                     uint32_t b = paper.At16(c, r);
                     b = g == 0 ? b : g >= 32768 ? 0 : ((32768 - g) * b) >> 15;
                     return ((b * v) >> 15) < 2443 ? 0 : 32768;
                   });
}

void TPaintCoreBrushMethodCover::PaintGrainyHard(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  const uint32_t o = FPaintData->Opacity(), g = FPaintData->Grain();
  const int32_t a = static_cast<int32_t>(std::nearbyint((32768 - int32_t(std::min<uint32_t>(g, 32768))) * 0.006103515625));
  const TPaper paper = PaperOf(*FPaintData);
  const auto& hard = HardContrastTable();
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->Color(), [&](uint32_t v, int32_t c, int32_t r) {
    const int32_t q = std::clamp(int32_t(paper.Byte(c, r)) + a - 80, 0, 255);
    const uint32_t h = (v * Channel8To16Table[size_t(q)]) >> 15;
    return (uint32_t(hard[h]) * o) >> 15;
  });
}

}  // namespace velvorin
