#include "paintcore/DabKernels.h"

#include <immintrin.h>

#include <cmath>
#include <cstring>

#include "paintcore/MergeKernels.h"
#include "tessel/InstructionSet.h"

namespace velvorin {

TPaintCoreShiftWeights TPaintCoreShiftWeights::Of(float A, float B) {
  const double a = A, b = B;
  // The products are never negative, so truncating is rounding down.
  return {static_cast<uint32_t>((1 - a) * (1 - b) * 32768.0), static_cast<uint32_t>(a * (1 - b) * 32768.0),
          static_cast<uint32_t>((1 - a) * b * 32768.0), static_cast<uint32_t>(a * b * 32768.0)};
}

namespace {

// Columns [From, To) of one row. Up is the row above, null for the first row; the
// column left of 0 counts as 0. The four weights sum to at most 32768, so the sum
// stays below 2^31.
void ShiftRowScalar(const uint16_t* Row, const uint16_t* Up, uint16_t* Out, int32_t From, int32_t To,
                    const TPaintCoreShiftWeights& W) {
  int32_t x = From;
  if (x == 0 && x < To) {
    Out[0] = static_cast<uint16_t>((Row[0] * W.W00 + (Up ? Up[0] * W.W01 : 0u)) >> 15);
    ++x;
  }
  // Past column 0 every pixel has its left neighbour: loops without a test per pixel,
  // which the compiler can widen.
  if (Up) {
    for (; x < To; ++x)
      Out[x] = static_cast<uint16_t>((Row[x] * W.W00 + Row[x - 1] * W.W10 + Up[x] * W.W01 + Up[x - 1] * W.W11) >> 15);
  } else {
    for (; x < To; ++x) Out[x] = static_cast<uint16_t>((Row[x] * W.W00 + Row[x - 1] * W.W10) >> 15);
  }
}

}  // namespace

void ShiftMaskScalar(const TPaintCoreBuffer& Src, TPaintCoreBuffer& Dst, const TPaintCoreShiftWeights& Weights) {
  for (int32_t y = 0; y < Src.Height; ++y)
    ShiftRowScalar(Src.Row<uint16_t>(y), y > 0 ? Src.Row<uint16_t>(y - 1) : nullptr, Dst.Row<uint16_t>(y), 0,
                   Src.Width, Weights);
}

namespace {

// Unsigned 16 x 16 -> 32-bit products of the low and high four words of each half.
[[gnu::target("avx2")]] inline __m256i ProductsLo(__m256i A, __m256i B) {
  return _mm256_unpacklo_epi16(_mm256_mullo_epi16(A, B), _mm256_mulhi_epu16(A, B));
}
[[gnu::target("avx2")]] inline __m256i ProductsHi(__m256i A, __m256i B) {
  return _mm256_unpackhi_epi16(_mm256_mullo_epi16(A, B), _mm256_mulhi_epu16(A, B));
}

[[gnu::target("avx2")]] inline __m256i LoadWords(const uint16_t* P) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}

// Sixteen columns a step from column 1 on, each with its left neighbour loaded from one
// Word earlier.
[[gnu::target("avx2")]] void ShiftMaskAvx2(const TPaintCoreBuffer& Src, TPaintCoreBuffer& Dst,
                                           const TPaintCoreShiftWeights& W) {
  const __m256i w00 = _mm256_set1_epi16(static_cast<int16_t>(W.W00));
  const __m256i w10 = _mm256_set1_epi16(static_cast<int16_t>(W.W10));
  const __m256i w01 = _mm256_set1_epi16(static_cast<int16_t>(W.W01));
  const __m256i w11 = _mm256_set1_epi16(static_cast<int16_t>(W.W11));
  for (int32_t y = 0; y < Src.Height; ++y) {
    const uint16_t* row = Src.Row<uint16_t>(y);
    const uint16_t* up = y > 0 ? Src.Row<uint16_t>(y - 1) : nullptr;
    uint16_t* out = Dst.Row<uint16_t>(y);
    // Column 0 has no left neighbour: the scalar rule.
    const int32_t first = Src.Width > 0 ? 1 : 0;
    ShiftRowScalar(row, up, out, 0, first, W);
    int32_t x = first;
    for (; x + 16 <= Src.Width; x += 16) {
      const __m256i s = LoadWords(row + x), l = LoadWords(row + x - 1);
      __m256i lo = _mm256_add_epi32(ProductsLo(s, w00), ProductsLo(l, w10));
      __m256i hi = _mm256_add_epi32(ProductsHi(s, w00), ProductsHi(l, w10));
      if (up) {
        const __m256i u = LoadWords(up + x), ul = LoadWords(up + x - 1);
        lo = _mm256_add_epi32(lo, _mm256_add_epi32(ProductsLo(u, w01), ProductsLo(ul, w11)));
        hi = _mm256_add_epi32(hi, _mm256_add_epi32(ProductsHi(u, w01), ProductsHi(ul, w11)));
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                          _mm256_packus_epi32(_mm256_srli_epi32(lo, 15), _mm256_srli_epi32(hi, 15)));
    }
    ShiftRowScalar(row, up, out, x, Src.Width, W);
  }
}

// Masks up to sixteen Words wide several rows to a step: each row in lanes of its own,
// loaded through a base moved back by the lanes before it (rows are at least their
// width apart, so the base stays inside the row above). A row's left neighbours and the
// row above are the same lanes moved along by one and by a row (the first column and
// the first row of the mask getting 0), so nothing is read outside the mask. Wider
// masks go as with AVX2.
[[VELVORIN_TARGET_AVX512]] void ShiftMaskAvx512(const TPaintCoreBuffer& Src, TPaintCoreBuffer& Dst,
                                                const TPaintCoreShiftWeights& W) {
  const int32_t width = Src.Width;
  if (width <= 0 || width > 16) return ShiftMaskAvx2(Src, Dst, W);
  const __m256i w00 = _mm256_set1_epi16(static_cast<int16_t>(W.W00));
  const __m256i w10 = _mm256_set1_epi16(static_cast<int16_t>(W.W10));
  const __m256i w01 = _mm256_set1_epi16(static_cast<int16_t>(W.W01));
  const __m256i w11 = _mm256_set1_epi16(static_cast<int16_t>(W.W11));
  const int32_t perStep = 16 / width;
  const __mmask16 rowLanes = static_cast<__mmask16>((1u << width) - 1);
  // Lanes with a left neighbour in their row: all but the first of each.
  __mmask16 hasLeft = 0;
  for (int32_t q = 0; q < perStep; ++q) hasLeft |= static_cast<__mmask16>((rowLanes & ~1u) << (q * width));
  const __m256i previousLane = _mm256_setr_epi16(0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
  const __m256i laneOfRowAbove = _mm256_sub_epi16(_mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                                  _mm256_set1_epi16(static_cast<int16_t>(width)));
  const __mmask16 belowFirstRow = static_cast<__mmask16>(~rowLanes);
  for (int32_t y = 0; y < Src.Height; y += perStep) {
    const int32_t rows = Src.Height - y < perStep ? Src.Height - y : perStep;
    __m256i s = _mm256_setzero_si256();
    __mmask16 inside = 0;
    for (int32_t q = 0; q < rows; ++q) {
      const __mmask16 lanes = static_cast<__mmask16>(rowLanes << (q * width));
      s = _mm256_mask_loadu_epi16(s, lanes, Src.Row<uint16_t>(y + q) - q * width);
      inside |= lanes;
    }
    __m256i u = _mm256_maskz_permutexvar_epi16(static_cast<__mmask16>(inside & belowFirstRow), laneOfRowAbove, s);
    if (y > 0) u = _mm256_mask_loadu_epi16(u, rowLanes, Src.Row<uint16_t>(y - 1));
    const __m256i l = _mm256_maskz_permutexvar_epi16(hasLeft, previousLane, s);
    const __m256i ul = _mm256_maskz_permutexvar_epi16(hasLeft, previousLane, u);
    const __m256i lo = _mm256_add_epi32(_mm256_add_epi32(ProductsLo(s, w00), ProductsLo(l, w10)),
                                        _mm256_add_epi32(ProductsLo(u, w01), ProductsLo(ul, w11)));
    const __m256i hi = _mm256_add_epi32(_mm256_add_epi32(ProductsHi(s, w00), ProductsHi(l, w10)),
                                        _mm256_add_epi32(ProductsHi(u, w01), ProductsHi(ul, w11)));
    const __m256i out = _mm256_packus_epi32(_mm256_srli_epi32(lo, 15), _mm256_srli_epi32(hi, 15));
    for (int32_t q = 0; q < rows; ++q)
      _mm256_mask_storeu_epi16(Dst.Row<uint16_t>(y + q) - q * width, static_cast<__mmask16>(rowLanes << (q * width)),
                               out);
  }
}

}  // namespace

TPaintCoreShiftProc ShiftMaskProc() {
  if (InstructionSet() >= TTesselInstructionSet::AVX512) return &ShiftMaskAvx512;
  return InstructionSet() >= TTesselInstructionSet::AVX2 ? &ShiftMaskAvx2 : &ShiftMaskScalar;
}

void OverColorRowRGBA8Scalar(const uint16_t* Mask, uint8_t* Pixels, int32_t Count, const TColorRGB16& Color,
                             uint32_t Opacity, bool Hard) {
  for (int32_t i = 0; i < Count; ++i) {
    const uint32_t v = Mask[i];
    if (v == 0) continue;
    const uint32_t c = Hard ? Opacity : (v * Opacity) >> 15;
    if (c != 0) OverRGB16ToRGBA8(Color, *reinterpret_cast<TColorRGBA8*>(Pixels + 4 * i), c);
  }
}

void OverColorRowsRGBA8Scalar(const uint16_t* Mask, ptrdiff_t MaskStride, uint8_t* Pixels, ptrdiff_t PixelStride,
                              int32_t Count, int32_t Rows, const TColorRGB16& Color, uint32_t Opacity, bool Hard) {
  for (int32_t r = 0; r < Rows; ++r, Mask += MaskStride, Pixels += PixelStride)
    OverColorRowRGBA8Scalar(Mask, Pixels, Count, Color, Opacity, Hard);
}

namespace {

// The 8-bit channel x widened as Channel8To16Table widens it: 128 x + (x + 1) / 2.
[[gnu::target("avx2")]] inline __m256i Widen8(__m256i X) {
  return _mm256_add_epi32(_mm256_slli_epi32(X, 7), _mm256_srli_epi32(_mm256_add_epi32(X, _mm256_set1_epi32(1)), 1));
}

// A 16-bit channel narrowed as Channel16To8Table narrows it: (x x 255 + 16384) >> 15.
[[gnu::target("avx2")]] inline __m256i Narrow16(__m256i X) {
  const __m256i times255 = _mm256_sub_epi32(_mm256_slli_epi32(X, 8), X);
  return _mm256_srli_epi32(_mm256_add_epi32(times255, _mm256_set1_epi32(16384)), 15);
}

// N div D of eight lanes (0 <= N < 2^31, 0 < D <= 32768), the integer quotient that
// ExactQuotient gives: a single-precision quotient is at most one off, and one step of
// integer checks either way makes it exact.
[[gnu::target("avx2")]] inline __m256i Quotients(__m256i N, __m256i D) {
  __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(N), _mm256_cvtepi32_ps(D)));
  // q x D above N: one less.
  q = _mm256_add_epi32(q, _mm256_cmpgt_epi32(_mm256_mullo_epi32(q, D), N));
  // (q + 1) x D still within N: one more.
  const __m256i next = _mm256_mullo_epi32(_mm256_add_epi32(q, _mm256_set1_epi32(1)), D);
  return _mm256_sub_epi32(q, _mm256_xor_si256(_mm256_cmpgt_epi32(next, N), _mm256_set1_epi32(-1)));
}

