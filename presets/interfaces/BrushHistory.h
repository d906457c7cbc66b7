#pragma once
// The recently used brush variants.
#include "services/StreamHelper.h"

namespace velvorin {

class IBrushHistory {
 public:
  virtual ~IBrushHistory() = default;
  // Puts the variant at the front of the recently used brushes.
  virtual void AddItem(const TGUID& VariantID) = 0;
};

}  // namespace velvorin
