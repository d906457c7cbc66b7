#pragma once
// Block 1, the main block: the plug-in's way to every other block.
#include "pluginhost/api/PluginApi.h"

namespace velvorin {

class TPluginBlocks;

class TPluginMainBlockFactory {
 public:
  explicit TPluginMainBlockFactory(TPluginBlocks& Blocks);
  ~TPluginMainBlockFactory();
  TPluginMainBlockFactory(const TPluginMainBlockFactory&) = delete;
  TPluginMainBlockFactory& operator=(const TPluginMainBlockFactory&) = delete;

  TPluginMainBlock& Block() { return FBlock; }
  TPluginBlocks& Blocks() { return FBlocks; }

  // The factory the block functions reach; null when there is none.
  static TPluginMainBlockFactory* Instance();

 private:
  TPluginBlocks& FBlocks;
  alignas(8) TPluginMainBlock FBlock{};  // aligned, though plug-ins read it as packed
};

}  // namespace velvorin
