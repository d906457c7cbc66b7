/*
 * Builds a table with one value for each slider position, 0 to Max, in two straight pieces that
 * meet at Center. ValueOf answers by indexing the table, and PositionOf by searching it from both
 * ends. With 6, 3200 and 100, the break falls at position 6 + 3194 / 3 = 1070, whose value is
 * exactly 100.
 */
#include "ui/tooloptions/brush/ZoomMapping.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Format.h"

namespace velvorin {

TMapping::TMapping(int32_t Min, int32_t Max, int32_t Center) {
  FValues.assign(size_t(std::max(0, Max) + 1), 0);
  const int32_t b = Min + (Max - Min) / 3;
  for (int32_t j = 0; j <= b && j <= Max; ++j)
    FValues[size_t(j)] = std::max(Min, int32_t(std::nearbyint(j * (double(Center) / b))));
  for (int32_t i = b + 1; i <= Max; ++i)
    FValues[size_t(i)] =
        std::min(Max, Center + int32_t(std::nearbyint((i - b) * double(Max - Center) / double(Max - b))));
  // Pins the ends so position Min gives Min and position Max gives Max, whatever the rounding of
  // the two pieces left there.
  if (Min >= 0 && Min <= Max) FValues[size_t(Min)] = Min;
  if (Max >= 0) FValues[size_t(Max)] = Max;
}

int32_t TMapping::ValueOf(double Position) const {
  const auto index = static_cast<int64_t>(std::nearbyint(Position));
  if (index < 0 || index >= static_cast<int64_t>(FValues.size()))
    throw std::out_of_range(Format("Mapping index %d out of range", static_cast<int>(index)));
  return FValues[size_t(index)];
}

int32_t TMapping::PositionOf(double Value) const {
  const auto value = static_cast<int32_t>(std::nearbyint(Value));
  const auto last = static_cast<int32_t>(FValues.size()) - 1;
  // Finds the first position whose value reaches Value and the last whose value does not pass it,
  // then takes their middle. For PositionOf(6) in the zoom table, positions 0 to 69 all give 6, so
  // low is 0, high is 69 and the result is 34.
  int32_t low = 0, high = 0;
  for (int32_t i = 0; i <= last; ++i) {
    if (FValues[size_t(i)] == value) {
      low = i;
      break;
    }
    if (FValues[size_t(i)] > value) {
      low = std::max(0, i - 1);
      break;
    }
  }
  for (int32_t i = last; i >= 0; --i) {
    if (FValues[size_t(i)] == value) {
      high = i;
      break;
    }
    if (FValues[size_t(i)] < value) {
      high = std::min(last, i + 1);
      break;
    }
  }
  return low + (high - low) / 2;
}

}  // namespace velvorin
