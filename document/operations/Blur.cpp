#include "document/operations/Blur.h"

#include <algorithm>
#include <cmath>

#include "document/fonts/VectorBuffer.h"
#include "platform/Format.h"
#include "services/ProcessProgress.h"
#include "tessel/BitmapHelper.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

// Integer part plus one when a fraction is left (for values above 0).
int32_t CeilSingle(float Value) {
  const int32_t whole = int32_t(Value);
  return float(whole) < Value ? whole + 1 : whole;
}

// One line of Count samples Stride apart, filtered in place: the runs of equal samples
// are taken before any output is written. All sums in 64 bits (16-bit masks at large
// radii exceed 32 bits).
template <class TSample>
class TLineFilter {
 public:
  TLineFilter(const TBlurKernel& Kernel, int32_t MaxCount) : FN(Kernel.N), FRuns(size_t(MaxCount)) {
    FPrefix.resize(size_t(2 * FN + 1));
    FPrefix[0] = 0;
    for (int32_t k = -FN; k < FN; ++k) FPrefix[size_t(k + 1 + FN)] = FPrefix[size_t(k + FN)] + Kernel.Weight(k);
    FTotal = FPrefix[size_t(2 * FN)];
    FDivide = TExactDivisor(uint64_t(FTotal));
  }

  void Filter(TSample* Line, int32_t Count, ptrdiff_t Stride) {
    BuildRuns(Line, Count, Stride);
    const int64_t first = Line[0], last = Line[(Count - 1) * Stride];
    for (int32_t p = 0; p < Count; ++p) {
      const int32_t lo = std::min(p, FN);
      const int32_t hi = p + FN < Count ? FN : Count - p - 1;
      // A window inside one run, the repeated edge samples included, gives that run's
      // value exactly: most of a mask is such windows, and they cost one look-up.
      const TRun& start = FRuns[size_t(p - lo)];
      const int32_t end = p - lo + start.Length;
      if (end >= p + hi && (hi == FN || end == Count)) {
        Line[p * Stride] = TSample(start.Value);
        continue;
      }
      int64_t sum = 0;
      if (lo != FN) sum += first * (P(-lo) - P(-FN));
      for (int32_t k = -lo; k < hi;) {
        const TRun& run = FRuns[size_t(p + k)];
        const int32_t next = std::min(k + run.Length, hi);
        sum += int64_t(run.Value) * (P(next) - P(k));
        k = next;
      }
      if (hi != FN) sum += last * (P(FN) - P(hi));
      Line[p * Stride] = TSample(FDivide.Divide(uint64_t(sum)));
    }
  }

 private:
  struct TRun {
    int32_t Length;  // positions from here to the end of the run
    int32_t Value;
  };

  int64_t P(int32_t K) const { return FPrefix[size_t(K + FN)]; }

  void BuildRuns(const TSample* Line, int32_t Count, ptrdiff_t Stride) {
    FRuns[size_t(Count - 1)] = TRun{1, Line[(Count - 1) * Stride]};
    for (int32_t p = Count - 2; p >= 0; --p) {
      const TSample v = Line[p * Stride];
      FRuns[size_t(p)] = v == Line[(p + 1) * Stride] ? TRun{FRuns[size_t(p + 1)].Length + 1, v} : TRun{1, v};
    }
  }

  int32_t FN;
  std::vector<int64_t> FPrefix;
  int64_t FTotal = 0;
  TExactDivisor FDivide{1};
  std::vector<TRun> FRuns;
};

// The mask in bands a tile wide (columns) or a tile high (rows): each band is read from
// the tiles once, its lines filtered in the band and the band written back once.
template <class TSample>
void BlurVariant(TTesselBitmap& Bitmap, const TBlurKernel& Kernel, TProcessProgress& Progress) {
  const int32_t w = Bitmap.Width(), h = Bitmap.Height();
  TLineFilter<TSample> filter(Kernel, std::max(w, h));
  TTesselTileManager& tiles = *Bitmap.TileManager();
  constexpr int32_t Band = TesselTileSize;
  std::vector<TSample> band(size_t(Band) * size_t(std::max(w, h)));
  for (int32_t x0 = 0; x0 < w; x0 += Band) {
    const int32_t bw = std::min(Band, w - x0);
    const int64_t stride = int64_t(bw) * int64_t(sizeof(TSample));
    tiles.ReadTileData(x0, 0, x0 + bw - 1, h - 1, band.data(), stride);
    for (int32_t c = 0; c < bw; ++c) {
      filter.Filter(band.data() + c, h, bw);
      Progress.Step();
    }
    tiles.WriteTileData(x0, 0, x0 + bw - 1, h - 1, band.data(), stride);
  }
  for (int32_t y0 = 0; y0 < h; y0 += Band) {
    const int32_t bh = std::min(Band, h - y0);
    const int64_t stride = int64_t(w) * int64_t(sizeof(TSample));
    tiles.ReadTileData(0, y0, w - 1, y0 + bh - 1, band.data(), stride);
    for (int32_t r = 0; r < bh; ++r) {
      filter.Filter(band.data() + size_t(r) * size_t(w), w, 1);
      Progress.Step();
    }
    tiles.WriteTileData(0, y0, w - 1, y0 + bh - 1, band.data(), stride);
  }
}

}  // namespace

TExactDivisor::TExactDivisor(uint64_t Divisor) {
  unsigned log2 = 0;
  while (log2 < 63 && (uint64_t(1) << log2) < Divisor) ++log2;
  FShift = 63 + log2;
  const unsigned __int128 one = 1;
  FMultiplier = ((one << FShift) + Divisor - 1) / Divisor;
}

TBlurKernel BlurKernel(float Radius) {
  const float g = std::sqrt(float(-double(Radius) * Radius / (2 * std::log(1.0 / 255))));
  const float s = float(2.0 * g * g);
  TBlurKernel kernel;
  kernel.N = CeilSingle(std::sqrt(float(double(s) * std::log(255.0))));
  kernel.Weights.assign(size_t(2 * kernel.N + 1), 0);
  kernel.Weights[size_t(kernel.N)] = 255;
  for (int32_t i = 1; i <= kernel.N; ++i) {
    const int32_t w = int32_t(std::trunc(255 * std::exp(-double(i) * i / s)));
    kernel.Weights[size_t(kernel.N - i)] = kernel.Weights[size_t(kernel.N + i)] = w;
  }
  return kernel;
}

bool Blur(TTesselBitmap& Bitmap, float Radius, const TProcessProgressEvent& OnProgress) {
  if (Bitmap.Empty() || Radius == 0) return false;
  InsideUpdate(Bitmap, [&] {
    const TTesselColorFormat format = Bitmap.ColorFormat();
    if (format != TTesselColorFormat::Gray8 && format != TTesselColorFormat::Gray16)
      throw ENotSupportedException(Format("Format %s is not supported", ColorFormatName(format)));
    const TBlurKernel kernel = BlurKernel(Radius);
    TProcessProgress progress;
    progress.OnPercentChanged = OnProgress;
    progress.Init(Bitmap.Width() + Bitmap.Height());
    if (format == TTesselColorFormat::Gray8)
      BlurVariant<uint8_t>(Bitmap, kernel, progress);
    else
      BlurVariant<uint16_t>(Bitmap, kernel, progress);
  });
  return true;
}

}  // namespace velvorin
