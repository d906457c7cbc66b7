/*
 * Built once on first use: lower half is a line of slope 1.39215 through (16384, 16384), clamped
 * at 0; upper half mirrors it, t[32768 − i] = 32768 − t[i].
 */
#include "paintcore/brushmethod/DefaultContrastTable.h"

#include <algorithm>
#include <cmath>

namespace velvorin {

const std::array<uint16_t, 32769>& DefaultContrastTable() {
  static const std::array<uint16_t, 32769> table = [] {
    std::array<uint16_t, 32769> t{};
    for (int i = 0; i <= 16384; ++i) {
      const double v = std::nearbyint(16384.0 - (16384 - i) * 1.39215);
      t[i] = static_cast<uint16_t>(std::clamp(v, 0.0, 16384.0));
      t[32768 - i] = static_cast<uint16_t>(32768 - t[i]);
    }
    return t;
  }();
  return table;
}

}  // namespace velvorin
