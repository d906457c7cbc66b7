#pragma once
// 8-bit channel operators of the separable blend modes, the 8-bit mix, the HSL operators
// of the four non-separable modes, and the tables that replace divisions by 255 and the
// square root. All are pure functions over tables that are constant from start-up.
#include <array>
#include <cstdint>

#include "tessel/Bitmap.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

// Entry i (0..65025): i div 255; indexed by the product of two channels.
extern const std::array<uint8_t, 65026> MulDiv255Table;
// Entry i (0..65536): Clamp255(Round(sqrt(i))); indexed by the product of two channels.
extern const std::array<uint8_t, 65537> SqrtTable;

// Interpolation from X towards Y by T: T = 0 gives X, T = 255 gives Y, otherwise
// (X * 256 + (Y - X) * T) shr 8 (so Mix8(0, 255, 254) is 253).
constexpr uint32_t Mix8(uint32_t X, uint32_t Y, uint32_t T) {
  if (T == 0) return X;
  if (T == 255) return Y;
  // Modulo 2^32: the true sum is never negative, so the result is exact.
  return (X * 256u + (Y - X) * T) >> 8;
}

constexpr bool IsSeparableBlendMode(TTesselBlendMode Mode) {
  return Mode >= TTesselBlendMode::Multiply && Mode <= TTesselBlendMode::Substractive;
}
constexpr bool IsHSLBlendMode(TTesselBlendMode Mode) {
  return Mode >= TTesselBlendMode::Color && Mode <= TTesselBlendMode::Luminance;
}

// Low when Below, else High, without a branch: the halves of Overlay and HardLight depend
// on the pixel values, so a branch would mispredict on every other pixel of real images.
constexpr uint32_t SelectBelow(bool Below, uint32_t Low, uint32_t High) {
  const uint32_t mask = 0u - static_cast<uint32_t>(Below);
  return (Low & mask) | (High & ~mask);
}

// The blended value X of backdrop B and source F for a separable mode.
template <TTesselBlendMode Mode>
inline uint32_t BlendValue8(uint32_t B, uint32_t F) {
  using M = TTesselBlendMode;
  static_assert(IsSeparableBlendMode(Mode));
  if constexpr (Mode == M::Multiply) {
    return MulDiv255Table[B * F];
  } else if constexpr (Mode == M::Darken) {
    return B < F ? B : F;
  } else if constexpr (Mode == M::Lighten) {
    return B > F ? B : F;
  } else if constexpr (Mode == M::ColorBurn) {
    if (F == 0) return 0;
    const uint32_t o = ((255 - B) * 256) / F;
    return o >= 256 ? 0 : 255 - o;
  } else if constexpr (Mode == M::LinearBurn) {
    return B + F >= 255 ? B + F - 255 : 0;
  } else if constexpr (Mode == M::Screen) {
    return 255 - MulDiv255Table[(255 - B) * (255 - F)];
  } else if constexpr (Mode == M::ColorDodge) {
    if (F == 255) return 255;
    const uint32_t v = (B * 256) / (255 - F);
    return v < 255 ? v : 255;
  } else if constexpr (Mode == M::LinearDodge || Mode == M::Additive) {
    return B + F < 255 ? B + F : 255;
  } else if constexpr (Mode == M::Overlay) {
    return SelectBelow(B < 128, (B * F) >> 7, 255 - (((255 - B) * (255 - F)) >> 7));
  } else if constexpr (Mode == M::SoftLight) {
    const uint32_t m1 = MulDiv255Table[(255 - B) * MulDiv255Table[F * B]];
    const uint32_t s = MulDiv255Table[(255 - B) * (255 - F)];
    return m1 + MulDiv255Table[B * (255 - s)];
  } else if constexpr (Mode == M::HardLight) {
    return SelectBelow(F < 128, (B * F) >> 7, 255 - (((255 - F) * (255 - B)) >> 7));
  } else if constexpr (Mode == M::VividLight) {
    if (F == 255 || B == 255) return F;
    const uint32_t v = ((B * B) / (255 - F) + (F * F) / (255 - B)) >> 1;
    return v < 255 ? v : 255;
  } else if constexpr (Mode == M::Glow || Mode == M::LinearLight) {
    if (B == 255) return 255;
    const uint32_t v = (F * F) / (255 - B);
    return v < 255 ? v : 255;
  } else if constexpr (Mode == M::PinLight) {
    if (F >= 128) {
      const uint32_t v = 2 * (F - 128);
      return B > v ? B : v;
    }
    return B < 2 * F ? B : 2 * F;
  } else if constexpr (Mode == M::HardMix) {
    return B + F >= 256 ? 255 : 0;
  } else if constexpr (Mode == M::Difference) {
    return B > F ? B - F : F - B;
  } else if constexpr (Mode == M::Exclusion) {
    return B + F - ((B * F) >> 7);
  } else if constexpr (Mode == M::Reflect) {
    if (F == 255) return 255;
    const uint32_t v = (B * B) / (255 - F);
    return v < 255 ? v : 255;
  } else if constexpr (Mode == M::Heat) {
    if (B == 0) return 0;
    const uint32_t o = ((255 - F) * (255 - F)) / B;
    return o >= 256 ? 0 : 255 - o;
  } else if constexpr (Mode == M::Freeze) {
    if (F == 0) return 0;
    const uint32_t o = ((255 - B) * (255 - B)) / F;
    return o >= 256 ? 0 : 255 - o;
  } else if constexpr (Mode == M::Average) {
    return (B + F) >> 1;
  } else if constexpr (Mode == M::BrightLight) {
    return SqrtTable[B * F];
  } else if constexpr (Mode == M::Negation) {
    const int32_t v = 255 - static_cast<int32_t>(B + F);
    return 255 - static_cast<uint32_t>(v < 0 ? -v : v);
  } else {
    static_assert(Mode == M::Substractive);
    return B + F >= 256 ? B + F - 256 : 0;
  }
}

