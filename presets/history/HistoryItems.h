#pragma once
// A most-recently-used list: newest first, at most Limit entries, an entry used
// again moved to the front instead of repeated. Storage for one more than the limit
// is reserved up front, so an insertion before the trim never allocates.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace velvorin {

template <class T, int32_t Limit, class TEqual = std::equal_to<T>>
class THistoryItems {
 public:
  THistoryItems() { FItems.reserve(size_t(Limit) + 1); }

  int32_t IndexOf(const T& Value) const {
    const auto found = std::find_if(FItems.begin(), FItems.end(), [&](const T& Item) { return TEqual()(Item, Value); });
    return found == FItems.end() ? -1 : int32_t(found - FItems.begin());
  }
  void Insert(const T& Value) {
    const int32_t index = IndexOf(Value);
    if (index == 0) return;
    if (index > 0)
      std::rotate(FItems.begin(), FItems.begin() + index, FItems.begin() + index + 1);
    else
      FItems.insert(FItems.begin(), Value);
    Trim();
  }
  void Append(const T& Value) {
    FItems.push_back(Value);
    Trim();
  }
  void Remove(const T& Value) {
    const int32_t index = IndexOf(Value);
    if (index >= 0) FItems.erase(FItems.begin() + index);
  }
  const T& GetItem(int32_t Index) const {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("History index out of range");
    return FItems[size_t(Index)];
  }
  int32_t Count() const { return int32_t(FItems.size()); }
  void Clear() { FItems.clear(); }

 private:
  void Trim() {
    if (Count() > Limit) FItems.pop_back();
  }

  std::vector<T> FItems;
};

// Session keys "Prefix.1", "Prefix.2", ... for list entries 0, 1, ...
inline constexpr int32_t MaxHistorySessionKeys = 99999;

}  // namespace velvorin
