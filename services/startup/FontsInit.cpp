/*
 * Start-up step that initializes the fonts manager: the constructor passes the three common
 * services to the base and keeps the manager, and Execute runs Run through RunStartup under the
 * text "Loading Fonts".
 */
#include "services/startup/FontsInit.h"

namespace velvorin {

TStartupShutdownFontsInitTask::TStartupShutdownFontsInitTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IFontsManager> FontsManager)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FFontsManager(std::move(FontsManager)) {}

void TStartupShutdownFontsInitTask::Execute() {
  RunStartup("Loading Fonts", TErrorCode::StartupFontsInit, [this] { Run(); });
}

void TStartupShutdownFontsInitTask::Run() {
  FFontsManager->Initialize();
}

}  // namespace velvorin
