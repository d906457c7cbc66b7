/*
 * Start-up step that shows "Initializing Tools" and calls Initialize on the injected tools.
 * Anything thrown is reported with StartupToolsInit and the close-application flag.
 */
#include "services/startup/ToolsInit.h"

namespace velvorin {

TStartupShutdownToolsInitTask::TStartupShutdownToolsInitTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<ITools> Tools)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FTools(std::move(Tools)) {}

void TStartupShutdownToolsInitTask::Execute() {
  RunStartup("Initializing Tools", TErrorCode::StartupToolsInit, [this] { Run(); });
}

// Run holds the whole body and is kept separate so that RunStartup can guard it.
void TStartupShutdownToolsInitTask::Run() {
  FTools->Initialize();
}

}  // namespace velvorin
