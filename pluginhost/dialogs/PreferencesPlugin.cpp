/*
 * Turns the plug-in registry's preferences-page entries into frames for one preferences dialog,
 * and keeps them by entry name until the next CreateEntries or ReleaseEntries. The host is fetched
 * through FPluginHost on each CreateEntries. Each frame gets the entry's name and menu item, the
 * host and the dialog manager's session.
 */
#include "pluginhost/dialogs/PreferencesPlugin.h"

#include "pluginhost/core/PluginRegistry.h"
#include "pluginhost/dialogs/DlgMgrBlock.h"
#include "pluginhost/dialogs/PluginPreferencesFrame.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

namespace {

bool IsPageEntry(const TPluginRegistryItem& Item) {
  return Item.Kind == TPluginKind::Dummy && Item.Entry(TPluginEntry::MenuPath) == PluginPreferencesPagePath;
}

}  // namespace

TPreferencesPlugin::TPreferencesPlugin(std::shared_ptr<TContainer> Container)
    : FPluginHost([Weak = std::weak_ptr<TContainer>(Container)]() -> std::shared_ptr<IPluginHost> {
        auto container = Weak.lock();
        if (!container || !container->IsRegistered<IPluginHost>()) return nullptr;
        return container->Resolve<IPluginHost>();
      }) {}

TPreferencesPlugin::TPreferencesPlugin(std::function<std::shared_ptr<IPluginHost>()> PluginHost)
    : FPluginHost(std::move(PluginHost)) {}

TPreferencesPlugin::~TPreferencesPlugin() = default;

std::vector<std::shared_ptr<IPluginPreferencesPage>> TPreferencesPlugin::CreateEntries() {
  // Old frames are dropped first, so each dialog gets new ones.
  ReleaseEntries();
  std::vector<std::shared_ptr<IPluginPreferencesPage>> pages;
  const std::shared_ptr<IPluginHost> host = FPluginHost ? FPluginHost() : nullptr;
  TPluginRegistry* registry = host ? host->GetRegistry() : nullptr;
  const auto dialogManager = host ? host->GetBlock<TPluginDlgMgrBlockFactory>() : nullptr;
  // With no host, registry or dialog-manager block the list comes back empty.
  if (!registry || !dialogManager) return pages;
  for (const TPluginRegistryItem* item : registry->GetAll()) {
    // A name seen twice keeps its first entry.
    if (!IsPageEntry(*item) || FFrames.contains(item->Name)) continue;
    FFrames.emplace(item->Name, std::make_shared<TPluginPreferencesFrame>(
                                    item->Name, item->Entry(TPluginEntry::MenuItem), host, dialogManager->Session()));
  }
  // Pages come back in map order, sorted by name, not in registry order.
  for (const auto& [name, frame] : FFrames) pages.push_back(frame);
  return pages;
}

void TPreferencesPlugin::ReleaseEntries() { FFrames.clear(); }

std::shared_ptr<IPreferencesPluginFrame> TPreferencesPlugin::GetFrame(const std::string& Name) {
  auto it = FFrames.find(Name);
  return it == FFrames.end() ? nullptr : it->second;
}

}  // namespace velvorin
