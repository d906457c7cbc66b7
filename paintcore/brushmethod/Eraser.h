#pragma once
#include "paintcore/brushmethod/Base.h"

namespace velvorin {

// "Eraser": removes paint (category 0), paints the background colour (1) or a grain
// mix of the two colours (2).
class TPaintCoreBrushMethodEraser : public TPaintCoreBrushMethodBase {
 public:
  using TPaintCoreBrushMethodBase::TPaintCoreBrushMethodBase;
  TPaintCoreMethod GetID() const override { return PaintCoreMethodID::Eraser; }
  TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const override;

  void PaintRemove(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintBackground(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainy(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

 protected:
  void RegisterCategories() override;
};

}  // namespace velvorin
