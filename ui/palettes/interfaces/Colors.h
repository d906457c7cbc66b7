#pragma once
// The foreground and background colours the painting tools paint with.
#include "tessel/ColorTypes.h"

namespace velvorin {

class IColors {
 public:
  virtual ~IColors() = default;
  virtual TColorRGB8 GetForegroundColor() = 0;
  virtual TColorRGB8 GetBackgroundColor() = 0;
  // The foreground or the background colour, whichever is the active one.
  virtual void SetActiveColor(const TColorRGB8& Color) = 0;
  // Clone mode: the brush takes its colour from the clone source. Neutral here, so
  // fakes that need only the colours leave it out; the colours palette overrides it.
  virtual void SetCloneMode(bool Value) {}
};

}  // namespace velvorin
