#pragma once
// Finds module files and asks each to register its entries (selector 0), or takes
// its entries from the cache when the module is unchanged. Main thread only.
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "pluginhost/core/PluginCollectorCache.h"

namespace velvorin {

class TPluginLoader;

// Folder walks stop this deep; links are followed but every folder is entered once.
inline constexpr int MaxPluginFolderDepth = 32;

class TPluginCollector {
 public:
  TPluginCollector(TPluginRegistry& Registry, TPluginLoader& Loader);

  // Every file under Directory (recursively) whose name matches Extension, a
  // wildcard pattern matched without regard to letter case, in name order. False
  // when the folder does not exist.
  bool SearchDirectory(const std::string& Directory, const std::string& Extension);
  bool SearchFile(const std::string& FileName);

  TPluginCollectorCache& Cache() { return FCache; }
  std::function<void(const std::string& FileName)> OnSearchFile;

 private:
  void SearchFolder(const std::string& Directory, const std::string& Extension, int Depth,
                    std::set<std::pair<dev_t, ino_t>>& Visited);

  TPluginRegistry& FRegistry;
  TPluginLoader& FLoader;
  TPluginCollectorCache FCache;
};

}  // namespace velvorin
