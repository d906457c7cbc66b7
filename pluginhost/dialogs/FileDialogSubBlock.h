/*
 * Two sub-block factories, one for open dialogs and one for save dialogs. Each owns a block table
 * that starts zero-initialised and is filled in its constructor, and BlockPtr gives the plug-in
 * that table's address.
 */
#pragma once
// The sub-blocks of the open and save dialogs.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrOpenDialogBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrOpenDialogBlockFactory> {
 public:
  explicit TPluginDlgMgrOpenDialogBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMOpenDialogBlock FBlock{};
};

class TPluginDlgMgrSaveDialogBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrSaveDialogBlockFactory> {
 public:
  explicit TPluginDlgMgrSaveDialogBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMSaveDialogBlock FBlock{};
};

}  // namespace velvorin
