#pragma once
// The sub-block of multi-line texts that can be copied.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrMemoBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrMemoBlockFactory> {
 public:
  explicit TPluginDlgMgrMemoBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMMemoBlock FBlock{};
};

}  // namespace velvorin
