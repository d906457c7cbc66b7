#pragma once
// "Cover": lays the stroke colour over the layer, weighted by the mask and the dab
// opacity, in six categories of edge hardness and paper grain.
#include "paintcore/brushmethod/Base.h"
#include "paintcore/brushmethod/Coverage.h"

namespace velvorin {

class TPaintCoreBrushMethodCover : public TPaintCoreBrushMethodBase {
 public:
  using TPaintCoreBrushMethodBase::TPaintCoreBrushMethodBase;
  TPaintCoreMethod GetID() const override { return PaintCoreMethodID::Cover; }
  TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const override;

  void PaintGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyEdgeFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyHard(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

 protected:
  void RegisterCategories() override;
};

}  // namespace velvorin
