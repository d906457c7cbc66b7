/*
 * Converts between command names and events item ids by adding or subtracting the base, and tests
 * whether an id lies in 1000–1999.
 */
#include "commands/EventsItem.h"

namespace velvorin {

TEventsItemID CommandNameToEventsItemID(TCommandName Name) {
  return EventsCommandItemIDs + static_cast<TEventsItemID>(Name);
}

TCommandName EventsItemIDToCommandName(TEventsItemID ID) {
  return static_cast<TCommandName>(static_cast<uint8_t>(ID - EventsCommandItemIDs));
}

bool IsCommandEventsItemID(TEventsItemID ID) { return ID >= 1000 && ID <= 1999; }

}  // namespace velvorin
