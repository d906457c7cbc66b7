#pragma once
// The captured brush: a grey picture the user captured is the dab mask, squashed by
// the brush's roundness, scaled so its width is the brush size and turned to the brush
// angle once per stroke; each dab is then placed like a round brush's dab and merged by
// the stroke's brush method. A tip without pixels gives an empty brush: no dab paints.
#include "paintcore/brushtype/Circular.h"

namespace velvorin {

class TPaintCoreBrushTypeCaptured : public TPaintCoreBrushTypeCircular {
 public:
  using TPaintCoreBrushTypeCircular::TPaintCoreBrushTypeCircular;
  TPaintCoreType GetID() const override { return PaintCoreTypeID::Captured; }
  TPaintCoreFeatures GetFeatures() const override;
  void RenderPoint() override;
  std::unique_ptr<TPaintCoreBrushData> BuildBrushData(const TPaintCorePaintSettings& Settings, bool Preview) override;
  // The tip comes from the captured image as well.
  bool TipFollowsBrushSettings() const override { return false; }
};

}  // namespace velvorin
