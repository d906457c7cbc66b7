#include "tessel/CompositeRGBA8.h"

#include "tessel/CompositeLanes.h"
#include "tessel/InstructionSet.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velvorin {

namespace {

// Blend of a run onto RGBA8: four pixels at a time wherever all four destinations are
// opaque (the common case of a layer over the canvas). There the rule reduces to
// (d * (256 - a) + s * a) shr 8 per channel with a = 256 for an opaque source at full
// opacity (a copy), a = Sa at M = 255 and a = (Sa * M) shr 8 otherwise; Sa = 0 gives
// a = 0, which keeps d. All terms fit in 16 bits. Blocks of opaque sources at full
// opacity are copies and blocks of transparent sources are skipped, whatever lies below;
// other blocks go through the pixel rule.
void BlendLineRGBA8(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                    TTesselPersistent*) {
  const auto* s = static_cast<const TColorRGBA8*>(Src);
  auto* d = static_cast<TColorRGBA8*>(Dst);
  const uint32_t m = ClampOpacity<255>(M);
  uint32_t i = 0;
#if defined(__SSE2__)
  const __m128i opaqueAlpha = _mm_set1_epi32(int(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  const __m128i opacity = _mm_set1_epi16(int16_t(m));
  const __m128i max8 = _mm_set1_epi16(255);
  for (; i + 4 <= Count; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const int sourceAlpha = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, opaqueAlpha), opaqueAlpha));
    if (sourceAlpha == 0xFFFF && m == 255) {  // opaque source at full opacity: a copy
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, opaqueAlpha), zero)) == 0xFFFF) continue;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dv, opaqueAlpha), opaqueAlpha)) != 0xFFFF) {
      for (uint32_t k = i; k < i + 4; ++k) rgba8::TBlendToRGBA8::Combine(s[k], d[k], m);
      continue;
    }
    const auto blend = [&](__m128i S16, __m128i D16) {
      __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(S16, 0xFF), 0xFF);
      if (m == 255)
        a = _mm_sub_epi16(a, _mm_cmpeq_epi16(a, max8));  // 255 -> 256: a copy
      else
        a = _mm_srli_epi16(_mm_mullo_epi16(a, opacity), 8);
      const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(D16, _mm_sub_epi16(full, a)),
                                        _mm_mullo_epi16(S16, a));
      return _mm_srli_epi16(sum, 8);
    };
    const __m128i lo = blend(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
    const __m128i hi = blend(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaqueAlpha));
  }
#endif
  for (; i < Count; ++i) rgba8::TBlendToRGBA8::Combine(s[i], d[i], m);
}

#if defined(__x86_64__)
// The same with AVX2, eight pixels at a time.
[[gnu::target("avx2")]] inline __m256i BlendOpaqueBelowAvx2(__m256i S16, __m256i D16,
                                                            uint32_t M, __m256i Opacity) {
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(S16, 0xFF), 0xFF);
  if (M == 255)
    a = _mm256_sub_epi16(a, _mm256_cmpeq_epi16(a, _mm256_set1_epi16(255)));
  else
    a = _mm256_srli_epi16(_mm256_mullo_epi16(a, Opacity), 8);
  const __m256i sum = _mm256_add_epi16(
      _mm256_mullo_epi16(D16, _mm256_sub_epi16(_mm256_set1_epi16(256), a)),
      _mm256_mullo_epi16(S16, a));
  return _mm256_srli_epi16(sum, 8);
}

[[gnu::target("avx2")]] void BlendLineRGBA8Avx2(const void* Src, void* Dst, uint32_t Count,
                                                 uint16_t M, TTesselPersistent* Data) {
  const auto* s = static_cast<const TColorRGBA8*>(Src);
  auto* d = static_cast<TColorRGBA8*>(Dst);
  const uint32_t m = ClampOpacity<255>(M);
  const __m256i opaqueAlpha = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opacity = _mm256_set1_epi16(int16_t(m));
  uint32_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i sourceAlpha = _mm256_and_si256(sv, opaqueAlpha);
    if (m == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sourceAlpha, opaqueAlpha)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sourceAlpha, zero)) == -1) continue;
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(dv, opaqueAlpha), opaqueAlpha)) != -1) {
      BlendLineRGBA8(s + i, d + i, 8, uint16_t(m), Data);
      continue;
    }
    const __m256i lo = BlendOpaqueBelowAvx2(_mm256_unpacklo_epi8(sv, zero),
                                            _mm256_unpacklo_epi8(dv, zero), m, opacity);
    const __m256i hi = BlendOpaqueBelowAvx2(_mm256_unpackhi_epi8(sv, zero),
                                            _mm256_unpackhi_epi8(dv, zero), m, opacity);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                        _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaqueAlpha));
  }
  BlendLineRGBA8(s + i, d + i, Count - i, uint16_t(m), Data);
}
#endif

