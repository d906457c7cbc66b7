#pragma once
// The base of every start-up and shut-down step: the three collaborators each step
// takes first, the status message, and the guard that reports a failing step with
// its own error code.
#include <functional>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/StartupShutdown.h"

namespace velvorin {

class TStartupShutdownTaskBase : public IStartupShutdownTask {
 public:
  TStartupShutdownTaskBase(std::shared_ptr<IMessenger> Messenger,
                           std::shared_ptr<IErrorHandler> ErrorHandler,
                           std::shared_ptr<IPreferences> Preferences);

 protected:
  // Sends the status text with one more progress dot.
  void SendStatus(const std::string& Text);

  // The shape of a start-up step: status first, then the body; any exception is
  // logged and reported with the step's code and the close-application flag, which
  // ends the process.
  void RunStartup(const std::string& Status, TErrorCode Code, const std::function<void()>& Body);
  // The shape of a shut-down step: the body; any exception is logged and reported
  // with the step's code, and the driver goes on with the next step.
  void RunShutdown(TErrorCode Code, const std::function<void()>& Body);
  // Inside a step, the part that reads one of the user's files (What names it): a
  // damaged file must not stop the program, so its failure is logged and the step
  // goes on without it. False when it failed.
  bool ReadUserFile(const std::string& What, const std::function<void()>& Body);

  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IPreferences> FPreferences;

 private:
  void Report(TErrorCode Code, bool CloseApplication, const std::string& Failure);
};

}  // namespace velvorin