// N (1 .. 8) mask words into the low lanes, the others 0, reading none past the N-th:
// whole pairs by a masked load, an odd last word put in its lane alone. No copy through
// memory, which would stall the load on the copy's stores.
[[gnu::target("avx2")]] inline __m128i MaskWords(const uint16_t* Mask, int32_t N) {
  if (N == 8) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Mask));
  const __m128i pairs = _mm_cmpgt_epi32(_mm_set1_epi32(N >> 1), _mm_setr_epi32(0, 1, 2, 3));
  __m128i words = _mm_maskload_epi32(reinterpret_cast<const int*>(Mask), pairs);
  if (N & 1) {
    const __m128i last = _mm_cmpeq_epi16(_mm_set1_epi16(static_cast<int16_t>(N - 1)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
    words = _mm_or_si128(words, _mm_and_si128(last, _mm_set1_epi16(static_cast<int16_t>(Mask[N - 1]))));
  }
  return words;
}

// Eight pixels a step. For coverage c > 0 the three cases of OverRGB16ToRGBA8 are one
// formula: with g the widened alpha, the new alpha is ((32768 - g) c >> 15) + g and the
// colour moves toward the stroke's by u = c x 32768 / (c + ((32768 - c) g >> 15)),
// which is 32768 where g = 0 and exactly c where g = 32768.
[[gnu::target("avx2")]] void OverColorRowsRGBA8Avx2(const uint16_t* Mask, ptrdiff_t MaskStride, uint8_t* Pixels,
                                                    ptrdiff_t PixelStride, int32_t Count, int32_t Rows,
                                                    const TColorRGB16& Color, uint32_t Opacity, bool Hard) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(32768);
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i opacity = _mm256_set1_epi32(static_cast<int32_t>(Opacity));
  const __m256i stroke[3] = {_mm256_set1_epi32(Color.B), _mm256_set1_epi32(Color.G), _mm256_set1_epi32(Color.R)};
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  for (int32_t row = 0; row < Rows; ++row, Mask += MaskStride, Pixels += PixelStride)
    for (int32_t i = 0; i < Count; i += 8) {
      // The last step of a row reads and writes only the pixels it has (masked lanes).
      const int32_t n = Count - i < 8 ? Count - i : 8;
      const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes);
      const __m256i v = _mm256_cvtepu16_epi32(MaskWords(Mask + i, n));
      const __m256i covered = _mm256_cmpgt_epi32(v, zero);
      const __m256i c = Hard ? _mm256_and_si256(covered, opacity)
                             : _mm256_srli_epi32(_mm256_mullo_epi32(v, opacity), 15);
      const __m256i active = _mm256_and_si256(_mm256_cmpgt_epi32(c, zero), inside);
      if (_mm256_testz_si256(active, active)) continue;
      int* at = reinterpret_cast<int*>(Pixels + 4 * i);
      const __m256i px = _mm256_maskload_epi32(at, inside);
      const __m256i g = Widen8(_mm256_srli_epi32(px, 24));
      const __m256i alpha =
          _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(full, g), c), 15), g);
      const __m256i den = _mm256_add_epi32(c, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(full, c), g), 15));
      // Opaque pixels (den 32768) move by c itself; skip the division when all do.
      const __m256i whole = _mm256_cmpeq_epi32(den, full);
      __m256i u = c;
      if (!_mm256_testc_si256(whole, active)) {
        // Inactive lanes divide by 1: no 0 / 0.
        const __m256i safe = _mm256_blendv_epi8(_mm256_set1_epi32(1), den, active);
        u = _mm256_blendv_epi8(Quotients(_mm256_slli_epi32(c, 15), safe), c, whole);
      }
      __m256i out = _mm256_slli_epi32(Narrow16(alpha), 24);
      for (int k = 0; k < 3; ++k) {
        const __m256i x = Widen8(_mm256_and_si256(_mm256_srli_epi32(px, 8 * k), byte));
        const __m256i mixed = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_slli_epi32(x, 15), _mm256_mullo_epi32(_mm256_sub_epi32(stroke[k], x), u)), 15);
        out = _mm256_or_si256(out, _mm256_slli_epi32(Narrow16(mixed), 8 * k));
      }
      _mm256_maskstore_epi32(at, active, out);
    }
}

