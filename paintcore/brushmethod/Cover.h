#pragma once
// "Cover": lays the stroke colour over the layer, weighted by the mask and the dab
// opacity, in six categories of edge hardness and paper grain.
#include "paintcore/brushmethod/Base.h"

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

// The grain factor: 1.0 without grain, falling toward the paper value as it rises.
inline uint32_t GrainFactor(uint32_t g, uint32_t t16) {
  if (g == 0) return 32768;
  if (g < 32768) return (g * t16 + (32768 - g) * 32768) >> 15;
  return t16;
}

}  // namespace velvorin
