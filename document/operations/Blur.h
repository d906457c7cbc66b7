#pragma once
// Gaussian blur of a grey mask (Gray8 or Gray16), separable and driven by runs of
// equal samples, so uniform areas cost almost nothing. Used to feather selections
// and to soften the edges of new selection masks.
#include <cstdint>
#include <functional>
#include <vector>

#include "services/ProcessProgress.h"
#include "tessel/Bitmap.h"

namespace velvorin {

// The integer kernel: weights for the offsets -n .. n, 255 at the centre.
struct TBlurKernel {
  int32_t N = 0;
  std::vector<int32_t> Weights;  // index k + N
  int32_t Weight(int32_t K) const { return Weights[size_t(K + N)]; }
};

// Division of sums below 2^63 by a fixed divisor as a multiplication and a shift:
// with S = 63 + ceil(log2 D) and M = ceil(2^S / D), (N * M) shr S is N div D exactly
// (Granlund and Montgomery), for every N the blur's sums can reach.
class TExactDivisor {
 public:
  explicit TExactDivisor(uint64_t Divisor);
  uint64_t Divide(uint64_t N) const { return uint64_t((N * FMultiplier) >> FShift); }

 private:
  unsigned __int128 FMultiplier = 0;
  unsigned FShift = 0;
};

// The kernel whose weights fall to 1/255 at Radius.
TBlurKernel BlurKernel(float Radius);

// False, nothing done, for an empty bitmap or Radius 0. Raises ENotSupportedException
// for formats other than Gray8 and Gray16. Steps the progress once per column and row.
bool Blur(TTesselBitmap& Bitmap, float Radius, const TProcessProgressEvent& OnProgress = nullptr);

}  // namespace velvorin
