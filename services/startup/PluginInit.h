#pragma once
// Start-up step 7: the plug-in host, the built-in plug-ins, the filter-host library and
// the plug-in folder.
#include <memory>
#include <vector>

#include "pluginhost/interfaces/PluginHost.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownPluginInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPluginHost,
                                    TArrayOf<IPluginHostInternalPlugin>>;
  TStartupShutdownPluginInitTask(
      std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IPluginHost> PluginHost,
      std::vector<std::shared_ptr<IPluginHostInternalPlugin>> InternalPlugins);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PluginInit; }
  void Execute() override;

  // The filter-host library (its failure stops start-up), then the plug-in folder.
  static std::vector<TPluginRegisterItem> RegisterItems();

 private:
  void Run();
  std::shared_ptr<IPluginHost> FPluginHost;
  std::vector<std::shared_ptr<IPluginHostInternalPlugin>> FInternalPlugins;
};

}  // namespace velvorin
