/*
 * Holds the angle dial's function table by value; BlockPtr hands out its address, which stays
 * valid while the factory lives.
 */
#pragma once
// The sub-block of angle dials.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrAngleEditBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrAngleEditBlockFactory> {
 public:
  explicit TPluginDlgMgrAngleEditBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMAngleEditBlock FBlock{};
};

}  // namespace velvorin
