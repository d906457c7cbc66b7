/*
 * Builds the per-axis weight tables of separable scaling. Each destination index gets a centre in
 * source coordinates. The quality's kernel is evaluated at every source pixel within reach of that
 * centre, each weight is rounded to 1/256, and the sum is then forced to exactly 256. When
 * downscaling, the kernel is widened by the inverse scale so every source pixel contributes; when
 * upscaling, it is used at unit width. Oversize turns the kernel's support and the horizontal
 * scaling into a source margin.
 */
#include "document/bitmap/MappingTable.h"

#include <algorithm>
#include <cmath>

#include "tessel/LowLevel.h"

namespace velvorin {

namespace {

constexpr float Pi = 3.14159265358979323846f;

// The zero case gives the limit value 1 and avoids dividing by zero at the centre.
float Sinc(float T) { return T == 0 ? 1.0f : std::sin(Pi * T) / (Pi * T); }

// Sums every weight of an entry to 256 by correcting its middle point.
void Normalise(TMappingTableEntry& Entry) {
  if (Entry.empty()) return;
  int32_t sum = 0;
  for (const TMappingTablePoint& p : Entry) sum += p.Weight;
  // Rounding leaves the sum a little off 256, and the middle point takes the whole error. For
  // example, weights {85, 86, 86} sum to 257, so index (3 - 1) / 2 = 1 becomes 85.
  Entry[(Entry.size() - 1) / 2].Weight -= sum - 256;
}

}  // namespace

float ScaleKernel(TBitmapScaleQuality Quality, float X) {
  const float a = std::fabs(X);
  switch (Quality) {
    // The interval is half-open, so a centre exactly halfway between two pixels picks only one of
    // them.
    case TBitmapScaleQuality::Nearest: return X > -0.5f && X <= 0.5f ? 1.0f : 0.0f;
    case TBitmapScaleQuality::Linear:
      if (X >= -1 && X < 0) return 1 + X;
      if (X >= 0 && X < 1) return 1 - X;
      return 0;
    case TBitmapScaleQuality::Cosine: return a < 1 ? std::cos(a * Pi / 2) : 0.0f;
    case TBitmapScaleQuality::Spline:
      if (a < 1) return 0.5f * a * a * a - X * X + 2.0f / 3.0f;
      if (a < 2) return (2 - a) * (2 - a) * (2 - a) / 6;
      return 0;
    case TBitmapScaleQuality::Lanczos: {
      if (a >= 3) return 0;
      // A floor instead of negative lobes: the kernel never subtracts.
      return std::max(Sinc(X) * Sinc(X / 3), 0.005f);
    }
    case TBitmapScaleQuality::Mitchell:
      if (a < 1) return (7 * a * a * a - 12 * X * X + 16.0f / 3.0f) / 6;
      if (a < 2) return (-7.0f / 3.0f * a * a * a + 12 * X * X - 20 * a + 32.0f / 3.0f) / 6;
      return 0;
  }
  return 0;
}

// Each radius is where its kernel reaches zero: 2 for Spline and Mitchell, 3 for Lanczos, and 1
// for Nearest, Linear and Cosine.
int32_t ScaleKernelSupport(TBitmapScaleQuality Quality) {
  switch (Quality) {
    case TBitmapScaleQuality::Spline:
    case TBitmapScaleQuality::Mitchell: return 2;
    case TBitmapScaleQuality::Lanczos: return 3;
    default: return 1;
  }
}

TMappingTable::TMappingTable(const TRect& SrcRect, const TRect& DstRect, TBitmapScaleQuality Quality, bool FullEdge)
    : FQuality(Quality) {
  FValuesX = BuildAxis(SrcRect.Left, SrcRect.Right, DstRect.Left, DstRect.Right, FullEdge, FScaling.X);
  FValuesY = BuildAxis(SrcRect.Top, SrcRect.Bottom, DstRect.Top, DstRect.Bottom, FullEdge, FScaling.Y);
}

int32_t TMappingTable::Oversize() const {
  const int32_t support = ScaleKernelSupport(FQuality);
  // The support never shrinks below its own radius. For example, Lanczos at 2.5 source pixels per
  // destination pixel gives max(3, round(7.5) = 8) = 8.
  return std::max(support, int32_t(RoundHalfEven(double(support) * FScaling.X)));
}

TMappingTableEntries TMappingTable::BuildAxis(int32_t SrcLo, int32_t SrcHi, int32_t DstLo, int32_t DstHi,
                                              bool FullEdge, float& Scaling) const {
  TMappingTableEntries entries;
  // A source without width, or a destination without width, gives an empty table.
  if (SrcLo == SrcHi || DstHi <= DstLo) return entries;
  const int32_t n = DstHi - DstLo;
  const int32_t srcW = SrcHi - SrcLo;
  const int32_t dstW = n;
  // One source pixel feeds every destination pixel whole, and there is no kernel to evaluate.
  if (srcW == 1) {
    entries.assign(size_t(n), TMappingTableEntry{{SrcLo, 256}});
    Scaling = 1.0f / float(dstW);
    return entries;
  }
  // Without FullEdge, the end pixels align. For example, 4 source pixels to 7 destination pixels
  // gives scale 6 / 3 = 2, and the centre of i = 6 is SrcLo + 6 * 0.5, which is the last source
  // pixel.
  double scale = FullEdge ? double(dstW) / srcW : double(dstW - 1) / double(srcW - 1);
  // A one-pixel destination without FullEdge gives dstW - 1 = 0; the tiny scale keeps 1 / scale
  // finite.
  if (scale == 0) scale = 0.0001;
  const float oldScale = float(1 / scale);
  Scaling = oldScale;
  const float w = float(ScaleKernelSupport(FQuality));
  const bool down = scale < 1;
  entries.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    // With FullEdge, pixel centres at half positions are mapped. For example, 8 pixels to 4 gives
    // oldScale 2 and c = SrcLo + 0.5 + 2i.
    const float c = FullEdge ? float(SrcLo - 0.5f + (i + 0.5f) * oldScale) : float(SrcLo + i * oldScale);
    // When downscaling, the kernel is stretched by oldScale so its reach covers every source pixel
    // under the destination pixel.
    const float reach = down ? w * oldScale : w;
    TMappingTableEntry& entry = entries[size_t(i)];
    for (int32_t j = int32_t(std::floor(c - reach)); j <= int32_t(std::ceil(c + reach)); ++j) {
      const float k = down ? ScaleKernel(FQuality, float((c - j) * scale)) : ScaleKernel(FQuality, c - j);
      // Downscaled weights are multiplied by scale, so the stretched kernel still sums to about
      // 256.
      const int32_t weight = int32_t(RoundHalfEven(double(k) * 256 * (down ? scale : 1.0)));
      // Clamping repeats the border pixel for taps beyond the source, and zero-weight taps are
      // dropped.
      if (weight != 0) entry.push_back(TMappingTablePoint{std::clamp(j, SrcLo, SrcHi - 1), weight});
    }
    // If every weight rounded to zero, the pixel under the centre is taken whole.
    if (entry.empty()) entry.push_back(TMappingTablePoint{std::clamp(int32_t(std::floor(c)), SrcLo, SrcHi - 1), 256});
    Normalise(entry);
  }
  return entries;
}

}  // namespace velvorin
