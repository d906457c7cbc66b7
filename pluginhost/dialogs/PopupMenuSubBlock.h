#pragma once
// Sub-block 16: context menus with an entry handler each and a handler on opening.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrPopupMenuBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrPopupMenuBlockFactory> {
 public:
  explicit TPluginDlgMgrPopupMenuBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMPopupMenuBlock FBlock{};
};

}  // namespace velvorin
