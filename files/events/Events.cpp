/*
 * Implements the event list as a mutex-guarded vector of owned items; every member function here
 * takes the lock, and the pointers it hands out stay owned by the list.
 */
#include "files/events/Events.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Format.h"

namespace velvorin {

TEventsItem* TEvents::GetItem(int32_t Index) const {
  std::lock_guard lock(FLock);
  // An index outside 0 .. Count - 1, a negative one included, gives null rather than throwing.
  if (Index < 0 || Index >= static_cast<int32_t>(FItems.size())) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

void TEvents::Add(std::unique_ptr<TEventsItem> Item) {
  std::lock_guard lock(FLock);
  if (Item) FItems.push_back(std::move(Item));
}

void TEvents::Insert(int32_t Index, std::unique_ptr<TEventsItem> Item) {
  // Checked before locking, so a null item never touches the list.
  if (!Item) return;
  std::lock_guard lock(FLock);
  const int32_t count = static_cast<int32_t>(FItems.size());
  if (Index < 0 || Index > count) {
    // Thrown while the lock is held; the lock_guard releases the lock and the item is freed with
    // the parameter.
    throw std::out_of_range(Format("Argument out of range: index %d of %d items", Index, count));
  }
  FItems.insert(FItems.begin() + Index, std::move(Item));
}

std::unique_ptr<TEventsItem> TEvents::Remove(const TEventsItem* Item, bool Release) {
  if (!Item) return nullptr;
  std::lock_guard lock(FLock);
  // Matches by address only, so an equal but distinct item is not found.
  const auto it = std::find_if(FItems.begin(), FItems.end(),
                               [Item](const std::unique_ptr<TEventsItem>& P) { return P.get() == Item; });
  if (it == FItems.end()) return nullptr;
  std::unique_ptr<TEventsItem> removed = std::move(*it);
  FItems.erase(it);
  // With Release, the removed item is freed when this function returns.
  if (Release) return nullptr;
  return removed;
}

void TEvents::Clear() {
  std::vector<std::unique_ptr<TEventsItem>> released;
  {
    std::lock_guard lock(FLock);
    // The items are swapped out under the lock and freed after it is released, when released goes
    // out of scope, so item destructors run unlocked.
    released.swap(FItems);
  }
}

std::vector<TEventsItem*> TEvents::AllItems() const {
  std::lock_guard lock(FLock);
  std::vector<TEventsItem*> items;
  items.reserve(FItems.size());
  // A snapshot: a later removal frees the item that a pointer here refers to.
  for (const auto& item : FItems) items.push_back(item.get());
  return items;
}

}  // namespace velvorin
