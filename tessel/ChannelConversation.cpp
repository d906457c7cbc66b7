#include "tessel/ChannelConversation.h"

#include <cmath>

namespace velvorin {

namespace {

// A double a little below 32768 / 255; it decides the borderline entry 16384 -> 128.
constexpr double ChannelFactor = 128.5019607843137;

constexpr int64_t ConstRoundHalfEven(double v) {
  const auto floor = static_cast<int64_t>(v);  // v is never negative here
  const double fraction = v - static_cast<double>(floor);
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return (floor % 2 == 0) ? floor : floor + 1;
}

constexpr std::array<uint8_t, 32769> BuildChannel16To8() {
  std::array<uint8_t, 32769> t{};
  for (int i = 0; i <= 32768; ++i) t[i] = static_cast<uint8_t>(ConstRoundHalfEven(i / ChannelFactor));
  return t;
}

constexpr std::array<uint16_t, 256> BuildChannel8To16() {
  std::array<uint16_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint16_t>(ConstRoundHalfEven(i * ChannelFactor));
  return t;
}

// Every stored intermediate is a 32-bit float; the arithmetic between stores is double.
inline float F(double v) { return static_cast<float>(v); }

void RGBToHSL(unsigned r, unsigned g, unsigned b, double unit, float& H, float& S, float& L) {
  const float R = F(r * unit);
  const float G = F(g * unit);
  const float B = F(b * unit);
  const float maxValue = R > (G > B ? G : B) ? R : (G > B ? G : B);
  const float minValue = R < (G < B ? G : B) ? R : (G < B ? G : B);
  L = F((double(maxValue) + double(minValue)) * 0.5);
  if (maxValue == minValue) {
    H = 0;
    S = 0;
    return;
  }
  const float d = F(double(maxValue) - double(minValue));
  if (L < 0.5f)
    S = F(double(d) / (double(maxValue) + double(minValue)));
  else
    S = F(double(d) / (2.0 - double(maxValue) - double(minValue)));
  if (R == maxValue)
    H = F((double(G) - double(B)) / double(d));
  else if (G == maxValue)
    H = F((double(B) - double(R)) / double(d) + 2.0);
  else
    H = F((double(R) - double(G)) / double(d) + 4.0);
  H = F(double(H) / 6.0);
  if (H < 0) H = F(double(H) + 1.0);
}

float HueToChannel(float P, float Q, double hue) {
  float t = F(hue);
  t = F(double(t) - std::floor(double(t)));
  if (6.0 * t < 1.0) return F(double(P) + (double(Q) - double(P)) * 6.0 * double(t));
  if (2.0 * t < 1.0) return Q;
  if (3.0 * t < 2.0)
    return F(double(P) + (double(Q) - double(P)) * (0.6666666666666666 - double(t)) * 6.0);
  return P;
}

template <class TPixel, int Scale>
TPixel HSLToRGB(float H, float S, float L) {
  using TChannel = decltype(TPixel::B);
  const auto channel = [](float value) {
    const double v = std::nearbyint(double(value) * Scale);
    return static_cast<TChannel>(v <= 0 ? 0 : (v >= Scale ? Scale : v));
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

}  // namespace

constinit const std::array<uint8_t, 32769> Channel16To8Table = BuildChannel16To8();
constinit const std::array<uint16_t, 256> Channel8To16Table = BuildChannel8To16();

void RGB8ToHSL(const TColorRGB8& Pixel, float& H, float& S, float& L) {
  RGBToHSL(Pixel.R, Pixel.G, Pixel.B, 0.00392156862745098, H, S, L);
}

void RGB16ToHSL(const TColorRGB16& Pixel, float& H, float& S, float& L) {
  RGBToHSL(Pixel.R, Pixel.G, Pixel.B, 0.000030517578125, H, S, L);
}

TColorRGB8 HSLToRGB8(float H, float S, float L) { return HSLToRGB<TColorRGB8, 255>(H, S, L); }

TColorRGB16 HSLToRGB16(float H, float S, float L) {
  return HSLToRGB<TColorRGB16, 32768>(H, S, L);
}

}  // namespace velvorin
