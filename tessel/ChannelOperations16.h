#pragma once
// 16-bit channel operators of the separable blend modes (channels 0..32768, 32768 = 1.0)
// and the 16-bit mix. Products are scaled back by a shift of 15; only the dodge, burn,
// light, reflect and glow families divide, and BrightLight takes a double root.
// The HSL operators are shared with the 8-bit set (tessel/ChannelOperations8.h).
#include <cmath>
#include <cstdint>

#include "tessel/Bitmap.h"
#include "tessel/ChannelOperations8.h"

namespace velvorin {

inline constexpr uint32_t Channel16Full = 32768;

// Interpolation from X towards Y by T: T = 0 gives X, T = 32768 gives Y, otherwise
// (X * 32768 + (Y - X) * T) shr 15.
constexpr uint32_t Mix16(uint32_t X, uint32_t Y, uint32_t T) {
  if (T == 0) return X;
  if (T == Channel16Full) return Y;
  return (X * 32768u + (Y - X) * T) >> 15;
}

template <TTesselBlendMode Mode>
inline uint32_t BlendValue16(uint32_t B, uint32_t F) {
  using M = TTesselBlendMode;
  constexpr uint32_t full = Channel16Full;
  static_assert(IsSeparableBlendMode(Mode));
  if constexpr (Mode == M::Multiply) {
    return (B * F) >> 15;
  } else if constexpr (Mode == M::Darken) {
    return B < F ? B : F;
  } else if constexpr (Mode == M::Lighten) {
    return B > F ? B : F;
  } else if constexpr (Mode == M::ColorBurn) {
    if (F == 0) return 0;
    const uint32_t r = ((full - B) * full) / F;
    return r <= full ? full - r : 0;
  } else if constexpr (Mode == M::LinearBurn || Mode == M::Substractive) {
    return B + F >= full ? B + F - full : 0;
  } else if constexpr (Mode == M::Screen) {
    return full - (((full - B) * (full - F)) >> 15);
  } else if constexpr (Mode == M::ColorDodge) {
    if (F == full) return full;
    const uint32_t v = (B * full) / (full - F);
    return v < full ? v : full;
  } else if constexpr (Mode == M::LinearDodge || Mode == M::Additive) {
    return B + F < full ? B + F : full;
  } else if constexpr (Mode == M::Overlay) {
    return SelectBelow(B < 16384, (B * F) >> 14, full - (((full - B) * (full - F)) >> 14));
  } else if constexpr (Mode == M::SoftLight) {
    return (((full - B) * ((F * B) >> 15)) >> 15) +
           ((B * (full - (((full - B) * (full - F)) >> 15))) >> 15);
  } else if constexpr (Mode == M::HardLight) {
    return SelectBelow(F < 16384, (B * F) >> 14, full - (((full - F) * (full - B)) >> 14));
  } else if constexpr (Mode == M::VividLight) {
    if (F == full || B == full) return F;
    const uint32_t v = ((B * B) / (full - F) + (F * F) / (full - B)) >> 1;
    return v < full ? v : full;
  } else if constexpr (Mode == M::Glow || Mode == M::LinearLight) {
    if (B == full) return full;
    const uint32_t v = (F * F) / (full - B);
    return v < full ? v : full;
  } else if constexpr (Mode == M::PinLight) {
    if (F >= 16384) {
      const uint32_t v = 2 * (F - 16384);
      return B > v ? B : v;
    }
    return B < 2 * F ? B : 2 * F;
  } else if constexpr (Mode == M::HardMix) {
    return B + F > full ? full : 0;
  } else if constexpr (Mode == M::Difference) {
    return B > F ? B - F : F - B;
  } else if constexpr (Mode == M::Exclusion) {
    return B + F - ((B * F) >> 14);
  } else if constexpr (Mode == M::Reflect) {
    if (F == full) return full;
    const uint32_t v = (B * B) / (full - F);
    return v < full ? v : full;
  } else if constexpr (Mode == M::Heat) {
    if (B == 0) return 0;
    const uint32_t r = ((full - F) * (full - F)) / B;
    return r <= full ? full - r : 0;
  } else if constexpr (Mode == M::Freeze) {
    if (F == 0) return 0;
    const uint32_t r = ((full - B) * (full - B)) / F;
    return r <= full ? full - r : 0;
  } else if constexpr (Mode == M::Average) {
    return (B + F) >> 1;
  } else if constexpr (Mode == M::BrightLight) {
    return static_cast<uint32_t>(std::nearbyint(std::sqrt(static_cast<double>(B * F))));
  } else {
    static_assert(Mode == M::Negation);
    const int32_t v = static_cast<int32_t>(full) - static_cast<int32_t>(B + F);
    return full - static_cast<uint32_t>(v < 0 ? -v : v);
  }
}

// Channel operator of a separable mode at 16 bits; W at most 32768.
template <TTesselBlendMode Mode>
inline uint16_t ChannelOperator16(uint32_t B, uint32_t F, uint32_t W, uint32_t A) {
  return static_cast<uint16_t>(SeparableOperator<Mode, Mix16, BlendValue16<Mode>>(B, F, W, A));
}

using TChannelOperator16 = uint16_t (*)(uint32_t B, uint32_t F, uint32_t W, uint32_t A);
// The operator of a separable mode; nullptr for any other mode.
TChannelOperator16 ChannelOperator16For(TTesselBlendMode Mode);

}  // namespace velvorin
