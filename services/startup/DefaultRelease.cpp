/*
 * Runs the shut-down release step through RunShutdown with its error code. Run saves the
 * preferences to their file, clears the clipboard's data and releases the standard resources, in
 * that order. The preferences come from the base class, while resources and clipboard are kept by
 * this task.
 */
#include "services/startup/DefaultRelease.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownDefaultReleaseTask::TStartupShutdownDefaultReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IStandardResources> Resources,
      std::shared_ptr<IClipboard> Clipboard)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FResources(std::move(Resources)),
      FClipboard(std::move(Clipboard)) {}

void TStartupShutdownDefaultReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownDefaultRelease, [this] { Run(); });
}

void TStartupShutdownDefaultReleaseTask::Run() {
  // The preferences file is written first, before the clipboard is cleared and the resources are
  // released.
  FPreferences->SaveTo(GetPreferencesFileName());
  FClipboard->ClearData();
  FResources->Release();
}

}  // namespace velvorin
