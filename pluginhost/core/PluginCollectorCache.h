#pragma once
// The plug-in cache file: the entries of every module registered at the last start,
// keyed by the module's path and a checksum of its file, so unchanged modules are
// registered without being loaded.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pluginhost/core/PluginRegistry.h"

namespace velvorin {

inline constexpr char PluginCacheMagic[3] = {'V', 'P', 'C'};
inline constexpr uint8_t PluginCacheVersion = 8;
inline constexpr uint8_t PluginCacheVariant = 2;

// Checksum of a module file: its last-write time in UTC to the nanosecond and its size,
// so a module replaced within the same second is not taken for the old one. 0 when the
// file cannot be examined.
uint32_t FileChecksum(const std::string& FileName);
// "%s:%d": the full path and the checksum as a signed 32-bit number.
std::string MakeEntryKey(const std::string& FileName, uint32_t Checksum);

class TPluginCollectorCacheItem : public TPluginRegistryItem {
 public:
  using TPluginRegistryItem::TPluginRegistryItem;
  uint32_t Checksum = 0;
};

class TPluginCollectorCache {
 public:
  explicit TPluginCollectorCache(TPluginRegistry& Registry) : FRegistry(Registry) {}

  bool LoadFromFile(const std::string& FileName, uint8_t Flags);
  bool ExportRegistry(const std::string& FileName, uint8_t Flags);
  bool Contains(const std::string& FileName) const;
  bool Contains(const std::string& FileName, std::string& EntryKey) const;
  // Adds a copy of every cached item of the key to the registry.
  bool Register(const std::string& EntryKey);
  void Clear();
  size_t Count() const { return FEntries.size(); }

  // One item record; Func entries are never written.
  static bool SaveToStream(std::string& Stream, const TPluginRegistryItem& Item, uint32_t Checksum);

 private:
  TPluginRegistry& FRegistry;
  std::map<std::string, std::vector<std::unique_ptr<TPluginCollectorCacheItem>>> FEntries;
};

}  // namespace velvorin
