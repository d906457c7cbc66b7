/*
 * Declares the factory that owns the speed-button record and gives plug-ins its address through
 * BlockPtr.
 */
#pragma once
// The sub-block of speed buttons.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrSpeedButtonBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrSpeedButtonBlockFactory> {
 public:
  explicit TPluginDlgMgrSpeedButtonBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  // Value-initialized, then filled by the constructor.
  TDMSpeedButtonBlock FBlock{};
};

}  // namespace velvorin