// The same arithmetic sixteen lanes wide.
[[VELVORIN_TARGET_AVX512]] inline __m512i Widen8x16(__m512i X) {
  return _mm512_add_epi32(_mm512_slli_epi32(X, 7), _mm512_srli_epi32(_mm512_add_epi32(X, _mm512_set1_epi32(1)), 1));
}

[[VELVORIN_TARGET_AVX512]] inline __m512i Narrow16x16(__m512i X) {
  const __m512i times255 = _mm512_sub_epi32(_mm512_slli_epi32(X, 8), X);
  return _mm512_srli_epi32(_mm512_add_epi32(times255, _mm512_set1_epi32(16384)), 15);
}

[[VELVORIN_TARGET_AVX512]] inline __m512i Quotients16(__m512i N, __m512i D) {
  const __m512i one = _mm512_set1_epi32(1);
  __m512i q = _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(N), _mm512_cvtepi32_ps(D)));
  q = _mm512_mask_sub_epi32(q, _mm512_cmpgt_epi32_mask(_mm512_mullo_epi32(q, D), N), q, one);
  return _mm512_mask_add_epi32(q, _mm512_cmple_epi32_mask(_mm512_mullo_epi32(_mm512_add_epi32(q, one), D), N), q,
                               one);
}

// The colour and opacity of one call, in every lane.
struct TOverColor16 {
  __m512i Opacity, Stroke[3];
  bool Hard;
};

