#pragma once
// The sub-block of check boxes with a click handler.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrCheckboxBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrCheckboxBlockFactory> {
 public:
  explicit TPluginDlgMgrCheckboxBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMCheckBoxBlock FBlock{};
};

}  // namespace velvorin
