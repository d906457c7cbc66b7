/*
 * Keeps one atomic counter per entry, indexed by the enum's ordinal, which is raised by fetch_add
 * and read by load.
 */
#include "document/Statistics.h"

namespace velvorin {

void TDocumentDataStatistics::Increment(TStatisticsEntry Entry) { FEntries[size_t(Entry)].fetch_add(1); }

int32_t TDocumentDataStatistics::Get(TStatisticsEntry Entry) const { return FEntries[size_t(Entry)].load(); }

}  // namespace velvorin
