#pragma once
// Swap files of the tile cache: one group of headerless files per tile depth (1 to 8
// bytes per pixel), each file an array of fixed-size slots of Bpp x 4096 bytes, each
// slot holding one tile's pixel rows as they lie in memory. A tile remembers its slot
// in SwapIndex. Files are created on demand, named "<base>-<n>.tmp" with numbers
// 1, 2, 3 ... shared by all depths, and deleted when the swap object is destroyed.
//
// The files live in a shared temporary folder, so they are created exclusively (never
// over an existing file or through a symbolic link), readable by the owner only, and
// read and written with positioned I/O.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SpinLock.h"
#include "tessel/Tile.h"

namespace velvorin {

// Which slots of one file are in use.
class TTesselSwapFileTable {
 public:
  static constexpr int32_t MaxSlots = 65535;  // SwapPos is 16 bits

  explicit TTesselSwapFileTable(int32_t Capacity = MaxSlots);

  // The lowest free slot, marked used; false when every slot is in use.
  bool TryAllocate(int32_t& Index);
  // Marks the slot free; nothing when it is not in use or out of range.
  void Release(int32_t Index);

  int32_t Count() const { return FCount.load(std::memory_order_acquire); }
  int32_t Capacity() const { return static_cast<int32_t>(FTable.size()); }
  bool Values(int32_t Index);

 private:
  TSpinLock FLock;
  std::vector<uint8_t> FTable;
  int32_t FFirstFree = 0;  // no slot below it is free
  std::atomic<int32_t> FCount{0};
};

struct TTesselSwapFile {
  int32_t Id = 0;              // the number in the file name
  TTesselSwapFileTable Table;
  int Handle = -1;             // open file descriptor
  int32_t ItemSize = 0;        // slot size: depth x 4096 bytes
  std::string FileName;

  explicit TTesselSwapFile(int32_t Slots) : Table(Slots) {}
};

// The limits of the swap files; tests make them small.
struct TTesselTileSwapLimits {
  int32_t SlotsPerFile = TTesselSwapFileTable::MaxSlots;
  int32_t FilesPerDepth = 255;         // SwapFile is one byte
  int64_t Capacity = 68719476736;      // 64 GiB of slots in use at most
};

class TTesselTileSwap {
 public:
  static constexpr int64_t FileRecordCharge = 32;  // fixed memory per file

  // Charges (positive) or returns (negative) fixed memory to the tile cache.
  using TMemoryChargeProc = std::function<void(int64_t bytes)>;

  // swapFile is the base path (folder and name); no file is created yet. The tile
  // cache passes a charge procedure for the file records; without one nothing is charged.
  explicit TTesselTileSwap(const std::string& SwapFile, TTesselTileSwapLimits Limits = {},
                           TMemoryChargeProc Charge = {});
  // Closes and deletes every file. Failures are logged, never raised, and the
  // remaining files are still deleted.
  ~TTesselTileSwap();
  TTesselTileSwap(const TTesselTileSwap&) = delete;
  TTesselTileSwap& operator=(const TTesselTileSwap&) = delete;

  // Reads the tile's slot into its block and marks it Valid. False for a nil tile or
  // one without a block. ETesselAssertion for a missing or unused slot; std::system_error
  // when the file cannot be read.
  bool ReadTile(TTesselTile* Tile);
  // Writes the block to the tile's slot (taking a slot first when it has none) and
  // clears Dirty. False (nothing written) for a nil tile or one without a block.
  bool WriteTile(TTesselTile* Tile);
  // Frees the tile's slot; SwapIndex becomes 0/0.
  void DeleteTile(TTesselTile* Tile);

  // Capacity less the bytes of slots in use, never below 0.
  int64_t Available() const;

  // "<base>-%d.tmp".
  const std::string& SwapFileName() const { return FSwapFileName; }
  std::string FileNameOf(int32_t Id) const;
  const TTesselTileSwapLimits& Limits() const { return FLimits; }
  // Files of one depth, and the file at a 1-based position among them.
  int32_t FileCount(int Bpp) const;
  TTesselSwapFile* File(int Bpp, int32_t Position) const;

 private:
  struct TDepthFiles {
    std::unique_ptr<std::atomic<TTesselSwapFile*>[]> Files;  // fixed: readers need no lock
    std::atomic<int32_t> Count{0};
  };

  TTesselSwapFile* SlotFile(const TTesselTile* Tile) const;
  void AllocateSwapSlot(TTesselTile* Tile);
  bool TakeSlotFrom(int Bpp, int32_t Position, TTesselTile* Tile);
  TTesselSwapFile* AddSwapFile(int Bpp);
  void OpenExclusive(TTesselSwapFile& File);
  void Charge(int64_t Bytes);
  void CloseSwapFiles();

  std::string FSwapFileName;
  std::string FBasePath;
  TTesselTileSwapLimits FLimits;
  TMemoryChargeProc FCharge;
  std::atomic<int32_t> FSwapFileCount{0};
  std::array<TDepthFiles, TesselTileMaxBpp + 1> FSwapFiles;  // index 1..8 by depth
  std::mutex FAddLock;  // one file added at a time
};

}  // namespace velvorin
