/*
 * Fills, at compile time, the two depth tables declared in the header by scaling each index with
 * one shared factor and rounding ties to even, and converts HSV to 8-bit RGB by the six-sector
 * formula.
 */
#include "tessel/ChannelConversation.h"

#include <cmath>

namespace velvorin {

namespace {

// A double a little below 32768 / 255; it decides the borderline entry 16384 -> 128.
constexpr double ChannelFactor = 128.5019607843137;

// Round half to even by truncation, exact only for non-negative input: 2.5 gives 2, 3.5 gives 4,
// 2.6 gives 3.
constexpr int64_t ConstRoundHalfEven(double V) {
  const auto floor = static_cast<int64_t>(V);  // v is never negative here
  const double fraction = V - static_cast<double>(floor);
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return (floor % 2 == 0) ? floor : floor + 1;
}

constexpr std::array<uint8_t, 32769> BuildChannel16To8() {
  std::array<uint8_t, 32769> t{};
  // Index 32768 divides to just over 255, so the top entry rounds to 255 and fits a byte.
  for (int i = 0; i <= 32768; ++i) t[i] = static_cast<uint8_t>(ConstRoundHalfEven(i / ChannelFactor));
  return t;
}

constexpr std::array<uint16_t, 256> BuildChannel8To16() {
  std::array<uint16_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint16_t>(ConstRoundHalfEven(i * ChannelFactor));
  return t;
}

}  // namespace

constinit const std::array<uint8_t, 32769> Channel16To8Table = BuildChannel16To8();
constinit const std::array<uint16_t, 256> Channel8To16Table = BuildChannel8To16();

TColorRGB8 HSVToRGB8(double Hue, double S, double V) {
  const auto channel = [](double X) {
    const double v = std::trunc(X * 255.0);
    return static_cast<uint8_t>(v > 0 ? (v < 255 ? v : 255) : 0);
  };
  if (S == 0) return TColorRGB8{channel(V), channel(V), channel(V)};
  // The loops below remove whole turns: -30 becomes 330, 725 becomes 5.
  double h = Hue;
  while (h >= 360) h -= 360;
  while (h < 0) h += 360;
  const int i = int(std::trunc(h / 60));
  const double f = h / 60 - i;
  const double p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
  double r, g, b;
  switch (i) {
    case 0: r = V, g = t, b = p; break;
    case 1: r = q, g = V, b = p; break;
    case 2: r = p, g = V, b = t; break;
    case 3: r = p, g = q, b = V; break;
    case 4: r = t, g = p, b = V; break;
    default: r = V, g = p, b = q; break;
  }
  // The record stores B, G, R in that order, so blue goes first.
  return TColorRGB8{channel(b), channel(g), channel(r)};
}

}  // namespace velvorin
