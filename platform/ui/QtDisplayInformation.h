#pragma once
// The display mode from Qt's screens: the virtual desktop's size, the primary
// screen's scale and the number of screens.
#include "platform/DisplayInformation.h"

namespace velvorin {

class TQtDisplayInformation : public IDisplayInformation {
 public:
  // Reads the screens on the main thread.
  TDisplayMode GetDisplayMode() override;
};

}  // namespace velvorin
