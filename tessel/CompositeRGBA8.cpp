#include "tessel/CompositeRGBA8.h"

#include "tessel/CompositeLanes.h"
#include "tessel/InstructionSet.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velvorin {

namespace {

// Blend of a run onto RGBA8, several pixels at a time, with the pixel rule's bits
// (TBlendToRGBA8). Blocks of opaque sources at full opacity are copies and blocks of
// transparent sources are skipped, whatever lies below. Over opaque destinations (a
// layer over the canvas) the rule reduces to (d * (256 - a) + s * a) shr 8 per channel,
// a = 256 for an opaque source at full opacity, a = Sa at M = 255 and (Sa * M) shr 8
// otherwise. Over transparent destinations (the first layer of a render) a pixel takes
// the source colours with alpha a, or stays where Sa = 0. Any other block takes the
// general rule in every lane: w = (a * 256) div q with q = a + ((256 - a) * Da) shr 8,
// colours (d * (256 - w) + s * w) shr 8, alpha Da + ((256 - Da) * a) shr 8. The
// quotient is taken in single precision and truncated: a * 256 < 2^17 and q < 2^9, so a
// quotient that is not whole lies at least 1/511 from the next whole number, far above
// the rounding of a float near 256, and whole ones are exact. That one form covers
// Da = 0 (q = a, w = 256) and Da = 255 (q = 255, w = a) too; q = 0 (a = 0 over Da = 0)
// takes w = 256, the source colours with alpha 0. Every 16-bit product and sum stays
// below 65281, so 16-bit lanes hold them.
#if defined(__SSE2__)
// Four pixels over any destination, by the general rule.
inline __m128i BlendAnyBelowSse2(__m128i Sv, __m128i Dv, uint32_t M) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c256 = _mm_set1_epi32(256);
  const __m128i sa = _mm_srli_epi32(Sv, 24), da = _mm_srli_epi32(Dv, 24);
  const __m128i a = M == 255 ? sa : _mm_srli_epi32(_mm_mullo_epi16(sa, _mm_set1_epi32(int(M))), 8);
  const __m128i q = _mm_add_epi32(a, _mm_srli_epi32(_mm_mullo_epi16(_mm_sub_epi32(c256, a), da), 8));
  const __m128i quotient = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(_mm_slli_epi32(a, 8)), _mm_cvtepi32_ps(q)));
  const __m128i noDivisor = _mm_cmpeq_epi32(q, zero);
  const __m128i w = _mm_or_si128(_mm_andnot_si128(noDivisor, quotient), _mm_and_si128(noDivisor, c256));
  const __m128i alpha = _mm_add_epi32(da, _mm_srli_epi32(_mm_mullo_epi16(_mm_sub_epi32(c256, da), a), 8));
  const __m128i w2 = _mm_or_si128(w, _mm_slli_epi32(w, 16));  // w in both 16-bit halves
  const auto mix = [&](__m128i S16, __m128i D16, __m128i W16) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(D16, _mm_sub_epi16(_mm_set1_epi16(256), W16)),
                                      _mm_mullo_epi16(S16, W16));
    return _mm_srli_epi16(sum, 8);
  };
  const __m128i lo = mix(_mm_unpacklo_epi8(Sv, zero), _mm_unpacklo_epi8(Dv, zero), _mm_unpacklo_epi32(w2, w2));
  const __m128i hi = mix(_mm_unpackhi_epi8(Sv, zero), _mm_unpackhi_epi8(Dv, zero), _mm_unpackhi_epi32(w2, w2));
  const __m128i colours = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
  const __m128i blended = _mm_or_si128(colours, _mm_slli_epi32(alpha, 24));
  const __m128i keep = _mm_cmpeq_epi32(sa, zero);
  return _mm_or_si128(_mm_andnot_si128(keep, blended), _mm_and_si128(keep, Dv));
}

