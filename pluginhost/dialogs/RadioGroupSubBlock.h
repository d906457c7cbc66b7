#pragma once
// The sub-block of framed groups of radio items laid out by the group.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrRadioGroupBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrRadioGroupBlockFactory> {
 public:
  explicit TPluginDlgMgrRadioGroupBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMRadioGroupBlock FBlock{};
};

}  // namespace velvorin
