#include "pluginhost/blocks/MemoryBlock.h"

#include <cstdlib>

#include "pluginhost/blocks/PluginBlockCall.h"
#include "tessel/MemoryManager.h"

namespace velvorin {

namespace {

template <class TResult, class TBody>
TResult Call(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginMemoryBlock>(Name, Failure, std::forward<TBody>(Body));
}

int32_t Alloc(void** P, uint64_t Size) {
  if (P == nullptr) return PLG_RESULT_FAILED;
  return Call("Alloc", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    *P = nullptr;
    if (Size == 0) return int32_t{PLG_RESULT_OK};
    if (Size > MaxPluginAllocation) return int32_t{PLG_RESULT_EXCEPTION};
    *P = std::malloc(Size);
    return *P ? int32_t{PLG_RESULT_OK} : int32_t{PLG_RESULT_EXCEPTION};
  });
}

int32_t Realloc(void** P, uint64_t Size) {
  if (P == nullptr) return PLG_RESULT_FAILED;
  return Call("Realloc", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    if (Size == 0) {
      std::free(*P);
      *P = nullptr;
      return int32_t{PLG_RESULT_OK};
    }
    if (Size > MaxPluginAllocation) return int32_t{PLG_RESULT_EXCEPTION};
    void* grown = std::realloc(*P, Size);
    if (grown == nullptr) return int32_t{PLG_RESULT_EXCEPTION};  // the old block stays the plug-in's
    *P = grown;
    return int32_t{PLG_RESULT_OK};
  });
}

int32_t Release(void** P) {
  if (P == nullptr) return PLG_RESULT_FAILED;
  std::free(*P);
  *P = nullptr;
  return PLG_RESULT_OK;
}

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
    return bytes > 0 ? static_cast<uint64_t>(bytes) : uint64_t{0};
  });
}

}  // namespace

void TPluginMemoryBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.Alloc = Alloc;
  FBlock.Realloc = Realloc;
  FBlock.Release = Release;
  FBlock.Reserve = Reserve;
  FBlock.Available = Available;
}

}  // namespace velvorin
