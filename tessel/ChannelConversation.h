#pragma once
// Conversion of single channels between the 8-bit (0..255) and 16-bit (0..32768) depths,
// and between RGB and hue, saturation, lightness for the non-separable blend modes.
// Widening then narrowing returns every 8-bit value unchanged.
#include <array>
#include <cmath>
#include <cstdint>

#include "tessel/ColorTypes.h"

namespace velvorin {

// Entry i: Round(i * 128.5019607843137), ties to even.
extern const std::array<uint16_t, 256> Channel8To16Table;
// Entry i (0..32768): Round(i / 128.5019607843137), ties to even.
extern const std::array<uint8_t, 32769> Channel16To8Table;

namespace hsl_detail {

// The stored values (channel fractions, L, S, H) are 32-bit floats; the arithmetic
// between stores, and the spread D = Max - Min, is double.
inline float F(double V) { return static_cast<float>(V); }

// Nearest integer, ties to even, for |v| < 2^51: adding 1.5 * 2^52 rounds in the default
// rounding mode (the engine's mode) at the units place. No library call in the pixel loop.
inline double RoundEven(double V) {
  constexpr double magic = 6755399441055744.0;  // never folded away without fast-math
  return (V + magic) - magic;
}

// Floor of a hue, which lies within a turn of 0..1 (others, even NaN, stay defined).
inline double FloorHue(double V) {
  if (!(V > -1e15 && V < 1e15)) return std::floor(V);
  const double t = static_cast<double>(static_cast<int64_t>(V));
  return t > V ? t - 1 : t;
}

// The components asked for (L always): each is computed exactly as in the full
// conversion, so leaving one out changes none of the others.
template <bool NeedH, bool NeedS>
inline void RGBToHSLParts(unsigned Red, unsigned Green, unsigned Blue, double Unit, float& H, float& S,
                          float& L) {
  const float R = F(Red * Unit);
  const float G = F(Green * Unit);
  const float B = F(Blue * Unit);
  const float maxValue = R > (G > B ? G : B) ? R : (G > B ? G : B);
  const float minValue = R < (G < B ? G : B) ? R : (G < B ? G : B);
  L = F((double(maxValue) + double(minValue)) * 0.5);
  if (maxValue == minValue) {
    H = 0;
    S = 0;
    return;
  }
  const double d = double(maxValue) - double(minValue);  // not one of the stored values: kept in double
  if constexpr (NeedS) {
    if (L < 0.5f)
      S = F(d / (double(maxValue) + double(minValue)));
    else
      S = F(d / (2.0 - double(maxValue) - double(minValue)));
  }
  if constexpr (NeedH) {
    float h;
    if (R == maxValue)
      h = F((double(G) - double(B)) / d);
    else if (G == maxValue)
      h = F((double(B) - double(R)) / d + 2.0);
    else
      h = F((double(R) - double(G)) / d + 4.0);
    h = F(double(h) / 6.0);
    if (h < 0) h = F(double(h) + 1.0);
    H = h;
  }
}

inline void RGBToHSL(unsigned R, unsigned G, unsigned B, double Unit, float& H, float& S,
                     float& L) {
  RGBToHSLParts<true, true>(R, G, B, Unit, H, S, L);
}

inline float HueToChannel(float P, float Q, double Hue) {
  float t = F(Hue);
  t = F(double(t) - FloorHue(double(t)));
  if (6.0 * t < 1.0) return F(double(P) + (double(Q) - double(P)) * 6.0 * double(t));
  if (2.0 * t < 1.0) return Q;
  if (3.0 * t < 2.0)
    return F(double(P) + (double(Q) - double(P)) * (0.6666666666666666 - double(t)) * 6.0);
  return P;
}

template <class TPixel, int Scale>
inline TPixel HSLToRGB(float H, float S, float L) {
  using TChannel = decltype(TPixel::B);
  const auto channel = [](float Value) {
    const double v = RoundEven(double(Value) * Scale);
    return static_cast<TChannel>(v > 0 ? (v < Scale ? v : Scale) : 0);  // NaN gives 0
  };
  if (S == 0) {
    const TChannel v = channel(L);
    return TPixel{v, v, v};
  }
  const float Q = L <= 0.5f ? F(double(L) * (1.0 + double(S)))
                            : F(double(L) + double(S) - double(L) * double(S));
  const float P = F(2.0 * double(L) - double(Q));
  constexpr double third = 0.3333333333333333;
  TPixel result;
  result.R = channel(HueToChannel(P, Q, double(H) + third));
  result.G = channel(HueToChannel(P, Q, double(H)));
  result.B = channel(HueToChannel(P, Q, double(H) - third));
  return result;
}

}  // namespace hsl_detail

// H, S, L in 0..1; H is a fraction of a full turn (0 red, 1/3 green, 2/3 blue). Red wins a
// hue tie with green or blue, green one with blue. Inline: the HSL blend modes call them
// twice per pixel.
inline void RGB8ToHSL(const TColorRGB8& Pixel, float& H, float& S, float& L) {
  hsl_detail::RGBToHSL(Pixel.R, Pixel.G, Pixel.B, 0.00392156862745098, H, S, L);
}
inline void RGB16ToHSL(const TColorRGB16& Pixel, float& H, float& S, float& L) {
  hsl_detail::RGBToHSL(Pixel.R, Pixel.G, Pixel.B, 0.000030517578125, H, S, L);
}
inline TColorRGB8 HSLToRGB8(float H, float S, float L) {
  return hsl_detail::HSLToRGB<TColorRGB8, 255>(H, S, L);
}
inline TColorRGB16 HSLToRGB16(float H, float S, float L) {
  return hsl_detail::HSLToRGB<TColorRGB16, 32768>(H, S, L);
}

// Hue in degrees (any value, brought into 0..360), S and V from 0 to 1, by the sector
// formula; channels are the products with 255, truncated (and kept within 0..255).
TColorRGB8 HSVToRGB8(double Hue, double S, double V);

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
