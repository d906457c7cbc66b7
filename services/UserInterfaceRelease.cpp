#include "services/UserInterfaceRelease.h"

namespace velvorin {

TStartupShutdownUserInterfaceReleaseTask::TStartupShutdownUserInterfaceReleaseTask(
    std::shared_ptr<IMessenger> messenger, std::shared_ptr<IErrorHandler> errorHandler,
    std::shared_ptr<IPreferences> preferences, std::shared_ptr<IPalettes> palettes,
    std::shared_ptr<IKeyboardShortcuts> keyboardShortcuts, std::shared_ptr<IGestures> gestures,
    std::shared_ptr<IControlSet> controlSet)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FPalettes(std::move(palettes)),
      FKeyboardShortcuts(std::move(keyboardShortcuts)),
      FGestures(std::move(gestures)),
      FControlSet(std::move(controlSet)) {}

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
