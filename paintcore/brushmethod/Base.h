#pragma once
// The base of every concrete brush method: picks the category's paint procedure at the
// stroke start, keeps the mask-value reader, and offers the two default merges.
#include <initializer_list>

#include "paintcore/BrushMethod.h"
#include "paintcore/MergeKernels.h"

namespace velvorin {

class TPaintCoreColors;
class TPaintCoreUndo;
class TPaintCoreRendererContext;
struct TPaintCoreBuffer;

class TPaintCoreBrushMethodBase : public TPaintCoreBrushMethod {
 public:
  using TPaintCoreBrushMethod::TPaintCoreBrushMethod;
  void PaintStart(TPaintCorePaintData* PaintData) override;
  void PaintReady() override;

  TPaintCoreRendererPaintProc SelectPaintProc(TPaintCoreCategory Category) const;
  static bool IsCategoryIn(TPaintCoreCategory Category, std::initializer_list<TPaintCoreCategory> Categories);
  const TPaintCoreBrushMaskValue& BrushMaskValue() const { return FBrushMaskValue; }

  // The stroke colour merged with the mask coverage times the dab opacity.
  void MergeBlend(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  // The same with every mask Word above 0 taken as full.
  void MergeBlendHard(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

 protected:
  // Binds a member paint procedure of this method.
  template <class T>
  TPaintCoreRendererPaintProc Bind(void (T::*Proc)(const TPaintCoreBuffer&, TPaintCoreRendererContext&)) {
    T* self = static_cast<T*>(this);
    return [self, Proc](const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
      (self->*Proc)(Mask, Context);
    };
  }

  TPaintCoreBrushMaskValue FBrushMaskValue;
  TPaintCoreColors* FColors = nullptr;
  TPaintCoreUndo* FUndo = nullptr;
};

// Default without what only a colour-laying method uses: paper grain, the colour wells
// and variation, the stroke attribute and colour pick-up.
inline TPaintCoreFeatures WithoutColourFeatures(TPaintCoreFeatures Default) {
  using F = TPaintCoreFeature;
  return Default - TPaintCoreFeatures{F::Grain,
                                      F::Resat,
                                      F::Bleed,
                                      F::ColorVariation,
                                      F::StrokeAttribute,
                                      F::PickupUnderlaying,
                                      F::GrainExpression,
                                      F::StrokeAttributeExpression,
                                      F::BleedExpression,
                                      F::ResatExpression};
}

}  // namespace velvorin
