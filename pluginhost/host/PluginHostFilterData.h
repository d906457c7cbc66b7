#pragma once
// Per-filter parameter memory: a binary record of 1 to 8192 bytes per filter name,
// kept for the whole run.
#include <map>
#include <mutex>
#include <vector>

#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

inline constexpr int32_t MaxPluginFilterDataSize = 8192;

class TPluginHostFilterData : public IPluginHostFilterData {
 public:
  void* Get(const std::string& Name, uint32_t Size) override;
  bool Add(const std::string& Name, int32_t Size) override;
  uint32_t Size(const std::string& Name) override;
  uint32_t TotalSize() override;

 private:
  std::mutex FLock;
  std::map<std::string, std::vector<uint8_t>> FData;
};

}  // namespace velvorin
