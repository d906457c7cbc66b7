#pragma once
// The recent colours the colour palette lists.
#include <cstdint>
#include <stdexcept>

#include "services/interfaces/Messenger.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class IColorsHistory {
 public:
  virtual ~IColorsHistory() = default;
  // Puts the colour at the front of the recent colours when the history is on.
  virtual void AddItem(const TColorRGB8& Color) = 0;
  // Newest first. The defaults serve stand-ins that keep no list.
  virtual int32_t ItemCount() { return 0; }
  // std::out_of_range outside 0 .. ItemCount - 1.
  virtual TColorRGB8 GetItem(int32_t) { throw std::out_of_range("Colours history index out of range"); }
};

// Sent, without data, at every AddItem (also when the colour was first already).
class TColorsHistoryChanged : public TNotifyMessage {
 public:
  TColorsHistoryChanged() = default;
};

}  // namespace velvorin
