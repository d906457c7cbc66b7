/*
 * Computes, for each column offset of a disk of radius R, how many rows above and below the centre
 * row the disk covers there.
 */
#include "document/operations/DiskFilter.h"

#include <cmath>
#include <cstdlib>

namespace velvorin {

std::vector<int16_t> DiskProfile(int32_t R) {
  std::vector<int16_t> heights(size_t(2 * R + 1));
  for (int32_t d = -R; d <= R; ++d) {
    if (d == 0) {
      heights[size_t(R)] = int16_t(R);
      continue;
    }
    // Each column is measured at its inner edge, so for R = 2 the offset 1 gives sqrt(4 - 0.25) ≈
    // 1.94, height 2, and the offset 2 gives sqrt(1.75) ≈ 1.32, height 1.
    const float off = float(std::abs(d)) - 0.5f;
    const float square = float(double(R) * R - double(off) * off);
    heights[size_t(d + R)] = int16_t(std::nearbyint(std::sqrt(square)));
  }
  return heights;
}

}  // namespace velvorin
