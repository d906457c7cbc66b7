#pragma once
// The sub-block of lists with icons.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrListViewBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrListViewBlockFactory> {
 public:
  explicit TPluginDlgMgrListViewBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMListViewBlock FBlock{};
};

}  // namespace velvorin
