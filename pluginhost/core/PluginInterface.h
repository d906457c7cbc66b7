#pragma once
// The plug-in interface object: the block table, the registry, the loader and the
// factories of blocks 1 and 1001. One per process while the plug-in host is
// initialised.
#include <memory>
#include <string>
#include <vector>

#include "pluginhost/core/PluginBlocks.h"
#include "pluginhost/core/PluginLoader.h"
#include "pluginhost/core/PluginMainBlock.h"
#include "pluginhost/core/PluginRegisterBlock.h"
#include "pluginhost/core/PluginRegistry.h"

namespace velvorin {

class TPluginInterface {
 public:
  TPluginInterface();
  ~TPluginInterface();
  TPluginInterface(const TPluginInterface&) = delete;
  TPluginInterface& operator=(const TPluginInterface&) = delete;

  TPluginBlocks& Blocks() { return *FBlocks; }
  TPluginRegistry& Registry() { return *FRegistry; }
  TPluginLoader& Loader() { return *FLoader; }
  TPluginMainBlockFactory& MainBlock() { return *FMainBlock; }
  TPluginRegisterBlockFactory& RegisterBlock() { return *FRegisterBlock; }
  std::vector<std::string>& GetBlacklist() { return FRegisterBlock->Blacklist(); }

  static TPluginInterface* Instance();

 private:
  std::unique_ptr<TPluginBlocks> FBlocks;
  std::unique_ptr<TPluginRegistry> FRegistry;
  std::unique_ptr<TPluginLoader> FLoader;
  std::unique_ptr<TPluginMainBlockFactory> FMainBlock;
  std::unique_ptr<TPluginRegisterBlockFactory> FRegisterBlock;
};

}  // namespace velvorin
