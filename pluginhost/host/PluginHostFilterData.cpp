/*
 * Keeps one zero-filled byte record per filter name behind a mutex. Add creates or replaces a
 * record; Get hands out its buffer only for a non-empty name and the exact stored size.
 */
#include "pluginhost/host/PluginHostFilterData.h"

namespace velvorin {

namespace {
// The int64_t parameter lets the unsigned Get size and the signed Add size be range-checked
// without wrapping, so Add with -1 fails.
bool ValidSize(int64_t Size) { return Size >= 1 && Size <= MaxPluginFilterDataSize; }
}  // namespace

void* TPluginHostFilterData::Get(const std::string& Name, uint32_t Size) {
  if (Name.empty() || !ValidSize(Size)) return nullptr;
  std::lock_guard lock(FLock);
  auto it = FData.find(Name);
  if (it == FData.end() || it->second.size() != Size) return nullptr;
  return it->second.data();
}

bool TPluginHostFilterData::Add(const std::string& Name, int32_t Size) {
  if (Name.empty() || !ValidSize(Size)) return false;
  std::lock_guard lock(FLock);
  FData[Name] = std::vector<uint8_t>(static_cast<size_t>(Size));
  return true;
}

uint32_t TPluginHostFilterData::Size(const std::string& Name) {
  std::lock_guard lock(FLock);
  auto it = FData.find(Name);
  return it == FData.end() ? 0 : static_cast<uint32_t>(it->second.size());
}

uint32_t TPluginHostFilterData::TotalSize() {
  std::lock_guard lock(FLock);
  uint32_t total = 0;
  for (const auto& [name, data] : FData) total += static_cast<uint32_t>(data.size());
  return total;
}

}  // namespace velvorin
