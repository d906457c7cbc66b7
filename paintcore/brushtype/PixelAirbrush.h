#pragma once
// The pixel spray gun: single pixels sprayed inside the brush circle, on whole pixels.
#include "paintcore/brushtype/Airbrush.h"

namespace velvorin {

class TPaintCoreBrushTypePixelAirbrush : public TPaintCoreBrushTypeSpray {
 public:
  using TPaintCoreBrushTypeSpray::TPaintCoreBrushTypeSpray;
  TPaintCoreType GetID() const override { return PaintCoreTypeID::PixelAirbrush; }

 protected:
  TPaintCoreBuffer BuildSprayMask() override { return FAirbrushMask.BuildPixel(*FPaintData); }
  bool ShiftsSubpixel() const override { return false; }
};

}  // namespace velvorin
