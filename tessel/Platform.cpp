/*
 * Forwards to the platform queries, turning a failed or negative memory reading into 0 and a
 * failed disk query into the largest int64.
 */
#include "tessel/Platform.h"

#include <limits>

#include "platform/Folders.h"

namespace velvorin {

int64_t TesselTotalPhysicalMemory() {
  const int64_t total = TotalPhysicalMemory();
  return total > 0 ? total : 0;
}

int64_t TesselFreeDiskSpace(const std::string& Path) {
  return FreeBytesAvailable(Path).value_or(std::numeric_limits<int64_t>::max());
}

std::string TesselTempFolder() { return TempPath(); }

}  // namespace velvorin
