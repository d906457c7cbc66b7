/*
 * Plug-in start-up step: Run initializes the host, lets each built-in plug-in register itself in
 * the host's registry, and then registers the filter-host library and the plug-in folder, using
 * the plug-in cache folder.
 */
#include "services/startup/PluginInit.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

// An empty list of built-in plug-ins is accepted; the loop in Run then does nothing.
TStartupShutdownPluginInitTask::TStartupShutdownPluginInitTask(
    std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
    std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IPluginHost> PluginHost,
    std::vector<std::shared_ptr<IPluginHostInternalPlugin>> InternalPlugins)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FPluginHost(std::move(PluginHost)),
      FInternalPlugins(std::move(InternalPlugins)) {}

std::vector<TPluginRegisterItem> TStartupShutdownPluginInitTask::RegisterItems() {
  return {{GetFilterPluginFileName(), true}, {GetPluginsFolder(), false}};
}

void TStartupShutdownPluginInitTask::Execute() {
  RunStartup("Initializing Plugins", TErrorCode::StartupPluginInit, [this] { Run(); });
}

void TStartupShutdownPluginInitTask::Run() {
  FPluginHost->Initialize();
  // When the host returns no registry, the built-in plug-ins are skipped, but the file-based items
  // below are still registered.
  if (TPluginRegistry* registry = FPluginHost->GetRegistry())
    for (const auto& plugin : FInternalPlugins) plugin->Register(*registry);
  FPluginHost->RegisterPlugins(GetPluginCacheFolder(), RegisterItems());
}

}  // namespace velvorin
