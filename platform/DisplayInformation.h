#pragma once
// The screens as the system information reports them. Qt-free, so the services can
// hold it by interface; the program registers the Qt implementation
// (platform/ui/QtDisplayInformation.h).
#include <cstdint>

namespace velvorin {

struct TDisplayMode {
  int32_t Width = 0;   // of the desktop, in pixels
  int32_t Height = 0;
  int32_t Dpi = 96;    // the primary screen's scale times 96
  int32_t Count = 1;   // displays
};

class IDisplayInformation {
 public:
  virtual ~IDisplayInformation() = default;
  virtual TDisplayMode GetDisplayMode() = 0;
};

}  // namespace velvorin
