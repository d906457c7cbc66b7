/*
 * Constrains a dragged rectangle whose start corner stays fixed, to a square, a fixed ratio or a
 * fixed size.
 */
#include "tools/selection/Ratio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velvorin {

namespace {

// Round half to even, as the rest of the geometry does.
int32_t RoundEven(float Value) { return static_cast<int32_t>(std::nearbyint(Value)); }

}  // namespace

TRect GetSquareRect(const TRect& R) {
  TRect result = R;
  const int32_t side = std::abs(R.Right - R.Left);
  // Example: R (10, 10, 40, 5) gives side 30, and because the drag went up, Bottom becomes 10 - 30
  // = -20.
  result.Bottom = R.Bottom > R.Top ? R.Top + side : R.Top - side;
  return result;
}

TRect GetFixedRatioRect(const TRect& R, const TSize& Ratio) {
  const float w = std::max(0.001f, float(Ratio.Width) / 100.0f);
  const float h = std::max(0.001f, float(Ratio.Height) / 100.0f);
  const int32_t cx = R.Right - R.Left;
  const int32_t cy = R.Bottom - R.Top;
  TRect result = R;
  // With equal values the width leads. Example: Ratio 200 x 100 and a width drag of 50 give g =
  // 100 and k = 0.5, so the height becomes 50 in the drag's vertical direction.
  if (h > w) {
    const int32_t g = RoundEven(float(cy) * h);
    result.Bottom = R.Top + g;
    const float k = w / h;
    const int32_t m = RoundEven(std::fabs(float(g) * k));
    result.Right = R.Right > R.Left ? R.Left + m : R.Left - m;
  } else {
    const int32_t g = RoundEven(float(cx) * w);
    result.Right = R.Left + g;
    const float k = h / w;
    const int32_t m = RoundEven(std::fabs(float(g) * k));
    result.Bottom = R.Bottom > R.Top ? R.Top + m : R.Top - m;
  }
  return result;
}

TRect GetFixedSizeRect(const TRect& R, const TSize& Size) {
  return TRect{R.Left, R.Top, R.Left + std::max(1, Size.Width), R.Top + std::max(1, Size.Height)};
}

}  // namespace velvorin
