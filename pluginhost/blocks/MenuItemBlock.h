#pragma once
// Block 1006, the menu item block: a plug-in registers a menu name for one of its
// filters and then enables, disables and renames that filter's menu item by it (the
// main window's item; it asks the plug-in through the menu-update selector).
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class TPluginMenuItems;

class TPluginMenuItemBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<TPluginMenuItems, IPluginHostStringBuffer, IPluginHostSession>;
  TPluginMenuItemBlockFactory(std::shared_ptr<TPluginMenuItems> MenuItems,
                              std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                              std::shared_ptr<IPluginHostSession> Session);
  ~TPluginMenuItemBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_MENU_ITEM; }
  void* BlockPtr() override { return &FBlock; }

  TPluginMenuItems& MenuItems() { return *FMenuItems; }
  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  IPluginHostSession& Session() { return *FSession; }

 private:
  alignas(8) TPluginMenuItemBlock FBlock{};
  std::shared_ptr<TPluginMenuItems> FMenuItems;
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<IPluginHostSession> FSession;
};

}  // namespace velvorin
