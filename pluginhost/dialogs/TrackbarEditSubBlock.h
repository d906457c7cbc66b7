#pragma once
// The sub-block of sliders with a number box.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrTrackbarEditBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrTrackbarEditBlockFactory> {
 public:
  explicit TPluginDlgMgrTrackbarEditBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMTrackBarEditBlock FBlock{};
};

}  // namespace velvorin
