#include "tessel/ThreadedQueue.h"

namespace velvorin {

uint32_t TesselRemainingTimeout(uint32_t timeout, int64_t elapsedMs) {
  const int64_t remaining = static_cast<int64_t>(timeout) - elapsedMs;
  return remaining > 0 ? static_cast<uint32_t>(remaining) : 0u;
}

}  // namespace velvorin
