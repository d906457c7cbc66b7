#pragma once
// The table of every document command: its name, its class and, for a recordable
// command, its parameter class. Registration reads it, so a command is added in one
// place.
#include <typeindex>
#include <vector>

#include "commands/EventsItem.h"
#include "platform/Container.h"

namespace velvorin {

struct TCommandRegistration {
  TCommandName Name;
  std::type_index Type;
  TServiceFactory Factory;
  // Null for a command whose parameter is not recorded.
  const TEventsItemClass* Parameter;
};

template <class TCommand, class TParameter = void>
TCommandRegistration CommandEntry(TCommandName Name) {
  const TEventsItemClass* parameter = nullptr;
  if constexpr (!std::is_void_v<TParameter>) {
    static_assert(std::is_base_of_v<TCommandEventsItem, TParameter>);
    parameter = &TEventsItemClass::Of<TParameter>();
  }
  return TCommandRegistration{Name, typeid(TCommand), MakeServiceFactory<ICommand, TCommand>(), parameter};
}

const std::vector<TCommandRegistration>& CommandRegistrations();

// Every command into the types registry (not singletons) and every recordable
// parameter class into the events item registry.
void RegisterCommands();
// The same straight into a container (tests).
void RegisterCommands(TContainer& Container);

}  // namespace velvorin
