#pragma once
// The sub-block of framed panels with a caption.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrPanelBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrPanelBlockFactory> {
 public:
  explicit TPluginDlgMgrPanelBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMPanelBlock FBlock{};
};

}  // namespace velvorin
