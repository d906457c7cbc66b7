/*
 * Start-up step that brings up the paint engine and then turns on exception handling for it.
 */
#include "services/startup/PaintCoreInit.h"

namespace velvorin {

TStartupShutdownPaintCoreInitTask::TStartupShutdownPaintCoreInitTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IPaintCore> PaintCore,
      std::shared_ptr<IUnhandledExceptionHandler> ExceptionHandler)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FPaintCore(std::move(PaintCore)),
      FExceptionHandler(std::move(ExceptionHandler)) {}

void TStartupShutdownPaintCoreInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupPaintCoreInit, [this] { Run(); });
}

void TStartupShutdownPaintCoreInitTask::Run() {
  FPaintCore->Initialize();
  // Runs only after Initialize returns, so when Initialize throws, the PaintCore source is not
  // enabled here; the PostRelease shut-down step disables it again.
  FExceptionHandler->Enable({TExceptionSource::PaintCore});
}

}  // namespace velvorin
