#pragma once
// The numbering of recorded tool actions: a tool events item of kind K is registered
// under 2000 + K; 2000 .. 2999 is the tool range.
#include <cstdint>
#include <string>

#include "files/events/Factory.h"
#include "services/Log.h"

#include "tools/interfaces/ToolEvents.h"

namespace velvorin {

constexpr int32_t GetToolEventsItemType(TToolEventsID ID) { return 2000 + static_cast<int32_t>(ID); }
constexpr bool IsToolEventsItemType(int32_t TypeID) { return TypeID >= 2000 && TypeID <= 2999; }
constexpr TToolEventsID GetToolEventsID(int32_t TypeID) { return static_cast<TToolEventsID>(uint8_t(TypeID - 2000)); }

// What a tool's events executor replays: Item as TItem when it is one and its class
// is registered (logged "Executing events item %s" for TExecutor), else null (logged
// "Unknown events item %s").
template <class TItem, class TExecutor>
TItem* AcceptToolEventsItem(TEventsItem* Item) {
  auto* item = dynamic_cast<TItem*>(Item);
  const std::string name = Item ? Item->ClassType().Name() : std::string("nil");
  if (!item || !IsEventsItemRegistered(item->ClassType())) {
    TLog<TExecutor>::Warning("Unknown events item %s", name);
    return nullptr;
  }
  TLog<TExecutor>::Info("Executing events item %s", name);
  return item;
}

}  // namespace velvorin
