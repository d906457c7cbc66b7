/*
 * Reads a VLE recording in three layers: ReadVLE checks the file header and information record,
 * walks the record headers and bounds each record by the file size; ReadRecord interprets one
 * record by its kind; ReadItem turns one unscrambled item record into an events item. Item records
 * are unscrambled with the information record's key into a memory stream before parsing, so item
 * code never reads the file directly. The target list is cleared first and filled as records
 * arrive, and FHistoryCount is set only when a history-count record is read.
 */
#include "files/events/Reader.h"

#include <filesystem>

#include "files/events/Factory.h"
#include "files/events/UnknownItem.h"
#include "services/Log.h"

namespace velvorin {

namespace {

using Log = TLog<TEventsReader>;

}  // namespace

std::unique_ptr<TEventsItem> TEventsReader::ReadItem(TStream* Stream) {
  if (!Stream) return nullptr;
  TStreamHelper in(*Stream);
  const int32_t id = in.ReadInteger();
  const int32_t size = in.ReadInteger();
  // Remaining is negative for a stream of unknown size; then only the negative-size check applies
  // here.
  const int64_t rest = Stream->Remaining();
  if (size < 0 || (rest >= 0 && size > rest))
    throw EReadError(Format("Events item %d of %d bytes does not fit the stream", id, size));
  // The payload is copied in bounded steps, so a stream of unknown size fails at its
  // end before a damaged size is allocated.
  TMemoryStream payload;
  constexpr int32_t Step = 1 << 20;
  // For example a size of 2621440 bytes is read in steps of 1048576, 1048576 and 524288, growing
  // the buffer before each read.
  for (int32_t done = 0; done < size;) {
    const int32_t step = std::min(Step, size - done);
    payload.Bytes().resize(size_t(done) + size_t(step));
    Stream->ReadBuffer(payload.Bytes().data() + done, size_t(step));
    done += step;
  }
  std::unique_ptr<TEventsItem> item = CreateEventsItem(id);
  // An item the program cannot interpret is kept as it was stored, so that saving the
  // list again loses nothing.
  const auto keepAsStored = [&] { return std::make_unique<TUnknownEventsItem>(id, std::move(payload.Bytes())); };
  if (!item) return keepAsStored();
  // Rewound so LoadFrom reads the payload from its first byte.
  payload.SetPosition(0);
  try {
    if (!item->LoadFrom(&payload)) {
      Log::Warning("Events item %s kept unread: its stored form is incomplete", item->ClassType().Name());
      return keepAsStored();
    }
  } catch (const EEventsItemError& e) {
    // Replaying it with default parameters would do something the user never did.
    Log::Warning("Events item %s kept unread: %s", item->ClassType().Name(), e.what());
    return keepAsStored();
  }
  return item;
}

bool TEventsReader::ReadRecord(TStream& Stream, const TEventsFileRecord& Record) {
  switch (Record.Kind) {
    case EventsRecordItem: {
      TMemoryStream plain;
      // Record.Size bytes are taken from the file and XOR-ed with the key from the information
      // record, leaving the file stream at the record's end.
      ScrambleEventsItemStream(&Stream, &plain, Record.Size, FInformation.CryptKey);
      plain.SetPosition(0);
      try {
        // An EStreamError while reading the item fails the record, which makes ReadVLE return
        // Invalid.
        if (auto item = ReadItem(&plain)) FEvents->Add(std::move(item));
      } catch (const EStreamError& e) {
        Log::Warning("Damaged events record: %s", e.what());
        return false;
      }
      return true;
    }
    case EventsRecordProtection: {
      // A shorter record cannot hold the 26-byte protection record and counts as damage.
      if (Record.Size < EventsProtectionSize) return false;
      TEventsFileProtection protection;
      Stream.ReadBuffer(protection.data(), protection.size());
      // A record whose hashes do not hold, or whose stored information hash differs from the one
      // in the information record, still protects the list fully, so a damaged or altered record
      // never leaves the list open.
      if (VerifyEventsFileProtection(protection, FInformation.Hash))
        ApplyEventsFileProtection(protection, &FEvents->Protection());
      else
        FEvents->Protection().ProtectFull();
      return true;
    }
    case EventsRecordHistoryCount:
      if (Record.Size < 4) return false;
      // Only the first 4 bytes are read; ReadVLE moves to the record's end afterwards.
      FHistoryCount = TStreamHelper(Stream).ReadInteger();
      return true;
    // Other record kinds are skipped: ReadVLE repositions past them by their size.
    default:
      return true;
  }
}

TEventsReaderResult TEventsReader::ReadVLE(TStream* Stream, const TEventsReaderProgressEvent& Progress) {
  if (!Stream || !FEvents) return TEventsReaderResult::Invalid;
  // The list is emptied before any check, so a failure leaves it empty or holding the items read
  // so far.
  FEvents->Clear();
  const int64_t size = Stream->Size();
  // A file no longer than the 8-byte header cannot hold the information record.
  if (size <= int64_t(sizeof(TEventsFileHeader))) return TEventsReaderResult::Invalid;
  try {
    Stream->SetPosition(0);
    TEventsFileHeader header;
    Stream->ReadBuffer(&header, sizeof header);
    if (!CheckEventsFileHeader(header)) return TEventsReaderResult::Invalid;
    Stream->ReadBuffer(&FInformation, sizeof FInformation);
    if (!FInformation.IsVersionSupported()) return TEventsReaderResult::Unsupported;
    // An unsupported creator is accepted when no handler is set; with a handler, its false answer
    // aborts the read.
    if (!FInformation.IsCreatorSupported() && FOnConfirmCreator && !FOnConfirmCreator(FInformation.Creator))
      return TEventsReaderResult::Abort;
    // Each record takes at least its 5-byte header: a count beyond that is damage.
    const int32_t count = header.Count;
    // For example 100 bytes left after the header and information record allow at most 20 records.
    if (count < 0 || count > (size - Stream->Position()) / int64_t(sizeof(TEventsFileRecord))) {
      Log::Warning("Invalid record count %d", count);
      return TEventsReaderResult::Invalid;
    }
    for (int32_t index = 0; index < header.Count; ++index) {
      TEventsFileRecord record;
      Stream->ReadBuffer(&record, sizeof record);
      const int64_t start = Stream->Position();
      const int32_t recordSize = record.Size;
      // The size is checked against the bytes left after the record header, so ReadRecord never
      // reads past the file.
      if (recordSize < 0 || recordSize > size - start) {
        Log::Warning("Record %d of size %d does not fit the file", index, recordSize);
        return TEventsReaderResult::Invalid;
      }
      if (!ReadRecord(*Stream, record)) return TEventsReaderResult::Invalid;
      // Jumping to start plus size skips whatever ReadRecord left unread, such as other kinds or
      // extra bytes.
      Stream->SetPosition(start + record.Size);
      // Progress gets the total and the zero-based index of the record just read, the protection
      // and history-count records included.
      if (Progress) Progress(header.Count, index);
    }
  } catch (const EStreamError& e) {
    Log::Warning("Read error: %s", e.what());
    return TEventsReaderResult::Invalid;
  }
  // The check handler sees the filled list and can reject it as Invalid.
  if (FOnCheckEvents && !FOnCheckEvents(FEvents)) return TEventsReaderResult::Invalid;
  return TEventsReaderResult::Ok;
}

TEventsReaderResult TEventsReader::ReadVLE(const std::string& FileName, const TEventsReaderProgressEvent& Progress) {
  std::error_code error;
  // The error code keeps is_regular_file from throwing; a missing path or a directory gives
  // Invalid.
  if (!std::filesystem::is_regular_file(FileName, error)) {
    if (FEvents) FEvents->Clear();
    return TEventsReaderResult::Invalid;
  }
  try {
    TFileStream stream(FileName, TFileMode::OpenRead);
    return ReadVLE(&stream, Progress);
  } catch (const EStreamError& e) {
    Log::Warning("Cannot open %s: %s", FileName, e.what());
    return TEventsReaderResult::Invalid;
  }
}

}  // namespace velvorin
