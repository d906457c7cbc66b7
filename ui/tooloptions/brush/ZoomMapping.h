#pragma once
// A slider's positions mapped to values so that the first third of the slider covers
// Min to Center and the rest Center to Max: the brush popup's zoom slider, 6 % to
// 3200 % with 100 % a third of the way along.
#include <cstdint>
#include <vector>

namespace velvorin {

class TMapping {
 public:
  TMapping(int32_t Min, int32_t Max, int32_t Center);
  // Throws std::out_of_range "Mapping index %d out of range" outside the positions.
  int32_t ValueOf(double Position) const;
  // The middle of the run of positions that give Value.
  int32_t PositionOf(double Value) const;

 private:
  std::vector<int32_t> FValues;
};

}  // namespace velvorin
