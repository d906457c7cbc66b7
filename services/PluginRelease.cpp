/*
 * Shut-down task whose Execute hands Run to the base class's RunShutdown with the
 * ShutdownPluginRelease error code; Run only calls Release on the plug-in host.
 */
#include "services/PluginRelease.h"

namespace velvorin {

TStartupShutdownPluginReleaseTask::TStartupShutdownPluginReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPluginHost> pluginHost)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FPluginHost(std::move(pluginHost)) {}

void TStartupShutdownPluginReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownPluginRelease, [this] { Run(); });
}

void TStartupShutdownPluginReleaseTask::Run() {
  FPluginHost->Release();
}

}  // namespace velvorin
