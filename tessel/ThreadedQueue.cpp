/*
 * Time-out arithmetic done in 64 bits, so an elapsed time beyond Timeout floors at 0.
 */
#include "tessel/ThreadedQueue.h"

namespace velvorin {

uint32_t TesselRemainingTimeout(uint32_t Timeout, int64_t ElapsedMs) {
  const int64_t remaining = static_cast<int64_t>(Timeout) - ElapsedMs;
  return remaining > 0 ? static_cast<uint32_t>(remaining) : 0u;
}

}  // namespace velvorin
