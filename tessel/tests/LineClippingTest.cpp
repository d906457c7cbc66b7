/*
 * Tests ClipLine and ClipLineFloat. Both clip a segment in place to an inclusive rectangle given
 * by its corner coordinates, and both return whether any part of the segment remains. Fixed cases
 * check rounding and the endpoints left behind on a miss. Extreme coordinates check that the
 * integer version stays exact when differences exceed 32 bits. A randomised run checks that every
 * clipped endpoint lies on or inside the rectangle and within two pixels of the original line. The
 * float tests check that moved endpoints are rounded to whole values and that NaN and infinite
 * input are handled.
 */
#include "tessel/LineClipping.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace velvorin {
namespace {

struct TClipCase {
  int32_t X1, Y1, X2, Y2;
  bool Result;
  int32_t EX1, EY1, EX2, EY2;
};

class ClipLineTest : public ::testing::TestWithParam<TClipCase> {};

TEST_P(ClipLineTest, ClipsToTheInclusiveRectangle) {
  const auto& c = GetParam();
  int32_t x1 = c.X1, y1 = c.Y1, x2 = c.X2, y2 = c.Y2;
  // Clips against (0,0)-(10,10), where both 0 and 10 are inside.
  EXPECT_EQ(ClipLine(x1, y1, x2, y2, 0, 0, 10, 10), c.Result);
  EXPECT_EQ(x1, c.EX1);
  EXPECT_EQ(y1, c.EY1);
  EXPECT_EQ(x2, c.EX2);
  EXPECT_EQ(y2, c.EY2);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangle0To10, ClipLineTest,
    ::testing::Values(TClipCase{2, 3, 7, 8, true, 2, 3, 7, 8},
                      TClipCase{0, 0, 10, 10, true, 0, 0, 10, 10},
                      TClipCase{5, -5, 5, -1, false, 5, -5, 5, -1},
                      TClipCase{-10, 5, 20, 5, true, 0, 5, 10, 5},
                      TClipCase{-10, -10, 20, 20, true, 0, 0, 10, 10},
                      TClipCase{-4, -2, 30, 15, true, 0, 0, 10, 5},
                      TClipCase{-1, 5, 11, 6, true, 0, 5, 10, 6},
                      // misses; the second end point was already moved by the vertical pass
                      TClipCase{-5, 8, 8, 20, false, -5, 8, -3, 10},
                      // an exact half: x = 0.5 at y = 0 rounds to 1
                      TClipCase{0, -1, 1, 1, true, 1, 0, 1, 1},
                      // a point on the corner
                      TClipCase{10, 10, 10, 10, true, 10, 10, 10, 10},
                      TClipCase{11, 10, 11, 10, false, 11, 10, 11, 10}));

// Coordinates far outside the view: the differences overflow 32 bits, yet the clipped
// segment is the right one.
TEST(ClipLineTest, HugeCoordinatesClipExactly) {
  int32_t x1 = INT32_MIN, y1 = 5, x2 = INT32_MAX, y2 = 5;
  ASSERT_TRUE(ClipLine(x1, y1, x2, y2, 0, 0, 10, 10));
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 5);
  EXPECT_EQ(x2, 10);
  EXPECT_EQ(y2, 5);

  x1 = -2000000000, y1 = -2000000000, x2 = 2000000000, y2 = 2000000000;
  ASSERT_TRUE(ClipLine(x1, y1, x2, y2, 0, 0, 1000, 1000));
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 1000);
  EXPECT_EQ(y2, 1000);

  x1 = INT32_MIN, y1 = INT32_MIN, x2 = INT32_MAX, y2 = INT32_MIN + 10;
  // A nearly horizontal segment far above the rectangle must be rejected, not wrapped into range.
  EXPECT_FALSE(ClipLine(x1, y1, x2, y2, 0, 0, 100, 100));
}

