/*
 * Shut-down step that disables the Application and PaintCore exception sources, which PreInit and
 * PaintCoreInit enabled at start-up.
 */
#include "services/startup/PostRelease.h"

namespace velvorin {

TStartupShutdownPostReleaseTask::TStartupShutdownPostReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IUnhandledExceptionHandler> ExceptionHandler)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FExceptionHandler(std::move(ExceptionHandler)) {}

void TStartupShutdownPostReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownPostRelease, [this] { Run(); });
}

void TStartupShutdownPostReleaseTask::Run() {
  // UIFramework, which PreInit enabled together with Application, is left out of this list and so
  // stays enabled.
  FExceptionHandler->Disable({TExceptionSource::Application, TExceptionSource::PaintCore});
}

}  // namespace velvorin
