/*
 * Runs shut-down step 4 through the base's shut-down runner with its error code. Unlike the
 * start-up steps, it passes no progress label.
 */
#include "services/DefaultRelease.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownDefaultReleaseTask::TStartupShutdownDefaultReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IStandardResources> resources,
      std::shared_ptr<IClipboard> clipboard)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FResources(std::move(resources)),
      FClipboard(std::move(clipboard)) {}

void TStartupShutdownDefaultReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownDefaultRelease, [this] { Run(); });
}

void TStartupShutdownDefaultReleaseTask::Run() {
  // Preferences are written to Preferences.xml in the user data folder before the clipboard is
  // cleared and the resources are released.
  FPreferences->SaveTo(GetPreferencesFileName());
  FClipboard->ClearData();
  FResources->Release();
}

}  // namespace velvorin