// Channel operator of a separable mode, generic over the depth's mix and blended value:
// B the destination channel, F the source channel, W the weight of the source contribution
// (at most full), A the destination alpha before compositing. The source is pulled
// towards the blended value by A, the backdrop towards that by W. Darken and Lighten
// start their mix from the backdrop pulled towards F by A, so W = 0 can still move it.
template <TTesselBlendMode Mode, auto MixFn, auto BlendValueFn>
inline uint32_t SeparableOperator(uint32_t B, uint32_t F, uint32_t W, uint32_t A) {
  if constexpr (Mode == TTesselBlendMode::Darken || Mode == TTesselBlendMode::Lighten) {
    const uint32_t t = MixFn(F, B, A);
    const bool takeSource = Mode == TTesselBlendMode::Darken ? F <= t : F >= t;
    return takeSource ? MixFn(t, F, W) : t;
  } else {
    if (W == 0) return B;
    return MixFn(B, MixFn(F, BlendValueFn(B, F), A), W);
  }
}

template <TTesselBlendMode Mode>
inline uint8_t ChannelOperator8(uint32_t B, uint32_t F, uint32_t W, uint32_t A) {
  return static_cast<uint8_t>(SeparableOperator<Mode, Mix8, BlendValue8<Mode>>(B, F, W, A));
}

using TChannelOperator8 = uint8_t (*)(uint32_t B, uint32_t F, uint32_t W, uint32_t A);
// The operator of a separable mode; nullptr for any other mode.
TChannelOperator8 ChannelOperator8For(TTesselBlendMode Mode);

// HSL operators: overwrite components of Source with those of Backdrop.
template <TTesselBlendMode Mode>
inline void HSLOperator(const TColorHSL& Backdrop, TColorHSL& Source) {
  static_assert(IsHSLBlendMode(Mode));
  if constexpr (Mode == TTesselBlendMode::Color) {
    Source.L = Backdrop.L;
  } else if constexpr (Mode == TTesselBlendMode::Hue) {
    Source.S = Backdrop.S;
    Source.L = Backdrop.L;
  } else if constexpr (Mode == TTesselBlendMode::Saturation) {
    Source.H = Backdrop.H;
    Source.L = Backdrop.L;
  } else {
    Source.H = Backdrop.H;
    Source.S = Backdrop.S;
  }
}

using THSLOperator = void (*)(const TColorHSL& Backdrop, TColorHSL& Source);
// The operator of an HSL mode; nullptr for any other mode.
THSLOperator HSLOperatorFor(TTesselBlendMode Mode);

}  // namespace velvorin