// Coverage of sixteen mask words; Active receives the lanes (of Inside) it reaches.
[[VELVORIN_TARGET_AVX512]] inline __m512i Coverage16(__m256i Words, __mmask16 Inside, const TOverColor16& K,
                                                     __mmask16& Active) {
  const __m512i v = _mm512_cvtepu16_epi32(Words);
  const __m512i c = K.Hard ? _mm512_maskz_mov_epi32(_mm512_test_epi32_mask(v, v), K.Opacity)
                           : _mm512_srli_epi32(_mm512_mullo_epi32(v, K.Opacity), 15);
  Active = _mm512_mask_test_epi32_mask(Inside, c, c);
  return c;
}

// Sixteen pixels with coverage c laid over, as the eight-lane step lays them.
[[VELVORIN_TARGET_AVX512]] inline __m512i Over16(__m512i Px, __m512i C, __mmask16 Active, const TOverColor16& K) {
  const __m512i full = _mm512_set1_epi32(32768), byte = _mm512_set1_epi32(0xFF);
  const __m512i g = Widen8x16(_mm512_srli_epi32(Px, 24));
  const __m512i alpha = _mm512_add_epi32(_mm512_srli_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(full, g), C), 15), g);
  const __m512i den = _mm512_add_epi32(C, _mm512_srli_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(full, C), g), 15));
  // Lanes not opaque divide; the others (and the idle ones) move by c itself.
  const __mmask16 divide = _mm512_mask_cmpneq_epi32_mask(Active, den, full);
  const __m512i u = divide ? _mm512_mask_mov_epi32(C, divide, Quotients16(_mm512_slli_epi32(C, 15),
                                                                         _mm512_mask_mov_epi32(_mm512_set1_epi32(1), divide, den)))
                           : C;
  __m512i out = _mm512_slli_epi32(Narrow16x16(alpha), 24);
  for (int k = 0; k < 3; ++k) {
    const __m512i x = Widen8x16(_mm512_and_si512(_mm512_srli_epi32(Px, 8 * k), byte));
    const __m512i mixed = _mm512_srli_epi32(
        _mm512_add_epi32(_mm512_slli_epi32(x, 15), _mm512_mullo_epi32(_mm512_sub_epi32(K.Stroke[k], x), u)), 15);
    out = _mm512_or_si512(out, _mm512_slli_epi32(Narrow16x16(mixed), 8 * k));
  }
  return out;
}

