#pragma once
// Waits until the external update installer has taken over: its process runs under the
// name "VelvorinUpdate" and, once started, holds the lock file
// "VelvorinUpdateInstaller" in the runtime folder (where another system would use a
// named mutex).
#include <cstdint>
#include <string>

namespace velvorin {

struct TProductUpdaterInstaller {
  static constexpr const char* ProcessName = "VelvorinUpdate";
  static constexpr const char* LockName = "VelvorinUpdateInstaller";
  // True when the installer process runs and takes its lock within TimeoutMs.
  static bool IsReady(int32_t TimeoutMs = 30000);
  // A process of that executable name (letter case ignored) is running.
  static bool IsProcessRunning(const std::string& Name);
  // Somebody holds the lock file (a lock of our own taken for the test is released).
  static bool IsLockHeld(const std::string& FileName);
  static std::string LockFileName();
};

}  // namespace velvorin
