#pragma once
// The process-wide registry of events-item classes by numeric ID. The stored form of
// an item carries no class name: recordings keep the ID beside it, and this registry
// turns the ID back into a class. Item modules register their classes explicitly
// from their folder's registration at start-up; afterwards the registry is only read.
#include <cstdint>
#include <memory>

#include "files/events/Item.h"

namespace velvorin {

using TEventsItemID = int32_t;
inline constexpr TEventsItemID EventsItemNoID = -1;

// ID ranges: the start plus the ordinal of TCommandName, TToolEventsID or
// TPresetEventsID.
inline constexpr TEventsItemID EventsCommandItemIDs = 1000;
inline constexpr TEventsItemID EventsToolItemIDs = 2000;
inline constexpr TEventsItemID EventsPresetItemIDs = 3000;

// Adds the pair unless the ID is present already (the first registration stays).
// Negative IDs are refused. True when added.
bool RegisterEventsItem(TEventsItemID ID, const TEventsItemClass& ItemClass);
template <class T>
bool RegisterEventsItem(TEventsItemID ID) {
  return RegisterEventsItem(ID, TEventsItemClass::Of<T>());
}

// A new item of the class registered under ID, Reset to its defaults; null for an
// ID that is not registered.
std::unique_ptr<TEventsItem> CreateEventsItem(TEventsItemID ID);
bool HasEventsItemID(TEventsItemID ID);
// The ID of exactly this class (not a base class), or EventsItemNoID.
TEventsItemID GetEventsItemID(const TEventsItemClass& ItemClass);
// The ID of the item's class; an unknown item (UnknownItem.h) answers the ID it was read with.
TEventsItemID GetEventsItemID(const TEventsItem& Item);
bool IsEventsItemRegistered(const TEventsItemClass& ItemClass);

}  // namespace velvorin
