#include "services/startup/UserInterfaceRelease.h"

namespace velvorin {

TStartupShutdownUserInterfaceReleaseTask::TStartupShutdownUserInterfaceReleaseTask(
    std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
    std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IPalettes> Palettes,
    std::shared_ptr<IKeyboardShortcuts> KeyboardShortcuts, std::shared_ptr<IGestures> Gestures,
    std::shared_ptr<IControlSet> ControlSet)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FPalettes(std::move(Palettes)),
      FKeyboardShortcuts(std::move(KeyboardShortcuts)),
      FGestures(std::move(Gestures)),
      FControlSet(std::move(ControlSet)) {}

void TStartupShutdownUserInterfaceReleaseTask::Execute() {
  // Outside the guard: the icons belong to the shared resources, which may go before
  // the message boxes do, whatever happens in the body.
  FControlSet->SetMessageDialogImages(nullptr);
  RunShutdown(TErrorCode::ShutdownPluginRelease, [this] { Run(); });
}

void TStartupShutdownUserInterfaceReleaseTask::Run() {
  FKeyboardShortcuts->Release();
  FPalettes->Release();
  FGestures->Release();
}

}  // namespace velvorin