// Four pixels over transparent destinations: the source colours with alpha a.
inline __m128i BlendTransparentBelowSse2(__m128i Sv, __m128i Dv, uint32_t M) {
  const __m128i sa = _mm_srli_epi32(Sv, 24);
  __m128i taken = Sv;
  if (M != 255) {
    const __m128i a = _mm_srli_epi32(_mm_mullo_epi16(sa, _mm_set1_epi32(int(M))), 8);
    taken = _mm_or_si128(_mm_and_si128(Sv, _mm_set1_epi32(0x00FFFFFF)), _mm_slli_epi32(a, 24));
  }
  const __m128i keep = _mm_cmpeq_epi32(sa, _mm_setzero_si128());
  return _mm_or_si128(_mm_andnot_si128(keep, taken), _mm_and_si128(keep, Dv));
}
#endif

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
    const __m128i belowAlpha = _mm_and_si128(dv, opaqueAlpha);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(belowAlpha, opaqueAlpha)) != 0xFFFF) {
      const bool transparentBelow = _mm_movemask_epi8(_mm_cmpeq_epi32(belowAlpha, zero)) == 0xFFFF;
      const __m128i result = transparentBelow ? BlendTransparentBelowSse2(sv, dv, m) : BlendAnyBelowSse2(sv, dv, m);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), result);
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
// The same with AVX2 (eight pixels a block) and AVX-512 (sixteen). Every block that is
// neither a copy nor skipped takes one of three forms, each exact for every lane: over a
// block of opaque destinations w = a (256 for an opaque source at full opacity, which
// gives s exactly) and the alpha stays 255; over transparent ones the source colours
// with alpha a; over any other block the general rule, which also gives the rule's bits
// where Da is 0 or 255 (w = 256, and w = a for a <= 254). The colours mix two channels
// in each 32-bit lane, B and R in place and G and A shifted down a byte, with w in both
// 16-bit halves of the lane: (d * (256 - w) + s * w) fits 16 bits, its high byte is the
// result, and no byte is widened or narrowed.
// Full: M = 255, so a = Sa, and Sa = 0 needs no selection of its own: over Da > 0 the
// rule gives w = 0, which keeps the destination, and over Da = 0 the quotient 0 / 0
// converts to the most negative integer, which the maximum with 0 turns into w = 0.
// Otherwise a = (Sa * M) shr 8, q = 0 takes w = 256 and lanes with Sa = 0 keep their
// destination.

// Byte indices, lane by lane of 128 bits, that put the low 16 bits of each 32-bit lane
// into both of its halves.
constexpr int32_t BothHalves0 = 0x01000100, BothHalves1 = 0x05040504, BothHalves2 = 0x09080908,
                  BothHalves3 = 0x0D0C0D0C;

[[gnu::target("avx2")]] inline __m256i MixRGBA8Avx2(__m256i Sv, __m256i Dv, __m256i W, __m256i Alpha) {
  const __m256i w2 = _mm256_shuffle_epi8(W, _mm256_set_epi32(BothHalves3, BothHalves2, BothHalves1, BothHalves0,
                                                             BothHalves3, BothHalves2, BothHalves1, BothHalves0));
  const __m256i x2 = _mm256_sub_epi16(_mm256_set1_epi16(256), w2);
  const __m256i low = _mm256_set1_epi32(0x00FF00FF);
  const __m256i br = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(Dv, low), x2),
                                                        _mm256_mullo_epi16(_mm256_and_si256(Sv, low), w2)),
                                       8);
  const __m256i ga = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(Dv, 8), x2),
                                      _mm256_mullo_epi16(_mm256_srli_epi16(Sv, 8), w2));
  return _mm256_or_si256(_mm256_or_si256(br, _mm256_slli_epi32(Alpha, 24)),
                         _mm256_and_si256(ga, _mm256_set1_epi32(0x0000FF00)));
}

// a: Sa, or (Sa * M) shr 8.
template <bool Full>
[[gnu::target("avx2")]] inline __m256i WeakenedAlphaAvx2(__m256i Sa, uint32_t M) {
  return Full ? Sa : _mm256_srli_epi32(_mm256_mullo_epi16(Sa, _mm256_set1_epi32(int(M))), 8);
}

template <bool Full>
[[gnu::target("avx2")]] inline __m256i BlendOpaqueBelowAvx2(__m256i Sv, __m256i Dv, uint32_t M) {
  const __m256i sa = _mm256_srli_epi32(Sv, 24);
  __m256i w = WeakenedAlphaAvx2<Full>(sa, M);
  if (Full) w = _mm256_sub_epi32(w, _mm256_cmpeq_epi32(w, _mm256_set1_epi32(255)));  // 255 -> 256: a copy
  return MixRGBA8Avx2(Sv, Dv, w, _mm256_set1_epi32(255));
}

