#pragma once
// Block 1005, the memory block: plug-ins allocate from the host's allocator and see
// and reserve the tile engine's memory budget.
#include <memory>

#include "pluginhost/api/PluginApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

// Largest single block a plug-in may ask for.
inline constexpr uint64_t MaxPluginAllocation = uint64_t(1) << 40;

class TPluginMemoryBlockFactory : public IPluginHostBlock {
 public:
  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_MEMORY; }
  void* BlockPtr() override { return &FBlock; }

 private:
  alignas(8) TPluginMemoryBlock FBlock{};
};

}  // namespace velvorin
