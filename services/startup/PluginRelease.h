#pragma once
// Shut-down step 2: the plug-ins are told that the host quits and are unloaded.
#include <memory>

#include "pluginhost/interfaces/PluginHost.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownPluginReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPluginHost>;
  TStartupShutdownPluginReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IPluginHost> PluginHost);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PluginRelease; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IPluginHost> FPluginHost;
};

}  // namespace velvorin
