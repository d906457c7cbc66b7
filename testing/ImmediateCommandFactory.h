#pragma once
// A command factory that runs actions at once on the calling thread, refusing them
// while told the interface is blocked, for tests of what runs its work through the
// factory without the commands themselves.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/interfaces/Command.h"

namespace velvorin::testing {

class TImmediateCommandFactory : public ICommandFactory {
 public:
  using ICommandFactory::Execute;
  void Execute(const std::string&, std::unique_ptr<TCommandParameter>, TCommandOptions) override {}
  void Execute(bool, TCommandAction Action, TCommandOptions Options) override {
    ++Requests;
    LastOptions = Options;
    if (Blocked && !Options.Contains(TCommandOption::IgnoreBlockedUserInteraction)) return;
    try {
      Action();
    } catch (const std::exception&) {
      ++Errors;
    }
  }
  std::vector<std::string> GetExecuting() override { return {}; }
  bool Blocked = false;
  int Requests = 0, Errors = 0;
  TCommandOptions LastOptions;
};

}  // namespace velvorin::testing
