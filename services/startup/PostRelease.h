#pragma once
// Shut-down step 8: the handler of unhandled exceptions lets go of the application's
// and the paint engine's exceptions; the framework hook stays until the end.
#include <memory>

#include "services/interfaces/UnhandledExceptionHandler.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownPostReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IUnhandledExceptionHandler>;
  TStartupShutdownPostReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IUnhandledExceptionHandler> ExceptionHandler);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PostRelease; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IUnhandledExceptionHandler> FExceptionHandler;
};

}  // namespace velvorin
