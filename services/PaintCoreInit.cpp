/*
 * Start-up task that initializes the paint core and then enables unhandled-exception handling for
 * its source, run through RunStartup with a caption and its own error code.
 */
#include "services/PaintCoreInit.h"

namespace velvorin {

TStartupShutdownPaintCoreInitTask::TStartupShutdownPaintCoreInitTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPaintCore> paintCore,
      std::shared_ptr<IUnhandledExceptionHandler> exceptionHandler)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FPaintCore(std::move(paintCore)),
      FExceptionHandler(std::move(exceptionHandler)) {}

void TStartupShutdownPaintCoreInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupPaintCoreInit, [this] { Run(); });
}

void TStartupShutdownPaintCoreInitTask::Run() {
  FPaintCore->Initialize();
  // Reached only after Initialize returns; if Initialize throws, this line does not run.
  FExceptionHandler->Enable({TExceptionSource::PaintCore});
}

}  // namespace velvorin
