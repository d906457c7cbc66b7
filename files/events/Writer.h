#pragma once
// Writes an event list with its protection as a VLE recording, and single item
// records (events item ID, payload size, stored item) anywhere item streams are kept.
#include <cstdint>
#include <functional>
#include <string>

#include "files/events/Events.h"
#include "services/StreamHelper.h"

namespace velvorin {

using TEventsWriterProgressEvent = std::function<void(int32_t Total, int32_t Current)>;

class TEventsWriter {
 public:
  TEventsWriter(TEvents* Events, const TEventsProtection* Protection) : FEvents(Events), FProtection(Protection) {}

  // The whole file from the stream's start. False, nothing written, without stream
  // or list. Raises what an item's SaveTo or the stream raises.
  bool WriteVLE(TStream* Stream, int32_t HistoryCount, const TEventsWriterProgressEvent& Progress);
  // Into a new file that replaces FileName only once complete; a failure leaves a
  // previous file whole. Raises like the stream form.
  bool WriteVLE(const std::string& FileName, int32_t HistoryCount, const TEventsWriterProgressEvent& Progress);

  // Appends one item record; False, nothing written, for a missing item or stream
  // or an item whose SaveTo answers False.
  static bool WriteItem(TEventsItem* Item, TStream* Stream);

  int32_t HistoryCount() const { return FHistoryCount; }

 private:
  TEvents* FEvents;
  const TEventsProtection* FProtection;
  int32_t FHistoryCount = -1;
  uint8_t FCryptKey = 0;
  uint32_t FInfoHash = 0;
};

}  // namespace velvorin
