#include "tessel/CompositeRGBA16.h"

#include "tessel/CompositeLanes.h"
#include "tessel/InstructionSet.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velvorin {

namespace {

#if defined(__x86_64__)
// Blend of a run onto RGBA16 with AVX2, four pixels at a time wherever all four
// destinations are opaque: there each colour becomes (d * (32768 - a) + s * a) shr 15
// with a = (Sa * M) shr 15 (a = 0 keeps d, a = 32768 takes s), the same bits as the pixel
// rule modulo 2^32, and the alpha stays 32768. Other blocks go through the pixel rule.

// Four pixels at once in 16-bit lanes: every product is formed exactly in 32 bits from
// its low and high halves (mullo, mulhi), so the sum and shift are those of the rule.
[[gnu::target("avx2")]] inline __m256i Product32Lo(__m256i A, __m256i B) {
  return _mm256_unpacklo_epi16(_mm256_mullo_epi16(A, B), _mm256_mulhi_epu16(A, B));
}
[[gnu::target("avx2")]] inline __m256i Product32Hi(__m256i A, __m256i B) {
  return _mm256_unpackhi_epi16(_mm256_mullo_epi16(A, B), _mm256_mulhi_epu16(A, B));
}

[[gnu::target("avx2")]] inline __m256i BlendFourAvx2(uint32_t M, __m256i S, __m256i D) {
  const __m256i full = _mm256_set1_epi16(int16_t(0x8000));
  // Source alpha clamped to 32768 (unsigned), broadcast over its pixel's channels.
  __m256i sa = _mm256_min_epu16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(S, 0xFF), 0xFF), full);
  // (Sa * M) shr 15 is the high half of Sa * 2M; at full opacity it is Sa itself.
  const __m256i a = M == 32768 ? sa : _mm256_mulhi_epu16(sa, _mm256_set1_epi16(int16_t(M * 2)));
  const __m256i keep = _mm256_sub_epi16(full, a);
  const __m256i lo = _mm256_add_epi32(Product32Lo(D, keep), Product32Lo(S, a));
  const __m256i hi = _mm256_add_epi32(Product32Hi(D, keep), Product32Hi(S, a));
  return _mm256_packus_epi32(_mm256_srli_epi32(lo, 15), _mm256_srli_epi32(hi, 15));
}

[[gnu::target("avx2")]] void BlendLineRGBA16Avx2(const void* Src, void* Dst, uint32_t Count,
                                                  uint16_t M, TTesselPersistent*) {
  const auto* s = static_cast<const TColorRGBA16*>(Src);
  auto* d = static_cast<TColorRGBA16*>(Dst);
  const uint32_t m = ClampOpacity<32768>(M);
  const __m256i alphaMask = _mm256_set1_epi64x(int64_t(0xFFFF000000000000ull));
  const __m256i opaqueAlpha = _mm256_set1_epi64x(int64_t(0x8000000000000000ull));
  uint32_t i = 0;
  for (; i + 4 <= Count; i += 4) {
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi64(_mm256_and_si256(dv, alphaMask), opaqueAlpha)) != -1) {
      for (uint32_t k = i; k < i + 4; ++k) rgba16::TBlendToRGBA16::Combine(s[k], d[k], m);
      continue;
    }
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i sourceAlpha = _mm256_and_si256(sv, alphaMask);
    // Opaque sources at full opacity are copies; transparent ones change nothing.
    if (m == 32768 && _mm256_movemask_epi8(_mm256_cmpeq_epi64(sourceAlpha, opaqueAlpha)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
      continue;
    }
    if (_mm256_testz_si256(sourceAlpha, sourceAlpha)) continue;
    const __m256i packed = _mm256_blend_epi16(BlendFourAvx2(m, sv, dv), opaqueAlpha, 0x88);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), packed);
  }
  for (; i < Count; ++i) rgba16::TBlendToRGBA16::Combine(s[i], d[i], m);
}
#endif

