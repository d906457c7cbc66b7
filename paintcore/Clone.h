#pragma once
// The clone source of a stroke: where clone colouring and the clone method read their
// colours. This engine component holds the session; reading a source needs a clone
// document, which only the clone brush supplies.
#include "paintcore/PaintPoint.h"
#include "paintcore/PaintSession.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class TPaintCoreClone {
 public:
  void Setup(const TPaintCorePaintSession& PaintSession, const TPaintCorePaintPoint& StartPoint);
  void Clear();
  // False (Color unchanged) where the source has no pixel.
  bool GetPixelRGB(const TPoint& Position, TColorRGB16& Color) const;
  bool GetPixelRGBA(const TPoint& Position, TColorRGBA16& Color) const;

 private:
  TPaintCorePaintSession FPaintSession;
  TPoint FDelta;
  bool FActive = false;
};

}  // namespace velvorin
