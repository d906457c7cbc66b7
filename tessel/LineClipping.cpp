#include "tessel/LineClipping.h"

#include <cmath>

namespace velvorin {

namespace {

enum : unsigned { OutLeft = 1, OutRight = 2, OutTop = 4, OutBottom = 8 };

struct TRect64 {
  int64_t XMin, YMin, XMax, YMax;
};

unsigned HorizontalCode(int64_t X, const TRect64& R) {
  return X < R.XMin ? OutLeft : (X > R.XMax ? OutRight : 0u);
}
unsigned OutCode(int64_t X, int64_t Y, const TRect64& R) {
  return HorizontalCode(X, R) | (Y < R.YMin ? OutTop : (Y > R.YMax ? OutBottom : 0u));
}

// A * B / C rounded to nearest, halves away from zero. C is never 0 here: an end point is
// only moved across an axis the segment actually spans.
int64_t MulDivRound64(int64_t A, int64_t B, int64_t C) {
  const __int128 p = static_cast<__int128>(A) * B;
  const bool negative = (p < 0) != (C < 0);
  const unsigned __int128 absP = p < 0 ? -static_cast<unsigned __int128>(p) : p;
  const unsigned __int128 absC = C < 0 ? -static_cast<unsigned __int128>(C) : C;
  unsigned __int128 q = absP / absC;
  const unsigned __int128 r = absP % absC;
  if (r >= absC - r) ++q;
  const auto result = static_cast<int64_t>(q);
  return negative ? -result : result;
}

// Moves of end point 1 and 2 are reported through Moved so the float form can write back.
bool Clip(int64_t& X1, int64_t& Y1, int64_t& X2, int64_t& Y2, const TRect64& R, bool Moved[2]) {
  unsigned c1 = OutCode(X1, Y1, R), c2 = OutCode(X2, Y2, R);
  if (c1 & c2) return false;
  if ((c1 | c2) == 0) return true;

  if (c1 & (OutTop | OutBottom)) {
    const int64_t y = (c1 & OutBottom) ? R.YMax : R.YMin;
    X1 += MulDivRound64(y - Y1, X2 - X1, Y2 - Y1);
    Y1 = y;
    c1 = HorizontalCode(X1, R);
    Moved[0] = true;
  }
  if (c2 & (OutTop | OutBottom)) {
    const int64_t y = (c2 & OutBottom) ? R.YMax : R.YMin;
    X2 += MulDivRound64(y - Y2, X2 - X1, Y2 - Y1);
    Y2 = y;
    c2 = HorizontalCode(X2, R);
    Moved[1] = true;
  }
  if (c1 & c2) return false;
  if ((c1 | c2) == 0) return true;

  if (c1) {
    const int64_t x = c1 == OutLeft ? R.XMin : R.XMax;
    Y1 += MulDivRound64(x - X1, Y2 - Y1, X2 - X1);
    X1 = x;
    Moved[0] = true;
  }
  if (c2) {
    const int64_t x = c2 == OutLeft ? R.XMin : R.XMax;
    Y2 += MulDivRound64(x - X2, Y2 - Y1, X2 - X1);
    X2 = x;
    Moved[1] = true;
  }
  return true;
}

// Floor of a float as a 64-bit integer; floats beyond +-2^61 saturate there, which keeps
// every difference (2^62 at most) and product of the clipping in range.
int64_t FloorToInt64(float V) {
  constexpr double limit = 2305843009213693952.0;  // 2^61
  const double f = std::floor(static_cast<double>(V));
  if (f >= limit) return static_cast<int64_t>(limit);
  if (f <= -limit) return -static_cast<int64_t>(limit);
  return static_cast<int64_t>(f);
}

}  // namespace

bool ClipLine(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2, int32_t XMin, int32_t YMin,
              int32_t XMax, int32_t YMax) {
  int64_t x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
  bool moved[2] = {false, false};
  const bool result = Clip(x1, y1, x2, y2, TRect64{XMin, YMin, XMax, YMax}, moved);
  // A moved coordinate lies on the segment between the two given points, so it fits.
  X1 = static_cast<int32_t>(x1);
  Y1 = static_cast<int32_t>(y1);
  X2 = static_cast<int32_t>(x2);
  Y2 = static_cast<int32_t>(y2);
  return result;
}

bool ClipLineFloat(float& X1, float& Y1, float& X2, float& Y2, int32_t XMin, int32_t YMin,
                   int32_t XMax, int32_t YMax) {
  if (std::isnan(X1) || std::isnan(Y1) || std::isnan(X2) || std::isnan(Y2)) return false;
  int64_t x1 = FloorToInt64(X1), y1 = FloorToInt64(Y1), x2 = FloorToInt64(X2),
          y2 = FloorToInt64(Y2);
  bool moved[2] = {false, false};
  const bool result = Clip(x1, y1, x2, y2, TRect64{XMin, YMin, XMax, YMax}, moved);
  if (moved[0]) {
    X1 = static_cast<float>(x1);
    Y1 = static_cast<float>(y1);
  }
  if (moved[1]) {
    X2 = static_cast<float>(x2);
    Y2 = static_cast<float>(y2);
  }
  return result;
}

}  // namespace velvorin
