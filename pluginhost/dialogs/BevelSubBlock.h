#pragma once
// The sub-block of frames and separating lines.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrBevelBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrBevelBlockFactory> {
 public:
  explicit TPluginDlgMgrBevelBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMBevelBlock FBlock{};
};

}  // namespace velvorin
