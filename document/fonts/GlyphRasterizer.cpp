#include "document/fonts/GlyphRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace velvorin {

void TGlyphRasterizer::Reset(int32_t Width, int32_t Height) {
  FWidth = std::max(Width, 0);
  FHeight = std::max(Height, 0);
  FStride = FWidth + 2;
  FCells.assign(size_t(FStride) * size_t(FHeight), 0.0f);
}

void TGlyphRasterizer::AddEdge(double X0, double Y0, double X1, double Y1) {
  if (Y0 == Y1 || !(std::isfinite(X0) && std::isfinite(Y0) && std::isfinite(X1) && std::isfinite(Y1))) return;
  const double limitX = FWidth, limitY = FHeight;
  X0 = std::clamp(X0, 0.0, limitX), X1 = std::clamp(X1, 0.0, limitX);
  Y0 = std::clamp(Y0, 0.0, limitY), Y1 = std::clamp(Y1, 0.0, limitY);
  // Single precision from here, as the cells are: a glyph raster some thousand pixels
  // wide still places edges to a thousandth of a pixel.
  AddEdgeInside(float(X0), float(Y0), float(X1), float(Y1));
}

void TGlyphRasterizer::AddEdgeInside(float X0, float Y0, float X1, float Y1) {
  if (Y0 == Y1) return;
  // Downward edges add winding, upward ones take it away.
  float direction = 1;
  if (Y0 > Y1) {
    std::swap(X0, X1);
    std::swap(Y0, Y1);
    direction = -1;
  }
  const float dxdy = (X1 - X0) / (Y1 - Y0);
  const float right = float(FWidth);
  float x = X0;
  // Both are at least 0: truncation is the floor, one more where a fraction is left
  // the ceiling.
  const int32_t first = int32_t(Y0), bottom = int32_t(Y1) + (float(int32_t(Y1)) < Y1 ? 1 : 0);
  const int32_t last = std::min(FHeight, bottom);
  for (int32_t y = first; y < last; ++y) {
    float* row = Row(y);
    // The part of the edge inside this row: its height and where it leaves the row.
    const float dy = std::min(float(y + 1), Y1) - std::max(float(y), Y0);
    const float next = std::clamp(x + dxdy * dy, 0.0f, right);
    const float d = dy * direction;
    const float x0 = std::min(x, next), x1 = std::max(x, next);
    const int32_t l = int32_t(x0);
    const float leftFloor = float(l);
    const int32_t r = int32_t(x1) + (float(int32_t(x1)) < x1 ? 1 : 0);
    if (r <= l + 1) {
      // Within one pixel: the share right of the edge's middle goes to the next one.
      const float middle = 0.5f * (x + next) - leftFloor;
      row[l] += d - d * middle;
      row[l + 1] += d * middle;
    } else {
      // Across pixels: the first and last get the triangles the edge cuts off, those
      // between rise in equal steps.
      const float slope = 1.0f / (x1 - x0);
      const float leftFraction = x0 - leftFloor;
      const float firstShare = 0.5f * slope * (1 - leftFraction) * (1 - leftFraction);
      const float rightFraction = x1 - float(r) + 1;
      const float lastShare = 0.5f * slope * rightFraction * rightFraction;
      row[l] += d * firstShare;
      if (r == l + 2) {
        row[l + 1] += d * (1 - firstShare - lastShare);
      } else {
        const float second = slope * (1.5f - leftFraction);
        row[l + 1] += d * (second - firstShare);
        for (int32_t i = l + 2; i < r - 1; ++i) row[i] += d * slope;
        const float beforeLast = second + float(r - l - 3) * slope;
        row[r - 1] += d * (1 - beforeLast - lastShare);
      }
      row[r] += d * lastShare;
    }
    x = next;
  }
}

namespace {

// Rounded to the 255 steps, so the rounding left by a closed outline's edges (far below
// one step) reads as nothing, in hard mode too.
uint8_t Cover(float Sum, bool Hard) {
  const int c = int(std::min(std::fabs(Sum), 1.0f) * 255.0f + 0.5f);
  return uint8_t(Hard && c ? 255 : c);
}

}  // namespace

void TGlyphRasterizer::Resolve(uint8_t* Covers, bool Hard) const {
  for (int32_t y = 0; y < FHeight; ++y) {
    const float* row = FCells.data() + size_t(y) * size_t(FStride);
    uint8_t* out = Covers + size_t(y) * size_t(FWidth);
    int32_t x = 0;
    float sum = 0;
#if defined(__SSE2__)
    // Four running sums at a time: the prefix sum within four cells by two shifted
    // additions, carried on from the previous four.
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 one = _mm_set1_ps(1.0f), scale = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    __m128 carry = _mm_setzero_ps();
    for (; x + 4 <= FWidth; x += 4) {
      __m128 v = _mm_loadu_ps(row + x);
      v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
      v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
      v = _mm_add_ps(v, carry);
      carry = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
      const __m128 c = _mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_and_ps(v, absMask), one), scale), half);
      __m128i bytes = _mm_cvttps_epi32(c);
      if (Hard) bytes = _mm_and_si128(_mm_cmpgt_epi32(bytes, _mm_setzero_si128()), _mm_set1_epi32(255));
      bytes = _mm_packs_epi32(bytes, bytes);
      bytes = _mm_packus_epi16(bytes, bytes);
      const uint32_t four = uint32_t(_mm_cvtsi128_si32(bytes));
      std::memcpy(out + x, &four, 4);
    }
    sum = _mm_cvtss_f32(carry);
#endif
    for (; x < FWidth; ++x) out[x] = Cover(sum += row[x], Hard);
  }
}

}  // namespace velvorin
