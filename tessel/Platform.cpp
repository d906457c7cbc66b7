#include "tessel/Platform.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace velvorin {

namespace {

std::string ReadSmallFile(const char* path) {
  std::ifstream in(path);
  if (!in) return std::string();
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Digits at the start of text as a non-negative number; 0 when there are none or
// the value does not fit.
int64_t LeadingNumber(const std::string& text, size_t pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  int64_t value = 0;
  bool any = false;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    const int digit = text[pos] - '0';
    if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return 0;
    value = value * 10 + digit;
    any = true;
  }
  return any ? value : 0;
}

}  // namespace

int64_t ParseMemInfoTotal(const std::string& text) {
  static const std::string key = "MemTotal:";
  const size_t at = text.find(key);
  if (at == std::string::npos || (at != 0 && text[at - 1] != '\n')) return 0;
  const int64_t kib = LeadingNumber(text, at + key.size());
  if (kib > std::numeric_limits<int64_t>::max() / 1024) return 0;
  return kib * 1024;
}

int64_t ParseCgroupMemoryMax(const std::string& text) { return LeadingNumber(text, 0); }

int64_t TesselTotalPhysicalMemory() {
  int64_t total = ParseMemInfoTotal(ReadSmallFile("/proc/meminfo"));
  if (total <= 0) {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) total = static_cast<int64_t>(pages) * pageSize;
  }
  const int64_t limit = ParseCgroupMemoryMax(ReadSmallFile("/sys/fs/cgroup/memory.max"));
  if (limit > 0 && (total <= 0 || limit < total)) total = limit;
  return total;
}

int64_t TesselFreeDiskSpace(const std::string& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return std::numeric_limits<int64_t>::max();
  const unsigned __int128 bytes = static_cast<unsigned __int128>(info.f_bavail) * info.f_frsize;
  if (bytes > static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()))
    return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(bytes);
}

std::string TesselTempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? std::string(dir) : std::string("/tmp");
}

}  // namespace velvorin