// Clipped end points lie on the rectangle and on the original line (within rounding).
TEST(ClipLineTest, RandomSegmentsEndOnTheBorder) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX), near(-3000, 3000);
  for (int i = 0; i < 20000; ++i) {
    // Even iterations use full-range coordinates to stress overflow; odd ones stay near the
    // rectangle so that many segments actually cross it.
    const bool far = i % 2 == 0;
    const int32_t ox1 = far ? any(rng) : near(rng), oy1 = far ? any(rng) : near(rng);
    const int32_t ox2 = far ? any(rng) : near(rng), oy2 = far ? any(rng) : near(rng);
    int32_t x1 = ox1, y1 = oy1, x2 = ox2, y2 = oy2;
    if (!ClipLine(x1, y1, x2, y2, -100, -50, 200, 300)) continue;
    for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
      ASSERT_GE(x, -100);
      ASSERT_LE(x, 200);
      ASSERT_GE(y, -50);
      ASSERT_LE(y, 300);
      // Distance of (x, y) from the original line, in pixels.
      const long double dx = (long double)ox2 - ox1, dy = (long double)oy2 - oy1;
      // Cross product of the segment direction with the vector to the clipped point. Divided by
      // the segment length, it gives the perpendicular distance.
      const long double cross = dx * ((long double)y - oy1) - dy * ((long double)x - ox1);
      const long double length = std::sqrt(dx * dx + dy * dy);
      // Zero-length segments have no line to measure against and are skipped.
      if (length > 0) {
        ASSERT_LE(std::fabs((double)(cross / length)), 2.0) << ox1 << " " << oy1 << " " << ox2 << " " << oy2;
      }
    }
  }
}

TEST(ClipLineFloatTest, InsideKeepsTheFloats) {
  float x1 = 1.5f, y1 = 2.5f, x2 = 3.5f, y2 = 4.5f;
  EXPECT_TRUE(ClipLineFloat(x1, y1, x2, y2, 0, 0, 10, 10));
  EXPECT_EQ(x1, 1.5f);
  EXPECT_EQ(y1, 2.5f);
  EXPECT_EQ(x2, 3.5f);
  EXPECT_EQ(y2, 4.5f);
}

TEST(ClipLineFloatTest, MovedEndPointsBecomeWhole) {
  float x1 = -10.7f, y1 = 5.2f, x2 = 4.25f, y2 = 5.75f;
  // Only the clipped end is rounded: x1 becomes 0 and y1 becomes 5 from 5.2 plus a small slope.
  EXPECT_TRUE(ClipLineFloat(x1, y1, x2, y2, 0, 0, 10, 10));
  EXPECT_EQ(x1, 0.0f);
  EXPECT_EQ(y1, 5.0f);
  EXPECT_EQ(x2, 4.25f);  // not moved: unrounded
  EXPECT_EQ(y2, 5.75f);
}

TEST(ClipLineFloatTest, HugeAndInvalidCoordinates) {
  float x1 = -1e30f, y1 = 5.5f, x2 = 1e30f, y2 = 5.5f;
  EXPECT_TRUE(ClipLineFloat(x1, y1, x2, y2, 0, 0, 10, 10));
  EXPECT_EQ(x1, 0.0f);
  EXPECT_EQ(x2, 10.0f);
  EXPECT_EQ(y1, 5.0f);
  float n = std::numeric_limits<float>::quiet_NaN(), a = 1, b = 1, c = 2;
  // A NaN coordinate makes the clip fail.
  EXPECT_FALSE(ClipLineFloat(n, a, b, c, 0, 0, 10, 10));
  float i1 = -std::numeric_limits<float>::infinity(), j1 = 3, i2 = 5, j2 = 3;
  // An infinite endpoint is clipped to the border like a finite one.
  EXPECT_TRUE(ClipLineFloat(i1, j1, i2, j2, 0, 0, 10, 10));
  EXPECT_EQ(i1, 0.0f);
}

}  // namespace
}  // namespace velvorin
