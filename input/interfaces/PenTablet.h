#pragma once
// The pen-tablet service as the application services use it (the device layer adds
// its own operations, enumerations and messages here).
#include <string>

namespace velvorin {

class IPenTablet {
 public:
  virtual ~IPenTablet() = default;
  // Initialises every registered device, chooses the one to use and activates it.
  virtual void Initialize() = 0;
  // Deactivates the active device and releases every device.
  virtual void Release() = 0;
  virtual bool IsPresent() = 0;
  // May be empty.
  virtual std::string GetDescription() = 0;
};

}  // namespace velvorin
