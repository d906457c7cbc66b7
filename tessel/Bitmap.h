#pragma once
// Tiled bitmaps and the blend modes that every compositor is indexed by.
#include <cstdint>

namespace velvorin {

// The ordinal indexes the compositor dispatch tables; keep the order.
enum class TTesselBlendMode : uint8_t {
  Raw,
  Blend,
  Multiply,
  Darken,
  ColorBurn,
  LinearBurn,
  Lighten,
  Screen,
  ColorDodge,
  LinearDodge,
  Overlay,
  SoftLight,
  HardLight,
  VividLight,
  LinearLight,
  PinLight,
  HardMix,
  Difference,
  Exclusion,
  Additive,
  Reflect,
  Glow,
  Heat,
  Freeze,
  Average,
  BrightLight,
  Negation,
  Substractive,
  Color,
  Hue,
  Saturation,
  Luminance,
  BlendPreMult,
  Merge,
  Custom
};

constexpr int TesselBlendModeCount = 35;
static_assert(static_cast<int>(TTesselBlendMode::Custom) + 1 == TesselBlendModeCount);

}  // namespace velvorin
