#pragma once
// Runs a main-menu command by its class name, as links in welcome messages ask.
#include <string>

namespace velvorin {

class IMenuCommandFactory {
 public:
  virtual ~IMenuCommandFactory() = default;
  // Runs the command when it is visible and enabled; an unknown name or a failing
  // command is logged and never reaches the caller.
  virtual void Execute(const std::string& CommandName) = 0;
};

}  // namespace velvorin
