/*
 * Binds six categories, each painted per pixel. Categories 0 and 1 use the base merge methods.
 * Categories 2 to 5 lay the stroke colour through PaintStrokeColor, with a coverage rule from
 * Coverage.h that is built once per dab from the paint data. GetFeatures grants stroke attributes
 * to every category but grain only to 2 to 5.
 */
#include "paintcore/brushmethod/Cover.h"

#include "paintcore/Colors.h"
#include "paintcore/brushmethod/StrokeMerge.h"
#include "tessel/EngineNames.h"

namespace velvorin {

using F = TPaintCoreFeature;

void TPaintCoreBrushMethodCover::RegisterCategories() {
  constexpr TPaintCorePaintReach PerPixel = TPaintCorePaintReach::Pixel;
  using T = TPaintCoreBrushMethodCover;
  // The category numbers must match those that GetFeatures tests for grain.
  AddCategory(0, Bind(&T::MergeBlendHard), PerPixel);
  AddCategory(1, Bind(&T::MergeBlend), PerPixel);
  AddCategory(2, Bind(&T::PaintGrainyFlat), PerPixel);
  AddCategory(3, Bind(&T::PaintGrainySoft), PerPixel);
  AddCategory(4, Bind(&T::PaintGrainyEdgeFlat), PerPixel);
  AddCategory(5, Bind(&T::PaintGrainyHard), PerPixel);
}

TPaintCoreFeatures TPaintCoreBrushMethodCover::GetFeatures(TPaintCoreFeatures Default,
                                                            TPaintCoreCategory Category) const {
  TPaintCoreFeatures f = Default;
  f.Include(F::StrokeAttribute).Include(F::StrokeAttributeExpression).Exclude(F::Grain).Exclude(F::GrainExpression);
  if (IsCategoryIn(Category, {2, 3, 4, 5})) f.Include(F::Grain).Include(F::GrainExpression);
  return f;
}


void TPaintCoreBrushMethodCover::PaintGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  // Only grainy flat reads the mask hardened; the other grainy categories read it through the
  // brush's own kind.
  PaintStrokeColor(Mask, Context, HardMaskValueKind(FBrushMaskValue.Kind), FColors->Color(),
                   TGrainyFlatCoverage::Of(*FPaintData));
}

void TPaintCoreBrushMethodCover::PaintGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->Color(), TGrainySoftCoverage::Of(*FPaintData));
}

void TPaintCoreBrushMethodCover::PaintGrainyEdgeFlat(const TPaintCoreBuffer& Mask,
                                                     TPaintCoreRendererContext& Context) {
  // The edge rule gives either full coverage or none, so the dab opacity has no effect here.
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->Color(), TGrainyEdgeCoverage::Of(*FPaintData));
}

void TPaintCoreBrushMethodCover::PaintGrainyHard(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->Color(), TGrainyHardCoverage::Of(*FPaintData));
}

}  // namespace velvorin
