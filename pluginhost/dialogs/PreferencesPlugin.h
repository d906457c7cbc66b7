#pragma once
// The pages plug-ins registered for the preferences dialog: made for each dialog from
// the page entries of the plug-in registry, found by entry name while it is open.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "pluginhost/interfaces/PreferencesPlugin.h"

namespace velvorin {

class IPluginHost;
class TPluginPreferencesFrame;

class TPreferencesPlugin : public IPreferencesPlugin {
 public:
  // The plug-in host is looked up when a dialog asks for pages, not when this is made:
  // the host's blocks reach this service in turn.
  using TInject = velvorin::TInject<TContainer>;
  explicit TPreferencesPlugin(std::shared_ptr<TContainer> Container);
  explicit TPreferencesPlugin(std::function<std::shared_ptr<IPluginHost>()> PluginHost);
  ~TPreferencesPlugin() override;

  std::vector<std::shared_ptr<IPluginPreferencesPage>> CreateEntries() override;
  void ReleaseEntries() override;
  std::shared_ptr<IPreferencesPluginFrame> GetFrame(const std::string& Name) override;

 private:
  std::function<std::shared_ptr<IPluginHost>()> FPluginHost;
  std::map<std::string, std::shared_ptr<TPluginPreferencesFrame>> FFrames;
};

}  // namespace velvorin
