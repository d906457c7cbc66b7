#pragma once
// The system's pen gestures. On this desktop pen input arrives as plain tablet and
// pointer events and no gesture messages stand between the pen and the canvas, so
// switching them off does nothing beyond keeping the start-up and shut-down steps.
#include "input/interfaces/Gestures.h"

namespace velvorin {

class TGestures : public IGestures {
 public:
  void Initialize() override { FDisabled = true; }
  void Release() override { FDisabled = false; }
  bool Disabled() const { return FDisabled; }

 private:
  bool FDisabled = false;
};

}  // namespace velvorin
