#pragma once
// Sub-block 2: push buttons with modal results, click and key handlers.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrButtonBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrButtonBlockFactory> {
 public:
  explicit TPluginDlgMgrButtonBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMButtonBlock FBlock{};
};

}  // namespace velvorin
