#pragma once
// The engine's one point of configuration and ownership for tile memory: the
// budget, the swap-file folder and name, the allocator, the tile cache and the pool
// of display back buffers. Engine code reaches all of them through Instance().
#include <atomic>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <string>

#include "platform/SpinLock.h"
#include "tessel/TileSwap.h"

namespace velvorin {

class TTesselTileCache;
class TTesselCustomMemoryAllocator;
class TTesselBackBuffer;

enum class TTesselMemoryManagerAllocator : uint8_t { Default, Caching };
enum class TTesselMemoryManagerMemory : uint8_t { Physical, Virtual };

// Back buffers that image controls borrow while they are shown. Buffers keep their
// size and contents in the pool; whoever pops one resizes it as needed.
class TTesselBackBufferCache {
 public:
  TTesselBackBufferCache() = default;
  ~TTesselBackBufferCache();
  TTesselBackBufferCache(const TTesselBackBufferCache&) = delete;
  TTesselBackBufferCache& operator=(const TTesselBackBufferCache&) = delete;

  // The buffer pushed longest ago, or a new empty one when the pool is empty.
  TTesselBackBuffer* Pop();
  // Takes the buffer into the pool (nothing for nullptr).
  void Push(TTesselBackBuffer* Buffer);
  // Frees every pooled buffer.
  void Clear();
  size_t Count();

 private:
  std::deque<TTesselBackBuffer*> FBuffers;
  TSpinLock FLock;
};

class TTesselCustomMemoryManager {
 public:
  // The platform cap on the budget: none here.
  static constexpr int64_t MaxUsableMemory = std::numeric_limits<int64_t>::max();
  static constexpr int64_t DiskReserve = 31457280;  // kept free on the swap volume

  // Becomes the process-wide instance.
  explicit TTesselCustomMemoryManager(void* Owner = nullptr);
  virtual ~TTesselCustomMemoryManager();
  TTesselCustomMemoryManager(const TTesselCustomMemoryManager&) = delete;
  TTesselCustomMemoryManager& operator=(const TTesselCustomMemoryManager&) = delete;

  static TTesselCustomMemoryManager* Instance() { return GInstance.load(std::memory_order_acquire); }

  int64_t MaxMemoryByte() const { return FMaxMemoryByte; }
  void SetMaxMemoryByte(int64_t Value);
  int32_t MaxMemoryPercent() const { return FMaxMemoryPercent; }
  void SetMaxMemoryPercent(int32_t Value);
  const std::string& TempDir() const { return FTempDir; }
  void SetTempDir(const std::string& Value);
  const std::string& TempName() const { return FTempName; }
  void SetTempName(const std::string& Value);
  // Slot and file limits of the swap files (tests make them small).
  const TTesselTileSwapLimits& SwapLimits() const { return FSwapLimits; }
  void SetSwapLimits(const TTesselTileSwapLimits& Value);
  bool Initialized() const { return FInitialized; }
  int64_t FreeDisk() const { return FFreeDisk.load(std::memory_order_relaxed); }
  TTesselTileCache* Cache() const { return FCache; }
  TTesselCustomMemoryAllocator* Allocator() const { return FAllocator; }
  TTesselBackBufferCache* BackBuffers() const { return FBackBuffers; }

  void Initialize() { Initialize(TTesselMemoryManagerAllocator::Default); }
  void Initialize(TTesselMemoryManagerAllocator Allocator);
  // Makes room for an imminent large allocation (at most a quarter of the budget).
  void ReserveMemory(int64_t Bytes);
  // Budget less the blocks in use, for either kind (free disk is not counted); also
  // refreshes FreeDisk.
  int64_t AvailableFreeMemory(TTesselMemoryManagerMemory Memory);

 private:
  static std::atomic<TTesselCustomMemoryManager*> GInstance;

  int64_t FMaxMemoryByte = 0;
  int32_t FMaxMemoryPercent = 0;
  std::string FTempDir;
  std::string FTempName;
  TTesselTileSwapLimits FSwapLimits;
  bool FInitialized = false;
  std::atomic<int64_t> FFreeDisk;
  TTesselTileCache* FCache = nullptr;
  TTesselCustomMemoryAllocator* FAllocator = nullptr;
  TTesselBackBufferCache* FBackBuffers = nullptr;
};

class TTesselMemoryManager : public TTesselCustomMemoryManager {
 public:
  using TTesselCustomMemoryManager::TTesselCustomMemoryManager;
};

// The process-wide tile cache and allocator; ETesselAssertion while no initialised
// memory manager exists.
TTesselTileCache& TesselTileCache();
TTesselCustomMemoryAllocator& TesselAllocator();

}  // namespace velvorin
