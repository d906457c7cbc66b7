#pragma once
// The document's visual aids drawn over the image: the square grid, the guides and the
// perspective grid (horizontal and vertical fans, horizon marks), in the control's
// coordinates, turning with a rotated view. Everything comes from the document's grid
// settings and guides; the overlay keeps no state.
#include "tessel/Overlays.h"

namespace velvorin {

class TTesselGridGuidesOverlay : public TTesselCustomOverlay {
 public:
  using TTesselCustomOverlay::TTesselCustomOverlay;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TTesselGridGuidesOverlay>; }
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;
};

}  // namespace velvorin
