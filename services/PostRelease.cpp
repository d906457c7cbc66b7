/*
 * Shut-down task whose Execute hands Run to RunShutdown with the ShutdownPostRelease error code;
 * Run disables unhandled-exception handling for both the application and paint-core sources in one
 * call.
 */
#include "services/PostRelease.h"

namespace velvorin {

TStartupShutdownPostReleaseTask::TStartupShutdownPostReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IUnhandledExceptionHandler> exceptionHandler)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FExceptionHandler(std::move(exceptionHandler)) {}

void TStartupShutdownPostReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownPostRelease, [this] { Run(); });
}

void TStartupShutdownPostReleaseTask::Run() {
  FExceptionHandler->Disable({TExceptionSource::Application, TExceptionSource::PaintCore});
}

}  // namespace velvorin
