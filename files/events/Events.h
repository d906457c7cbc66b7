#pragma once
// A document's event list: the operations done on it, in order, as events items,
// with the list's protection. The list owns its items. A painting tool appends its
// strokes from its own thread while the recovery copy or a save reads the list on
// another, so the list itself is guarded: appending, counting, indexing and copying
// may come from any thread. An item is not changed once it is in the list.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "files/events/Item.h"
#include "files/events/Protection.h"

namespace velvorin {

class TEvents {
 public:
  // The version of the recordings this list is written as.
  static constexpr int32_t CurrentVersion = 8;

  TEvents() = default;
  TEvents(const TEvents&) = delete;
  TEvents& operator=(const TEvents&) = delete;

  // The item at Index, or null outside 0 .. Count - 1.
  TEventsItem* GetItem(int32_t Index) const;
  int32_t Count() const {
    std::lock_guard lock(FLock);
    return static_cast<int32_t>(FItems.size());
  }
  int32_t Version() const { return FVersion; }
  TEventsProtection& Protection() { return FProtection; }
  const TEventsProtection& Protection() const { return FProtection; }

  // Appends and takes ownership; a null item is ignored.
  void Add(std::unique_ptr<TEventsItem> Item);
  // Inserts at Index (0 .. Count) and takes ownership; a null item is ignored.
  // Raises std::out_of_range for any other index (the item is then released).
  void Insert(int32_t Index, std::unique_ptr<TEventsItem> Item);
  // Removes the first occurrence of exactly this item. With Release the item is
  // freed; without, it is handed back and the caller owns it. Null when the item is
  // not in the list (or was freed).
  std::unique_ptr<TEventsItem> Remove(const TEventsItem* Item, bool Release);
  // Frees every item; the protection stays.
  void Clear();
  // The current items; they stay owned by the list.
  std::vector<TEventsItem*> AllItems() const;

 private:
  mutable std::mutex FLock;
  std::vector<std::unique_ptr<TEventsItem>> FItems;
  int32_t FVersion = CurrentVersion;
  TEventsProtection FProtection;
};

}  // namespace velvorin
