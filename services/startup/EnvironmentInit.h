#pragma once
// Start-up step 2: enough free disk space where the program and the user's data
// live, and the program files that start-up needs are present.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "services/startup/Task.h"

namespace velvorin {

class ENotEnoughDiskSpace : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EFileNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TStartupShutdownEnvironmentInitTask : public TStartupShutdownTaskBase {
 public:
  static constexpr int64_t MinimumFreeDiskSpace = 10485760;  // 10 MiB per volume

  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences>;
  using TStartupShutdownTaskBase::TStartupShutdownTaskBase;

  TStartupShutdownTask Task() override { return TStartupShutdownTask::EnvironmentInit; }
  void Execute() override;

  // The checks, with the system's queries passed in: free bytes available to the
  // user on the volume of a path (nothing when the query fails) and whether a file
  // exists. Throws ENotEnoughDiskSpace or EFileNotFound.
  static void Check(const std::function<std::optional<int64_t>(const std::string&)>& FreeBytes,
                    const std::function<bool(const std::string&)>& FileExists);
};

}  // namespace velvorin
