#pragma once
// The plug-in host as the start-up and shut-down steps use it, and the built-in
// plug-ins that register themselves without a module file.
#include <string>
#include <vector>

namespace velvorin {

// The host's plug-in interface object (block table, registry, loader) and its
// registry; both are defined by the plug-in host.
class TPluginInterface;
class TPluginRegistry;

struct TPluginRegisterItem {
  std::string FileName;           // a plug-in file, or a folder searched for "*.plg"
  bool ExceptionOnError = false;  // a failed registration raises
};

class IPluginHost {
 public:
  virtual ~IPluginHost() = default;
  virtual void Initialize() = 0;
  // Null before Initialize.
  virtual TPluginInterface* GetInterface() = 0;
  // The registry of GetInterface; null before Initialize.
  virtual TPluginRegistry* GetRegistry() = 0;
  // Reads the collector's cache from cacheFile, then registers each item in order.
  virtual void RegisterPlugins(const std::string& cacheFile,
                               const std::vector<TPluginRegisterItem>& items) = 0;
  // Sends host quit to the plug-ins kept loaded and unloads them.
  virtual void Release() = 0;
};

class IPluginHostInternalPlugin {
 public:
  virtual ~IPluginHostInternalPlugin() = default;
  // Adds the plug-in's items to the registry; nothing for a null registry.
  virtual void Register(TPluginRegistry* registry) = 0;
};

}  // namespace velvorin
