#pragma once
// Reads VLE recordings into an event list, and single item records wherever item
// streams are kept. Every count and size in the file is checked against the bytes
// that remain before anything is read or allocated; a damaged file gives Invalid,
// never an exception.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "files/events/Events.h"
#include "files/events/VLEFileFormat.h"
#include "services/StreamHelper.h"

namespace velvorin {

enum class TEventsReaderResult : uint8_t { Invalid, Unsupported, Abort, Ok };

using TEventsReaderConfirmCreatorEvent = std::function<bool(uint8_t Creator)>;
using TEventsReaderOnCheckEvents = std::function<bool(TEvents* Events)>;
using TEventsReaderProgressEvent = std::function<void(int32_t Total, int32_t Current)>;

class TEventsReader {
 public:
  explicit TEventsReader(TEvents* Events) : FEvents(Events) {}

  TEventsReaderResult ReadVLE(TStream* Stream, const TEventsReaderProgressEvent& Progress);
  // Invalid when the file does not exist or cannot be opened.
  TEventsReaderResult ReadVLE(const std::string& FileName, const TEventsReaderProgressEvent& Progress);

  // One item record at the stream's position; the caller owns the result. An ID that
  // is not registered, or a stored form the registered kind cannot take whole
  // (logged), gives a TUnknownEventsItem holding the ID and the bytes as stored. Raises
  // EReadError when the record runs past the stream's end.
  static std::unique_ptr<TEventsItem> ReadItem(TStream* Stream);

  int32_t HistoryCount() const { return FHistoryCount; }
  const TEventsFileInformation& Information() const { return FInformation; }
  void SetOnConfirmCreator(TEventsReaderConfirmCreatorEvent Handler) { FOnConfirmCreator = std::move(Handler); }
  void SetOnCheckEvents(TEventsReaderOnCheckEvents Handler) { FOnCheckEvents = std::move(Handler); }

 private:
  // False for a damaged record.
  bool ReadRecord(TStream& Stream, const TEventsFileRecord& Record);

  TEvents* FEvents;
  int32_t FHistoryCount = -1;
  TEventsReaderConfirmCreatorEvent FOnConfirmCreator;
  TEventsReaderOnCheckEvents FOnCheckEvents;
  TEventsFileInformation FInformation;
};

}  // namespace velvorin
