#pragma once
// Conversion of single channels between the 8-bit (0..255) and 16-bit (0..32768) depths,
// and between RGB and hue, saturation, lightness for the non-separable blend modes.
// Widening then narrowing returns every 8-bit value unchanged.
#include <array>
#include <cstdint>

#include "tessel/ColorTypes.h"

namespace velvorin {

// Entry i: Round(i * 128.5019607843137), ties to even.
extern const std::array<uint16_t, 256> Channel8To16Table;
// Entry i (0..32768): Round(i / 128.5019607843137), ties to even.
extern const std::array<uint8_t, 32769> Channel16To8Table;

// H, S, L in 0..1; H is a fraction of a full turn (0 red, 1/3 green, 2/3 blue). Red wins a
// hue tie with green or blue, green one with blue.
void RGB8ToHSL(const TColorRGB8& Pixel, float& H, float& S, float& L);
void RGB16ToHSL(const TColorRGB16& Pixel, float& H, float& S, float& L);
TColorRGB8 HSLToRGB8(float H, float S, float L);
TColorRGB16 HSLToRGB16(float H, float S, float L);

// The record is packed, so its fields are filled by value, never bound to references.
inline TColorHSL RGB8ToHSL(const TColorRGB8& Pixel) {
  float h, s, l;
  RGB8ToHSL(Pixel, h, s, l);
  return TColorHSL{h, s, l};
}
inline TColorHSL RGB16ToHSL(const TColorRGB16& Pixel) {
  float h, s, l;
  RGB16ToHSL(Pixel, h, s, l);
  return TColorHSL{h, s, l};
}

}  // namespace velvorin
