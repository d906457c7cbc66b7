/*
 * Mild cover: six categories, each reading the dab's pre-stroke pixels from the undo store.
 * PaintPreStrokeMix mixes those pixels toward the stroke colour, capped by the opacity that
 * PaintStart fixes once per stroke. WithMildAmount supplies each category's per-pixel amount. The
 * flat categories, 0 and 2, read the mask through the hardened reader instead of changing it.
 * GetFeatures grants grain only to categories 2 to 5.
 */
#include "paintcore/brushmethod/MildCover.h"

#include "paintcore/Colors.h"
#include "paintcore/Undo.h"
#include "paintcore/brushmethod/PreStrokeMix.h"

namespace velvorin {

using F = TPaintCoreFeature;

void TPaintCoreBrushMethodMildCover::RegisterCategories() {
  using T = TPaintCoreBrushMethodMildCover;
  AddCategory(0, Bind(&T::PaintFlat));
  AddCategory(1, Bind(&T::PaintSoft));
  AddCategory(2, Bind(&T::PaintGrainyFlat));
  AddCategory(3, Bind(&T::PaintGrainySoft));
  AddCategory(4, Bind(&T::PaintGrainyEdgeFlat));
  AddCategory(5, Bind(&T::PaintGrainyHard));
}

TPaintCoreFeatures TPaintCoreBrushMethodMildCover::GetFeatures(TPaintCoreFeatures Default,
                                                                TPaintCoreCategory Category) const {
  TPaintCoreFeatures f = Default;
  // Grain is cleared first and re-added only for categories 2 to 5, so Default's grain never
  // reaches categories 0 and 1.
  f.Exclude(F::Grain).Exclude(F::GrainExpression);
  if (IsCategoryIn(Category, {2, 3, 4, 5})) f.Include(F::Grain).Include(F::GrainExpression);
  return f;
}

void TPaintCoreBrushMethodMildCover::PaintStart(TPaintCorePaintData* PaintData) {
  TPaintCoreBrushMethodBase::PaintStart(PaintData);
  // The cap comes from the original brush settings' opacity percent, converted to the 16-bit
  // scale. It must be set before the first dab, since PaintMild passes it to every mix.
  FMaxOpacity = PercentTo16(PaintData->OriginalBrushSettings().Opacity_Opacity);
  PaintData->DivisionTable().Update(FMaxOpacity);
}

void TPaintCoreBrushMethodMildCover::PaintMild(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                               TPaintCoreCategory Category) {
  // Reading the pre-stroke pixels for the dab's bounds means overlapping dabs of one stroke mix
  // from the same starting values. The holder frees the buffer on each return.
  TPaintCoreBuffer pre = FUndo->ReadPixelData(Context.Bounds());
  const TPaintCoreBufferHolder holder(pre);
  if (IsPaintCoreBufferEmpty(pre)) return;
  // Unlike Coloring, the flat categories harden only the reader kind, and the mask bounds are left
  // untouched.
  const TPaintCoreMaskValueKind kind =
      Category == 0 || Category == 2 ? HardMaskValueKind(FBrushMaskValue.Kind) : FBrushMaskValue.Kind;
  WithMildAmount(Category, *FPaintData, [&](auto Amount) {
    PaintPreStrokeMix(Mask, Context, kind, pre, FColors->Color(), FMaxOpacity,
                      [&](uint32_t V, int32_t C, int32_t R, size_t, uint32_t& A) { return Amount(V, C, R, A); });
  });
}

// The six entry points differ only in the category number, which must match RegisterCategories and
// the tests in PaintMild and GetFeatures.
void TPaintCoreBrushMethodMildCover::PaintFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintMild(Mask, Context, 0);
}

void TPaintCoreBrushMethodMildCover::PaintSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintMild(Mask, Context, 1);
}

void TPaintCoreBrushMethodMildCover::PaintGrainyFlat(const TPaintCoreBuffer& Mask,
                                                     TPaintCoreRendererContext& Context) {
  PaintMild(Mask, Context, 2);
}

void TPaintCoreBrushMethodMildCover::PaintGrainySoft(const TPaintCoreBuffer& Mask,
                                                     TPaintCoreRendererContext& Context) {
  PaintMild(Mask, Context, 3);
}

void TPaintCoreBrushMethodMildCover::PaintGrainyEdgeFlat(const TPaintCoreBuffer& Mask,
                                                         TPaintCoreRendererContext& Context) {
  PaintMild(Mask, Context, 4);
}

void TPaintCoreBrushMethodMildCover::PaintGrainyHard(const TPaintCoreBuffer& Mask,
                                                     TPaintCoreRendererContext& Context) {
  PaintMild(Mask, Context, 5);
}

}  // namespace velvorin
