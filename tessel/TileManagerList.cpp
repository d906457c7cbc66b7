/*
 * Keeps one tile pointer per tile number in groups of 64 slots. InitTiles sizes, once, an array of
 * group pointers that all start null and charges every slot to the tile cache. AddTile makes a
 * group the first time a tile enters it. GetTile reads slots without the lock, relying on acquire
 * loads and on groups staying in place until ReleaseTiles frees them and returns the charge. Every
 * other member takes FLock.
 */
#include "tessel/TileManagerList.h"

#include <mutex>

#include "tessel/MemoryAllocator.h"
#include "tessel/MemoryManager.h"
#include "tessel/TileCache.h"

namespace velvorin {

void TTesselTileManagerList::InitTiles(int Cols, int Rows) {
  // Computed in 64 bits so that a large grid's slot count and charge do not overflow int before
  // they are used.
  const int64_t count = static_cast<int64_t>(Cols) * Rows;
  std::lock_guard guard(FLock);
  // A second call keeps the first size and charges nothing more.
  if (FInitialized) return;
  // Rounds up to whole groups: 100 slots need 2 groups of 64.
  const int64_t groups = (count + GroupSlots - 1) / GroupSlots;
  FGroups = std::make_unique<std::atomic<TGroup*>[]>(size_t(groups));  // value-initialised: null
  FCount = int32_t(count);
  FInitialized = true;
  // The charge covers every slot, not only the groups made later: 100 slots charge 800.
  if (TTesselCustomMemoryManager* manager = TTesselCustomMemoryManager::Instance())
    if (manager->Cache()) manager->Cache()->LockMemory(count * SlotCharge);
}

void TTesselTileManagerList::ReleaseTiles() {
  // The count is read under FLock, and the cache and allocator calls below run after the lock is
  // dropped.
  int64_t count;
  {
    std::lock_guard guard(FLock);
    if (!FInitialized) return;
    count = FCount;
    for (int64_t g = 0; g < (count + GroupSlots - 1) / GroupSlots; ++g) delete FGroups[size_t(g)].load();
    FGroups.reset();
    FCount = 0;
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
  // the groups stay in place from when they are made to ReleaseTiles.
  if (TileNum < 0 || TileNum >= FCount) return nullptr;
  // The high bits pick the group and the low 6 bits the slot: tile 70 is group 1, slot 6.
  const TGroup* group = FGroups[size_t(TileNum >> GroupShift)].load(std::memory_order_acquire);
  return group ? group->Slots[TileNum & (GroupSlots - 1)].load(std::memory_order_acquire) : nullptr;
}

void TTesselTileManagerList::AddTile(int32_t TileNum, TTesselTile* Tile) {
  std::lock_guard guard(FLock);
  if (TileNum < 0 || TileNum >= FCount) return;
  std::atomic<TGroup*>& slot = FGroups[size_t(TileNum >> GroupShift)];
  TGroup* group = slot.load(std::memory_order_relaxed);
  if (!group) {
    // Removing from a group that was never made allocates nothing.
    if (!Tile) return;  // an empty slot stays empty
    group = new TGroup;
    // The slots are nulled before the release store publishes the group, so a reader that sees the
    // group also sees null slots.
    for (std::atomic<TTesselTile*>& s : group->Slots) s.store(nullptr, std::memory_order_relaxed);
    slot.store(group, std::memory_order_release);
  }
  group->Slots[TileNum & (GroupSlots - 1)].store(Tile, std::memory_order_release);
}

void TTesselTileManagerList::RemoveTile(int32_t TileNum) { AddTile(TileNum, nullptr); }

std::vector<int32_t> TTesselTileManagerList::UsedTileNumbers() {
  std::lock_guard guard(FLock);
  std::vector<int32_t> used;
  for (int32_t g = 0; g < (FCount + GroupSlots - 1) / GroupSlots; ++g) {
    const TGroup* group = FGroups[size_t(g)].load(std::memory_order_relaxed);
    if (!group) continue;
    // The last group may be partly past FCount, so k is bounded by it as well.
    for (int32_t k = 0; k < GroupSlots && (g << GroupShift) + k < FCount; ++k)
      if (group->Slots[k].load(std::memory_order_relaxed)) used.push_back((g << GroupShift) + k);
  }
  return used;
}

int32_t TTesselTileManagerList::TileCount() {
  std::lock_guard guard(FLock);
  return FCount;
}

}  // namespace velvorin
