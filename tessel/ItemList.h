#pragma once
// The ordered list of owned items behind the layer and overlay collections: items
// join at the end, leave when freed, and move to a clamped position.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tessel/ThreadPersistent.h"

namespace velvorin {

template <class TItem>
class TTesselItemList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TItem* Last() const { return FItems.back(); }
  TItem* operator[](size_t Index) const { return FItems[Index]; }
  typename std::vector<TItem*>::const_iterator begin() const { return FItems.begin(); }
  typename std::vector<TItem*>::const_iterator end() const { return FItems.end(); }

  // The item at Index; outside the list raises, naming the collection.
  TItem* At(int32_t Index, const char* Collection) const {
    if (Index < 0 || Index >= Count())
      throw std::out_of_range(std::string(Collection) + ".Items: index out of range");
    return FItems[size_t(Index)];
  }
  void Append(TItem* Item) { FItems.push_back(Item); }
  void Remove(const TItem* Item) {
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end()) FItems.erase(it);
  }
  // -1 when the item is not in the list.
  int32_t IndexOf(const TItem* Item) const {
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
  }
  // Moves Item to Value clamped to the list; the move happens inside Owner's update
  // when the item is visible. False when it stays where it is.
  bool MoveTo(TTesselPersistent& Owner, const TItem* Item, int32_t Value, bool Visible) {
    const int32_t current = IndexOf(Item);
    Value = std::clamp(Value, 0, Count() - 1);
    if (current < 0 || Value == current) return false;
    auto move = [&] {
      TItem* item = FItems[size_t(current)];
      FItems.erase(FItems.begin() + current);
      FItems.insert(FItems.begin() + Value, item);
    };
    if (Visible)
      InsideUpdate(Owner, move);
    else
      move();
    return true;
  }

 private:
  std::vector<TItem*> FItems;
};

}  // namespace velvorin
