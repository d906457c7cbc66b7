/*
 * Turns pen samples into dab points made of whole pixels plus a 0..1 fraction. It also supplies
 * the 16.16 helpers the dab code uses.
 */
#include "paintcore/PaintPoint.h"

#include <cmath>

namespace velvorin {

namespace {

void SplitPosition(float V, int32_t& Pos, float& Frac) {
  // Floor rather than truncation keeps the fraction non-negative: -3.25 splits into -4 and 0.75.
  Pos = static_cast<int32_t>(std::floor(V));
  Frac = PaintCoreFraction(V);
}

TPaintCoreFixed ToFixed(float Value) {
  return static_cast<TPaintCoreFixed>(std::nearbyint(double(Value) * 65536.0));
}

}  // namespace

void ClearPaintPoint(TPaintCorePaintPoint& Point) { Point = TPaintCorePaintPoint{}; }

TPaintCorePaintPoint PaintPointFromInput(const TPaintCorePaintInput& Input) {
  TPaintCorePaintPoint p;
  // The 16.16 position passes through float, whose 24-bit mantissa limits the precision of the
  // fraction at large coordinates.
  SplitPosition(static_cast<float>(Input.XPosition / 65536.0), p.XPos, p.XFrac);
  SplitPosition(static_cast<float>(Input.YPosition / 65536.0), p.YPos, p.YFrac);
  p.Pressure = Input.Pressure;
  p.Direction = Input.Direction;
  p.Speed = Input.Speed;
  return p;
}

TPaintCorePaintPoint CreatePaintPoint(float X, float Y, float Pressure, float Direction, float Speed) {
  TPaintCorePaintPoint p;
  SplitPosition(X, p.XPos, p.XFrac);
  SplitPosition(Y, p.YPos, p.YFrac);
  p.Pressure = ToFixed(Pressure);
  p.Direction = ToFixed(Direction);
  p.Speed = ToFixed(Speed);
  return p;
}

// Example: 1.5 (98304) becomes 131071 / 65536 = 1, while 1.6 (104858) becomes 137625 / 65536 = 2;
// a negative sum is cut toward zero.
int32_t PaintCoreFixedRound(TPaintCoreFixed Value) { return static_cast<int32_t>((int64_t(Value) + 32767) / 65536); }

TPaintCoreFixed FoldDirection(const TPaintCorePaintPoint& Point) {
  constexpr TPaintCoreFixed half = 180 * 65536;
  int64_t d = Point.Direction;
  // Traced: 30° (not above 180) gives 180 - 30 = 150. 200° rounds to 200, so d = 180 - 20 = 160
  // and the result is 20. 270° gives d = 90 and a result of 90. Above 180 the fractional degrees
  // are lost to the rounding.
  if (d > half) {
    const int32_t n = PaintCoreFixedRound(Point.Direction);
    d = half - int64_t(n % 180) * 65536;
  }
  return static_cast<TPaintCoreFixed>(half - d);
}

TPaintCoreFixedPoint FixedPointFromPoint(const TPoint& P) {
  // Shifted as uint32 for the same reason as the pen-sample positions.
  return TPaintCoreFixedPoint{static_cast<int32_t>(static_cast<uint32_t>(P.X) << 16),
                              static_cast<int32_t>(static_cast<uint32_t>(P.Y) << 16)};
}
TPaintCoreFixedPoint ZeroFixedPoint() { return {}; }
TPaintCoreFloatPoint FloatPointOf(float X, float Y) { return {X, Y}; }
TPaintCoreFloatPoint ZeroFloatPoint() { return {}; }

}  // namespace velvorin
