/*
 * Start-up task that initializes the plug-in host, registers the built-in plug-ins with the host's
 * registry and then has the host register plug-ins from disk using the cache folder.
 */
#include "services/PluginInit.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownPluginInitTask::TStartupShutdownPluginInitTask(
    std::shared_ptr<IMessenger> messenger, std::shared_ptr<IErrorHandler> errorHandler,
    std::shared_ptr<IPreferences> preferences, std::shared_ptr<IPluginHost> pluginHost,
    std::vector<std::shared_ptr<IPluginHostInternalPlugin>> internalPlugins)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FPluginHost(std::move(pluginHost)),
      FInternalPlugins(std::move(internalPlugins)) {}

std::vector<TPluginRegisterItem> TStartupShutdownPluginInitTask::RegisterItems() {
  // The filter plug-in file is passed with true, the plug-ins folder with false.
  return {{GetFilterPluginFileName(), true}, {GetPluginsFolder(), false}};
}

void TStartupShutdownPluginInitTask::Execute() {
  RunStartup("Initializing Plugins", TErrorCode::StartupPluginInit, [this] { Run(); });
}

void TStartupShutdownPluginInitTask::Run() {
  FPluginHost->Initialize();
  // A null registry skips the built-in plug-ins, but registration from disk still runs.
  if (TPluginRegistry* registry = FPluginHost->GetRegistry())
    for (const auto& plugin : FInternalPlugins) plugin->Register(*registry);
  FPluginHost->RegisterPlugins(GetPluginCacheFolder(), RegisterItems());
}

}  // namespace velvorin
