#pragma once
// Operating-system queries of the engine.
#include <cstdint>
#include <string>

namespace velvorin {

// Physical memory, or the container's memory limit (cgroup v2) where that is lower;
// 0 when the system cannot be asked.
int64_t TesselTotalPhysicalMemory();
// Bytes available to the calling user on the volume of path; the largest signed
// 64-bit value when the query fails.
int64_t TesselFreeDiskSpace(const std::string& Path);
// The system's temporary folder: $TMPDIR, else /tmp; no trailing delimiter.
std::string TesselTempFolder();
// Scroll-bar size of the image viewers, in pixels.
constexpr int TesselScrollBarSize = 17;

}  // namespace velvorin
