/*
 * A mutex-guarded map from block id to block address; every method holds the lock for its whole
 * body.
 */
#include "pluginhost/core/PluginBlocks.h"

namespace velvorin {

bool TPluginBlocks::Add(int32_t ID, void* BlockPtr, bool AutoRelease) {
  std::lock_guard lock(FLock);
  // try_emplace inserts nothing for an id already present, so the first address stays and .second
  // is false.
  return FItems.try_emplace(ID, TPluginBlocksItem{BlockPtr, false}).second;
}

bool TPluginBlocks::Contains(int32_t ID) const {
  std::lock_guard lock(FLock);
  return FItems.contains(ID);
}

void* TPluginBlocks::GetBlockPtr(int32_t ID) const {
  std::lock_guard lock(FLock);
  auto it = FItems.find(ID);
  return it == FItems.end() ? nullptr : it->second.BlockPtr;
}

void TPluginBlocks::Clear() {
  std::lock_guard lock(FLock);
  FItems.clear();
}

}  // namespace velvorin
