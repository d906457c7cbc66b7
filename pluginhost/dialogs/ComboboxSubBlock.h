/*
 * Declares the pick-list factory, which owns the combobox record and hands out its address as the
 * block pointer.
 */
#pragma once
// The sub-block of pick lists.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrComboboxBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrComboboxBlockFactory> {
 public:
  explicit TPluginDlgMgrComboboxBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMComboBoxBlock FBlock{};
};

}  // namespace velvorin
