#pragma once
// Sub-block 12: the leak report, the session's debug flag and the active style. Its
// functions look no control up and run on the plug-in's own thread.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

// "CheckObjectStatus: ..." for a count of live controls.
std::string CheckObjectStatusText(int32_t Count);

class TPluginDlgMgrMiscBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrMiscBlockFactory> {
 public:
  explicit TPluginDlgMgrMiscBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMMiscBlock FBlock{};
};

}  // namespace velvorin
