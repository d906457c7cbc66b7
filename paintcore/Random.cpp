/*
 * Maps the engine's integer and float ranges onto the program's shared integer generator.
 */
#include "paintcore/Random.h"

#include <cmath>

#include "platform/Random.h"

namespace velvorin {

int32_t TPaintCoreRandom::Value(int32_t MinValue, int32_t MaxValue) {
  const int64_t range = int64_t(MaxValue) - MinValue;
  // The span is taken in 64 bits and capped at INT32_MAX, so a range such as INT32_MIN ..
  // INT32_MAX does not overflow.
  return MinValue + RandomInteger(range > INT32_MAX ? INT32_MAX : static_cast<int32_t>(range));
}

float TPaintCoreRandom::Value(float MinValue, float MaxValue) {
  // Float ranges use steps of 0.001: 0.5 .. 1.5 draws one of 1000 values from 0.5 to 1.499.
  const auto n = static_cast<int32_t>(std::nearbyint((double(MaxValue) - MinValue) * 1000.0));
  return static_cast<float>(MinValue + 0.001 * RandomInteger(n));
}

}  // namespace velvorin
