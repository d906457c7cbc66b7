/*
 * Builds a captured brush tip as a Gray16 buffer. WalkSpiral yields the spiral points that fall
 * inside a circle, and GenerateBristles hands each one to PlaceBristle. PlaceBristle picks a
 * hardness from a soft circular mask under the point. StampBristle then adds one round stamp,
 * sized by that mask value and, through Clumpiness, by the fixed random table. The result has a
 * margin of half a bristle on every side, so each point is shifted by Pad when stamped.
 * CountBristlePoints walks the same spiral only to count.
 */
#include "ui/dialogs/presets/Bristles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "paintcore/BrushMask.h"
#include "tessel/LowLevel.h"

namespace velvorin {

namespace {

// Every walk takes this many steps, and Amount decides how many of them land inside the circle.
constexpr int SpiralPoints = 7000;

// A fixed table: every entry 0..3 from a xorshift generator with a fixed seed, so the
// values come about equally often and never change between runs.
const std::array<uint8_t, 256 * 256>& RandomTable() {
  static const std::array<uint8_t, 256 * 256> table = [] {
    std::array<uint8_t, 256 * 256> t{};
    uint32_t state = 0x9E3779B9u;
    for (uint8_t& v : t) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      // The top two bits of the state, hence a value from 0 to 3.
      v = uint8_t(state >> 30);
    }
    return t;
  }();
  return table;
}

// Row-major 16-bit pixel access without bounds checks, so callers test the coordinates first.
uint16_t& At(TPaintCoreBuffer& B, int32_t X, int32_t Y) {
  return static_cast<uint16_t*>(B.Data)[size_t(Y) * size_t(B.Width) + size_t(X)];
}
uint16_t At(const TPaintCoreBuffer& B, int32_t X, int32_t Y) {
  return static_cast<const uint16_t*>(B.Data)[size_t(Y) * size_t(B.Width) + size_t(X)];
}

int32_t ClampByte(int64_t V) { return int32_t(std::clamp<int64_t>(V, 0, 255)); }

// The spiral walk: the single-precision sums are part of the result, so the angle
// is summed in float exactly as the tips were designed.
template <class F>
void WalkSpiral(uint16_t Size, uint16_t Amount, F&& Point) {
  const int32_t r = Size / 2;
  const float k = float(Amount) / 1000.0f;
  float theta = 0.0f;
  const float phi = (std::sqrt(5.0f) + 1.0f) * 0.5f;
  // Each step turns about 222.5 degrees (360 divided by the golden ratio), so successive points
  // fall in different directions.
  const float step = 360.0f / phi;
  for (int i = 0; i < SpiralPoints; ++i) {
    // The distance grows with the square root of the summed angle, scaled by Amount / 1000. With
    // Amount 500 and Size 80 (r 40), d reaches 40 near theta 6400, about the 29th step. A larger
    // Amount therefore leaves fewer points inside.
    const float d = k * std::sqrt(theta);
    const double angle = double(theta) * std::numbers::pi / 180.0;
    const int32_t x = int32_t(RoundHalfEven(double(d) * std::cos(angle))) + r;
    const int32_t y = int32_t(RoundHalfEven(double(d) * std::sin(angle))) + r;
    // Only points strictly inside the circle are passed on. With Size 0 or 1, r is 0 and no point
    // passes.
    if ((x - r) * (x - r) + (y - r) * (y - r) < r * r) Point(x, y);
    theta = theta + step;
  }
}

}  // namespace

// Rows and columns outside 0..255 reuse the edge entries of the table.
uint8_t BristleRandomValue(int Row, int Column) {
  return RandomTable()[size_t(std::clamp(Row, 0, 255)) * 256 + size_t(std::clamp(Column, 0, 255))];
}

int32_t CountBristlePoints(uint16_t Size, uint16_t Amount) {
  int32_t count = 0;
  WalkSpiral(Size, Amount, [&count](int32_t, int32_t) { ++count; });
  return count;
}

