#pragma once
// The sub-block of labels with font, colour, alignment and size settings.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrLabelBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrLabelBlockFactory> {
 public:
  explicit TPluginDlgMgrLabelBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMLabelBlock FBlock{};
};

}  // namespace velvorin
