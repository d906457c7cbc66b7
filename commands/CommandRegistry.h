#pragma once
// The table of every document command: its name, its class and the parameter class
// it takes. Registration reads it, so a command is added in one place; requesters'
// tests read it to check that what they send is what the command takes.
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
  // Whether a request's parameter is of the class the command takes (null for a
  // command that takes none).
  bool (*Takes)(const TCommandParameter* Parameter);
};

// TParameter: the class the command reads its request from (void: none); recorded
// when it is an events item.
template <class TCommand, class TParameter = void>
TCommandRegistration CommandEntry(TCommandName Name) {
  const TEventsItemClass* recorded = nullptr;
  bool (*takes)(const TCommandParameter*) = [](const TCommandParameter* P) { return P == nullptr; };
  if constexpr (!std::is_void_v<TParameter>) {
    static_assert(std::is_base_of_v<TCommandParameter, TParameter>);
    if constexpr (std::is_base_of_v<TCommandEventsItem, TParameter>) recorded = &TEventsItemClass::Of<TParameter>();
    takes = [](const TCommandParameter* P) { return dynamic_cast<const TParameter*>(P) != nullptr; };
  }
  return TCommandRegistration{Name, typeid(TCommand), MakeServiceFactory<ICommand, TCommand>(), recorded, takes};
}

// The entry of that command; null for a name no command has.
const TCommandRegistration* FindCommandRegistration(const std::string& CommandName);

const std::vector<TCommandRegistration>& CommandRegistrations();

// Every command into the types registry (not singletons) and every recordable
// parameter class into the events item registry.
void RegisterCommands();
// The same straight into a container (tests).
void RegisterCommands(TContainer& Container);

}  // namespace velvorin
