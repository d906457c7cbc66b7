#pragma once
// Block 4010, the preferences page block: a plug-in registers a page of the
// preferences dialog during its registration (a page entry of the registry, its menu
// path "PreferencesPage", its caption the page title). Until the preferences dialog
// makes the pages, every page reads as not yet made: no form, no area, no controls.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "pluginhost/interfaces/PreferencesPlugin.h"

namespace velvorin {

// The menu path that marks a registry entry as a plug-in's preferences page.
inline constexpr const char* PluginPreferencesPagePath = "PreferencesPage";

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
  // The page of an entry while the preferences dialog shows it; raises without one.
  IPreferencesPluginFrame& Frame(const std::string& Name);

 private:
  alignas(8) TPluginPreferencesPageBlock FBlock{};
  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<IPreferencesPlugin> FPreferencesPlugin;
};

}  // namespace velvorin
