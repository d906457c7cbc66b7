#pragma once
// The table of loaded plug-in modules. A plug-in names its own module by a 32-bit key
// the host issues when the module is loaded (the main block carries it into every
// call); the key is only ever looked up here, never taken for an address. Keys are
// never reused: a key whose module was unloaded, or one that was never issued, is
// refused with a message that says which. Resources are read from the module's file
// (its ".velvorin_rsrc" section) at the first lookup, without running the module.
// Thread-safe: the loader adds and removes on the main thread, the dialog manager
// looks up from whichever thread runs a plug-in's call.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace velvorin {

class TModuleResources;

using TPluginModuleKey = uint32_t;
using TPluginModuleHandle = void*;

// A lookup by a key that names no loaded module, or of a resource the module lacks.
class EPluginModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The resource type of pictures and other raw data a plug-in ships for its dialogs.
inline constexpr const char* PluginRawDataResourceType = "RCDATA";

class TPluginModules {
 public:
  static constexpr TPluginModuleKey NoKey = 0;
  static constexpr TPluginModuleKey LastKey = UINT32_MAX;

  // FirstKey is the first key issued (tests start near the end to see the counter stop).
  explicit TPluginModules(TPluginModuleKey FirstKey = 1);
  ~TPluginModules();
  TPluginModules(const TPluginModules&) = delete;
  TPluginModules& operator=(const TPluginModules&) = delete;

  // Counts one more load of Handle and answers its key: the key it already has, else a
  // new one. NoKey when Handle is null or every key has been issued.
  TPluginModuleKey Add(TPluginModuleHandle Handle, const std::string& Path);
  // Counts one unload of Handle; the last one retires its key for good.
  void Remove(TPluginModuleHandle Handle);
  TPluginModuleKey KeyOf(TPluginModuleHandle Handle) const;
  // The file Handle was loaded from; empty for a handle not in the table.
  std::string PathOf(TPluginModuleHandle Handle) const;
  bool IsLoaded(TPluginModuleKey Key) const;
  size_t Count() const;

  // The data of the resource of Type numbered Id, or named Name (compared ignoring
  // ASCII case), in the module known under Key. Throws EPluginModuleError.
  std::string Resource(TPluginModuleKey Key, const std::string& Type, int32_t Id) const;
  std::string Resource(TPluginModuleKey Key, const std::string& Type, const std::string& Name) const;

 private:
  struct TEntry {
    TPluginModuleHandle Handle = nullptr;
    std::string Path;
    int Loads = 0;
    std::shared_ptr<const TModuleResources> Resources;  // read at the first lookup
  };
  // Expects FLock held. Throws EPluginModuleError for keys of no loaded module.
  const TModuleResources& ResourcesOf(TPluginModuleKey Key) const;

  mutable std::mutex FLock;
  mutable std::map<TPluginModuleKey, TEntry> FEntries;
  TPluginModuleKey FFirstKey;
  TPluginModuleKey FNextKey;
  bool FKeysExhausted = false;
};

}  // namespace velvorin
