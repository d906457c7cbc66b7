/*
 * Owns the image sub-block's function table, which the constructor fills and BlockPtr hands out
 * untyped.
 */
#pragma once
// The sub-block of drawable images.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrImageBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrImageBlockFactory> {
 public:
  explicit TPluginDlgMgrImageBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMImageBlock FBlock{};
};

}  // namespace velvorin
