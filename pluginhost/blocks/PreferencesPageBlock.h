#pragma once
// Block 4010, the preferences page block: a plug-in registers a page of the
// preferences dialog during its registration (a page entry of the registry, its menu
// path "PreferencesPage", its caption the page title). While the preferences dialog
// is open, the plug-in reaches its page by that name: its form for the dialog-manager
// New functions, its area, the restart hint and controls made on it.
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "pluginhost/interfaces/PreferencesPlugin.h"

namespace velvorin {

class TPluginPreferencesPageBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostSession, TArrayOf<IPreferencesPlugin>>;
  explicit TPluginPreferencesPageBlockFactory(std::shared_ptr<IPluginHostSession> Session,
                                              std::vector<std::shared_ptr<IPreferencesPlugin>> PreferencesPlugin = {});
  ~TPluginPreferencesPageBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_PREFERENCES_PAGE; }
  void* BlockPtr() override { return &FBlock; }

  IPluginHostSession& Session() { return *FSession; }
  // The open page of entry Name; throws when there is none.
  std::shared_ptr<IPreferencesPluginFrame> Page(const std::string& Name);

 private:
  alignas(8) TPluginPreferencesPageBlock FBlock{};
  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<IPreferencesPlugin> FPreferencesPlugin;
};

}  // namespace velvorin
