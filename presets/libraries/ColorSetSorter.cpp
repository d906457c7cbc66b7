#include "presets/libraries/ColorSetSorter.h"

#include <algorithm>
#include <utility>

#include "tessel/ChannelConversation.h"

namespace velvorin {

float TColorSetSorter::Key(const TColorRGB8& Color, TColorSetSortOrder Order) {
  float h, s, l;
  RGB8ToHSL(Color, h, s, l);
  switch (Order) {
    case TColorSetSortOrder::Hue: return h * 360.0f;
    case TColorSetSortOrder::Saturation: return s;
    default: return l;
  }
}

void TColorSetSorter::Sort(TColorSetSortOrder Order, bool Dsc) {
  // Keys are worked out once: a bubble sort over 65,535 swatches would otherwise
  // convert billions of colours. The order of the result is the same.
  std::vector<std::pair<float, TColorRGB8>> keyed;
  keyed.reserve(FSwatches.size());
  for (const TColorRGB8& c : FSwatches) keyed.emplace_back(Key(c, Order), c);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& A, const auto& B) { return A.first < B.first; });
  for (size_t i = 0; i < keyed.size(); ++i) FSwatches[i] = keyed[i].second;
  if (Dsc) std::reverse(FSwatches.begin(), FSwatches.end());
}

}  // namespace velvorin
