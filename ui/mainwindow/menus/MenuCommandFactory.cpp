/*
 * Resolves menu commands from the container by class name. Execute runs one by name and logs any
 * std::exception from the lookup or the command instead of passing it on.
 */
#include "ui/mainwindow/menus/MenuCommandFactory.h"

#include <exception>

namespace velvorin {

TMenuCommandFactory::TMenuCommandFactory(std::shared_ptr<TContainer> Container,
                                         std::shared_ptr<IMenuCommandStatus> MenuStatus)
    : FContainer(Container), FMenuStatus(std::move(MenuStatus)) {}

std::shared_ptr<IMenuCommand> TMenuCommandFactory::Get(const std::string& CommandName) {
  // The container is held weakly and locked on each call. Once it is destroyed, every lookup
  // throws.
  const std::shared_ptr<TContainer> container = FContainer.lock();
  if (!container) throw EContainerError("The container is gone");
  std::shared_ptr<IMenuCommand> command = container->Resolve<IMenuCommand>(CommandName);
  if (!command) Log::Warning("Menu command %s does not exist", CommandName);
  return command;
}

void TMenuCommandFactory::Execute(const std::string& CommandName) {
  Log::Info("Executing menu command %s", CommandName);
  try {
    if (const std::shared_ptr<IMenuCommand> command = Get(CommandName)) command->Execute();
  } catch (const std::exception& e) {
    Log::Error(e, Format("Error executing menu command %s", CommandName));
  }
}

}  // namespace velvorin
