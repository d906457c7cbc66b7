#pragma once
// Start-up step 4: the tile engine's temporary folder (repaired when the preference
// names none), the swap files earlier runs left there, the parallel modes, the memory
// limits and allocator, and the impasto tables.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "services/startup/Task.h"
#include "tessel/MemoryManager.h"

namespace velvorin {

VELVORIN_ENUM_NAMES(TTesselMemoryManagerAllocator, "Default", "Caching");

class TStartupShutdownTesselInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, TTesselMemoryManager>;
  TStartupShutdownTesselInitTask(std::shared_ptr<IMessenger> Messenger,
                                 std::shared_ptr<IErrorHandler> ErrorHandler,
                                 std::shared_ptr<IPreferences> Preferences,
                                 std::shared_ptr<TTesselMemoryManager> MemoryManager);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::TesselInit; }
  void Execute() override;

  // "Velvorin %d" of a number from 0 to 2147483645.
  static std::string SwapBaseName(int32_t Number);
  // A name the tile engine gives its swap files: "Velvorin <n>-<m>.tmp", exactly.
  static bool IsSwapFileName(const std::string& FileName);
  // Deletes the left-over swap files directly in folder: regular files named like
  // swap files and owned by owner; links are never followed. Failures are logged.
  static void DeleteStaleSwapFiles(const std::string& Folder, uid_t Owner);

 private:
  void Run();
  // The preference TempDir when it names an existing folder; otherwise the system's
  // temporary folder, which is written back into the preference.
  std::string ChooseTempFolder();

  std::shared_ptr<TTesselMemoryManager> FMemoryManager;
};

}  // namespace velvorin
