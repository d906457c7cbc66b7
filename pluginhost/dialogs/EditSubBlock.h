#pragma once
// The sub-block of one-line text fields.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrEditBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrEditBlockFactory> {
 public:
  explicit TPluginDlgMgrEditBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMEditBlock FBlock{};
};

}  // namespace velvorin
