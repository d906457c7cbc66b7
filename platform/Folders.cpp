/*
 * Answers the program's questions about folders, files, free disk space and memory on Linux. User
 * folders come from environment variables, with the home folder as fallback, and the program's
 * file comes from /proc/self/exe. MemoryStatus reads the system files and hands their text to
 * detail::CgroupMemoryLimit and then to detail::MemoryStatusFrom, which only parse, so both work
 * on any text they are given. The only shared state is the program-folder override, which is read
 * and written under one mutex. The path helpers treat paths as '/'-separated strings and never
 * touch the file system.
 */
#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace velvorin {

namespace {

std::string Env(const char* Name) {
  const char* v = std::getenv(Name);
  return v ? std::string(v) : std::string();
}

// An empty or relative variable falls back to the home default. With XDG_CACHE_HOME unset and
// HOME=/home/u this gives /home/u/.cache, while a value of "/data/" gives "/data".
std::string XdgFolder(const char* Variable, const char* DefaultBelowHome) {
  std::string v = Env(Variable);
  // Relative values are invalid by the XDG rules and are ignored.
  if (!v.empty() && v[0] == '/') return ExcludeTrailingPathDelimiter(v);
  return PathCombine(HomeFolder(), DefaultBelowHome);
}

// Gives nothing only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadSmallFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Accepts only one whole, non-negative decimal after surrounding whitespace is trimmed. " 42\n"
// gives 42, but "max", "12k", "-1" and values strtoll reports as out of range all give nothing.
std::optional<int64_t> ParseInt64(const std::string& Text) {
  size_t b = Text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::nullopt;
  size_t e = Text.find_last_not_of(" \t\r\n");
  const std::string t = Text.substr(b, e - b + 1);
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  if (errno != 0 || end == t.c_str() || *end != '\0' || v < 0) return std::nullopt;
  return static_cast<int64_t>(v);
}

}  // namespace

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return ExcludeTrailingPathDelimiter(home);
  // The password database is consulted only when HOME is unset or empty, and an empty pw_dir
  // counts as absent.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
    return ExcludeTrailingPathDelimiter(pw->pw_dir);
  return "/";
}

std::string UserDataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string UserCacheHome() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }
std::string UserStateHome() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }

std::string TempPath() {
  const std::string t = Env("TMPDIR");
  return t.empty() ? std::string("/tmp") : ExcludeTrailingPathDelimiter(t);
}