// Over transparent destinations: the source colours with alpha a, or the destination
// where Sa = 0.
template <bool Full>
[[gnu::target("avx2")]] inline __m256i BlendTransparentBelowAvx2(__m256i Sv, __m256i Dv, uint32_t M) {
  const __m256i sa = _mm256_srli_epi32(Sv, 24);
  __m256i taken = Sv;
  if (!Full)
    taken = _mm256_or_si256(_mm256_and_si256(Sv, _mm256_set1_epi32(0x00FFFFFF)),
                            _mm256_slli_epi32(WeakenedAlphaAvx2<Full>(sa, M), 24));
  return _mm256_blendv_epi8(taken, Dv, _mm256_cmpeq_epi32(sa, _mm256_setzero_si256()));
}

template <bool Full>
[[gnu::target("avx2")]] inline __m256i BlendAnyBelowAvx2(__m256i Sv, __m256i Dv, uint32_t M) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c256 = _mm256_set1_epi32(256);
  const __m256i sa = _mm256_srli_epi32(Sv, 24), da = _mm256_srli_epi32(Dv, 24);
  const __m256i a = WeakenedAlphaAvx2<Full>(sa, M);
  const __m256i q = _mm256_add_epi32(a, _mm256_srli_epi32(_mm256_mullo_epi16(_mm256_sub_epi32(c256, a), da), 8));
  __m256i w = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_slli_epi32(a, 8)), _mm256_cvtepi32_ps(q)));
  w = Full ? _mm256_max_epi32(w, zero) : _mm256_blendv_epi8(w, c256, _mm256_cmpeq_epi32(q, zero));
  const __m256i alpha = _mm256_add_epi32(da, _mm256_srli_epi32(_mm256_mullo_epi16(_mm256_sub_epi32(c256, da), a), 8));
  const __m256i blended = MixRGBA8Avx2(Sv, Dv, w, alpha);
  return Full ? blended : _mm256_blendv_epi8(blended, Dv, _mm256_cmpeq_epi32(sa, zero));
}

template <bool Full>
[[gnu::target("avx2")]] void BlendRunRGBA8Avx2(const TColorRGBA8* __restrict S, TColorRGBA8* __restrict D,
                                                uint32_t Count, uint32_t M) {
  const __m256i alphaBytes = _mm256_set1_epi32(int(0xFF000000u));
  uint32_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i));
    // testc: every alpha byte all ones; testz: every alpha byte zero.
    if (Full && _mm256_testc_si256(sv, alphaBytes)) {  // opaque sources at full opacity: a copy
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), sv);
      continue;
    }
    if (_mm256_testz_si256(sv, alphaBytes)) continue;
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(D + i));
    __m256i result;
    if (_mm256_testc_si256(dv, alphaBytes))
      result = BlendOpaqueBelowAvx2<Full>(sv, dv, M);
    else if (_mm256_testz_si256(dv, alphaBytes))
      result = BlendTransparentBelowAvx2<Full>(sv, dv, M);
    else
      result = BlendAnyBelowAvx2<Full>(sv, dv, M);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), result);
  }
  for (; i < Count; ++i) rgba8::TBlendToRGBA8::Combine(S[i], D[i], M);
}

[[gnu::target("avx2")]] void BlendLineRGBA8Avx2(const void* Src, void* Dst, uint32_t Count,
                                                 uint16_t M, TTesselPersistent*) {
  const auto* s = static_cast<const TColorRGBA8*>(Src);
  auto* d = static_cast<TColorRGBA8*>(Dst);
  const uint32_t m = ClampOpacity<255>(M);
  if (m == 255)
    BlendRunRGBA8Avx2<true>(s, d, Count, m);
  else
    BlendRunRGBA8Avx2<false>(s, d, Count, m);
}

// Blend onto a cleared run: the source colours with alpha a, zeros where Sa = 0.
template <bool Full>
[[gnu::target("avx2")]] void BlendOntoClearRunRGBA8Avx2(const TColorRGBA8* __restrict S, TColorRGBA8* __restrict D,
                                                        uint32_t Count, uint32_t M) {
  const __m256i zero = _mm256_setzero_si256();
  uint32_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), BlendTransparentBelowAvx2<Full>(sv, zero, M));
  }
  for (; i < Count; ++i) {
    D[i] = TColorRGBA8{};
    rgba8::TBlendToRGBA8::Combine(S[i], D[i], M);
  }
}

[[gnu::target("avx2")]] void BlendOntoClearLineRGBA8Avx2(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                                                         TTesselPersistent*) {
  const auto* s = static_cast<const TColorRGBA8*>(Src);
  auto* d = static_cast<TColorRGBA8*>(Dst);
  const uint32_t m = ClampOpacity<255>(M);
  if (m == 255)
    BlendOntoClearRunRGBA8Avx2<true>(s, d, Count, m);
  else
    BlendOntoClearRunRGBA8Avx2<false>(s, d, Count, m);
}

