/*
 * Start-up task that loads the fonts: Execute passes Run to RunStartup with the status text
 * "Loading Fonts" and the code StartupFontsInit, and Run only asks the fonts manager to
 * initialise.
 */
#include "services/FontsInit.h"

namespace velvorin {

TStartupShutdownFontsInitTask::TStartupShutdownFontsInitTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IFontsManager> fontsManager)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FFontsManager(std::move(fontsManager)) {}

void TStartupShutdownFontsInitTask::Execute() {
  RunStartup("Loading Fonts", TErrorCode::StartupFontsInit, [this] { Run(); });
}

void TStartupShutdownFontsInitTask::Run() {
  FFontsManager->Initialize();
}

}  // namespace velvorin
