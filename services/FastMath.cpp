/*
 * Defines the scalar float helpers and fills the FastMath table with them in the order of
 * TFastMath's members, so the initializer must follow that declaration order. Floor and Ceil build
 * on a saturating truncation, and Hypot scales by the larger magnitude.
 */
#include "services/FastMath.h"

#include <cmath>
#include <limits>

namespace velvorin {

namespace {

constexpr float Pi = 3.14159265358979323846f;

float MaxOf(float A, float B) { return A > B ? A : B; }
float Max3Of(float A, float B, float C) { return MaxOf(MaxOf(A, B), C); }
float MinOf(float A, float B) { return A < B ? A : B; }
float Min3Of(float A, float B, float C) { return MinOf(MinOf(A, B), C); }

// Truncation toward zero that stays defined for values outside the 32-bit range
// (they saturate) and for NaN (0).
int32_t Truncate(float V) {
  if (std::isnan(V)) return 0;
  if (V >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (V <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(V);
}

int32_t FloorOf(float V) {
  const int32_t i = Truncate(V);
  // For example, -2.5 truncates to -2, and since -0.5 is below 0 the result is -3; the minimum is
  // not lowered further, so nothing overflows.
  return (V - static_cast<float>(i) < 0.0f && i != std::numeric_limits<int32_t>::min()) ? i - 1 : i;
}

int32_t CeilOf(float V) {
  const int32_t i = Truncate(V);
  return (V - static_cast<float>(i) > 0.0f && i != std::numeric_limits<int32_t>::max()) ? i + 1 : i;
}

float SqrtOf(float V) { return std::sqrt(V); }

// The result keeps A's sign: FModOf(-7, 3) = -7 - 3*trunc(-2.33) = -1.
float FModOf(float A, float B) { return A - B * std::trunc(A / B); }

float DegToRadOf(float D) { return D * (Pi / 180.0f); }
float RadToDegOf(float R) { return R * (180.0f / Pi); }
float PowerOf(float B, float E) { return std::pow(B, E); }
float ArcCosOf(float V) { return std::acos(V); }
float ArcTan2Of(float Y, float X) { return std::atan2(Y, X); }

float HypotOf(float A, float B) {
  A = std::fabs(A);
  B = std::fabs(B);
  const float larger = MaxOf(A, B);
  const float smaller = MinOf(A, B);
  // Also covers both inputs being zero, returning 0 without dividing 0 by 0.
  if (smaller == 0.0f) return larger;
  const float ratio = smaller / larger;
  // Dividing first keeps the square in range: 3e20 and 4e20 give 4e20*sqrt(1.5625) = 5e20,
  // although squaring 4e20 would overflow float.
  return larger * std::sqrt(1.0f + ratio * ratio);
}

}  // namespace

const TFastMath FastMath = {
    MaxOf,  Max3Of,     MinOf,      Min3Of,  FloorOf,  CeilOf,    SqrtOf,
    FModOf, DegToRadOf, RadToDegOf, PowerOf, ArcCosOf, ArcTan2Of, HypotOf,
};

}  // namespace velvorin
