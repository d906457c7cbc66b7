#pragma once
// "Clone": paints the clone source's pixels through the brush mask. On layers without
// alpha the source is first flattened over the existing pixel; on layers with alpha it
// keeps its transparency.
#include "paintcore/brushmethod/Base.h"

namespace velvorin {

class TPaintCoreClone;

class TPaintCoreBrushMethodClone : public TPaintCoreBrushMethodBase {
 public:
  using TPaintCoreBrushMethodBase::TPaintCoreBrushMethodBase;
  TPaintCoreMethod GetID() const override { return PaintCoreMethodID::Clone; }
  TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const override;
  void PaintReady() override;

  void PaintFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

 protected:
  void RegisterCategories() override;

 private:
  void PaintClone(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreCategory Category);

  TPaintCoreClone* FClone = nullptr;
};

}  // namespace velvorin
