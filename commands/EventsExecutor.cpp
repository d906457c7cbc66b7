/*
 * Accepts only items that are command parameters whose id names an existing command. Each accepted
 * item goes to the factory under that command's name with the replay options.
 */
#include "commands/EventsExecutor.h"

#include "commands/EventsItem.h"
#include "files/events/Factory.h"

namespace velvorin {

bool TCommandEventsExecutor::CanExecute(TEventsItem* Item) {
  return dynamic_cast<TCommandEventsItem*>(Item) != nullptr;
}

bool TCommandEventsExecutor::Execute(TEventsItem* Item) {
  auto* parameter = dynamic_cast<TCommandEventsItem*>(Item);
  if (!parameter) return false;
  const TEventsItemID id = GetEventsItemID(*Item);
  // An id inside 1000–1999 can still lie past the last command name; the count check rejects it
  // before the name lookup.
  if (id == EventsItemNoID || !IsCommandEventsItemID(id) ||
      static_cast<size_t>(id - EventsCommandItemIDs) >= EnumCount<TCommandName>()) {
    Log::Warning("Unknown events item %s", Item->ClassType().Name());
    return false;
  }
  Log::Info("Executing events item %s", Item->ClassType().Name());
  const std::string name = CommandNameText(EventsItemIDToCommandName(id));
  FCommandFactory->Execute(name, std::unique_ptr<TCommandParameter>(parameter), ReplayOptions);
  return true;
}

}  // namespace velvorin
