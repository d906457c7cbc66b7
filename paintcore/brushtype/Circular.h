#pragma once
// The round (or square) brush: every dab is the prebuilt profile mask, rotated and
// scaled to the dab's size and angle, flipped for mirror passes, shifted to its
// sub-pixel position and merged by the stroke's brush method.
#include "paintcore/DabMask.h"
#include "paintcore/brushtype/Stroke.h"

namespace velvorin {

class TPaintCoreBrushTypeCircular : public TPaintCoreBrushTypeStroke {
 public:
  using TPaintCoreBrushTypeStroke::TPaintCoreBrushTypeStroke;
  TPaintCoreType GetID() const override { return PaintCoreTypeID::Circular; }
  TPaintCoreFeatures GetFeatures() const override;
  void PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) override;
  void RenderPoint() override;
  std::unique_ptr<TPaintCoreBrushData> BuildBrushData(const TPaintCorePaintSettings& Settings, bool Preview) override;

 private:
  TPaintCoreDabMask FDabMask;
};

}  // namespace velvorin
