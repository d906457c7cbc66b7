#pragma once
// Operating-system queries of the engine.
#include <cstdint>
#include <string>

namespace velvorin {

// Physical memory, or the container's memory limit (cgroup v2) where that is lower.
int64_t TesselTotalPhysicalMemory();
// Bytes available to the calling user on the volume of path; the largest signed
// 64-bit value when the query fails.
int64_t TesselFreeDiskSpace(const std::string& path);
// The system's temporary folder: $TMPDIR, else /tmp.
std::string TesselTempFolder();
// Scroll-bar size of the image viewers, in pixels.
constexpr int TesselScrollBarSize = 17;

// Parsing helpers, exposed for tests: MemTotal of a /proc/meminfo text in bytes
// (0 when absent), and a cgroup memory.max text in bytes (0 for "max" or garbage).
int64_t ParseMemInfoTotal(const std::string& text);
int64_t ParseCgroupMemoryMax(const std::string& text);

}  // namespace velvorin
