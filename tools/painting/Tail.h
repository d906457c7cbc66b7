#pragma once
// The provisional end of a stroke. A smoothed stroke paints each piece of its path only
// when the next pointer position is known, so while the pen rests the painted stroke
// ends short of it. The part still held back is shown on the document's view as a plain
// band of the brush's width and colour, over the layer and outside it: the layer, the
// history and the recorded stroke are those of the stroke without it. The repainter
// replaces it at every hand-over and takes it away with the stroke's last areas.
#include <cstdint>
#include <vector>

#include "tools/Overlay.h"

namespace velvorin {

struct TPaintingToolTail {
  // Document pixels, from the last painted sample to the pen; empty for none.
  std::vector<TFloatPoint> Path;
  // The band's width in document pixels.
  float Width = 0;
  // $AARRGGBB.
  uint32_t Color = 0;

  bool Empty() const { return Path.empty(); }
  friend bool operator==(const TPaintingToolTail&, const TPaintingToolTail&) = default;
};

// Main thread.
class TPaintingToolTailOverlay : public TBaseToolOverlay {
 public:
  explicit TPaintingToolTailOverlay(TTesselOverlayCollection* Collection) : TBaseToolOverlay(Collection) {}
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TPaintingToolTailOverlay>; }

  // Replaces the tail shown; repaints where the old one was and where the new one is.
  void Show(TPaintingToolTail Tail);
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;
  const TPaintingToolTail& Tail() const { return FTail; }

 private:
  // The band's width and path in viewport pixels.
  double ViewWidth() const;
  std::vector<TPoint> ViewPath() const;
  // The viewport area the band covers, with a margin for its smoothed edge.
  TRect ViewArea() const;

  TPaintingToolTail FTail;
  TRect FShownArea;
};

}  // namespace velvorin
