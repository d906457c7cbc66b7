#include "tessel/TileHelper.h"

#include <atomic>

#include "tessel/Logger.h"
#include "tessel/MemoryAllocator.h"
#include "tessel/MemoryManager.h"
#include "tessel/TileCache.h"
#include "tessel/TileManager.h"

namespace velvorin {

int8_t TileOffsetTable[65536];

void TileInit(TTesselTile* tile, int width, int height, int bpp) {
  tile->Flags.store(0, std::memory_order_relaxed);
  tile->Bpp = static_cast<uint8_t>(bpp);
  tile->Width = static_cast<uint8_t>(width);
  tile->Height = static_cast<uint8_t>(height);
  tile->Counts.store(0, std::memory_order_relaxed);
  tile->Size = static_cast<uint16_t>(width * height * bpp);
  tile->Lock.Exit();
  tile->Data = nullptr;
  tile->DataOwner = nullptr;
  tile->Owners = nullptr;
  tile->SwapIndex = TTesselTileSwapIndex{0, 0};
  tile->NextTile = nullptr;
  tile->PrevTile = nullptr;
}

void BuildTileOffsetTable() {
  for (int c = -32767; c <= 32768; ++c) TileOffsetTable[c + 32767] = static_cast<int8_t>(c % 64);
}

}  // namespace velvorin

namespace velvorin {

namespace {

TTesselTileLink* FirstOwner(TTesselTile* tile) {
  return std::atomic_ref<TTesselTileLink*>(tile->Owners).load(std::memory_order_acquire);
}

}  // namespace

void TileFreeData(TTesselTile* tile) {
  if (tile->Data) {
    TesselAllocator().Release(tile);
    tile->Data = nullptr;
  }
  tile->DataOwner = nullptr;
  tile->Exclude(TTesselTileFlag::Valid);
}

void TesselTile_AddOwner(TTesselTile* tile, TTesselTileManager* manager, int32_t tileNum) {
  if (!tile) return;
  TTesselTileLink* first = FirstOwner(tile);
  if (tile->ShareCount() > 0 && !tile->Has(TTesselTileFlag::Valid) && first)
    first->TileManager->ValidateTile(tile);
  if (tile->ShareCount() == 0xFFFF) throw ETesselAssertion("TesselTile_AddOwner: Too many owners of tile!");
  tile->Counts.fetch_add(TTesselTile::ShareOne, std::memory_order_acq_rel);
  manager->Tiles().AddTile(tileNum, tile);
  auto* link = new TTesselTileLink{FirstOwner(tile), tileNum, manager};
  std::atomic_ref<TTesselTileLink*>(tile->Owners).store(link, std::memory_order_release);
}

void TesselTile_RemoveOwner(TTesselTileManager* manager, int32_t tileNum) {
  TTesselTile* tile = manager->Tiles().GetTile(tileNum);
  if (!tile) return;
  TTesselTileLink* previous = nullptr;
  TTesselTileLink* link = FirstOwner(tile);
  while (link && !(link->TileManager == manager && link->TileNum == tileNum)) {
    previous = link;
    link = link->Next;
  }
  if (!link) throw ETesselAssertion("TesselTile_RemoveOwner: Tried to remove a tile without owner!");
  if (previous)
    previous->Next = link->Next;
  else
    std::atomic_ref<TTesselTileLink*>(tile->Owners).store(link->Next, std::memory_order_release);
  delete link;
  manager->Tiles().RemoveTile(tileNum);
  if (tile->ShareCount() == 0) throw ETesselAssertion("Share count is already 0!");
  const uint32_t before = tile->Counts.fetch_sub(TTesselTile::ShareOne, std::memory_order_acq_rel);
  // Exactly one thread sees both counts reach zero: this one or the last unlock.
  if (before == TTesselTile::ShareOne) TesselTileCache().ReleaseTile(tile);
}

int32_t TesselTile_GetOwnerTileNum(TTesselTile* tile, TTesselTileManager* manager) {
  for (TTesselTileLink* link = FirstOwner(tile); link; link = link->Next)
    if (link->TileManager == manager) return link->TileNum;
  TTesselLogger::Error("TesselTile_GetOwnerTileNum: Tile is not attached to tile manager!");
  return 0;
}

}  // namespace velvorin