TPaintCoreBuffer GenerateBristles(uint16_t Size, TPaintCoreBrushProfile MaskProfile, uint16_t Amount,
                                  uint16_t BristleSize, uint16_t Clumpiness, TPaintCoreBrushProfile BristleProfile) {
  const int32_t pad = BristleSize / 2;
  // Capped at 255 per side, so larger settings leave stamps cut at the buffer edge.
  const int32_t side = ClampByte(int64_t(Size) + 2 * pad);
  TPaintCoreBuffer result = CreateZeroPaintCoreBuffer(side, side, TTesselColorFormat::Gray16);
  TPaintCoreBuffer mask = CreateBrushMask(TPaintCoreBrushShape::Circle, Size, 75, 100, 0, MaskProfile);
  TPaintCoreBufferHolder holder(mask);
  const int32_t r = Size / 2;
  WalkSpiral(Size, Amount, [&](int32_t X, int32_t Y) {
    PlaceBristle(result, mask, r, X, Y, pad, Clumpiness, BristleSize, BristleProfile);
  });
  return result;
}

void PlaceBristle(TPaintCoreBuffer& Result, const TPaintCoreBuffer& Mask, int32_t R, int32_t X, int32_t Y, int32_t Pad,
                  uint16_t Clumpiness, uint16_t BristleSize, TPaintCoreBrushProfile Profile) {
  // The same inside test as the walk, so direct callers are held to the circle too.
  if ((X - R) * (X - R) + (Y - R) * (Y - R) >= R * R) return;
  if (X < 0 || Y < 0 || X >= Mask.Width || Y >= Mask.Height) return;
  const uint16_t v = At(Mask, X, Y);
  // Softer bristles in the middle of the circle, harder ones at its rim.
  uint8_t hardness;
  // Example: a mask value of 10000 lies between 8224 and 16448 and gives hardness 90; a zero value
  // places nothing.
  if (v >= 16448)
    hardness = 85;
  else if (v > 8224)
    hardness = 90;
  else if (v > 2570)
    hardness = 95;
  else if (v > 0)
    hardness = 100;
  else
    return;
  StampBristle(Result, Mask, R, X, Y, Pad, hardness, Clumpiness, BristleSize, Profile);
}

void StampBristle(TPaintCoreBuffer& Result, const TPaintCoreBuffer& Mask, int32_t R, int32_t X, int32_t Y, int32_t Pad,
                  uint8_t Hardness, uint16_t Clumpiness, uint16_t BristleSize, TPaintCoreBrushProfile Profile) {
  const uint16_t m = At(Mask, X, Y);
  // The table is indexed by the point's offset from the centre plus 128, so the same position
  // always gets the same number.
  const int t = BristleRandomValue(Y - R + 128, X - R + 128);
  // A t of 0 gives h = 0.3 x Clumpiness and a t of 1 gives 0. A t of 2 or 3 gives a negative h, so
  // stamps shrink as well as grow.
  const float h = float(Clumpiness) * float(1 - t) * 0.3f;
  const int64_t l = RoundHalfEven(double(BristleSize) / 25.0 * double(h) / 4.0);
  // Example: BristleSize 20, Clumpiness 0 and a full mask value of 32768 give round(0 + 10 + 2.5),
  // which is 12 under half-to-even rounding.
  int64_t s = RoundHalfEven(double(l) + double(BristleSize) / 2.0 + double(BristleSize) / 8.0 * double(m) / 32768.0);
  // At least 1 and at most 255 pixels across.
  s = ClampByte(std::max<int64_t>(1, s));
  TPaintCoreBuffer stamp = CreateBrushMask(TPaintCoreBrushShape::Circle, uint16_t(s), Hardness, 100, 0, Profile);
  TPaintCoreBufferHolder holder(stamp);
  // Pad moves mask coordinates into the padded result, and the stamp is centred on the point.
  const int32_t ox = X + Pad - stamp.Width / 2;
  const int32_t oy = Y + Pad - stamp.Height / 2;
  for (int32_t i = 0; i < stamp.Height; ++i) {
    const int32_t y = oy + i;
    if (y < 0 || y >= Result.Height) continue;
    for (int32_t j = 0; j < stamp.Width; ++j) {
      const int32_t x = ox + j;
      // Other parameter ranges than the dialog's could reach past the margin.
      if (x < 0 || x >= Result.Width) continue;
      const double b = At(stamp, j, i);
      uint16_t& target = At(Result, x, y);
      // Coverage adds up as b squared over 32768, so a full stamp value of 32768 adds 32768 and
      // weaker edges add much less. The sum stops at 32768.
      target = uint16_t(std::clamp<int64_t>(RoundHalfEven(double(target) + b * b / 32768.0), 0, 32768));
    }
  }
}

}  // namespace velvorin
