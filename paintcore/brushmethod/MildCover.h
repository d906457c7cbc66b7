#pragma once
// "Mild-Cover": the stroke colour mixed into the pixel as it was before the stroke, by
// at most the brush opacity; overlapping dabs of one stroke approach that mix and never
// pass it. The dab opacity says how far toward the mix one dab goes.
#include "paintcore/brushmethod/Base.h"

namespace velvorin {

class TPaintCoreBrushMethodMildCover : public TPaintCoreBrushMethodBase {
 public:
  using TPaintCoreBrushMethodBase::TPaintCoreBrushMethodBase;
  TPaintCoreMethod GetID() const override { return PaintCoreMethodID::MildCover; }
  TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const override;
  void PaintStart(TPaintCorePaintData* PaintData) override;
  // The brush opacity of the stroke on the 16-bit scale.
  uint16_t MaxOpacity() const { return FMaxOpacity; }

  void PaintFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyEdgeFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyHard(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

 protected:
  void RegisterCategories() override;

 private:
  void PaintMild(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreCategory Category);

  uint16_t FMaxOpacity = 0;
};

}  // namespace velvorin
