#include "services/FastMath.h"

#include <cmath>
#include <limits>

namespace velvorin {

namespace {

constexpr float Pi = 3.14159265358979323846f;

float MaxOf(float a, float b) { return a > b ? a : b; }
float Max3Of(float a, float b, float c) { return MaxOf(MaxOf(a, b), c); }
float MinOf(float a, float b) { return a < b ? a : b; }
float Min3Of(float a, float b, float c) { return MinOf(MinOf(a, b), c); }

// Truncation toward zero that stays defined for values outside the 32-bit range
// (they saturate) and for NaN (0).
int32_t Truncate(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t FloorOf(float v) {
  const int32_t i = Truncate(v);
  return (v - static_cast<float>(i) < 0.0f && i != std::numeric_limits<int32_t>::min()) ? i - 1 : i;
}

int32_t CeilOf(float v) {
  const int32_t i = Truncate(v);
  return (v - static_cast<float>(i) > 0.0f && i != std::numeric_limits<int32_t>::max()) ? i + 1 : i;
}

float SqrtOf(float v) { return std::sqrt(v); }

float FModOf(float a, float b) { return a - b * std::trunc(a / b); }

float DegToRadOf(float d) { return d * (Pi / 180.0f); }
float RadToDegOf(float r) { return r * (180.0f / Pi); }
float PowerOf(float b, float e) { return std::pow(b, e); }
float ArcCosOf(float v) { return std::acos(v); }
float ArcTan2Of(float y, float x) { return std::atan2(y, x); }

float HypotOf(float a, float b) {
  a = std::fabs(a);
  b = std::fabs(b);
  const float larger = MaxOf(a, b);
  const float smaller = MinOf(a, b);
  if (smaller == 0.0f) return larger;
  const float ratio = smaller / larger;
  return larger * std::sqrt(1.0f + ratio * ratio);
}

}  // namespace

const TFastMath FastMath = {
    MaxOf,  Max3Of,     MinOf,      Min3Of,  FloorOf,  CeilOf,    SqrtOf,
    FModOf, DegToRadOf, RadToDegOf, PowerOf, ArcCosOf, ArcTan2Of, HypotOf,
};

}  // namespace velvorin
