/*
 * Declares one factory for each number-box record. Each factory derives from a base of its own
 * class, so each has its own current instance, and the functions in its record reach only that
 * instance.
 */
#pragma once
// The sub-blocks of number boxes: whole numbers and decimal numbers.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrSpinEditBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrSpinEditBlockFactory> {
 public:
  explicit TPluginDlgMgrSpinEditBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  // The whole-number record, filled with TSpinSlots over int32_t.
  TDMSpinEditBlock FBlock{};
};

class TPluginDlgMgrFloatSpinEditBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrFloatSpinEditBlockFactory> {
 public:
  explicit TPluginDlgMgrFloatSpinEditBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  // The decimal record, filled with TSpinSlots over float.
  TDMFloatSpinEditBlock FBlock{};
};

}  // namespace velvorin
