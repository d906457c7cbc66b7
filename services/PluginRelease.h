#pragma once
// Shut-down step 2: the plug-ins are told that the host quits and are unloaded.
#include <memory>

#include "services/Task.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class TStartupShutdownPluginReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPluginHost>;
  TStartupShutdownPluginReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPluginHost> pluginHost);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PluginRelease; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IPluginHost> FPluginHost;
};

}  // namespace velvorin
