/*
 * Per-pixel merge arithmetic for the brush methods. A base kernel set is built once: same-format
 * blends come from the compositing library, and the depth-changing merges, weighted mixes and
 * impasto merges are defined here. A stroke table, also built once, holds kernels indexed by
 * destination format and attribute; each blends the stroke colour with the destination, then
 * merges through the base set. SelectMergeKernels copies from both into a per-stroke set, using
 * alpha-keeping wrappers under transparency lock. Stroke kernels take their weight from the paint
 * data bound to the calling thread.
 */
#include "paintcore/MergeKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "paintcore/PaintData.h"
#include "services/Common.h"
#include "tessel/Composite.h"
#include "tessel/EngineNames.h"

namespace velvorin {

// Exposes the engine's 8-to-16 channel table under the extern name that the header's selection
// readers use.
const std::array<uint16_t, 256>& PaintCoreChannel8To16 = Channel8To16Table;

// Built by the compiler: constant data, no start-up work and no guard on the read.
constexpr std::array<uint64_t, 32769> Reciprocal45Table = [] {
  std::array<uint64_t, 32769> t{};
  // Each entry is ceil(2^45 / d), computed as (2^45 + d − 1) / d, and entry 0 stays 0. For d =
  // 32768 the entry is exactly 2^30, so ScaledQuotient(M, 32768) returns M.
  for (uint64_t d = 1; d < t.size(); ++d) t[d] = ((uint64_t(1) << 45) + d - 1) / d;
  return t;
}();

namespace {

using A = TPaintCoreStrokeAttribute;
using F = TTesselColorFormat;

const uint8_t* C16To8() { return Channel16To8Table.data(); }
const uint8_t* D255() { return Div255Table.data(); }

// ---- merges of a 16-bit source into 8-bit pixels -------------------------------------

void MergeRGB16ToRGB8(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  LerpRGB16ToRGB8(*static_cast<const TColorRGB16*>(Fp), *static_cast<TColorRGB8*>(Bp), M);
}

void MergeRGBA16ToRGB8(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s = *static_cast<const TColorRGBA16*>(Fp);
  if (s.A == 0) return;
  // The source alpha scales the coverage on the 32768 scale: A = 16384 with M = 32768 gives a
  // weight of 16384.
  LerpRGB16ToRGB8(TColorRGB16{s.B, s.G, s.R}, *static_cast<TColorRGB8*>(Bp), (uint32_t(s.A) * M) >> 15);
}

void MergeRGB16ToRGBA8(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  OverRGB16ToRGBA8(*static_cast<const TColorRGB16*>(Fp), *static_cast<TColorRGBA8*>(Bp), M);
}

void MergeRGBA16ToRGBA8(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s = *static_cast<const TColorRGBA16*>(Fp);
  if (s.A == 0) return;
  OverRGB16ToRGBA8(TColorRGB16{s.B, s.G, s.R}, *static_cast<TColorRGBA8*>(Bp), (uint32_t(s.A) * M) >> 15);
}

// ---- weighted mixes ----------------------------------------------------------------

inline void Mix16(const TColorRGB16& S, uint32_t T, TColorRGBA16& D, uint32_t M) {
  // Weighted mean of the colours: the destination weighs its alpha times the coverage left over,
  // the source weighs T times the coverage, and the new alpha is the summed weight over 32768.
  // With D.A = 32768, M = 16384 and T = 32768, both weights are 2^29, so each channel becomes the
  // mean and D.A stays 32768.
  const uint64_t wd = uint64_t(32768 - M) * D.A;
  const uint64_t ws = uint64_t(M) * T;
  const uint64_t W = wd + ws;
  // Zero total weight leaves the pixel alone instead of dividing by zero.
  if (W == 0) return;
  D.B = static_cast<uint16_t>((D.B * wd + S.B * ws) / W);
  D.G = static_cast<uint16_t>((D.G * wd + S.G * ws) / W);
  D.R = static_cast<uint16_t>((D.R * wd + S.R * ws) / W);
  D.A = static_cast<uint16_t>(W >> 15);
}

void MixRGBA16ToRGBA16(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s = *static_cast<const TColorRGBA16*>(Fp);
  if (s.A == 0) return;
  Mix16(TColorRGB16{s.B, s.G, s.R}, s.A, *static_cast<TColorRGBA16*>(Bp), M);
}

void MixRGB16ToRGBA16(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  Mix16(*static_cast<const TColorRGB16*>(Fp), 32768, *static_cast<TColorRGBA16*>(Bp), M);
}

inline void Mix8(const TColorRGB16& S16, uint32_t T8, TColorRGBA8& D, uint32_t M) {
  // The coverage moves to the 8-bit scale. The weights use 256 − m and m + 1, and the new alpha is
  // the summed weight over 256. With D.A = 255, T8 = 255 and m = 255: wd = 255, ws = 65280, W =
  // 65535, so alpha stays 255.
  const uint32_t m = C16To8()[M];
  const uint32_t wd = (256 - m) * D.A;
  const uint32_t ws = (m + 1) * T8;
  const uint32_t W = wd + ws;
  if (W == 0) return;
  D.B = static_cast<uint8_t>((D.B * wd + C16To8()[S16.B] * ws) / W);
  D.G = static_cast<uint8_t>((D.G * wd + C16To8()[S16.G] * ws) / W);
  D.R = static_cast<uint8_t>((D.R * wd + C16To8()[S16.R] * ws) / W);
  D.A = static_cast<uint8_t>(W >> 8);
}

void MixRGBA16ToRGBA8(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s = *static_cast<const TColorRGBA16*>(Fp);
  const uint32_t t8 = C16To8()[s.A];
  if (t8 == 0) return;
  Mix8(TColorRGB16{s.B, s.G, s.R}, t8, *static_cast<TColorRGBA8*>(Bp), M);
}

void MixRGB16ToRGBA8(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  Mix8(*static_cast<const TColorRGB16*>(Fp), 255, *static_cast<TColorRGBA8*>(Bp), M);
}

// ---- impasto -----------------------------------------------------------------------

void MergeImpasto16(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s = *static_cast<const TColorImp16*>(Fp);
  auto& d = *static_cast<TColorImp16*>(Bp);
  if (M == 0 || s.M == 0) return;
  // Full coverage copies X and Y only; the destination's M field keeps its value.
  if (M >= 32768) {
    d.X = s.X;
    d.Y = s.Y;
    return;
  }
  // A linear mix on the 32768 scale: M = 8192, s.X = 40000 and d.X = 0 give (8192 × 40000) >> 15 =
  // 10000.
  const uint32_t m = M, n = 32768 - M;
  d.X = static_cast<uint16_t>((m * s.X + n * d.X) >> 15);
  d.Y = static_cast<uint16_t>((m * s.Y + n * d.Y) >> 15);
  d.M = static_cast<uint16_t>((m * s.M + n * d.M) >> 15);
}

void MergeImpasto8(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s = *static_cast<const TColorImp8*>(Fp);
  auto& d = *static_cast<TColorImp8*>(Bp);
  if (M == 0 || s.M == 0) return;
  if (M >= 255) {
    d.X = s.X;
    d.Y = s.Y;
    return;
  }
  // Each sum m·s + n·d stays within 255 × 255 and is divided by 255 through the table. For
  // example, M = 51, s.X = 200 and d.X = 100 give 30600, which becomes 120.
  const uint32_t m = M, n = 255 - M;
  d.X = D255()[m * s.X + n * d.X];
  d.Y = D255()[m * s.Y + n * d.Y];
  d.M = D255()[m * s.M + n * d.M];
}

TPaintCoreMergeKernels BuildBase() {
  TPaintCoreMergeKernels k;
  const auto blend = [](F S, F D) { return CompositePixelProcs(S, D, TTesselBlendMode::Blend); };
  k.MergeRGB16ToRGB16 = blend(F::RGB16, F::RGB16);
  k.MergeRGB16ToRGBA16 = blend(F::RGB16, F::RGBA16);
  k.MergeRGBA16ToRGB16 = blend(F::RGBA16, F::RGB16);
  k.MergeRGBA16ToRGBA16 = blend(F::RGBA16, F::RGBA16);
  k.MergeRGB8ToRGB8 = blend(F::RGB8, F::RGB8);
  k.MergeRGB8ToRGBA8 = blend(F::RGB8, F::RGBA8);
  k.MergeRGBA8ToRGBA8 = blend(F::RGBA8, F::RGBA8);
  k.MergeRGBA8ToRGB8 = blend(F::RGBA8, F::RGB8);
  k.MergeRGB16ToRGB8 = &MergeRGB16ToRGB8;
  k.MergeRGB16ToRGBA8 = &MergeRGB16ToRGBA8;
  k.MergeRGBA16ToRGB8 = &MergeRGBA16ToRGB8;
  k.MergeRGBA16ToRGBA8 = &MergeRGBA16ToRGBA8;
  k.MixRGB16ToRGBA16 = &MixRGB16ToRGBA16;
  k.MixRGBA16ToRGBA16 = &MixRGBA16ToRGBA16;
  k.MixRGB16ToRGBA8 = &MixRGB16ToRGBA8;
  k.MixRGBA16ToRGBA8 = &MixRGBA16ToRGBA8;
  k.MergeImpasto8 = &MergeImpasto8;
  k.MergeImpasto16 = &MergeImpasto16;
  return k;
}

// ---- stroke blend kernels -----------------------------------------------------------

thread_local const TPaintCorePaintData* GCurrentPaintData = nullptr;

// The stroke opacity of the paint data bound on this thread; with none bound, the kernels blend at
// full weight 32768.
inline uint32_t EffectWeight() {
  const TPaintCorePaintData* data = GCurrentPaintData;
  return data ? data->StrokeOpacity() : 32768;
}

template <A Attr>
void StrokeRGB16(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s = *static_cast<const TColorRGB16*>(Fp);
  const auto& d = *static_cast<const TColorRGB16*>(Bp);
  // An RGB16 destination has no alpha, so the full stroke opacity weights the blend. The blended
  // colour is then merged with coverage M through the base RGB16 kernel.
  const uint32_t w = EffectWeight();
  const TColorRGB16 c{StrokeBlend16(Attr, s.B, d.B, w), StrokeBlend16(Attr, s.G, d.G, w),
                      StrokeBlend16(Attr, s.R, d.R, w)};
  BaseMergeKernels().MergeRGB16ToRGB16(&c, Bp, M, nullptr);
}

template <A Attr>
void StrokeRGBA16(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s = *static_cast<const TColorRGB16*>(Fp);
  const auto& d = *static_cast<const TColorRGBA16*>(Bp);
  TColorRGB16 c = s;
  // On a transparent destination the stroke colour goes in unblended. Otherwise the opacity is
  // scaled by the destination alpha, so opacity 32768 over alpha 16384 gives w = 16384.
  if (d.A != 0) {
    const uint32_t w = (EffectWeight() * d.A) >> 15;
    c = TColorRGB16{StrokeBlend16(Attr, s.B, d.B, w), StrokeBlend16(Attr, s.G, d.G, w),
                    StrokeBlend16(Attr, s.R, d.R, w)};
  }
  BaseMergeKernels().MergeRGB16ToRGBA16(&c, Bp, M, nullptr);
}

template <A Attr>
void StrokeRGB8(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s16 = *static_cast<const TColorRGB16*>(Fp);
  const auto& d = *static_cast<const TColorRGB8*>(Bp);
  // Opacity and coverage are capped at 32768, the top of the 16-bit scale, before conversion to 8
  // bits.
  const uint32_t w = C16To8()[std::min<uint32_t>(EffectWeight(), 32768)];
  const TColorRGB8 c{StrokeBlend8(Attr, C16To8()[s16.B], d.B, w), StrokeBlend8(Attr, C16To8()[s16.G], d.G, w),
                     StrokeBlend8(Attr, C16To8()[s16.R], d.R, w)};
  BaseMergeKernels().MergeRGB8ToRGB8(&c, Bp, C16To8()[std::min<uint32_t>(M, 32768)], nullptr);
}

template <A Attr>
void StrokeRGBA8(const void* Fp, void* Bp, uint16_t M, TTesselPersistent*) {
  const auto& s16 = *static_cast<const TColorRGB16*>(Fp);
  const auto& d = *static_cast<const TColorRGBA8*>(Bp);
  TColorRGB8 c{C16To8()[s16.B], C16To8()[s16.G], C16To8()[s16.R]};
  if (d.A != 0) {
    // The 8-bit opacity times the destination alpha, divided by 255: an 8-bit opacity of 255 over
    // alpha 128 gives 128.
    const uint32_t w = D255()[C16To8()[std::min<uint32_t>(EffectWeight(), 32768)] * d.A];
    c = TColorRGB8{StrokeBlend8(Attr, c.B, d.B, w), StrokeBlend8(Attr, c.G, d.G, w), StrokeBlend8(Attr, c.R, d.R, w)};
  }
  BaseMergeKernels().MergeRGB8ToRGBA8(&c, Bp, C16To8()[std::min<uint32_t>(M, 32768)], nullptr);
}

using TRow = std::array<TPixelCombineEvent, PaintCoreStrokeAttributeCount>;

template <template <A> class K>
struct TRowBuilder;

// Slot 0 gets nullptr and slot I + 1 gets the kernel for attribute I + 1, so Count − 1 indices
// cover every attribute after 0.
template <template <A> class TKernel, size_t... I>
TRow MakeRow(std::index_sequence<I...>) {
  return TRow{nullptr, TKernel<A(I + 1)>::Proc...};
}

template <A Attr>
struct K16 { static constexpr TPixelCombineEvent Proc = &StrokeRGB16<Attr>; };
template <A Attr>
struct KA16 { static constexpr TPixelCombineEvent Proc = &StrokeRGBA16<Attr>; };
template <A Attr>
struct K8 { static constexpr TPixelCombineEvent Proc = &StrokeRGB8<Attr>; };
template <A Attr>
struct KA8 { static constexpr TPixelCombineEvent Proc = &StrokeRGBA8<Attr>; };

struct TStrokeTable {
  std::array<TRow, TesselColorFormatCount> Rows{};
};

// Built on the first call through a function-local static, and reused afterwards.
const TStrokeTable& StrokeTable() {
  static const TStrokeTable table = [] {
    TStrokeTable t;
    constexpr auto seq = std::make_index_sequence<PaintCoreStrokeAttributeCount - 1>();
    t.Rows[size_t(F::RGB16)] = MakeRow<K16>(seq);
    t.Rows[size_t(F::RGBA16)] = MakeRow<KA16>(seq);
    t.Rows[size_t(F::RGB8)] = MakeRow<K8>(seq);
    t.Rows[size_t(F::RGBA8)] = MakeRow<KA8>(seq);
    const TPaintCoreMergeKernels& base = BaseMergeKernels();
    // Column 0 replaces the nullptr left by MakeRow with the plain merge of a 16-bit stroke colour
    // into each format.
    t.Rows[size_t(F::RGB16)][0] = base.MergeRGB16ToRGB16;
    t.Rows[size_t(F::RGBA16)][0] = base.MergeRGB16ToRGBA16;
    t.Rows[size_t(F::RGB8)][0] = base.MergeRGB16ToRGB8;
    t.Rows[size_t(F::RGBA8)][0] = base.MergeRGB16ToRGBA8;
    return t;
  }();
  return table;
}

// ---- transparency-lock variants -------------------------------------------------------

// A lock variant of a slot leaves transparent pixels alone and gives every other pixel
// back the alpha it had. Slot is a member pointer into a set, so each variant calls the
// kernel that set holds.
template <class TDst, TPixelCombineEvent TPaintCoreMergeKernels::*Slot>
void LockedBase(const void* Fp, void* Bp, uint16_t M, TTesselPersistent* D) {
  // Keeps the destination alpha. A transparent pixel is skipped, and any other pixel gets its
  // alpha back after the wrapped kernel runs, so only its colour can change.
  auto& d = *static_cast<TDst*>(Bp);
  const auto alpha = d.A;
  if (alpha == 0) return;
  (BaseMergeKernels().*Slot)(Fp, Bp, M, D);
  d.A = alpha;
}

template <class TDst, size_t Format, size_t Attr>
void LockedStroke(const void* Fp, void* Bp, uint16_t M, TTesselPersistent* D) {
  auto& d = *static_cast<TDst*>(Bp);
  const auto alpha = d.A;
  if (alpha == 0) return;
  // Calls the unlocked stroke kernel of the same format and attribute, so column 0 yields a locked
  // plain merge.
  StrokeTable().Rows[Format][Attr](Fp, Bp, M, D);
  d.A = alpha;
}

template <class TDst, size_t Format, size_t... I>
std::array<TPixelCombineEvent, PaintCoreStrokeAttributeCount> LockedStrokeRow(std::index_sequence<I...>) {
  return {&LockedStroke<TDst, Format, I>...};
}

const std::array<uint16_t, 32769>& BuildHardContrast() {
  static const std::array<uint16_t, 32769> table = [] {
    std::array<uint16_t, 32769> t{};
    for (int i = 0; i <= 32768; ++i) {
      // A clamped linear ramp: 0 up to 4615, 32768 from 11341, and in between (i − 4615.16) ×
      // 4.87253 rounded; for example, i = 8000 gives 16493.
      if (i <= 4615) t[i] = 0;
      else if (i >= 11341) t[i] = 32768;
      else t[i] = static_cast<uint16_t>(std::clamp(std::nearbyint((i - 4615.16) * 4.87253), 0.0, 32768.0));
    }
    return t;
  }();
  return table;
}


}  // namespace

// Most cases compute a target f on the 32768 scale and mix from S toward it by W; None, Darken,
// Lighten and Average return on their own.
uint16_t StrokeBlend16(A Attr, uint32_t S, uint32_t D, uint32_t W) {
  uint32_t f = 0;
  switch (Attr) {
    case A::None: return static_cast<uint16_t>(S);
    case A::Darken: return static_cast<uint16_t>(std::min(S, Lerp16(S, D, W)));
    case A::Multiply: f = (S * D) >> 15; break;
    case A::Lighten: return static_cast<uint16_t>(std::max(S, Lerp16(S, D, W)));
    case A::Screen: f = 32768 - (((32768 - D) * (32768 - S)) >> 15); break;
    case A::Difference: f = D > S ? D - S : S - D; break;
    case A::Exclusion: f = D + S - ((D * S) >> 14); break;
    case A::ColorBurn: {
      // S = 0 would divide by zero, so it returns 0.
      if (S == 0) return static_cast<uint16_t>(S);
      // e = (32768 − D)·32768 / S, and values above 32768 give 0. With D = 16384 and S = 32768, e
      // = 16384 and f = 16384.
      const uint32_t e = ((32768 - D) << 15) / S;
      f = e <= 32768 ? 32768 - e : 0;
      break;
    }
    case A::Substractive: f = D + S >= 32768 ? D + S - 32768 : 0; break;
    case A::ColorDodge: {
      // At or above 32768 the divisor would be zero or would wrap, so S is returned.
      if (S >= 32768) return static_cast<uint16_t>(S);
      // D = 8192 and S = 16384 give 8192 × 32768 / 16384 = 16384, capped at 32768.
      f = std::min<uint32_t>((D * 32768) / (32768 - S), 32768);
      break;
    }
    case A::HardLight: f = S >= 16384 ? 32768 - (((32768 - S) * (32768 - D)) >> 14) : (D * S) >> 14; break;
    case A::SoftLight: {
      const uint32_t m = (S * D) >> 15;
      const uint32_t c = 32768 - (((32768 - D) * (32768 - S)) >> 15);
      f = (((32768 - D) * m) >> 15) + ((D * c) >> 15);
      break;
    }
    case A::Average: {
      // Average mixes in signed arithmetic because the mean can lie below S. W = 0 gives S, and W
      // ≥ 32768 gives the mean.
      const int32_t avg = static_cast<int32_t>((D + S) >> 1);
      if (W == 0) return static_cast<uint16_t>(S);
      if (W >= 32768) return static_cast<uint16_t>(avg);
      return static_cast<uint16_t>(int32_t(S) + ((int32_t(W) * (avg - int32_t(S))) >> 15));
    }
    case A::Overlay: f = D >= 16384 ? 32768 - (((32768 - D) * (32768 - S)) >> 14) : (D * S) >> 14; break;
  }
  // Lerp16 is also exact when f < S: the wrapped difference cancels modulo 2^32, since the true
  // result S·(32768 − W) + f·W stays below 2^32 for values and weights up to 32768.
  return static_cast<uint16_t>(Lerp16(S, f, W));
}

uint8_t StrokeBlend8(A Attr, uint32_t S, uint32_t D, uint32_t W) {
  uint32_t f = 0;
  switch (Attr) {
    case A::None: return static_cast<uint8_t>(S);
    case A::Darken: return static_cast<uint8_t>(std::min(S, Lerp8(S, D, W)));
    case A::Multiply: f = D255()[S * D]; break;
    case A::Lighten: return static_cast<uint8_t>(std::max(S, Lerp8(S, D, W)));
    case A::Screen: f = 255 - D255()[(255 - D) * (255 - S)]; break;
    case A::Difference: f = D > S ? D - S : S - D; break;
    case A::Exclusion: f = D + S - ((D * S) >> 7); break;
    case A::ColorBurn: {
      if (S == 0) return static_cast<uint8_t>(S);
      // With D = 128 and S = 255, e = 256 × 127 / 255 = 127 and f = 128.
      const uint32_t e = (256 * (255 - D)) / S;
      f = e >= 256 ? 0 : 255 - e;
      break;
    }
    case A::Substractive: f = D + S >= 256 ? D + S - 256 : 0; break;
    case A::ColorDodge: {
      if (S >= 255) return static_cast<uint8_t>(S);
      f = std::min<uint32_t>((256 * D) / (255 - S), 255);
      break;
    }
    case A::HardLight: f = S >= 128 ? 255 - (((255 - S) * (255 - D)) >> 7) : (D * S) >> 7; break;
    case A::SoftLight: {
      const uint32_t m = D255()[S * D];
      const uint32_t c = 255 - D255()[(255 - D) * (255 - S)];
      f = D255()[(255 - D) * m] + D255()[D * c];
      break;
    }
    case A::Average: f = (D + S) >> 1; break;
    case A::Overlay: f = D >= 128 ? 255 - (((255 - D) * (255 - S)) >> 7) : (D * S) >> 7; break;
  }
  // f is capped at 255 before the mix. Lerp8 returns S for W = 0 and f for W ≥ 255.
  return static_cast<uint8_t>(Lerp8(S, std::min<uint32_t>(f, 255), W));
}

const TPaintCoreMergeKernels& BaseMergeKernels() {
  static const TPaintCoreMergeKernels base = BuildBase();
  return base;
}

void InstallMergeKernels() { (void)BaseMergeKernels(); }

void InstallBlendKernels() {
  // GCurrentPaintData is thread_local, so this clears only the calling thread's binding before the
  // stroke table is built.
  GCurrentPaintData = nullptr;
  (void)StrokeTable();
}

TPixelCombineEvent StrokeBlendKernel(TTesselColorFormat Format, TPaintCoreStrokeAttribute Attribute) {
  const auto f = static_cast<size_t>(Format), a = static_cast<size_t>(Attribute);
  // Out-of-range indices give nullptr, as do the rows that StrokeTable leaves unfilled.
  if (f >= TesselColorFormatCount || a >= PaintCoreStrokeAttributeCount) return nullptr;
  return StrokeTable().Rows[f][a];
}

// Only kernels running on the calling thread see this binding; passing nullptr returns them to
// full weight.
void BindBlendKernels(const TPaintCorePaintData* PaintData) { GCurrentPaintData = PaintData; }

const TPaintCorePaintData* CurrentPaintData() { return GCurrentPaintData; }

TPaintCoreMergeKernels SelectMergeKernels(bool TransparencyLocked, TPaintCoreStrokeAttribute Attribute) {
  using K = TPaintCoreMergeKernels;
  const K& base = BaseMergeKernels();
  // An attribute past the table maps to the last column instead of reading beyond the row.
  const size_t a = std::min<size_t>(static_cast<size_t>(Attribute), PaintCoreStrokeAttributeCount - 1);
  K k;
  k.MergeStrokeRGB16 = StrokeTable().Rows[size_t(F::RGB16)][a];
  k.MergeStrokeRGB8 = StrokeTable().Rows[size_t(F::RGB8)][a];
  k.MergeRGB16ToRGB16 = base.MergeRGB16ToRGB16;
  k.MergeRGBA16ToRGB16 = base.MergeRGBA16ToRGB16;
  k.MergeRGB16ToRGB8 = base.MergeRGB16ToRGB8;
  k.MergeRGBA16ToRGB8 = base.MergeRGBA16ToRGB8;
  // Under the lock, every RGBA-destination slot set below gets an alpha-keeping wrapper; the
  // RGB-destination slots above are the same either way.
  if (TransparencyLocked) {
    static const auto lockedRGBA16 = LockedStrokeRow<TColorRGBA16, size_t(F::RGBA16)>(
        std::make_index_sequence<PaintCoreStrokeAttributeCount>());
    static const auto lockedRGBA8 = LockedStrokeRow<TColorRGBA8, size_t(F::RGBA8)>(
        std::make_index_sequence<PaintCoreStrokeAttributeCount>());
    k.MergeStrokeRGBA16 = lockedRGBA16[a];
    k.MergeStrokeRGBA8 = lockedRGBA8[a];
    k.MergeRGB16ToRGBA16 = &LockedBase<TColorRGBA16, &K::MergeRGB16ToRGBA16>;
    k.MergeRGBA16ToRGBA16 = &LockedBase<TColorRGBA16, &K::MergeRGBA16ToRGBA16>;
    k.MergeRGB16ToRGBA8 = &LockedBase<TColorRGBA8, &K::MergeRGB16ToRGBA8>;
    k.MergeRGBA16ToRGBA8 = &LockedBase<TColorRGBA8, &K::MergeRGBA16ToRGBA8>;
    k.MergeRGB8ToRGBA8 = &LockedBase<TColorRGBA8, &K::MergeRGB8ToRGBA8>;
    k.MergeRGBA8ToRGBA8 = &LockedBase<TColorRGBA8, &K::MergeRGBA8ToRGBA8>;
    k.MixRGB16ToRGBA16 = &LockedBase<TColorRGBA16, &K::MixRGB16ToRGBA16>;
    k.MixRGBA16ToRGBA16 = &LockedBase<TColorRGBA16, &K::MixRGBA16ToRGBA16>;
    k.MixRGB16ToRGBA8 = &LockedBase<TColorRGBA8, &K::MixRGB16ToRGBA8>;
    k.MixRGBA16ToRGBA8 = &LockedBase<TColorRGBA8, &K::MixRGBA16ToRGBA8>;
  } else {
    k.MergeStrokeRGBA16 = StrokeTable().Rows[size_t(F::RGBA16)][a];
    k.MergeStrokeRGBA8 = StrokeTable().Rows[size_t(F::RGBA8)][a];
    k.MergeRGB16ToRGBA16 = base.MergeRGB16ToRGBA16;
    k.MergeRGBA16ToRGBA16 = base.MergeRGBA16ToRGBA16;
    k.MergeRGB16ToRGBA8 = base.MergeRGB16ToRGBA8;
    k.MergeRGBA16ToRGBA8 = base.MergeRGBA16ToRGBA8;
    k.MergeRGB8ToRGBA8 = base.MergeRGB8ToRGBA8;
    k.MergeRGBA8ToRGBA8 = base.MergeRGBA8ToRGBA8;
    k.MixRGB16ToRGBA16 = base.MixRGB16ToRGBA16;
    k.MixRGBA16ToRGBA16 = base.MixRGBA16ToRGBA16;
    k.MixRGB16ToRGBA8 = base.MixRGB16ToRGBA8;
    k.MixRGBA16ToRGBA8 = base.MixRGBA16ToRGBA8;
  }
  return k;
}

void TPaintCoreBrushMaskValue::Initialize(TTesselColorMode Mode, bool HasSelection) {
  Kind = TPaintCoreMaskValueKind::Plain;
  // A selection reader is chosen only for RGB8 (8-bit selection) and RGB16 (16-bit); no selection,
  // or any other mode, keeps Plain.
  if (HasSelection && Mode == TTesselColorMode::RGB8) Kind = TPaintCoreMaskValueKind::Selection8;
  if (HasSelection && Mode == TTesselColorMode::RGB16) Kind = TPaintCoreMaskValueKind::Selection16;
  switch (Kind) {
    case TPaintCoreMaskValueKind::Plain: FGetProc = &GetMaskValue<TPaintCoreMaskValueKind::Plain>; break;
    case TPaintCoreMaskValueKind::Selection8: FGetProc = &GetMaskValue<TPaintCoreMaskValueKind::Selection8>; break;
    case TPaintCoreMaskValueKind::Selection16: FGetProc = &GetMaskValue<TPaintCoreMaskValueKind::Selection16>; break;
    default: break;  // the hard kinds are asked for per procedure, never stored
  }
}

void TPaintCoreDivisionTable::Update(uint16_t Divisor) {
  // An unchanged divisor returns at once. FDivisor starts at 65535, so the first Update with any
  // other divisor builds the table.
  if (Divisor == FDivisor) return;
  FDivisor = Divisor;
  for (int i = 0; i <= 32768; ++i)
    FTable[i] = Divisor == 0 ? 0 : Clamp16Bit(static_cast<int32_t>(std::nearbyint(double(i) / Divisor * 32768.0)));
}

const std::array<uint16_t, 32769>& HardContrastTable() { return BuildHardContrast(); }

}  // namespace velvorin