std::string ExecutableFile() {
  std::vector<char> buffer(PATH_MAX + 1);
  for (;;) {
    // readlink adds no terminator and truncates without saying so. A result that fills the whole
    // buffer may therefore be cut off, so the buffer doubles and the call repeats until the link
    // fits with room to spare.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

namespace {
std::mutex ProgramFolderLock;
std::string& ProgramFolderInPlace() {
  static std::string folder;
  return folder;
}
}  // namespace

// An empty override, whether never set or reset with an empty string, means the executable's
// folder. That folder is worked out after the lock is released, because it needs no shared state.
std::string ProgramFolder() {
  {
    std::lock_guard guard(ProgramFolderLock);
    if (!ProgramFolderInPlace().empty()) return ProgramFolderInPlace();
  }
  const std::string exe = ExecutableFile();
  return exe.empty() ? std::string(".") : ExtractFileDir(exe);
}

void SetProgramFolder(const std::string& Folder) {
  std::lock_guard guard(ProgramFolderLock);
  ProgramFolderInPlace() = Folder;
}

// Trailing slashes of A and leading slashes of B collapse into one: ("/a//", "//b") gives "/a/b",
// and ("/", "x") gives "/x" because the root keeps its single slash. An empty part returns the
// other part unchanged.
std::string PathCombine(const std::string& A, const std::string& B) {
  if (A.empty()) return B;
  if (B.empty()) return A;
  std::string left = A;
  while (left.size() > 1 && left.back() == '/') left.pop_back();
  size_t start = 0;
  while (start < B.size() && B[start] == '/') ++start;
  if (left == "/") return "/" + B.substr(start);
  return left + "/" + B.substr(start);
}

std::string IncludeTrailingPathDelimiter(const std::string& Path) {
  if (!Path.empty() && Path.back() == '/') return Path;
  return Path + "/";
}

std::string ExcludeTrailingPathDelimiter(const std::string& Path) {
  // Stops at one character, so "///" becomes "/" rather than an empty string.
  std::string p = Path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// "/a" gives "/", "a/b" gives "a", and "a/b/" gives "a/b".
std::string ExtractFileDir(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return Path.substr(0, slash);
}

std::string ExtractFileName(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

bool DirectoryExists(const std::string& Path) {
  struct stat st {};
  return !Path.empty() && stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& Path) {
  struct stat st {};
  return !Path.empty() && stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<int64_t> FreeBytesAvailable(const std::string& Path) {
  struct statvfs vfs {};
  if (Path.empty() || statvfs(Path.c_str(), &vfs) != 0) return std::nullopt;
  // f_bavail counts the blocks free to unprivileged users, in units of f_frsize. The product is
  // taken in 128 bits, where two 64-bit factors cannot overflow, and is then clamped to INT64_MAX.
  const unsigned __int128 bytes =
      static_cast<unsigned __int128>(vfs.f_bavail) * static_cast<unsigned __int128>(vfs.f_frsize);
  return bytes > static_cast<unsigned __int128>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes);
}

namespace detail {

// The key must start the line and include the colon, so "MemTotal" does not match "MemTotalX:".
// "MemTotal:  16384 kB" gives 16777216, a kB value past INT64_MAX / 1024 clamps to INT64_MAX, and
// a number without a unit is returned as it is.
std::optional<int64_t> MemInfoField(const std::string& Text, const std::string& Name) {
  std::istringstream lines(Text);
  std::string line;
  const std::string key = Name + ":";
  while (std::getline(lines, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::istringstream fields(line.substr(key.size()));
    long long value = -1;
    std::string unit;
    fields >> value >> unit;
    // A stream that ran out after the number (no unit) is accepted; any other read failure means
    // the field is malformed.
    if (!fields && !fields.eof()) return std::nullopt;
    if (value < 0) return std::nullopt;
    if (unit == "kB") {
      if (value > INT64_MAX / 1024) return INT64_MAX;
      return static_cast<int64_t>(value) * 1024;
    }
    return static_cast<int64_t>(value);
  }
  return std::nullopt;
}

std::optional<TCgroupMemory> CgroupMemoryLimit(const std::string& CgroupRoot,
                                               const std::string& SelfCgroupText) {
  // cgroup v2 has the single line "0::/path".
  std::istringstream lines(SelfCgroupText);
  std::string line, path;
  bool found = false;
  while (std::getline(lines, line)) {
    if (line.rfind("0::", 0) == 0) {
      path = line.substr(3);
      found = true;
      break;
    }
  }
  if (!found) return std::nullopt;
  while (!path.empty() && path.back() == '/') path.pop_back();
  if (path.find("..") != std::string::npos) return std::nullopt;

  std::optional<TCgroupMemory> result;
  std::string level = path;
  bool own = true;
  for (;;) {
    // The empty level is the root itself.
    const std::string folder = level.empty() ? CgroupRoot : PathCombine(CgroupRoot, level);
    if (auto max = ReadSmallFile(PathCombine(folder, "memory.max"))) {
      if (auto limit = ParseInt64(*max); limit && (!result || *limit < result->Limit)) {
        if (!result) result = TCgroupMemory{};
        result->Limit = *limit;
      }
    }
    // memory.current is read only at the first, own level, never at the ancestors.
    if (own) {
      own = false;
      if (auto current = ReadSmallFile(PathCombine(folder, "memory.current"))) {
        const auto usage = ParseInt64(*current);
        if (usage) {
          // When usage is known before any limit, Limit starts at INT64_MAX so that a smaller max
          // from an ancestor replaces it. A result still at INT64_MAX is dropped at the end.
          if (!result) result = TCgroupMemory{INT64_MAX, usage};
          result->Current = usage;
        }
      }
    }
    if (level.empty()) break;
    const size_t slash = level.rfind('/');
    level = slash == std::string::npos ? std::string() : level.substr(0, slash);
  }
  if (result && result->Limit == INT64_MAX) return std::nullopt;  // usage known but no limit
  return result;
}

// sysconf's total takes precedence over MemTotal, and with neither there is no status. Available
// is MemAvailable, else MemFree, else 0, and is never above total. A cgroup limit below total
// replaces total and caps available at the limit minus usage, not below 0. Total 16 GiB, available
// 10 GiB, limit 4 GiB and usage 3 GiB give total 4 GiB and available 1 GiB.
std::optional<TMemoryStatus> MemoryStatusFrom(const std::string& MeminfoText,
                                              int64_t SysconfTotal,
                                              const std::optional<TCgroupMemory>& Cgroup) {
  TMemoryStatus status;
  const auto total = MemInfoField(MeminfoText, "MemTotal");
  if (SysconfTotal > 0)
    status.TotalPhysical = SysconfTotal;
  else if (total)
    status.TotalPhysical = *total;
  else
    return std::nullopt;
  auto available = MemInfoField(MeminfoText, "MemAvailable");
  if (!available) available = MemInfoField(MeminfoText, "MemFree");
  status.AvailablePhysical = available ? std::min(*available, status.TotalPhysical) : 0;
  if (Cgroup && Cgroup->Limit < status.TotalPhysical) {
    status.TotalPhysical = Cgroup->Limit;
    int64_t left = Cgroup->Limit;
    if (Cgroup->Current) left = std::max<int64_t>(0, Cgroup->Limit - *Cgroup->Current);
    status.AvailablePhysical = std::min(status.AvailablePhysical, left);
  }
  return status;
}

}  // namespace detail

std::optional<TMemoryStatus> MemoryStatus() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  int64_t total = 0;
  // If either sysconf value is unknown, a total of 0 lets MemTotal decide. Missing /proc files
  // become empty text, so the parsers return nothing.
  if (pages > 0 && pageSize > 0) total = static_cast<int64_t>(pages) * pageSize;
  const std::string meminfo = ReadSmallFile("/proc/meminfo").value_or("");
  const std::string self = ReadSmallFile("/proc/self/cgroup").value_or("");
  return detail::MemoryStatusFrom(meminfo, total, detail::CgroupMemoryLimit("/sys/fs/cgroup", self));
}

int64_t TotalPhysicalMemory() {
  const auto status = MemoryStatus();
  return status ? status->TotalPhysical : -1;
}

}  // namespace velvorin
