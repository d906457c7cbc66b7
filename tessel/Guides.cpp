/*
 * Implements the guide list over a vector. Add appends, Items and SetItems check the index and
 * throw on a bad one, and Delete ignores a bad index.
 */
#include "tessel/Guides.h"

#include <stdexcept>

#include "platform/Format.h"

namespace velvorin {

int32_t TTesselGuidesCollection::Add(TTesselGuideOrientation Orientation, int32_t Position) {
  FItems.push_back(TTesselGuideItem{Orientation, Position});
  return Count() - 1;
}

void TTesselGuidesCollection::CheckIndex(int32_t Index) const {
  // Negative indices and indices at or past Count both raise std::out_of_range.
  if (Index < 0 || Index >= Count()) throw std::out_of_range(Format("Argument, %s, must be >= 0", "Index"));
}

const TTesselGuideItem& TTesselGuidesCollection::Items(int32_t Index) const {
  CheckIndex(Index);
  return FItems[size_t(Index)];
}

void TTesselGuidesCollection::SetItems(int32_t Index, const TTesselGuideItem& Value) {
  CheckIndex(Index);
  FItems[size_t(Index)] = Value;
}

void TTesselGuidesCollection::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  // Erasing shifts every later guide down by one, so an index held for a later guide then names
  // the next guide.
  FItems.erase(FItems.begin() + Index);
}

}  // namespace velvorin
