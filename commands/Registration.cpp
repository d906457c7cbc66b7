/*
 * Registers the command infrastructure with the type registry, each entry as a singleton except
 * the events executor, which is added under its class name. It then calls RegisterCommands for the
 * individual commands.
 */
#include "commands/Registration.h"

#include "commands/Clipboard.h"
#include "commands/CommandFactory.h"
#include "commands/CommandRegistry.h"
#include "commands/EventsExecutor.h"
#include "commands/SelectionValidator.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterCommandsTypes() {
  TTypesRegistry::Add<ICommandFactory, TCommandFactory>().AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TCommandEventsExecutor>("TCommandEventsExecutor");
  TTypesRegistry::Add<ISelectionValidator, TSelectionValidator>().AsSingleton();
  TTypesRegistry::Add<ISystemClipboard, TQtSystemClipboard>().AsSingleton();
  TTypesRegistry::Add<IClipboard, TClipboard>().AsSingleton();
  RegisterCommands();
}

}  // namespace velvorin