// ---- Separable modes onto opaque RGBA16, several pixels at a time --------------------
// Onto an opaque destination a separable mode reduces to Mix16(d, X(d, s), w) per colour
// channel, w = (Sa * M) shr 15 (Sa and M clamped to 32768), the alpha kept. In 32-bit
// lanes every product wraps as the pixel rule's unsigned arithmetic does, so the same
// formulas give the same bits (tessel/CompositeLanes.h runs the blocks).
namespace separable_lanes {

// min(V, 32768) in every lane.
template <class V>
[[gnu::always_inline]] inline V Clamp(V Value) {
  const V below = lanes::NegativeMask(Value - 32768);
  return (Value & below) | ((V{} + 32768) & ~below);
}

// The blended value X of backdrop D and source F (BlendValue16) in every lane.
template <TTesselBlendMode Mode, class V>
[[gnu::always_inline]] inline V BlendValue(V D, V F) {
  using M = TTesselBlendMode;
  if constexpr (Mode == M::Multiply) {
    return (D * F) >> 15;
  } else if constexpr (Mode == M::Screen) {
    return 32768 - (((32768 - D) * (32768 - F)) >> 15);
  } else if constexpr (Mode == M::Overlay) {
    const V below = lanes::NegativeMask(D - 16384);
    return (((D * F) >> 14) & below) | ((32768 - (((32768 - D) * (32768 - F)) >> 14)) & ~below);
  } else {
    static_assert(Mode == M::Difference);
    const V difference = D - F, sign = lanes::NegativeMask(difference);
    return (difference ^ sign) - sign;
  }
}

template <TTesselBlendMode Mode>
struct TKernel : rgba16::TSeparableToRGBA16<Mode> {
  template <class V>
  [[gnu::always_inline]] static V Block(V D, V F, V Alpha, uint32_t M) {
    const V w = (Clamp(Alpha) * ClampOpacity<32768>(M)) >> 15;
    return (D * 32768 + (BlendValue<Mode>(D, F) - D) * w) >> 15;
  }
};

}  // namespace separable_lanes

}  // namespace

void RegisterCompositeRGBA16(TCompositeTables& Tables) {
  using F = TTesselColorFormat;
  using M = TTesselBlendMode;
  using namespace rgba16;
  using S = TColorRGBA16;
  constexpr F src = F::RGBA16;

  SetCompositeCell<S, TColorRGBA16, TRawToRGBA16>(Tables, src, F::RGBA16, M::Raw);
  SetCopyLine<S>(Tables);
  SetCompositeCell<S, TColorRGBA16, TBlendToRGBA16>(Tables, src, F::RGBA16, M::Blend);
#if defined(__x86_64__)
  if (InstructionSet() >= TTesselInstructionSet::AVX2) Tables.SetLine(src, F::RGBA16, M::Blend, &BlendLineRGBA16Avx2);
#endif
  SetCompositeModes<S, TColorRGBA16, TSeparableToRGBA16, M::Multiply, M::Substractive>(
      Tables, src, F::RGBA16);
  lanes::RegisterLines<TColorRGBA16, uint32_t, 2, separable_lanes::TKernel, M::Multiply, M::Screen, M::Overlay,
                       M::Difference>(Tables);
  SetCompositeModes<S, TColorRGBA16, THSLToRGBA16, M::Color, M::Luminance>(Tables, src,
                                                                          F::RGBA16);
  SetHSLLinesAvx2<S, TColorRGBA16, THSLToRGBA16>(Tables);

  SetCompositeCell<S, TColorRGB16, TBlendToRGB16>(Tables, src, F::RGB16, M::Blend);
  SetCompositeModes<S, TColorRGB16, TSeparableToRGB16, M::Multiply, M::Substractive>(
      Tables, src, F::RGB16, true);
  SetCompositeModes<S, TColorRGB16, THSLToRGB16, M::Color, M::Luminance>(Tables, src, F::RGB16,
                                                                        true);
  SetHSLLinesAvx2<S, TColorRGB16, THSLToRGB16>(Tables);

  SetCompositeCell<S, TColorRGBA8, TNarrowed<rgba8::TRawToRGBA8>>(Tables, src, F::RGBA8, M::Raw);
  SetCompositeCell<S, TColorRGBA8, TNarrowed<rgba8::TBlendToRGBA8>>(Tables, src, F::RGBA8,
                                                                     M::Blend);
  SetCompositeModes<S, TColorRGBA8, TNarrowedSeparableToRGBA8, M::Multiply, M::Substractive>(
      Tables, src, F::RGBA8);
  SetCompositeModes<S, TColorRGBA8, TNarrowedHSLToRGBA8, M::Color, M::Luminance>(Tables, src,
                                                                                F::RGBA8);

  SetCompositeCell<S, TColorRGB8, TNarrowed<rgba8::TBlendToRGB8>>(Tables, src, F::RGB8, M::Blend);
  SetCompositeModes<S, TColorRGB8, TNarrowedSeparableToRGB8, M::Multiply, M::Substractive>(
      Tables, src, F::RGB8, true);
  SetCompositeModes<S, TColorRGB8, TNarrowedHSLToRGB8, M::Color, M::Luminance>(Tables, src,
                                                                              F::RGB8, true);

  SetCompositeCell<S, TColorGray8, TRawToGray8>(Tables, src, F::Gray8, M::Raw);
  SetCompositeCell<S, TColorGray8, TNarrowed<rgba8::TBlendToGray8>>(Tables, src, F::Gray8,
                                                                     M::Blend);
}

}  // namespace velvorin
