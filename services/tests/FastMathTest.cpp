/*
 * Checks the FastMath helpers against exact values. Floor and Ceil must saturate out-of-range
 * floats and map NaN to zero. FMod keeps the dividend's sign, and Hypot must survive values whose
 * squares would overflow a float.
 */
#include "services/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velvorin {
namespace {

TEST(FastMathTest, FloorAndCeilFollowTheFraction) {
  struct Case {
    float value;
    int32_t floor, ceil;
  } cases[] = {{2.0f, 2, 2},     {2.3f, 2, 3},   {-2.3f, -3, -2}, {-2.0f, -2, -2},
               {0.0f, 0, 0},     {-0.5f, -1, 0}, {10.2f, 10, 11}, {1e20f, INT32_MAX, INT32_MAX},
               {-1e20f, INT32_MIN, INT32_MIN}};
  for (const auto& c : cases) {
    EXPECT_EQ(FastMath.Floor(c.value), c.floor) << c.value;
    EXPECT_EQ(FastMath.Ceil(c.value), c.ceil) << c.value;
  }
  // NaN has no integer to round to and is expected to give 0.
  EXPECT_EQ(FastMath.Floor(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(FastMathTest, Operations) {
  EXPECT_EQ(FastMath.Max(1.0f, 2.0f), 2.0f);
  EXPECT_EQ(FastMath.Min(1.0f, 2.0f), 1.0f);
  EXPECT_EQ(FastMath.Max3(1.0f, 5.0f, 2.0f), 5.0f);
  EXPECT_EQ(FastMath.Min3(3.0f, 5.0f, -2.0f), -2.0f);
  EXPECT_FLOAT_EQ(FastMath.FMod(7.5f, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(FastMath.FMod(-7.5f, 2.0f), -1.5f);  // truncated quotient keeps the sign
  EXPECT_FLOAT_EQ(FastMath.DegToRad(180.0f), 3.14159265f);
  EXPECT_FLOAT_EQ(FastMath.RadToDeg(3.14159265f), 180.0f);
  EXPECT_FLOAT_EQ(FastMath.Sqrt(2.0f), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(FastMath.Power(2.0f, 10.0f), 1024.0f);
  EXPECT_FLOAT_EQ(FastMath.ArcCos(0.0f), 3.14159265f / 2);
  EXPECT_FLOAT_EQ(FastMath.ArcTan2(1.0f, -1.0f), 3 * 3.14159265f / 4);
  EXPECT_FLOAT_EQ(FastMath.Hypot(3.0f, -4.0f), 5.0f);
  // Exact equality: with one side zero, the result must be the other side's magnitude without
  // rounding.
  EXPECT_EQ(FastMath.Hypot(-7.0f, 0.0f), 7.0f);
  EXPECT_EQ(FastMath.Hypot(0.0f, 0.0f), 0.0f);
  // Scaled so that squares of large values do not overflow.
  EXPECT_FLOAT_EQ(FastMath.Hypot(3e30f, 4e30f), 5e30f);
}

}  // namespace
}  // namespace velvorin
