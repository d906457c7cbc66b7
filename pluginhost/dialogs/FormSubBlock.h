#pragma once
// Sub-block 8: the plug-in creates, sizes, shows and closes its dialog window.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrFormBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrFormBlockFactory> {
 public:
  explicit TPluginDlgMgrFormBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMFormBlock FBlock{};
};

}  // namespace velvorin
