/*
 * Builds and bounds pen samples in the packed 24-byte record. Float values become 16.16 fixed
 * point, and whole-pixel positions are shifted left by 16. A stored recording is copied out of raw
 * bytes record by record. ClampPaintInput bounds each field before the engine steps between
 * samples.
 */
#include "paintcore/PaintInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velvorin {

namespace {

TPaintCoreFixed ToFixed(float Value) {
  // Rounds to the nearest 16.16 value under the current rounding mode, which is ties to even by
  // default, so a pressure of 0.5 becomes 32768.
  return static_cast<TPaintCoreFixed>(std::nearbyint(double(Value) * 65536.0));
}

}  // namespace

void ClearPaintInput(TPaintCorePaintInput& Input) { Input = TPaintCorePaintInput{}; }

TPaintCorePaintInput InitPaintInput(TPaintCorePaintSpacing Spacing, TPaintCoreFixed X, TPaintCoreFixed Y,
                                    TPaintCoreFixed Pressure, TPaintCoreFixed Direction, TPaintCoreFixed Speed) {
  TPaintCorePaintInput p;
  p.Spacing = Spacing;
  p.XPosition = X;
  p.YPosition = Y;
  p.Pressure = Pressure;
  p.Direction = Direction;
  p.Speed = Speed;
  return p;
}

TPaintCorePaintInput CreatePaintInput(TPaintCorePaintSpacing Spacing, int32_t X, int32_t Y, float Pressure,
                                      float Direction, float Speed) {
  // The shift is done on uint32, so a pixel of -2 becomes 0xFFFE0000, which is -2.0 in 16.16,
  // without left-shifting a negative signed value.
  return InitPaintInput(Spacing, static_cast<TPaintCoreFixed>(static_cast<uint32_t>(X) << 16),
                        static_cast<TPaintCoreFixed>(static_cast<uint32_t>(Y) << 16), ToFixed(Pressure),
                        ToFixed(Direction), ToFixed(Speed));
}

void SetPaintInputDirection(TPaintCorePaintInput& Input, float Direction) { Input.Direction = ToFixed(Direction); }

std::vector<TPaintCorePaintInput> PaintInputsFromBytes(const void* Data, std::size_t Size) {
  // A null Data yields no samples whatever Size says, and 50 bytes yield 2 records with the
  // trailing 2 bytes dropped.
  std::vector<TPaintCorePaintInput> result(Data ? Size / sizeof(TPaintCorePaintInput) : 0);
  if (!result.empty()) std::memcpy(result.data(), Data, result.size() * sizeof(TPaintCorePaintInput));
  return result;
}

TPaintCorePaintInput ClampPaintInput(const TPaintCorePaintInput& Input, int32_t DocumentWidth,
                                     int32_t DocumentHeight, int32_t Margin) {
  TPaintCorePaintInput p = Input;
  const auto clampPos = [Margin](TPaintCoreFixed V, int32_t Extent) {
    // The bounds are computed in 64 bits: Margin 100 on a 1000-wide document allows -100.0 ..
    // 1100.0, i.e. -6553600 .. 72089600. The bounds are then cut to the int32 range, so even huge
    // extents give a valid range for clamp.
    const int64_t lo = -int64_t(Margin) * 65536;
    const int64_t hi = (int64_t(Extent) + Margin) * 65536;
    return static_cast<TPaintCoreFixed>(std::clamp<int64_t>(V, std::max<int64_t>(lo, INT32_MIN),
                                                            std::min<int64_t>(hi, INT32_MAX)));
  };
  p.XPosition = clampPos(p.XPosition, DocumentWidth);
  p.YPosition = clampPos(p.YPosition, DocumentHeight);
  // Direction is left as it is; only pressure and speed are bounded, to 0 .. PaintCoreFixedOne.
  p.Pressure = std::clamp(p.Pressure, 0, PaintCoreFixedOne);
  p.Speed = std::clamp(p.Speed, 0, PaintCoreFixedOne);
  // A spacing byte from a recording that lies past Ignore falls back to Default, so later code
  // only sees values up to Ignore.
  if (static_cast<uint8_t>(p.Spacing) > static_cast<uint8_t>(TPaintCorePaintSpacing::Ignore))
    p.Spacing = TPaintCorePaintSpacing::Default;
  return p;
}

}  // namespace velvorin
