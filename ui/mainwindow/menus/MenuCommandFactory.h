#pragma once
// Finds menu commands by class name in the container, and runs one by name for
// callers without a menu item (palettes, welcome messages, the close paths).
#include <memory>

#include "platform/Container.h"
#include "services/Log.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"
#include "ui/mainwindow/menus/MenuCommandStatus.h"

namespace velvorin {

class TMenuCommandFactory : public IMenuCommandFactory {
 public:
  using TInject = velvorin::TInject<TContainer, IMenuCommandStatus>;
  TMenuCommandFactory(std::shared_ptr<TContainer> Container, std::shared_ptr<IMenuCommandStatus> MenuStatus);

  std::shared_ptr<IMenuCommand> Get(const std::string& CommandName) override;
  // Logs "Executing menu command %s"; an unknown name or a failure is logged, not raised.
  void Execute(const std::string& CommandName) override;

 private:
  using Log = TLog<TMenuCommandFactory>;
  // Not owned: the container owns the factory.
  std::weak_ptr<TContainer> FContainer;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
};

}  // namespace velvorin
