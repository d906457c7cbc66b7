#pragma once
// How many layers of each kind and saved selections were ever created in a document;
// default names are built from them. The counters only grow.
#include <array>
#include <atomic>
#include <cstdint>

namespace velvorin {

enum class TStatisticsEntry : uint8_t { PixelLayerCount, GroupLayerCount, TextLayerCount, SelectionCount };

class TDocumentDataStatistics {
 public:
  TDocumentDataStatistics() = default;
  TDocumentDataStatistics(const TDocumentDataStatistics&) = delete;
  TDocumentDataStatistics& operator=(const TDocumentDataStatistics&) = delete;

  // Safe from several threads.
  void Increment(TStatisticsEntry Entry);
  int32_t Get(TStatisticsEntry Entry) const;

  int32_t PixelLayerCount() const { return Get(TStatisticsEntry::PixelLayerCount); }
  int32_t GroupLayerCount() const { return Get(TStatisticsEntry::GroupLayerCount); }
  int32_t TextLayerCount() const { return Get(TStatisticsEntry::TextLayerCount); }
  int32_t SelectionCount() const { return Get(TStatisticsEntry::SelectionCount); }

 private:
  std::array<std::atomic<int32_t>, 4> FEntries{};
};

}  // namespace velvorin
