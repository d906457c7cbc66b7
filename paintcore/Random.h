#pragma once
// The engine's random numbers, all drawn from the program's one shared generator.
#include <cstdint>

namespace velvorin {

class TPaintCoreRandom {
 public:
  TPaintCoreRandom() = default;
  TPaintCoreRandom(int32_t MinValue, int32_t MaxValue) : FMinValue(MinValue), FMaxValue(MaxValue) {}
  void Init(int32_t MinValue, int32_t MaxValue) {
    FMinValue = MinValue;
    FMaxValue = MaxValue;
  }
  int32_t Value() const { return Value(FMinValue, FMaxValue); }
  // MinValue + a uniform integer in 0 .. MaxValue - MinValue - 1; MinValue when equal.
  static int32_t Value(int32_t MinValue, int32_t MaxValue);
  // MinValue + 0.001 x a uniform integer in 0 .. Round((MaxValue - MinValue) x 1000) - 1.
  static float Value(float MinValue, float MaxValue);

 private:
  int32_t FMinValue = 0;
  int32_t FMaxValue = 100;
};

}  // namespace velvorin
