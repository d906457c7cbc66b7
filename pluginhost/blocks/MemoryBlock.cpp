/*
 * Gives plug-ins heap blocks from malloc, realloc and free, and forwards budget queries to the
 * tile engine's memory manager when one exists. Each live pointer handed to a plug-in is kept in
 * one mutex-guarded set, so only those pointers can be resized or freed. Initialize fills the
 * block's function table, and each entry runs its body through PluginBlockCall under its own name
 * with a failure result.
 */
#include "pluginhost/blocks/MemoryBlock.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "pluginhost/blocks/PluginBlockCall.h"
#include "services/Log.h"
#include "tessel/MemoryManager.h"

namespace velvorin {

namespace {

template <class TResult, class TBody>
TResult Call(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginMemoryBlock>(Name, Failure, std::forward<TBody>(Body));
}

// Every block handed out and not yet given back: a plug-in can only return those,
// each once, so a double or foreign Release is refused instead of freeing twice.
class THandedOut {
 public:
  void Add(void* P) {
    std::lock_guard lock(FLock);
    FBlocks.insert(P);
  }
  bool Take(void* P) {
    std::lock_guard lock(FLock);
    return FBlocks.erase(P) == 1;
  }

 private:
  std::mutex FLock;
  std::unordered_set<void*> FBlocks;
};

THandedOut& HandedOut() {
  static THandedOut blocks;
  return blocks;
}

// A null out-pointer fails before the wrapper runs. *P is cleared first, so every failure leaves
// it null. A zero size returns OK with a null pointer and tracks nothing.
int32_t Alloc(void** P, uint64_t Size) {
  if (P == nullptr) return PLG_RESULT_FAILED;
  return Call("Alloc", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    *P = nullptr;
    if (Size == 0) return int32_t{PLG_RESULT_OK};
    if (Size > MaxPluginAllocation) return int32_t{PLG_RESULT_EXCEPTION};
    void* block = std::malloc(Size);
    if (block == nullptr) return int32_t{PLG_RESULT_EXCEPTION};
    HandedOut().Add(block);
    *P = block;
    return int32_t{PLG_RESULT_OK};
  });
}

// The old pointer leaves the set before realloc runs, so a foreign or already-freed pointer
// returns FAILED and is never touched. A null *P is tracked like a fresh Alloc, because realloc of
// null allocates. Size 0 frees the block and returns null.
int32_t Realloc(void** P, uint64_t Size) {
  if (P == nullptr) return PLG_RESULT_FAILED;
  return Call("Realloc", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    if (Size > MaxPluginAllocation) return int32_t{PLG_RESULT_EXCEPTION};
    if (*P != nullptr && !HandedOut().Take(*P)) return int32_t{PLG_RESULT_FAILED};
    if (Size == 0) {
      std::free(*P);
      *P = nullptr;
      return int32_t{PLG_RESULT_OK};
    }
    // On failure realloc leaves the old block valid, which is why it is put back into the set
    // below.
    void* grown = std::realloc(*P, Size);
    if (grown == nullptr) {
      if (*P != nullptr) HandedOut().Add(*P);  // the old block stays the plug-in's
      return int32_t{PLG_RESULT_EXCEPTION};
    }
    HandedOut().Add(grown);
    *P = grown;
    return int32_t{PLG_RESULT_OK};
  });
}

int32_t Release(void** P) {
  if (P == nullptr) return PLG_RESULT_FAILED;
  return Call("Release", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    if (*P == nullptr) return int32_t{PLG_RESULT_OK};
    if (!HandedOut().Take(*P)) {
      TLog<TPluginMemoryBlock>::Warning("Release refused: the block was not handed out or was released already");
      return int32_t{PLG_RESULT_FAILED};
    }
    std::free(*P);
    *P = nullptr;
    return int32_t{PLG_RESULT_OK};
  });
}

// The manager takes a signed size, so the value is clamped; UINT64_MAX becomes INT64_MAX. Without
// a manager nothing is reserved, yet the call still reports OK.
int32_t Reserve(uint64_t MaxValue) {
  return Call("Reserve", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    if (auto* manager = TTesselCustomMemoryManager::Instance())
      manager->ReserveMemory(static_cast<int64_t>(std::min<uint64_t>(MaxValue, INT64_MAX)));
    return int32_t{PLG_RESULT_OK};
  });
}

uint64_t Available() {
  return Call("Available", uint64_t{0}, [] {
    auto* manager = TTesselCustomMemoryManager::Instance();
    const int64_t bytes = manager ? manager->AvailableFreeMemory(TTesselMemoryManagerMemory::Physical) : 0;
    // A missing manager or a non-positive figure is reported as 0 bytes.
    return bytes > 0 ? static_cast<uint64_t>(bytes) : uint64_t{0};
  });
}

}  // namespace

// The session argument is unused; the block carries version 1.
void TPluginMemoryBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.Alloc = Alloc;
  FBlock.Realloc = Realloc;
  FBlock.Release = Release;
  FBlock.Reserve = Reserve;
  FBlock.Available = Available;
}

}  // namespace velvorin
