#include "tessel/TileHelper.h"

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
