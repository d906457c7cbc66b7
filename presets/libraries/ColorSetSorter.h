#pragma once
// Sorts a swatch list in place by hue, saturation or lightness: a stable ascending
// bubble sort, reversed as a whole for descending order.
#include <vector>

#include "presets/interfaces/ColorSetLibrary.h"

namespace velvorin {

class TColorSetSorter {
 public:
  explicit TColorSetSorter(std::vector<TColorRGB8>& Swatches) : FSwatches(Swatches) {}

  void Sort(TColorSetSortOrder Order, bool Dsc);
  // Hue in degrees, saturation or lightness from 0 to 1.
  static float Key(const TColorRGB8& Color, TColorSetSortOrder Order);

 private:
  std::vector<TColorRGB8>& FSwatches;
};

}  // namespace velvorin
