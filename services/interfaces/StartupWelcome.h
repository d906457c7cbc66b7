#pragma once
// The one start-up item offered after the main window was shown.
#include <cstdint>

namespace velvorin {

class IStartupWelcome {
 public:
  virtual ~IStartupWelcome() = default;
  virtual void Show() = 0;
};

// An item of the start-up sequence; items are asked in ascending priority.
class IStartupWelcomeMessage {
 public:
  virtual ~IStartupWelcomeMessage() = default;
  virtual int32_t Priority() = 0;
  // True when the item showed something (the sequence stops).
  virtual bool Show() = 0;
};

}  // namespace velvorin
