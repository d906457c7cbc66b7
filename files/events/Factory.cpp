/*
 * Implements the events-item registry as one map from ID to class behind a shared mutex.
 * Registration writes to it under an exclusive lock, while creation and the lookups read under a
 * shared lock.
 */
#include "files/events/Factory.h"

#include <map>
#include <mutex>
#include <shared_mutex>

#include "files/events/UnknownItem.h"
#include "services/Log.h"

namespace velvorin {

namespace {

// Filled at start-up, read afterwards; the lock only makes a late registration safe.
struct TEventsItemRegistry {
  std::shared_mutex Lock;
  std::map<TEventsItemID, const TEventsItemClass*> Classes;
};

TEventsItemRegistry& Registry() {
  // A function-local static built on first use, so a registration made during static
  // initialisation finds the registry ready.
  static TEventsItemRegistry registry;
  return registry;
}

}  // namespace

bool RegisterEventsItem(TEventsItemID ID, const TEventsItemClass& ItemClass) {
  if (ID < 0) {
    TLog<TEventsItem>::Error("Events item %s cannot be registered under %d", ItemClass.Name(), ID);
    return false;
  }
  auto& registry = Registry();
  std::unique_lock lock(registry.Lock);
  // emplace leaves an existing entry in place, so the first class registered under an ID stays.
  const bool added = registry.Classes.emplace(ID, &ItemClass).second;
  if (!added) {
    // The ID is known to be present here, so operator[] only reads the existing entry.
    TLog<TEventsItem>::Warning("Events item ID %d already holds %s; %s not registered", ID,
                               registry.Classes[ID]->Name(), ItemClass.Name());
  }
  return added;
}

std::unique_ptr<TEventsItem> CreateEventsItem(TEventsItemID ID) {
  const TEventsItemClass* itemClass = nullptr;
  {
    auto& registry = Registry();
    std::shared_lock lock(registry.Lock);
    const auto it = registry.Classes.find(ID);
    if (it == registry.Classes.end()) return nullptr;
    // Only the class pointer is copied under the lock; Create runs after the lock is released.
    itemClass = it->second;
  }
  return itemClass->Create();
}

bool HasEventsItemID(TEventsItemID ID) {
  auto& registry = Registry();
  std::shared_lock lock(registry.Lock);
  return registry.Classes.contains(ID);
}

TEventsItemID GetEventsItemID(const TEventsItemClass& ItemClass) {
  auto& registry = Registry();
  std::shared_lock lock(registry.Lock);
  // A linear scan in ascending ID order; if a class is registered under more than one ID, the
  // lowest one is returned.
  for (const auto& [id, itemClass] : registry.Classes)
    if (*itemClass == ItemClass) return id;
  return EventsItemNoID;
}

TEventsItemID GetEventsItemID(const TEventsItem& Item) {
  // An unknown item answers the ID it was read with, before any class lookup.
  if (const auto* unknown = dynamic_cast<const TUnknownEventsItem*>(&Item)) return unknown->ID();
  return GetEventsItemID(Item.ClassType());
}

bool IsEventsItemRegistered(const TEventsItemClass& ItemClass) {
  return GetEventsItemID(ItemClass) != EventsItemNoID;
}

}  // namespace velvorin
