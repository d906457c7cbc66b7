/*
 * Each kernel is a struct with a static Combine that writes one source pixel into a target pixel
 * in place, under an opacity. The 16-bit blend kernels return on a transparent source, weaken Sa
 * by the opacity, and take the colour weight and the new target alpha from OverStep. When OverStep
 * returns false the target is left unchanged, and targets without alpha use the weakened alpha as
 * the weight. HSL kernels get their blended colour from a callable that runs only after those
 * exits.
 */
#pragma once
// Compositing of RGBA16 sources: 16-bit arithmetic onto RGBA16 and RGB16 targets; onto
// RGBA8, RGB8 and Gray8 the source pixel and the opacity are narrowed to 8 bits and
// composited exactly as an RGBA8 source.
#include <cstdint>

#include "tessel/ChannelOperations16.h"
#include "tessel/Composite.h"
#include "tessel/CompositeHelper.h"
#include "tessel/CompositeRGBA8.h"

namespace velvorin {

void RegisterCompositeRGBA16(TCompositeTables& Tables);

namespace rgba16 {

// Alpha is narrowed like the colours, so the 8-bit kernel's own transparency and full-opacity
// tests see the narrowed value.
inline TColorRGBA8 NarrowPixel(const TColorRGBA16& P) {
  return TColorRGBA8{uint8_t(Narrow16(P.B)), uint8_t(Narrow16(P.G)), uint8_t(Narrow16(P.R)),
                     uint8_t(Narrow16(P.A))};
}

// Narrows source and opacity, then runs the 8-bit kernel.
template <class TKernel8>
struct TNarrowed {
  // Templated on the target, so one wrapper serves both RGBA8 and RGB8 kernels.
  template <class TTarget>
  static void Combine(const TColorRGBA16& F, TTarget& B, uint32_t M) {
    TKernel8::Combine(NarrowPixel(F), B, Narrow16(M));
  }
};
template <TTesselBlendMode Mode>
using TNarrowedSeparableToRGBA8 = TNarrowed<rgba8::TSeparableToRGBA8<Mode>>;
template <TTesselBlendMode Mode>
using TNarrowedSeparableToRGB8 = TNarrowed<rgba8::TSeparableToRGB8<Mode>>;
template <TTesselBlendMode Mode>
using TNarrowedHSLToRGBA8 = TNarrowed<rgba8::THSLToRGBA8<Mode>>;
template <TTesselBlendMode Mode>
using TNarrowedHSLToRGB8 = TNarrowed<rgba8::THSLToRGB8<Mode>>;

// Opacity and alpha are ignored; the whole pixel, alpha included, replaces the target.
struct TRawToRGBA16 {
  static void Combine(const TColorRGBA16& F, TColorRGBA16& B, uint32_t) { B = F; }
};
// Alpha tested at 16 bits, grey averaged at 16 bits and narrowed once.
struct TRawToGray8 {
  static void Combine(const TColorRGBA16& F, TColorGray8& B, uint32_t) {
    // A zero-alpha source writes 0 rather than leaving the target as it was.
    B = static_cast<uint8_t>(F.A ? Narrow16(GreyOf(F)) : 0);
  }
};

// Source alpha weakened by the opacity: (Sa * M) shr 15, exactly Sa when M = 32768.
inline uint32_t EffectiveAlpha(const TColorRGBA16& F, uint32_t M) {
  // Example: with the clamp leaving both at 16384, the product 2^28 shifts down to 8192.
  return (ClampOpacity<32768>(F.A) * ClampOpacity<32768>(M)) >> 15;
}

// Blend onto RGBA16 is the separable alpha step with a plain mix; the weight never
// exceeds 32768 at this depth.
struct TBlendToRGBA16 {
  static void Combine(const TColorRGBA16& F, TColorRGBA16& B, uint32_t M) {
    // The target keeps its bits for a transparent source, even at full opacity.
    if (F.A == 0) return;
    uint32_t w, alpha;
    if (!OverStep(F, B, EffectiveAlpha(F, M), w, alpha)) return;
    ForEachColor(B, F, [w](uint32_t D, uint32_t S) { return PlainMix16(D, S, w); });
    B.A = static_cast<uint16_t>(alpha);
  }
};

struct TBlendToRGB16 {
  static void Combine(const TColorRGBA16& F, TColorRGB16& B, uint32_t M) {
    if (F.A == 0) return;
    const uint32_t a = EffectiveAlpha(F, M);
    ForEachColor(B, F, [a](uint32_t D, uint32_t S) { return PlainMix16(D, S, a); });
  }
};

template <TTesselBlendMode Mode>
struct TSeparableToRGBA16 {
  static void Combine(const TColorRGBA16& F, TColorRGBA16& B, uint32_t M) {
    if (F.A == 0) return;
    // Read before B.A is replaced at the end, so every channel operator sees the original backdrop
    // alpha.
    const uint32_t da = ClampOpacity<32768>(B.A);
    uint32_t w, alpha;
    if (!OverStep(F, B, EffectiveAlpha(F, M), w, alpha)) return;
    ForEachColor(B, F, [w, da](uint32_t D, uint32_t S) { return ChannelOperator16<Mode>(D, S, w, da); });
    B.A = static_cast<uint16_t>(alpha);
  }
};

template <TTesselBlendMode Mode>
struct TSeparableToRGB16 {
  static void Combine(const TColorRGBA16& F, TColorRGB16& B, uint32_t M) {
    if (F.A == 0) return;
    const uint32_t w = EffectiveAlpha(F, M);
    // 32768 hands the operator a fully opaque backdrop, since the target has no alpha.
    ForEachColor(B, F, [w](uint32_t D, uint32_t S) { return ChannelOperator16<Mode>(D, S, w, 32768); });
  }
};

template <TTesselBlendMode Mode>
inline TColorRGB16 HSLBlendColor16(const TColorRGBA16& Source, const TColorRGB16& Backdrop) {
  // Source alpha is dropped; only its colours meet the backdrop in the HSL blend.
  return HSLBlendColor<Mode>(TColorRGB16{Source.B, Source.G, Source.R}, Backdrop);
}

template <TTesselBlendMode Mode>
struct THSLToRGBA16 {
  template <class TColorFn>
  static void CombineWith(const TColorRGBA16& F, TColorRGBA16& B, uint32_t M, TColorFn Colour) {
    if (F.A == 0) return;
    uint32_t w, alpha;
    if (!OverStep(F, B, EffectiveAlpha(F, M), w, alpha)) return;
    const TColorRGB16 x = Colour();
    ForEachColor(B, x, [w](uint32_t D, uint32_t C) { return Mix16(D, C, w); });
    B.A = static_cast<uint16_t>(alpha);
  }
  // Wraps a colour already computed in a lambda, so it shares the path above.
  static void CombineWith(const TColorRGBA16& F, TColorRGBA16& B, uint32_t M, TColorRGB16 X) {
    CombineWith(F, B, M, [X] { return X; });
  }
  static void Combine(const TColorRGBA16& F, TColorRGBA16& B, uint32_t M) {
    // B is captured by reference, so its colours are read when the callable runs, after the early
    // exits.
    CombineWith(F, B, M, [&] { return HSLBlendColor16<Mode>(F, TColorRGB16{B.B, B.G, B.R}); });
  }
};

template <TTesselBlendMode Mode>
struct THSLToRGB16 {
  template <class TColorFn>
  static void CombineWith(const TColorRGBA16& F, TColorRGB16& B, uint32_t M, TColorFn Colour) {
    if (F.A == 0) return;
    const uint32_t w = EffectiveAlpha(F, M);
    const TColorRGB16 x = Colour();
    ForEachColor(B, x, [w](uint32_t D, uint32_t C) { return Mix16(D, C, w); });
  }
  static void CombineWith(const TColorRGBA16& F, TColorRGB16& B, uint32_t M, TColorRGB16 X) {
    CombineWith(F, B, M, [X] { return X; });
  }
  static void Combine(const TColorRGBA16& F, TColorRGB16& B, uint32_t M) {
    CombineWith(F, B, M, [&] { return HSLBlendColor16<Mode>(F, B); });
  }
};

}  // namespace rgba16

}  // namespace velvorin
