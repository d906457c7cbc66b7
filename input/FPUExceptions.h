#pragma once
// The floating-point state a thread runs with while a pen is near the tablet: the x87
// control word $133F and all six SSE exceptions masked; the state before is saved once
// and put back.
#include <cstdint>

namespace velvorin {

struct TFPUExceptions {
  bool FCustomized = false;
  uint32_t FFPUMask = 0;
  uint16_t FFPUWord = 0;

  void SetCompatible();
  void SetOriginal();
};

}  // namespace velvorin