// GCC 12's AVX-512 headers fill the lanes a shift or conversion leaves undefined from
// a variable it warns about; nothing is read from them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
[[VELVORIN_TARGET_AVX512]] inline __m512i MixRGBA8Avx512(__m512i Sv, __m512i Dv, __m512i W, __m512i Alpha) {
  const __m512i w2 = _mm512_shuffle_epi8(W, _mm512_set4_epi32(BothHalves3, BothHalves2, BothHalves1, BothHalves0));
  const __m512i x2 = _mm512_sub_epi16(_mm512_set1_epi16(256), w2);
  const __m512i low = _mm512_set1_epi32(0x00FF00FF);
  const __m512i br = _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(Dv, low), x2),
                                                        _mm512_mullo_epi16(_mm512_and_si512(Sv, low), w2)),
                                       8);
  const __m512i ga = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(Dv, 8), x2),
                                      _mm512_mullo_epi16(_mm512_srli_epi16(Sv, 8), w2));
  // (br | alpha shl 24) | (ga & 0xFF00) in one logic step.
  return _mm512_ternarylogic_epi32(_mm512_or_si512(br, _mm512_slli_epi32(Alpha, 24)), ga, _mm512_set1_epi32(0x0000FF00),
                                   0xF8);
}

template <bool Full>
[[VELVORIN_TARGET_AVX512]] inline __m512i WeakenedAlphaAvx512(__m512i Sa, uint32_t M) {
  return Full ? Sa : _mm512_srli_epi32(_mm512_mullo_epi16(Sa, _mm512_set1_epi32(int(M))), 8);
}

template <bool Full>
[[VELVORIN_TARGET_AVX512]] inline __m512i BlendOpaqueBelowAvx512(__m512i Sv, __m512i Dv, uint32_t M) {
  const __m512i sa = _mm512_srli_epi32(Sv, 24);
  __m512i w = WeakenedAlphaAvx512<Full>(sa, M);
  if (Full) w = _mm512_mask_mov_epi32(w, _mm512_cmpeq_epi32_mask(w, _mm512_set1_epi32(255)), _mm512_set1_epi32(256));
  return MixRGBA8Avx512(Sv, Dv, w, _mm512_set1_epi32(255));
}

template <bool Full>
[[VELVORIN_TARGET_AVX512]] inline __m512i BlendTransparentBelowAvx512(__m512i Sv, __m512i Dv, uint32_t M) {
  const __m512i sa = _mm512_srli_epi32(Sv, 24);
  __m512i taken = Sv;
  if (!Full)
    // (Sv & 0x00FFFFFF) | a shl 24 in one logic step.
    taken = _mm512_ternarylogic_epi32(Sv, _mm512_set1_epi32(0x00FFFFFF),
                                      _mm512_slli_epi32(WeakenedAlphaAvx512<Full>(sa, M), 24), 0xEA);
  return _mm512_mask_mov_epi32(taken, _mm512_cmpeq_epi32_mask(sa, _mm512_setzero_si512()), Dv);
}

template <bool Full>
[[VELVORIN_TARGET_AVX512]] inline __m512i BlendAnyBelowAvx512(__m512i Sv, __m512i Dv, uint32_t M) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i c256 = _mm512_set1_epi32(256);
  const __m512i sa = _mm512_srli_epi32(Sv, 24), da = _mm512_srli_epi32(Dv, 24);
  const __m512i a = WeakenedAlphaAvx512<Full>(sa, M);
  const __m512i q = _mm512_add_epi32(a, _mm512_srli_epi32(_mm512_mullo_epi16(_mm512_sub_epi32(c256, a), da), 8));
  __m512i w = _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(_mm512_slli_epi32(a, 8)), _mm512_cvtepi32_ps(q)));
  w = Full ? _mm512_max_epi32(w, zero) : _mm512_mask_mov_epi32(w, _mm512_cmpeq_epi32_mask(q, zero), c256);
  const __m512i alpha = _mm512_add_epi32(da, _mm512_srli_epi32(_mm512_mullo_epi16(_mm512_sub_epi32(c256, da), a), 8));
  const __m512i blended = MixRGBA8Avx512(Sv, Dv, w, alpha);
  return Full ? blended : _mm512_mask_mov_epi32(blended, _mm512_cmpeq_epi32_mask(sa, zero), Dv);
}

