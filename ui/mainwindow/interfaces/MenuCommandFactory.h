#pragma once
// Runs a main-menu command by its class name, as links in welcome messages, palettes
// and the close paths ask.
#include <memory>
#include <string>

#include "ui/mainwindow/interfaces/MenuCommand.h"

namespace velvorin {

class IMenuCommandFactory {
 public:
  virtual ~IMenuCommandFactory() = default;
  // The command registered under that class name ("TSelectAllCommand"); an
  // unregistered name raises the container's resolution error.
  virtual std::shared_ptr<IMenuCommand> Get(const std::string& CommandName) = 0;
  // Runs the command when it is visible and enabled; an unknown name or a failing
  // command is logged and never reaches the caller.
  virtual void Execute(const std::string& CommandName) = 0;
};

}  // namespace velvorin
