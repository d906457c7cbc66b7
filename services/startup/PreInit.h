#pragma once
// Start-up step 1: the unhandled-exception handler takes over, the user folders
// exist, the preferences are loaded and, when the Logging preference is on, the log
// file of this run is opened.
#include <ctime>
#include <memory>
#include <string>

#include "services/interfaces/UnhandledExceptionHandler.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownPreInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject =
      velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IUnhandledExceptionHandler>;
  TStartupShutdownPreInitTask(std::shared_ptr<IMessenger> Messenger,
                              std::shared_ptr<IErrorHandler> ErrorHandler,
                              std::shared_ptr<IPreferences> Preferences,
                              std::shared_ptr<IUnhandledExceptionHandler> ExceptionHandler);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PreInit; }
  void Execute() override;

  // "DDMMYYYY-hhnnss.log" of a local time.
  static std::string LogFileName(const std::tm& LocalTime);

 private:
  void Run();
  std::shared_ptr<IUnhandledExceptionHandler> FExceptionHandler;
};

}  // namespace velvorin
