#pragma once
// Tile memory allocators: every tile's pixel block comes from and goes back to the one
// allocator the memory manager creates. The default allocator asks the heap for each
// block; the caching allocator keeps returned blocks in free lists per depth and gives
// memory back only when the engine runs short. Both count the bytes handed out, which
// the tile cache compares with its budget to decide when to swap tiles out.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/SpinLock.h"
#include "tessel/Tile.h"

namespace velvorin {

class TTesselCustomMemoryAllocator {
 public:
  // Returns the budget in bytes; asked on every call that compares with it.
  using TBudgetFunc = std::function<int64_t()>;

  explicit TTesselCustomMemoryAllocator(int64_t MaxSize);
  // A non-zero count at destruction is logged at Error ("There is still memory
  // allocated!"); a destructor must not throw.
  virtual ~TTesselCustomMemoryAllocator();
  TTesselCustomMemoryAllocator(const TTesselCustomMemoryAllocator&) = delete;
  TTesselCustomMemoryAllocator& operator=(const TTesselCustomMemoryAllocator&) = delete;

  // Gives the tile a pixel block in Data. Raises std::bad_alloc when the heap has none
  // (the count is then unchanged) and ETesselAssertion for a depth above 8.
  virtual void Allocate(TTesselTile* Tile) = 0;
  // Takes the tile's block back and clears Data; nothing for a tile without a block.
  virtual void Release(TTesselTile* Tile) = 0;
  // Gives cached memory back when the budget is exceeded.
  virtual void Trim() {}
  // Gives cached memory back so that Required bytes fit.
  virtual void Discard(int64_t Required) {}
  // Bytes that may still be handed out: max(0, budget - allocated). Bpp is ignored.
  virtual int64_t Available(int Bpp) const;

  int64_t MaxSize() const { return FMaxSize; }
  int64_t Allocated() const { return FAllocated.load(std::memory_order_acquire); }

  // The memory manager points the budget at its tile cache's usable size; without a
  // source the budget is MaxSize.
  void SetBudgetSource(TBudgetFunc Source) { FBudgetSource = std::move(Source); }
  int64_t Budget() const;

 protected:
  void CheckReleased() const;

  const int64_t FMaxSize;
  std::atomic<int64_t> FAllocated{0};

 private:
  TBudgetFunc FBudgetSource;
};

class TTesselDefaultMemoryAllocator : public TTesselCustomMemoryAllocator {
 public:
  explicit TTesselDefaultMemoryAllocator(int64_t MaxSize) : TTesselCustomMemoryAllocator(MaxSize) {}
  ~TTesselDefaultMemoryAllocator() override;

  // A block of exactly Tile.Size bytes.
  void Allocate(TTesselTile* Tile) override;
  void Release(TTesselTile* Tile) override;
};

class TTesselCachingMemoryAllocator : public TTesselCustomMemoryAllocator {
 public:
  static constexpr int64_t ListCharge = 512000;  // fixed charge for the free lists
  static constexpr size_t ListCapacity = 1000;
  static constexpr int64_t BlockSize(int Bpp) { return int64_t{Bpp} * TesselTileSize * TesselTileSize; }

  explicit TTesselCachingMemoryAllocator(int64_t MaxSize);
  ~TTesselCachingMemoryAllocator() override;

  // A block of Bpp x 4096 bytes, a cached one of that depth when there is one, so any
  // block fits any tile of its depth.
  void Allocate(TTesselTile* Tile) override;
  void Release(TTesselTile* Tile) override;
  void Trim() override;
  void Discard(int64_t Required) override;

  // Bytes held in the free lists.
  int64_t CacheSize() const { return FCacheSize.load(std::memory_order_acquire); }
  // Blocks held in the free list of one depth (1 to 8).
  size_t CachedBlocks(int Bpp);

 private:
  // With FLock held: frees cached blocks, largest depth first, until target bytes are
  // freed or the lists are empty.
  void FreeCached(int64_t Target);
  int64_t Unreserved() const;

  TSpinLock FLock;
  std::atomic<int64_t> FCacheSize{0};
  std::array<std::vector<void*>, TesselTileMaxBpp + 1> FCache;  // index 1..8 by depth
};

}  // namespace velvorin
