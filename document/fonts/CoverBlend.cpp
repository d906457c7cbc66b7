#include "document/fonts/CoverBlend.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "tessel/InstructionSet.h"

namespace velvorin {

namespace {

// Floor of X / 255 for X below 2^16.
constexpr uint32_t Div255(uint32_t X) { return (X * 0x8081u) >> 23; }

// AGG's multiply and lerp on 8-bit values are exactly these roundings.
inline uint8_t BlendOne(uint32_t P, uint32_t Cover, uint32_t V, uint32_t A) {
  const uint32_t alpha = Div255(A * Cover + 127);
  return uint8_t(Div255(P * (255 - alpha) + V * alpha + 127));
}

}  // namespace

void BlendGrayCoversScalar(uint8_t* P, const uint8_t* Covers, unsigned Len, uint32_t V, uint32_t A) {
  for (unsigned i = 0; i < Len; ++i) P[i] = BlendOne(P[i], Covers[i], V, A);
}

#if defined(__x86_64__)
namespace {

// The same in 16-bit lanes, sixteen pixels a step: every product and sum stays below
// 2^16, and the high half of X * 0x8081 shifted by 7 is X div 255.
inline __m128i Div255Sse2(__m128i X) { return _mm_srli_epi16(_mm_mulhi_epu16(X, _mm_set1_epi16(int16_t(0x8081))), 7); }

inline __m128i BlendWordsSse2(__m128i P, __m128i Cover, __m128i V, __m128i A) {
  const __m128i c127 = _mm_set1_epi16(127);
  const __m128i alpha = Div255Sse2(_mm_add_epi16(_mm_mullo_epi16(A, Cover), c127));
  const __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(P, _mm_sub_epi16(_mm_set1_epi16(255), alpha)),
                                      _mm_add_epi16(_mm_mullo_epi16(V, alpha), c127));
  return Div255Sse2(mixed);
}

void BlendGrayCoversSse2(uint8_t* P, const uint8_t* Covers, unsigned Len, uint32_t V, uint32_t A) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i v = _mm_set1_epi16(int16_t(V)), a = _mm_set1_epi16(int16_t(A));
  unsigned i = 0;
  for (; i + 16 <= Len; i += 16) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + i));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Covers + i));
    const __m128i lo = BlendWordsSse2(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(c, zero), v, a);
    const __m128i hi = BlendWordsSse2(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(c, zero), v, a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i), _mm_packus_epi16(lo, hi));
  }
  BlendGrayCoversScalar(P + i, Covers + i, Len - i, V, A);
}

[[gnu::target("avx2")]] inline __m256i Div255Avx2(__m256i X) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(X, _mm256_set1_epi16(int16_t(0x8081))), 7);
}

[[gnu::target("avx2")]] inline __m256i BlendWordsAvx2(__m256i P, __m256i Cover, __m256i V, __m256i A) {
  const __m256i c127 = _mm256_set1_epi16(127);
  const __m256i alpha = Div255Avx2(_mm256_add_epi16(_mm256_mullo_epi16(A, Cover), c127));
  const __m256i mixed = _mm256_add_epi16(_mm256_mullo_epi16(P, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)),
                                         _mm256_add_epi16(_mm256_mullo_epi16(V, alpha), c127));
  return Div255Avx2(mixed);
}

// Thirty-two pixels a step; unpacking and packing work within each 128-bit half, so the
// bytes come back in their places.
[[gnu::target("avx2")]] void BlendGrayCoversAvx2(uint8_t* P, const uint8_t* Covers, unsigned Len, uint32_t V,
                                                 uint32_t A) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i v = _mm256_set1_epi16(int16_t(V)), a = _mm256_set1_epi16(int16_t(A));
  unsigned i = 0;
  for (; i + 32 <= Len; i += 32) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + i));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Covers + i));
    const __m256i lo = BlendWordsAvx2(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(c, zero), v, a);
    const __m256i hi = BlendWordsAvx2(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(c, zero), v, a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P + i), _mm256_packus_epi16(lo, hi));
  }
  BlendGrayCoversSse2(P + i, Covers + i, Len - i, V, A);
}

// Thirty-two pixels a step as with AVX2, and the last pixels of a span (glyph rows are
// mostly shorter than one step) through masked loads and stores instead of one by one.
[[VELVORIN_TARGET_AVX512]] void BlendGrayCoversAvx512(uint8_t* P, const uint8_t* Covers, unsigned Len, uint32_t V,
                                                      uint32_t A) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i v = _mm256_set1_epi16(int16_t(V)), a = _mm256_set1_epi16(int16_t(A));
  for (unsigned i = 0; i < Len; i += 32) {
    const unsigned n = Len - i < 32 ? Len - i : 32;
    const __mmask32 lanes = n == 32 ? ~__mmask32(0) : (__mmask32(1) << n) - 1;
    const __m256i p = _mm256_maskz_loadu_epi8(lanes, P + i);
    const __m256i c = _mm256_maskz_loadu_epi8(lanes, Covers + i);
    const __m256i lo = BlendWordsAvx2(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(c, zero), v, a);
    const __m256i hi = BlendWordsAvx2(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(c, zero), v, a);
    _mm256_mask_storeu_epi8(P + i, lanes, _mm256_packus_epi16(lo, hi));
  }
}

}  // namespace
#endif

TGrayCoverBlendProc BlendGrayCoversProc() {
#if defined(__x86_64__)
  if (InstructionSet() >= TTesselInstructionSet::AVX512) return &BlendGrayCoversAvx512;
  if (InstructionSet() >= TTesselInstructionSet::AVX2) return &BlendGrayCoversAvx2;
  if (InstructionSet() >= TTesselInstructionSet::SSE2) return &BlendGrayCoversSse2;
#endif
  return &BlendGrayCoversScalar;
}

}  // namespace velvorin
