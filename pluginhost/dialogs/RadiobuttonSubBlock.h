#pragma once
// The sub-block of radio buttons that exclude each other within a dialog.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrRadiobuttonBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrRadiobuttonBlockFactory> {
 public:
  explicit TPluginDlgMgrRadiobuttonBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMRadioButtonBlock FBlock{};
};

}  // namespace velvorin
