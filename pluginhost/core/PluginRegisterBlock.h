#pragma once
// Block 1001, the register block: plug-ins add their entries to the registry through
// it during their registration call.
#include <string>
#include <vector>

#include "pluginhost/api/PluginApi.h"

namespace velvorin {

class TPluginBlocks;
class TPluginLoader;
class TPluginMainBlockFactory;
class TPluginRegistry;

class TPluginRegisterBlockFactory {
 public:
  TPluginRegisterBlockFactory(TPluginBlocks& Blocks, TPluginRegistry& Registry, TPluginLoader& Loader,
                              TPluginMainBlockFactory& MainBlock);
  ~TPluginRegisterBlockFactory();
  TPluginRegisterBlockFactory(const TPluginRegisterBlockFactory&) = delete;
  TPluginRegisterBlockFactory& operator=(const TPluginRegisterBlockFactory&) = delete;

  TPluginRegisterBlock& Block() { return FBlock; }
  TPluginRegistry& Registry() { return FRegistry; }
  TPluginLoader& Loader() { return FLoader; }
  std::vector<std::string>& Blacklist() { return FBlacklist; }
  bool IsBlacklisted(const std::string& Name) const;

  static TPluginRegisterBlockFactory* Instance();

 private:
  TPluginRegistry& FRegistry;
  TPluginLoader& FLoader;
  std::vector<std::string> FBlacklist;
  alignas(8) TPluginRegisterBlock FBlock{};  // aligned, though plug-ins read it as packed
};

}  // namespace velvorin
