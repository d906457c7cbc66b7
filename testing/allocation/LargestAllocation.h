#pragma once
// The largest single allocation a test program made since the last reset, so tests
// of file readers can show that hostile input never makes them allocate beyond a
// cap. A test program that adds this file to its sources gets its operator new
// replaced; it is kept out of the testing library so no other program does.
#include <cstdint>

namespace velvorin::testing {

int64_t LargestAllocation();
void ResetLargestAllocation();

}  // namespace velvorin::testing
