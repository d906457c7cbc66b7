#include "document/operations/Blur.h"

#include <algorithm>
#include <cmath>

#include "document/fonts/VectorBuffer.h"
#include "platform/Format.h"
#include "services/ProcessProgress.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace {

// Integer part plus one when a fraction is left (for values above 0).
int32_t CeilSingle(float Value) {
  const int32_t whole = int32_t(Value);
  return float(whole) < Value ? whole + 1 : whole;
}

// One line filtered in place or into Out, all sums in 64 bits (16-bit masks at
// large radii exceed 32 bits).
template <class TSample>
class TLineFilter {
 public:
  TLineFilter(const TBlurKernel& Kernel, int32_t MaxCount) : FN(Kernel.N), FRuns(size_t(MaxCount)) {
    FPrefix.resize(size_t(2 * FN + 1));
    FPrefix[0] = 0;
    for (int32_t k = -FN; k < FN; ++k) FPrefix[size_t(k + 1 + FN)] = FPrefix[size_t(k + FN)] + Kernel.Weight(k);
    FTotal = FPrefix[size_t(2 * FN)];
  }

  void Filter(const TSample* In, TSample* Out, int32_t Count) {
    BuildRuns(In, Count);
    const int64_t first = In[0], last = In[Count - 1];
    for (int32_t p = 0; p < Count; ++p) {
      const int32_t lo = std::min(p, FN);
      const int32_t hi = p + FN < Count ? FN : Count - p - 1;
      int64_t sum = 0;
      if (lo != FN) sum += first * (P(-lo) - P(-FN));
      for (int32_t k = -lo; k < hi;) {
        const TRun& run = FRuns[size_t(p + k)];
        const int32_t next = std::min(k + run.Length, hi);
        sum += int64_t(run.Value) * (P(next) - P(k));
        k = next;
      }
      if (hi != FN) sum += last * (P(FN) - P(hi));
      Out[p] = TSample(sum / FTotal);
    }
  }

 private:
  struct TRun {
    int32_t Length;  // positions from here to the end of the run
    int32_t Value;
  };

  int64_t P(int32_t K) const { return FPrefix[size_t(K + FN)]; }

  void BuildRuns(const TSample* In, int32_t Count) {
    FRuns[size_t(Count - 1)] = TRun{1, In[Count - 1]};
    for (int32_t p = Count - 2; p >= 0; --p)
      FRuns[size_t(p)] = In[p] == In[p + 1] ? TRun{FRuns[size_t(p + 1)].Length + 1, In[p]} : TRun{1, In[p]};
  }

  int32_t FN;
  std::vector<int64_t> FPrefix;
  int64_t FTotal = 0;
  std::vector<TRun> FRuns;
};

template <class TSample>
void BlurVariant(TTesselBitmap& Bitmap, const TBlurKernel& Kernel, TProcessProgress& Progress) {
  const int32_t w = Bitmap.Width(), h = Bitmap.Height();
  const int32_t longest = std::max(w, h);
  std::vector<TSample> line(static_cast<size_t>(longest)), filtered(static_cast<size_t>(longest));
  TLineFilter<TSample> filter(Kernel, longest);
  for (int32_t x = 0; x < w; ++x) {
    TTesselBitmapHelper::ReadVertLine(Bitmap, x, 0, h, line.data());
    // The runs are taken before any output is written, so the column filters in place.
    filter.Filter(line.data(), line.data(), h);
    TTesselBitmapHelper::WriteVertLine(Bitmap, x, 0, h, line.data());
    Progress.Step();
  }
  for (int32_t y = 0; y < h; ++y) {
    TTesselBitmapHelper::ReadHorzLine(Bitmap, 0, y, w, line.data());
    filter.Filter(line.data(), filtered.data(), w);
    TTesselBitmapHelper::WriteHorzLine(Bitmap, 0, y, w, filtered.data());
    Progress.Step();
  }
}

}  // namespace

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
