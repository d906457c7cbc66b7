/*
 * Sets up a brush method for one stroke. PaintStart picks the category's paint procedure and
 * reach, and primes the mask-value reader. PaintReady fetches the colour and undo services from
 * the registry. The two merges then paint the stroke colour through the mask. MergeBlend and
 * MergeBlendHard dereference FColors, which only PaintReady sets, so PaintReady must run before
 * either one paints.
 */
#include "paintcore/brushmethod/Base.h"

#include <algorithm>

#include "document/DocumentData.h"
#include "paintcore/Colors.h"
#include "paintcore/Registry.h"
#include "paintcore/Undo.h"
#include "paintcore/brushmethod/Coverage.h"

namespace velvorin {

// Throws for a pixel format that a paint procedure cannot handle, naming the procedure family and
// the format's numeric value.
void RaiseUnsupportedFormat(const char* Family, TTesselColorFormat Format) {
  throw EPaintCoreNotImplemented(std::string("Unsupported ") + Family + ": " + std::to_string(int(Format)));
}

void TPaintCoreBrushMethodBase::PaintStart(TPaintCorePaintData* PaintData) {
  TPaintCoreBrushMethod::PaintStart(PaintData);
  const TPaintCoreCategory category = PaintData->BrushSettings().General_BrushCategory;
  FPaintProc = SelectPaintProc(category);
  // An unknown category paints with MergeBlend, which is per pixel.
  FPaintReach = TPaintCorePaintReach::Pixel;
  // Scans every category, so if IDs repeat, the last match sets the reach, while SelectPaintProc
  // returns the first match.
  for (const auto& c : FCategories)
    if (c->ID() == category) FPaintReach = c->Reach();
  TDocumentData* doc = PaintData->Document();
  FBrushMaskValue.Initialize(doc->Mode(), doc->Selection()->IsPresent());
}

void TPaintCoreBrushMethodBase::PaintReady() {
  TPaintCoreBrushMethod::PaintReady();
  FColors = FRegistry->Get<TPaintCoreColors>();
  FUndo = FRegistry->Get<TPaintCoreUndo>();
}

TPaintCoreRendererPaintProc TPaintCoreBrushMethodBase::SelectPaintProc(TPaintCoreCategory Category) const {
  for (const auto& c : FCategories)
    if (c->ID() == Category) return c->Paint();
  // Bind is non-const, and the const_cast lets this const lookup return the bound MergeBlend
  // fallback.
  auto* self = const_cast<TPaintCoreBrushMethodBase*>(this);
  return self->Bind(&TPaintCoreBrushMethodBase::MergeBlend);
}

bool TPaintCoreBrushMethodBase::IsCategoryIn(TPaintCoreCategory Category,
                                             std::initializer_list<TPaintCoreCategory> Categories) {
  return std::find(Categories.begin(), Categories.end(), Category) != Categories.end();
}

void TPaintCoreBrushMethodBase::MergeBlend(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, FColors->Color(), TSoftCoverage::Of(*FPaintData));
}

void TPaintCoreBrushMethodBase::MergeBlendHard(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintStrokeColor(Mask, Context, HardMaskValueKind(FBrushMaskValue.Kind), FColors->Color(),
                   TSoftCoverage::Of(*FPaintData));
}

}  // namespace velvorin
