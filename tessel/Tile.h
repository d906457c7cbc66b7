#pragma once
// The tile record shared by the allocators, the swap files, the tile cache and the
// tile managers: at most 64 x 64 pixels of one depth, its pixel block, the chain of
// bitmap positions that hold it and its swap slot.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/SpinLock.h"

namespace velvorin {

// Consistency checks of the engine raise this with a fixed message.
class ETesselAssertion : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

enum class TTesselTileFlag : uint8_t { Valid, Dirty, Validating };
using TTesselTileFlags = uint8_t;  // bit n = flag n

constexpr TTesselTileFlags TileFlagBit(TTesselTileFlag F) {
  return static_cast<TTesselTileFlags>(1u << static_cast<unsigned>(F));
}

constexpr int TesselTileSize = 64;          // pixels per side of a full tile
constexpr int TesselTileMaxBpp = 8;
constexpr int TesselTileMaxBytes = TesselTileSize * TesselTileSize * TesselTileMaxBpp;

class TTesselTileManager;
struct TTesselTile;

// One bitmap position that holds a tile.
struct TTesselTileLink {
  TTesselTileLink* Next;
  int32_t TileNum;
  TTesselTileManager* TileManager;
};
static_assert(sizeof(TTesselTileLink) == 24);

#pragma pack(push, 1)
// SwapFile is the 1-based position of the file among those of the tile's depth;
// 0 means the tile has no slot.
struct TTesselTileSwapIndex {
  uint8_t SwapFile;
  uint16_t SwapPos;
};
#pragma pack(pop)
static_assert(sizeof(TTesselTileSwapIndex) == 3);

// One 64-byte heap record per tile. The two counters share one atomic word so that
// exactly one thread sees both reach zero (last unlock versus last detach) and frees
// the record.
struct TTesselTile {
  static constexpr uint32_t ShareOne = 1u;
  static constexpr uint32_t RefOne = 1u << 16;

  std::atomic<uint8_t> Flags;
  uint8_t Bpp;
  uint8_t Width;
  uint8_t Height;
  std::atomic<uint32_t> Counts;  // ShareCount in the low half, RefCount in the high half
  uint16_t Size;                 // Width * Height * Bpp, at most 32768
  TSpinLock Lock;                // counters and the transfer of the block
  // Use order without the cache-wide list lock: a lock of a tile in memory only
  // stamps UseStamp; the room-making walk moves tiles used since they took their
  // place in the list (PlaceStamp) to its end, oldest use first (tessel/TileCache).
  uint32_t UseStamp;
  void* Data;                    // rows of Width * Bpp bytes, or nullptr when not in memory
  void* DataOwner;
  TTesselTileLink* Owners;
  TTesselTileSwapIndex SwapIndex;
  uint32_t PlaceStamp;
  TTesselTile* NextTile;         // least-recently-used list of the tile cache
  TTesselTile* PrevTile;

  // Number of tile-manager positions holding the tile.
  uint16_t ShareCount() const {
    return static_cast<uint16_t>(Counts.load(std::memory_order_acquire) & 0xFFFFu);
  }
  // Number of outstanding locks; the tile stays in memory while it is above 0.
  uint16_t RefCount() const {
    return static_cast<uint16_t>(Counts.load(std::memory_order_acquire) >> 16);
  }

  bool Has(TTesselTileFlag F) const {
    return (Flags.load(std::memory_order_acquire) & TileFlagBit(F)) != 0;
  }
  void Include(TTesselTileFlag F) { Flags.fetch_or(TileFlagBit(F), std::memory_order_acq_rel); }
  void Exclude(TTesselTileFlag F) {
    Flags.fetch_and(static_cast<uint8_t>(~TileFlagBit(F)), std::memory_order_acq_rel);
  }
  bool HasSwapSlot() const { return SwapIndex.SwapFile != 0; }
};
static_assert(sizeof(TTesselTile) == 64, "the tile record is charged as 64 bytes");
static_assert(offsetof(TTesselTile, UseStamp) == 12 && offsetof(TTesselTile, PlaceStamp) == 44,
              "the stamps fill padding of the record");

}  // namespace velvorin
