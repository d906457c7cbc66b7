/*
 * Each kernel is a struct whose static Combine writes one source pixel into a target pixel in
 * place, under an opacity clamped to 255; RegisterCompositeRGBA8 installs the kernels in
 * TCompositeTables by target format and mode. The blend kernels return on a transparent source and
 * copy an opaque source at full opacity; otherwise they weaken Sa by the opacity and mix. Targets
 * with alpha take the colour weight and the new alpha from OverStep, while the others use the
 * weakened alpha as the weight.
 */
#pragma once
// Compositing of RGBA8 sources (colours not premultiplied, except for BlendPreMult) onto
// RGBA8, RGB8, Gray8, RGB16 and RGBA16 targets. The kernels are public because the RGBA16
// procedures narrow their source and then composite exactly as these do.
#include <cstdint>

#include "tessel/ChannelOperations8.h"
#include "tessel/Composite.h"
#include "tessel/CompositeHelper.h"

namespace velvorin {

void RegisterCompositeRGBA8(TCompositeTables& Tables);

namespace rgba8 {

// Source alpha weakened by the opacity, shifted form: (Sa * M) shr 8, or Sa when M = 255.
inline uint32_t ShiftedAlpha(uint32_t Sa, uint32_t M) { return M == 255 ? Sa : (Sa * M) >> 8; }

// Raw kernels ignore the opacity; onto RGBA8 the source alpha is copied too.
struct TRawToRGBA8 {
  static void Combine(const TColorRGBA8& F, TColorRGBA8& B, uint32_t) { B = F; }
};
struct TRawToRGB8 {
  static void Combine(const TColorRGBA8& F, TColorRGB8& B, uint32_t) { B = ColorOf(F); }
};
struct TRawToGray8 {
  static void Combine(const TColorRGBA8& F, TColorGray8& B, uint32_t) {
    // A transparent source writes grey 0 instead of leaving the target as it was.
    B = static_cast<uint8_t>(F.A ? GreyOf(F) : 0);
  }
};
struct TRawToRGBA16 {
  static void Combine(const TColorRGBA8& F, TColorRGBA16& B, uint32_t) {
    B = TColorRGBA16{uint16_t(Widen8(F.B)), uint16_t(Widen8(F.G)), uint16_t(Widen8(F.R)),
                     uint16_t(Widen8(F.A))};
  }
};

struct TBlendToRGBA8 {
  static void Combine(const TColorRGBA8& F, TColorRGBA8& B, uint32_t M) {
    const uint32_t sa = F.A;
    // Zero alpha leaves the target unchanged, even at full opacity.
    if (sa == 0) return;
    // Clamped first, so the full-opacity test sees the clamped value.
    M = ClampOpacity<255>(M);
    if (M == 255 && sa == 255) {
      B = F;
      return;
    }
    uint32_t w, alpha;
    // Example: Sa = 200 and M = 128 give a = 25600 shr 8 = 100; when OverStep returns false the
    // target is kept.
    if (!OverStep(F, B, ShiftedAlpha(sa, M), w, alpha)) return;
    ForEachColor(B, F, [w](uint32_t D, uint32_t S) { return PlainMix8(D, S, w); });
    B.A = static_cast<uint8_t>(alpha);
  }
};

struct TBlendToRGB8 {
  static void Combine(const TColorRGBA8& F, TColorRGB8& B, uint32_t M) {
    const uint32_t sa = F.A;
    if (sa == 0) return;
    M = ClampOpacity<255>(M);
    if (M == 255 && sa == 255) {
      B = ColorOf(F);
      return;
    }
    // The target has no alpha, so a is the mix weight itself: Sa = 255 and M = 128 give 127.
    const uint32_t a = ShiftedAlpha(sa, M);
    ForEachColor(B, F, [a](uint32_t D, uint32_t S) { return PlainMix8(D, S, a); });
  }
};

struct TBlendToGray8 {
  static void Combine(const TColorRGBA8& F, TColorGray8& B, uint32_t M) {
    const uint32_t sa = F.A;
    if (sa == 0) return;
    M = ClampOpacity<255>(M);
    // Taken before the shortcut because both the copy and the mix use it.
    const uint32_t g = GreyOf(F);
    if (M == 255 && sa == 255) {
      B = static_cast<uint8_t>(g);
      return;
    }
    B = static_cast<uint8_t>(PlainMix8(B, g, ShiftedAlpha(sa, M)));
  }
};

// Undoes the premultiplication, then composites as TBlend.
template <class TBlend>
struct TPreMult {
  template <class TTarget>
  static void Combine(const TColorRGBA8& F, TTarget& B, uint32_t M) {
    if (F.A == 0) return;
    TBlend::Combine(Unpremultiply(F), B, M);
  }
};

template <TTesselBlendMode Mode>
struct TSeparableToRGBA8 {
  static void Combine(const TColorRGBA8& F, TColorRGBA8& B, uint32_t M) {
    if (F.A == 0) return;
    // Read before B.A is replaced, so the operator sees the original backdrop alpha.
    const uint32_t da = B.A;
    uint32_t w, alpha;
    // Unlike ShiftedAlpha there is no full-opacity case here: Sa = 255 and M = 255 give 65025 shr
    // 8 = 254.
    if (!OverStep(F, B, (F.A * ClampOpacity<255>(M)) >> 8, w, alpha)) return;
    // Keeps the weight within 0..255 for ChannelOperator8.
    if (w > 255) w = 255;
    ForEachColor(B, F, [w, da](uint32_t D, uint32_t S) { return ChannelOperator8<Mode>(D, S, w, da); });
    B.A = static_cast<uint8_t>(alpha);
  }
};

template <TTesselBlendMode Mode>
struct TSeparableToRGB8 {
  static void Combine(const TColorRGBA8& F, TColorRGB8& B, uint32_t M) {
    if (F.A == 0) return;
    // The index F.A * M reaches 255 * 255 = 65025 at full alpha and full opacity.
    const uint32_t w = MulDiv255Table[F.A * ClampOpacity<255>(M)];
    // 255 hands the operator an opaque backdrop, since the target has no alpha.
    ForEachColor(B, F, [w](uint32_t D, uint32_t S) { return ChannelOperator8<Mode>(D, S, w, 255); });
  }
};

template <TTesselBlendMode Mode>
struct THSLToRGBA8 {
  static void Combine(const TColorRGBA8& F, TColorRGBA8& B, uint32_t M) {
    CombineHSLRGBA8<Mode>(F, B, M);
  }
  static void CombineWith(const TColorRGBA8& F, TColorRGBA8& B, uint32_t M, TColorRGB8 X) {
    CombineHSLRGBA8With(F, B, M, [X] { return X; });
  }
};

template <TTesselBlendMode Mode>
struct THSLToRGB8 {
  static void Combine(const TColorRGBA8& F, TColorRGB8& B, uint32_t M) {
    CombineHSLRGB8<Mode>(F, B, M);
  }
  static void CombineWith(const TColorRGBA8& F, TColorRGB8& B, uint32_t M, TColorRGB8 X) {
    CombineHSLRGB8With(F, B, M, [X] { return X; });
  }
};

// Onto 16-bit targets the source channels and the opacity are widened first.
struct TBlendToRGBA16 {
  static void Combine(const TColorRGBA8& F, TColorRGBA16& B, uint32_t M) {
    const uint32_t f = Widen8(F.A);
    if (f == 0) return;
    // The opacity is widened as well, so both values share one scale; the tests below take 32768
    // as full.
    const uint32_t g = Widen8(ClampOpacity<255>(M));
    const TColorRGBA16 s{uint16_t(Widen8(F.B)), uint16_t(Widen8(F.G)), uint16_t(Widen8(F.R)),
                         uint16_t(f)};
    if (g == 32768 && (f == 32768 || B.A == 0)) {
      B = s;
      return;
    }
    uint32_t w, alpha;
    // Example: f = g = 16384 give 2^28 shr 15 = 8192.
    if (!OverStep(s, B, g == 32768 ? f : (f * g) >> 15, w, alpha)) return;
    ForEachColor(B, s, [w](uint32_t D, uint32_t C) { return PlainMix16(D, C, w); });
    B.A = static_cast<uint16_t>(alpha);
  }
};

struct TBlendToRGB16 {
  static void Combine(const TColorRGBA8& F, TColorRGB16& B, uint32_t M) {
    const uint32_t f = Widen8(F.A);
    if (f == 0) return;
    const uint32_t g = Widen8(ClampOpacity<255>(M));
    const TColorRGB16 s{uint16_t(Widen8(F.B)), uint16_t(Widen8(F.G)), uint16_t(Widen8(F.R))};
    if (g == 32768 && f == 32768) {
      B = s;
      return;
    }
    const uint32_t h = g == 32768 ? f : (f * g) >> 15;
    ForEachColor(B, s, [h](uint32_t D, uint32_t C) { return PlainMix16(D, C, h); });
  }
};

}  // namespace rgba8

}  // namespace velvorin
