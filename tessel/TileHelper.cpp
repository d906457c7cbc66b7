/*
 * Sets tile records to an empty state, builds the signed offset table and keeps each tile's owner
 * chain in step with its share count and the manager's slot. AddOwner counts the share, fills the
 * slot and then pushes a link at the chain's head. RemoveOwner does the reverse and frees the tile
 * when both counts reach zero. The chain's head is published through atomic_ref, so lock-free
 * readers see whole links.
 */
#include "tessel/TileHelper.h"

#include <atomic>

#include "tessel/Logger.h"
#include "tessel/MemoryAllocator.h"
#include "tessel/MemoryManager.h"
#include "tessel/TileCache.h"
#include "tessel/TileManager.h"

namespace velvorin {

int8_t TileOffsetTable[65536];

void TileInit(TTesselTile* Tile, int Width, int Height, int Bpp) {
  Tile->Flags.store(0, std::memory_order_relaxed);
  Tile->Bpp = static_cast<uint8_t>(Bpp);
  Tile->Width = static_cast<uint8_t>(Width);
  Tile->Height = static_cast<uint8_t>(Height);
  Tile->Counts.store(0, std::memory_order_relaxed);
  // This fits in 16 bits: a full tile of the greatest depth is 64 * 64 * 8 = 32768 bytes.
  Tile->Size = static_cast<uint16_t>(Width * Height * Bpp);
  Tile->Lock.Exit();
  Tile->UseStamp = 0;
  Tile->PlaceStamp = 0;
  Tile->Data = nullptr;
  Tile->DataOwner = nullptr;
  Tile->Owners = nullptr;
  Tile->SwapIndex = TTesselTileSwapIndex{0, 0};
  Tile->NextTile = nullptr;
  Tile->PrevTile = nullptr;
}

void BuildTileOffsetTable() {
  // C++ % truncates toward zero, so the sign of c is kept: -70 gives -6 and 70 gives 6.
  for (int c = -32767; c <= 32768; ++c) TileOffsetTable[c + 32767] = static_cast<int8_t>(c % 64);
}

}  // namespace velvorin

namespace velvorin {

namespace {

TTesselTileLink* FirstOwner(TTesselTile* Tile) {
  return std::atomic_ref<TTesselTileLink*>(Tile->Owners).load(std::memory_order_acquire);
}

}  // namespace

void TileFreeData(TTesselTile* Tile) {
  if (Tile->Data) {
    TesselAllocator().Release(Tile);
    Tile->Data = nullptr;
  }
  Tile->DataOwner = nullptr;
  Tile->Exclude(TTesselTileFlag::Valid);
}

void TesselTile_AddOwner(TTesselTile* Tile, TTesselTileManager* Manager, int32_t TileNum) {
  if (!Tile) return;
  TTesselTileLink* first = FirstOwner(Tile);
  // A shared tile that is still invalid is filled by its first owner before another position takes
  // it.
  if (Tile->ShareCount() > 0 && !Tile->Has(TTesselTileFlag::Valid) && first)
    first->TileManager->ValidateTile(Tile, first->TileNum);
  // The check comes before the increment, so the share half never carries into RefCount.
  if (Tile->ShareCount() == 0xFFFF) throw ETesselAssertion("TesselTile_AddOwner: Too many owners of tile!");
  Tile->Counts.fetch_add(TTesselTile::ShareOne, std::memory_order_acq_rel);
  Manager->Tiles().AddTile(TileNum, Tile);
  // The new link points at the old head, and the release store publishes it complete.
  auto* link = new TTesselTileLink{FirstOwner(Tile), TileNum, Manager};
  std::atomic_ref<TTesselTileLink*>(Tile->Owners).store(link, std::memory_order_release);
}

void TesselTile_RemoveOwner(TTesselTileManager* Manager, int32_t TileNum) {
  TTesselTile* tile = Manager->Tiles().GetTile(TileNum);
  if (!tile) return;
  TTesselTileLink* previous = nullptr;
  TTesselTileLink* link = FirstOwner(tile);
  // Both the manager and the number must match, because one manager may hold the same tile at
  // several positions.
  while (link && !(link->TileManager == Manager && link->TileNum == TileNum)) {
    previous = link;
    link = link->Next;
  }
  if (!link) throw ETesselAssertion("TesselTile_RemoveOwner: Tried to remove a tile without owner!");
  if (previous)
    previous->Next = link->Next;
  else
    std::atomic_ref<TTesselTileLink*>(tile->Owners).store(link->Next, std::memory_order_release);
  delete link;
  Manager->Tiles().RemoveTile(TileNum);
  if (tile->ShareCount() == 0) throw ETesselAssertion("Share count is already 0!");
  // A previous word equal to ShareOne means the share count fell to 0 while no lock was counted.
  const uint32_t before = tile->Counts.fetch_sub(TTesselTile::ShareOne, std::memory_order_acq_rel);
  // Exactly one thread sees both counts reach zero: this one or the last unlock.
  if (before == TTesselTile::ShareOne) TesselTileCache().ReleaseTile(tile);
}

int32_t TesselTile_GetOwnerTileNum(TTesselTile* Tile, TTesselTileManager* Manager) {
  for (TTesselTileLink* link = FirstOwner(Tile); link; link = link->Next)
    if (link->TileManager == Manager) return link->TileNum;
  TTesselLogger::Error("TesselTile_GetOwnerTileNum: Tile is not attached to tile manager!");
  // After the error is logged, the caller gets position 0, which is column 0 and row 0.
  return 0;
}

}  // namespace velvorin