// ---- Separable modes onto opaque RGBA8, several pixels at a time ---------------------
// Onto an opaque destination a separable mode reduces to Mix8(d, X(d, s), w) per colour
// channel, w = (Sa * M) shr 8 (at most 254), the alpha kept: (d * (256 - w) + X * w)
// shr 8, every term within 16 bits (tessel/CompositeLanes.h runs the blocks).
namespace separable_lanes {

// Floor of P / 255 for P up to 255 * 255.
template <class V>
[[gnu::always_inline]] inline V Div255(V P) {
  return (P + 1 + (P >> 8)) >> 8;
}

// The blended value X of backdrop D and source F (BlendValue8) in every lane.
template <TTesselBlendMode Mode, class V>
[[gnu::always_inline]] inline V BlendValue(V D, V F) {
  using M = TTesselBlendMode;
  if constexpr (Mode == M::Multiply) {
    return Div255(D * F);
  } else if constexpr (Mode == M::Screen) {
    return 255 - Div255((255 - D) * (255 - F));
  } else if constexpr (Mode == M::Overlay) {
    const V below = lanes::NegativeMask(D - 128);
    return (((D * F) >> 7) & below) | ((255 - (((255 - D) * (255 - F)) >> 7)) & ~below);
  } else {
    static_assert(Mode == M::Difference);
    const V difference = D - F, sign = lanes::NegativeMask(difference);
    return (difference ^ sign) - sign;
  }
}

template <TTesselBlendMode Mode>
struct TKernel : rgba8::TSeparableToRGBA8<Mode> {
  template <class V>
  [[gnu::always_inline]] static V Block(V D, V F, V Alpha, uint32_t M) {
    const V w = (Alpha * uint16_t(ClampOpacity<255>(M))) >> 8;
    return (D * (256 - w) + BlendValue<Mode>(D, F) * w) >> 8;
  }
};

}  // namespace separable_lanes

}  // namespace

void RegisterCompositeRGBA8(TCompositeTables& Tables) {
  using F = TTesselColorFormat;
  using M = TTesselBlendMode;
  using namespace rgba8;
  constexpr F src = F::RGBA8;

  SetCompositeCell<TColorRGBA8, TColorRGBA8, TRawToRGBA8>(Tables, src, F::RGBA8, M::Raw);
  SetCopyLine<TColorRGBA8>(Tables);
  SetCompositeCell<TColorRGBA8, TColorRGBA8, TBlendToRGBA8>(Tables, src, F::RGBA8, M::Blend);
#if defined(__x86_64__)
  if (InstructionSet() >= TTesselInstructionSet::SSE2) Tables.SetLine(src, F::RGBA8, M::Blend, &BlendLineRGBA8);
  if (InstructionSet() >= TTesselInstructionSet::AVX2) Tables.SetLine(src, F::RGBA8, M::Blend, &BlendLineRGBA8Avx2);
#endif
  SetCompositeCell<TColorRGBA8, TColorRGBA8, TPreMult<TBlendToRGBA8>>(Tables, src, F::RGBA8,
                                                                       M::BlendPreMult);
  SetCompositeModes<TColorRGBA8, TColorRGBA8, TSeparableToRGBA8, M::Multiply, M::Substractive>(
      Tables, src, F::RGBA8);
  lanes::RegisterLines<TColorRGBA8, uint16_t, 4, separable_lanes::TKernel, M::Multiply, M::Screen, M::Overlay,
                       M::Difference>(Tables);
  SetCompositeModes<TColorRGBA8, TColorRGBA8, THSLToRGBA8, M::Color, M::Luminance>(Tables, src,
                                                                                  F::RGBA8);
  SetHSLLinesAvx2<TColorRGBA8, TColorRGBA8, THSLToRGBA8>(Tables);

  SetCompositeCell<TColorRGBA8, TColorRGB8, TRawToRGB8>(Tables, src, F::RGB8, M::Raw);
  SetCompositeCell<TColorRGBA8, TColorRGB8, TBlendToRGB8>(Tables, src, F::RGB8, M::Blend);
  SetCompositeCell<TColorRGBA8, TColorRGB8, TPreMult<TBlendToRGB8>>(Tables, src, F::RGB8,
                                                                     M::BlendPreMult);
  SetCompositeModes<TColorRGBA8, TColorRGB8, TSeparableToRGB8, M::Multiply, M::Substractive>(
      Tables, src, F::RGB8, true);
  SetCompositeModes<TColorRGBA8, TColorRGB8, THSLToRGB8, M::Color, M::Luminance>(Tables, src,
                                                                                F::RGB8, true);
  SetHSLLinesAvx2<TColorRGBA8, TColorRGB8, THSLToRGB8>(Tables);

  SetCompositeCell<TColorRGBA8, TColorGray8, TRawToGray8>(Tables, src, F::Gray8, M::Raw);
  SetCompositeCell<TColorRGBA8, TColorGray8, TBlendToGray8>(Tables, src, F::Gray8, M::Blend);
  SetCompositeCell<TColorRGBA8, TColorGray8, TPreMult<TBlendToGray8>>(Tables, src, F::Gray8,
                                                                       M::BlendPreMult);

  SetCompositeCell<TColorRGBA8, TColorRGB16, TBlendToRGB16>(Tables, src, F::RGB16, M::Blend);
  SetCompositeCell<TColorRGBA8, TColorRGBA16, TRawToRGBA16>(Tables, src, F::RGBA16, M::Raw);
  SetCompositeCell<TColorRGBA8, TColorRGBA16, TBlendToRGBA16>(Tables, src, F::RGBA16, M::Blend);
}

}  // namespace velvorin
