/*
 * Carries out the checks made before a large image allocation. IsMemoryOk asks the engine's memory
 * manager for free physical or virtual memory and for free disk, and may ask it to reserve the
 * physical shortfall. IsSizeOk bounds both sides of a document by MaxSize.
 */
#include "services/Check.h"

#include "services/Log.h"

namespace velvorin {

using Log = TLog<TCheck>;

TCheck::TCheck(std::shared_ptr<TTesselCustomMemoryManager> MemoryManager)
    : FMemoryManager(std::move(MemoryManager)) {}

// Example: with Required at 100 MiB and 80 MiB of physical memory free, the manager is asked to
// reserve 20 MiB and the answer is still false. Equal amounts also fail, because Required must be
// strictly below what is free.
bool TCheck::IsMemoryOk(TCheckMemory Memory, int64_t Required) {
  const int64_t available = FMemoryManager->AvailableFreeMemory(
      Memory == TCheckMemory::Physical ? TTesselMemoryManagerMemory::Physical
                                       : TTesselMemoryManagerMemory::Virtual);
  Log::Verbose("Available memory: %lld", static_cast<long long>(available));
  // The room made now serves the retry or the next operation; this answer stands on
  // what was measured before it.
  if (Memory == TCheckMemory::Physical && available < Required) {
    Log::Info("Reserving physical memory: %lld", static_cast<long long>(Required - available));
    FMemoryManager->ReserveMemory(Required - available);
  }
  const bool ok = Required < available && FMemoryManager->FreeDisk() >= MinimumFreeDisk;
  if (!ok) Log::Error("Not enough memory available: %lld > %lld", static_cast<long long>(Required),
                                static_cast<long long>(available));
  return ok;
}

bool TCheck::IsSizeOk(int32_t Width, int32_t Height) {
  // Both bounds are inclusive, so 1x300000 passes and a zero or negative side fails.
  const bool ok = Width >= 1 && Width <= MaxSize && Height >= 1 && Height <= MaxSize;
  if (!ok) Log::Error("Unsupported size: %dx%d", Width, Height);
  return ok;
}

}  // namespace velvorin