template <bool Full>
[[VELVORIN_TARGET_AVX512]] void BlendRunRGBA8Avx512(const TColorRGBA8* __restrict S, TColorRGBA8* __restrict D,
                                                    uint32_t Count, uint32_t M) {
  const __m512i alphaBytes = _mm512_set1_epi32(int(0xFF000000u));
  uint32_t i = 0;
  for (; i + 16 <= Count; i += 16) {
    const __m512i sv = _mm512_loadu_si512(S + i);
    const __mmask16 covered = _mm512_test_epi32_mask(sv, alphaBytes);
    if (covered == 0) continue;  // transparent sources
    if (Full && _mm512_cmpeq_epi32_mask(_mm512_and_si512(sv, alphaBytes), alphaBytes) == 0xFFFF) {
      _mm512_storeu_si512(D + i, sv);  // opaque sources at full opacity: a copy
      continue;
    }
    const __m512i dv = _mm512_loadu_si512(D + i);
    const __m512i below = _mm512_and_si512(dv, alphaBytes);
    __m512i result;
    if (_mm512_cmpeq_epi32_mask(below, alphaBytes) == 0xFFFF)
      result = BlendOpaqueBelowAvx512<Full>(sv, dv, M);
    else if (_mm512_test_epi32_mask(below, below) == 0)
      result = BlendTransparentBelowAvx512<Full>(sv, dv, M);
    else
      result = BlendAnyBelowAvx512<Full>(sv, dv, M);
    _mm512_storeu_si512(D + i, result);
  }
  for (; i < Count; ++i) rgba8::TBlendToRGBA8::Combine(S[i], D[i], M);
}

[[VELVORIN_TARGET_AVX512]] void BlendLineRGBA8Avx512(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                                                     TTesselPersistent*) {
  const auto* s = static_cast<const TColorRGBA8*>(Src);
  auto* d = static_cast<TColorRGBA8*>(Dst);
  const uint32_t m = ClampOpacity<255>(M);
  if (m == 255)
    BlendRunRGBA8Avx512<true>(s, d, Count, m);
  else
    BlendRunRGBA8Avx512<false>(s, d, Count, m);
}
template <bool Full>
[[VELVORIN_TARGET_AVX512]] void BlendOntoClearRunRGBA8Avx512(const TColorRGBA8* __restrict S, TColorRGBA8* __restrict D,
                                                             uint32_t Count, uint32_t M) {
  const __m512i zero = _mm512_setzero_si512();
  uint32_t i = 0;
  for (; i + 16 <= Count; i += 16)
    _mm512_storeu_si512(D + i, BlendTransparentBelowAvx512<Full>(_mm512_loadu_si512(S + i), zero, M));
  for (; i < Count; ++i) {
    D[i] = TColorRGBA8{};
    rgba8::TBlendToRGBA8::Combine(S[i], D[i], M);
  }
}

[[VELVORIN_TARGET_AVX512]] void BlendOntoClearLineRGBA8Avx512(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                                                              TTesselPersistent*) {
  const auto* s = static_cast<const TColorRGBA8*>(Src);
  auto* d = static_cast<TColorRGBA8*>(Dst);
  const uint32_t m = ClampOpacity<255>(M);
  if (m == 255)
    BlendOntoClearRunRGBA8Avx512<true>(s, d, Count, m);
  else
    BlendOntoClearRunRGBA8Avx512<false>(s, d, Count, m);
}
#pragma GCC diagnostic pop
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
  Tables.SetLineOntoClear(src, F::RGBA8, M::Blend, &CombineLineOntoClearWith<TColorRGBA8, TColorRGBA8, TBlendToRGBA8>);
#if defined(__x86_64__)
  if (InstructionSet() >= TTesselInstructionSet::SSE2) Tables.SetLine(src, F::RGBA8, M::Blend, &BlendLineRGBA8);
  if (InstructionSet() >= TTesselInstructionSet::AVX2) {
    Tables.SetLine(src, F::RGBA8, M::Blend, &BlendLineRGBA8Avx2);
    Tables.SetLineOntoClear(src, F::RGBA8, M::Blend, &BlendOntoClearLineRGBA8Avx2);
  }
  if (InstructionSet() >= TTesselInstructionSet::AVX512) {
    Tables.SetLine(src, F::RGBA8, M::Blend, &BlendLineRGBA8Avx512);
    Tables.SetLineOntoClear(src, F::RGBA8, M::Blend, &BlendOntoClearLineRGBA8Avx512);
  }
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