// Rows of up to eight pixels go several to a step, each row's words and pixels loaded
// into its own lanes through a base moved back by the lanes before it (rows are at least
// their length apart, so the base stays inside the row above); longer rows go sixteen
// pixels a step. A 5-pixel dab of five rows takes two steps instead of five.
[[VELVORIN_TARGET_AVX512]] void OverColorRowsRGBA8Avx512(const uint16_t* Mask, ptrdiff_t MaskStride, uint8_t* Pixels,
                                                         ptrdiff_t PixelStride, int32_t Count, int32_t Rows,
                                                         const TColorRGB16& Color, uint32_t Opacity, bool Hard) {
  if (Count <= 0) return;
  const TOverColor16 k{_mm512_set1_epi32(static_cast<int32_t>(Opacity)),
                       {_mm512_set1_epi32(Color.B), _mm512_set1_epi32(Color.G), _mm512_set1_epi32(Color.R)},
                       Hard};
  const bool pack = Count <= 8 && MaskStride >= Count && PixelStride >= 4 * ptrdiff_t(Count);
  if (!pack) {
    for (int32_t row = 0; row < Rows; ++row, Mask += MaskStride, Pixels += PixelStride)
      for (int32_t i = 0; i < Count; i += 16) {
        const int32_t n = Count - i < 16 ? Count - i : 16;
        const __mmask16 inside = static_cast<__mmask16>((1u << n) - 1);
        __mmask16 active;
        const __m512i c = Coverage16(_mm256_maskz_loadu_epi16(inside, Mask + i), inside, k, active);
        if (!active) continue;
        int* at = reinterpret_cast<int*>(Pixels + 4 * i);
        _mm512_mask_storeu_epi32(at, active, Over16(_mm512_maskz_loadu_epi32(inside, at), c, active, k));
      }
    return;
  }
  const int32_t perStep = 16 / Count;
  const __mmask16 rowLanes = static_cast<__mmask16>((1u << Count) - 1);
  for (int32_t row = 0; row < Rows; row += perStep) {
    const int32_t rows = Rows - row < perStep ? Rows - row : perStep;
    __m256i words = _mm256_setzero_si256();
    __mmask16 inside = 0;
    for (int32_t q = 0; q < rows; ++q) {
      const __mmask16 lanes = static_cast<__mmask16>(rowLanes << (q * Count));
      words = _mm256_mask_loadu_epi16(words, lanes, Mask + (row + q) * MaskStride - q * Count);
      inside |= lanes;
    }
    __mmask16 active;
    const __m512i c = Coverage16(words, inside, k, active);
    if (!active) continue;
    __m512i px = _mm512_setzero_si512();
    for (int32_t q = 0; q < rows; ++q)
      px = _mm512_mask_loadu_epi32(px, static_cast<__mmask16>(rowLanes << (q * Count)),
                                   Pixels + (row + q) * PixelStride - 4 * q * Count);
    const __m512i out = Over16(px, c, active, k);
    for (int32_t q = 0; q < rows; ++q)
      _mm512_mask_storeu_epi32(Pixels + (row + q) * PixelStride - 4 * q * Count,
                               static_cast<__mmask16>(active & (rowLanes << (q * Count))), out);
  }
}

}  // namespace

TPaintCoreOverRowsProc OverColorRowsRGBA8Proc() {
  if (InstructionSet() >= TTesselInstructionSet::AVX512) return &OverColorRowsRGBA8Avx512;
  return InstructionSet() >= TTesselInstructionSet::AVX2 ? &OverColorRowsRGBA8Avx2 : &OverColorRowsRGBA8Scalar;
}

}  // namespace velvorin
