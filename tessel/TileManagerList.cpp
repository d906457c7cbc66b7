#include "tessel/TileManagerList.h"

#include <atomic>
#include <mutex>

#include "tessel/MemoryAllocator.h"
#include "tessel/MemoryManager.h"
#include "tessel/TileCache.h"

namespace velvorin {

void TTesselTileManagerList::InitTiles(int Cols, int Rows) {
  const int64_t count = static_cast<int64_t>(Cols) * Rows;
  std::lock_guard guard(FLock);
  if (FInitialized) return;
  FTiles.assign(static_cast<size_t>(count), nullptr);
  FInitialized = true;
  if (TTesselCustomMemoryManager* manager = TTesselCustomMemoryManager::Instance())
    if (manager->Cache()) manager->Cache()->LockMemory(count * SlotCharge);
}

void TTesselTileManagerList::ReleaseTiles() {
  int64_t count;
  {
    std::lock_guard guard(FLock);
    if (!FInitialized) return;
    count = static_cast<int64_t>(FTiles.size());
    std::vector<TTesselTile*>().swap(FTiles);
    FInitialized = false;
  }
  if (TTesselCustomMemoryManager* manager = TTesselCustomMemoryManager::Instance()) {
    if (manager->Cache()) manager->Cache()->UnLockMemory(count * SlotCharge);
    if (manager->Allocator()) manager->Allocator()->Trim();
  }
}

bool TTesselTileManagerList::Initialized() {
  std::lock_guard guard(FLock);
  return FInitialized;
}

TTesselTile* TTesselTileManagerList::GetTile(int32_t TileNum) {
  // Read without the lock: every thread drawing from a bitmap reads its slots, while
  // the array itself stays in place from InitTiles to ReleaseTiles.
  if (TileNum < 0 || static_cast<size_t>(TileNum) >= FTiles.size()) return nullptr;
  return std::atomic_ref<TTesselTile*>(FTiles[size_t(TileNum)]).load(std::memory_order_acquire);
}

void TTesselTileManagerList::AddTile(int32_t TileNum, TTesselTile* Tile) {
  std::lock_guard guard(FLock);
  if (TileNum >= 0 && static_cast<size_t>(TileNum) < FTiles.size())
    std::atomic_ref<TTesselTile*>(FTiles[size_t(TileNum)]).store(Tile, std::memory_order_release);
}

void TTesselTileManagerList::RemoveTile(int32_t TileNum) { AddTile(TileNum, nullptr); }

std::vector<int32_t> TTesselTileManagerList::UsedTileNumbers() {
  std::lock_guard guard(FLock);
  std::vector<int32_t> used;
  for (size_t n = 0; n < FTiles.size(); ++n)
    if (FTiles[n]) used.push_back(static_cast<int32_t>(n));
  return used;
}

int32_t TTesselTileManagerList::TileCount() {
  std::lock_guard guard(FLock);
  return static_cast<int32_t>(FTiles.size());
}

}  // namespace velvorin
