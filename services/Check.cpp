#include "services/Check.h"

#include "services/Log.h"

namespace velvorin {

using Log = TLog<TCheck>;

TCheck::TCheck(std::shared_ptr<TTesselCustomMemoryManager> memoryManager)
    : FMemoryManager(std::move(memoryManager)) {}

bool TCheck::IsMemoryOk(TCheckMemory memory, int64_t required) {
  const int64_t available = FMemoryManager->AvailableFreeMemory(
      memory == TCheckMemory::Physical ? TTesselMemoryManagerMemory::Physical
                                       : TTesselMemoryManagerMemory::Virtual);
  Log::Verbose("Available memory: %lld", static_cast<long long>(available));
  // The room made now serves the retry or the next operation; this answer stands on
  // what was measured before it.
  if (memory == TCheckMemory::Physical && available < required) {
    Log::Info("Reserving physical memory: %lld", static_cast<long long>(required - available));
    FMemoryManager->ReserveMemory(required - available);
  }
  const bool ok = required < available && FMemoryManager->FreeDisk() >= MinimumFreeDisk;
  if (!ok) Log::Error("Not enough memory available: %lld > %lld", static_cast<long long>(required),
                                static_cast<long long>(available));
  return ok;
}

bool TCheck::IsSizeOk(int32_t width, int32_t height) {
  const bool ok = width >= 1 && width <= MaxSize && height >= 1 && height <= MaxSize;
  if (!ok) Log::Error("Unsupported size: %dx%d", width, height);
  return ok;
}

}  // namespace velvorin
