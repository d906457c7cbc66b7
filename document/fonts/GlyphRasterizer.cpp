#include "document/fonts/GlyphRasterizer.h"

#include <algorithm>
#include <cmath>

namespace velvorin {

void TGlyphRasterizer::Reset(int32_t Width, int32_t Height) {
  FWidth = std::max(Width, 0);
  FHeight = std::max(Height, 0);
  FStride = FWidth + 2;
  FCells.assign(size_t(FStride) * size_t(FHeight), 0.0f);
}

void TGlyphRasterizer::AddEdge(double X0, double Y0, double X1, double Y1) {
  if (Y0 == Y1 || !(std::isfinite(X0) && std::isfinite(Y0) && std::isfinite(X1) && std::isfinite(Y1))) return;
  // Downward edges add winding, upward ones take it away.
  float direction = 1;
  if (Y0 > Y1) {
    std::swap(X0, X1);
    std::swap(Y0, Y1);
    direction = -1;
  }
  const double limitX = FWidth, limitY = FHeight;
  X0 = std::clamp(X0, 0.0, limitX), X1 = std::clamp(X1, 0.0, limitX);
  Y0 = std::clamp(Y0, 0.0, limitY), Y1 = std::clamp(Y1, 0.0, limitY);
  if (Y0 == Y1) return;
  const double dxdy = (X1 - X0) / (Y1 - Y0);
  double x = X0;
  const int32_t first = int32_t(Y0), last = std::min(FHeight, int32_t(std::ceil(Y1)));
  for (int32_t y = first; y < last; ++y) {
    float* row = Row(y);
    // The part of the edge inside this row: its height and where it leaves the row.
    const double dy = std::min(double(y + 1), Y1) - std::max(double(y), Y0);
    const double next = std::clamp(x + dxdy * dy, 0.0, limitX);
    const float d = float(dy) * direction;
    const double left = std::min(x, next), right = std::max(x, next);
    const double leftFloor = std::floor(left), rightCeil = std::ceil(right);
    const int32_t l = int32_t(leftFloor), r = int32_t(rightCeil);
    if (r <= l + 1) {
      // Within one pixel: the share right of the edge's middle goes to the next one.
      const float middle = float(0.5 * (x + next) - leftFloor);
      row[l] += d - d * middle;
      row[l + 1] += d * middle;
    } else {
      // Across pixels: the first and last get the triangles the edge cuts off, those
      // between rise in equal steps.
      const float slope = float(1.0 / (right - left));
      const float leftFraction = float(left - leftFloor);
      const float firstShare = 0.5f * slope * (1 - leftFraction) * (1 - leftFraction);
      const float rightFraction = float(right - rightCeil + 1);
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

void TGlyphRasterizer::Resolve(uint8_t* Covers, bool Hard) const {
  // The running sums of four rows at a time: independent additions the processor
  // overlaps.
  auto cover = [Hard](float Sum) {
    // Rounded to the 255 steps, so the rounding left by a closed outline's edges (far
    // below one step) reads as nothing, in hard mode too.
    const int c = int(std::min(std::fabs(Sum), 1.0f) * 255.0f + 0.5f);
    return uint8_t(Hard && c ? 255 : c);
  };
  int32_t y = 0;
  for (; y + 4 <= FHeight; y += 4) {
    const float* row = FCells.data() + size_t(y) * size_t(FStride);
    uint8_t* out = Covers + size_t(y) * size_t(FWidth);
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int32_t x = 0; x < FWidth; ++x) {
      s0 += row[x], s1 += row[x + FStride], s2 += row[x + 2 * FStride], s3 += row[x + 3 * FStride];
      out[x] = cover(s0), out[x + FWidth] = cover(s1), out[x + 2 * FWidth] = cover(s2), out[x + 3 * FWidth] = cover(s3);
    }
  }
  for (; y < FHeight; ++y) {
    const float* row = FCells.data() + size_t(y) * size_t(FStride);
    uint8_t* out = Covers + size_t(y) * size_t(FWidth);
    float sum = 0;
    for (int32_t x = 0; x < FWidth; ++x) out[x] = cover(sum += row[x]);
  }
}

}  // namespace velvorin
