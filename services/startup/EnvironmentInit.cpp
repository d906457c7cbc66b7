/*
 * Checks free disk space and required program files at start-up. Execute passes the real system
 * queries into Check, so Check can also run with other queries. Check throws at the first failure
 * it finds.
 */
#include "services/startup/EnvironmentInit.h"

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<TStartupShutdownEnvironmentInitTask>;

void TStartupShutdownEnvironmentInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupEnvironmentInit, [] {
    Check([](const std::string& Path) { return FreeBytesAvailable(Path); },
          [](const std::string& Path) { return FileExists(Path); });
  });
}

void TStartupShutdownEnvironmentInitTask::Check(
    const std::function<std::optional<int64_t>(const std::string&)>& FreeBytes,
    const std::function<bool(const std::string&)>& FileExists) {
  // The program folder is checked first. A folder with 5 MiB free, or one whose query returns
  // nothing (counted as -1), falls below the 10485760-byte minimum and throws.
  for (const std::string& folder : {GetProgramFolder(), GetUserDataFolder()}) {
    // A query that fails counts as no space at all.
    if (FreeBytes(folder).value_or(-1) < MinimumFreeDiskSpace) {
      Log::Error("Not enough free disk space");
      Log::Error("Less than %lld bytes free for %s",
                     static_cast<long long>(MinimumFreeDiskSpace), folder);
      throw ENotEnoughDiskSpace("Not enough free disk space");
    }
  }
  // Files are checked only after both folders have passed; the first missing file throws
  // EFileNotFound and the second is then not looked at.
  for (const std::string& file : {GetFilterPluginFileName(), GetResourcesFileName()}) {
    if (!FileExists(file)) {
      Log::Error("Application files not found");
      Log::Error("Missing %s", file);
      throw EFileNotFound("Application files not found");
    }
  }
}

}  // namespace velvorin
