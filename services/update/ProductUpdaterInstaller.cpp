/*
 * Decides whether the external installer has taken over by scanning /proc for its process and
 * probing an advisory flock on its lock file. IsReady polls both every 100 ms until the lock is
 * held, the process disappears or the timeout passes.
 */
#include "services/update/ProductUpdaterInstaller.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/AsciiText.h"
#include "services/Log.h"

namespace velvorin {

namespace {
using Log = TLog<TProductUpdaterInstaller>;

// Without a slash rfind gives npos, and npos plus one wraps to 0, so the whole string is the name.
std::string FileNamePart(const std::string& Path) { return Path.substr(Path.rfind('/') + 1); }
}  // namespace

bool TProductUpdaterInstaller::IsProcessRunning(const std::string& Name) {
  const std::string wanted = AsciiLowerCase(Name);
  DIR* proc = opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that has ended but is not reaped yet keeps its name: skip it.
    std::string stat;
    std::getline(std::ifstream("/proc/" + pid + "/stat"), stat);
    // The name in stat sits in parentheses and may itself contain ") ", so the last one marks its
    // end; the state letter follows two characters later.
    const size_t nameEnd = stat.rfind(") ");
    if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size() || stat[nameEnd + 2] == 'Z') continue;
    char exe[4096];
    // readlink adds no terminator, hence the length; for another user's process it fails and only
    // comm is compared. The kernel cuts comm to 15 characters, which still fits ProcessName.
    const ssize_t n = readlink(("/proc/" + pid + "/exe").c_str(), exe, sizeof exe - 1);
    std::string comm;
    std::ifstream("/proc/" + pid + "/comm") >> comm;
    const std::string exeName = n > 0 ? FileNamePart(std::string(exe, static_cast<size_t>(n))) : std::string();
    if (AsciiLowerCase(exeName) == wanted || AsciiLowerCase(comm) == wanted) {
      found = true;
      break;
    }
  }
  closedir(proc);
  return found;
}

bool TProductUpdaterInstaller::IsLockHeld(const std::string& FileName) {
  const int fd = open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // A shared non-blocking lock fails with EWOULDBLOCK only while another open file description
  // holds an exclusive lock; when it succeeds, the probe's own lock is released.
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (!held) flock(fd, LOCK_UN);
  close(fd);
  return held;
}

std::string TProductUpdaterInstaller::LockFileName() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset or empty XDG_RUNTIME_DIR falls back to /tmp.
  return std::string(runtime && *runtime ? runtime : "/tmp") + "/" + LockName;
}

bool TProductUpdaterInstaller::IsReady(int32_t TimeoutMs) {
  // There is no wait when the installer is not running at entry.
  if (!IsProcessRunning(ProcessName)) {
    Log::Warning("Update installer process is not running");
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (elapsed >= TimeoutMs) {
      Log::Warning("Timeout while waiting for update installer");
      return false;
    }
    if (!IsProcessRunning(ProcessName)) {
      Log::Warning("Update installer process has been terminated");
      return false;
    }
    if (IsLockHeld(LockFileName())) {
      Log::Info("Update installer is started");
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace velvorin
