#pragma once
// The sub-block of colour swatches that open the colour picker.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrColorPanelBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrColorPanelBlockFactory> {
 public:
  explicit TPluginDlgMgrColorPanelBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMColorPanelBlock FBlock{};
};

}  // namespace velvorin
