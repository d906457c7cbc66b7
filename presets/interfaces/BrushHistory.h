#pragma once
// The recently used brush variants.
#include <cstdint>
#include <stdexcept>

#include "platform/GUID.h"

namespace velvorin {

class IBrushHistory {
 public:
  virtual ~IBrushHistory() = default;
  // Puts the variant at the front of the recently used brushes.
  virtual void AddItem(const TGUID& VariantID) = 0;
  // Newest first. The defaults serve stand-ins that keep no list.
  virtual int32_t ItemCount() { return 0; }
  // std::out_of_range outside 0 .. ItemCount - 1.
  virtual TGUID GetItem(int32_t) { throw std::out_of_range("Brush history index out of range"); }
  // A variant deleted from the library leaves the list; an unknown id changes nothing.
  virtual void RemoveItem(const TGUID&) {}
};

}  // namespace velvorin
