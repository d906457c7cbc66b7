#pragma once
// The recent colours the colour palette lists.
#include "tessel/ColorTypes.h"

namespace velvorin {

class IColorsHistory {
 public:
  virtual ~IColorsHistory() = default;
  // Puts the colour at the front of the recent colours when the history is on.
  virtual void AddItem(const TColorRGB8& Color) = 0;
};

}  // namespace velvorin
