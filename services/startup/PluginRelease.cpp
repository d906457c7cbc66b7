/*
 * Shut-down step that releases the plug-in host: Execute hands Run to RunShutdown with the
 * ShutdownPluginRelease code, and Run makes the single Release call.
 */
#include "services/startup/PluginRelease.h"

namespace velvorin {

// Keeps only the plug-in host beyond the common services.
TStartupShutdownPluginReleaseTask::TStartupShutdownPluginReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IPluginHost> PluginHost)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FPluginHost(std::move(PluginHost)) {}

void TStartupShutdownPluginReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownPluginRelease, [this] { Run(); });
}

void TStartupShutdownPluginReleaseTask::Run() {
  FPluginHost->Release();
}

}  // namespace velvorin
