/*
 * Names a registered events item ID for error reports: it finds which of the three ID ranges holds
 * the ID, then takes the enumeration name at the ID's offset in that range and adds a suffix that
 * names the range.
 */
#include "files/events/ItemKinds.h"

#include "commands/interfaces/Command.h"
#include "platform/Format.h"
#include "presets/interfaces/PresetEvents.h"
#include "tools/interfaces/ToolEvents.h"

namespace velvorin {

namespace {
// The name of ordinal ID - First in TEnum with Suffix; empty when the ordinal is not one.
template <class TEnum>
std::string KindInRange(TEventsItemID ID, TEventsItemID First, const char* Suffix) {
  // Example: ID = EventsToolItemIDs + 2 gives ordinal 2, so the result is the name of
  // TToolEventsID ordinal 2 plus "Tool". An ordinal past the enumeration gives the empty text.
  const TEventsItemID ordinal = ID - First;
  if (ordinal < 0 || ordinal >= static_cast<TEventsItemID>(EnumCount<TEnum>())) return {};
  return EnumName(static_cast<TEnum>(ordinal)) + Suffix;
}
}  // namespace

std::string EventsItemKindText(TEventsItemID ID) {
  std::string kind;
  if (ID >= EventsCommandItemIDs && ID < EventsToolItemIDs)
    kind = KindInRange<TCommandName>(ID, EventsCommandItemIDs, "Command");
  else if (ID >= EventsToolItemIDs && ID < EventsPresetItemIDs)
    kind = KindInRange<TToolEventsID>(ID, EventsToolItemIDs, "Tool");
  else if (ID >= EventsPresetItemIDs && ID < EventsPresetItemIDs + 1000)
    kind = KindInRange<TPresetEventsID>(ID, EventsPresetItemIDs, "Preset");
  return kind.empty() ? Format("Unknown (%d)", ID) : kind;
}

}  // namespace velvorin
