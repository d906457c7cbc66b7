#pragma once
// The largest single allocation the test program made since the last reset, so
// tests of readers can show that hostile files never make them allocate beyond a cap.
#include <cstdint>

namespace velvorin::vld_testing {

int64_t LargestAllocation();
void ResetLargestAllocation();

}  // namespace velvorin::vld_testing
