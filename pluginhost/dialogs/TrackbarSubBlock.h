/*
 * Declares the slider sub-block factory, which owns the function table it hands out through
 * BlockPtr.
 */
#pragma once
// The sub-block of sliders.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrTrackbarBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrTrackbarBlockFactory> {
 public:
  explicit TPluginDlgMgrTrackbarBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMTrackBarBlock FBlock{};
};

}  // namespace velvorin
