/*
 * Writes a VLE recording: the file header with its record count patched in at the end, the
 * information record with a fresh crypt key, a protection record, a history-count record, then one
 * scrambled item record per item that stores. WriteItem produces the ID, size and payload form
 * that TEventsReader::ReadItem reads, and WriteRecordHeader refuses sizes that do not fit the
 * 32-bit size field.
 */
#include "files/events/Writer.h"

#include <limits>

#include "files/events/Factory.h"
#include "files/events/VLEFileFormat.h"
#include "platform/Format.h"
#include "services/SafeFileStream.h"

namespace velvorin {

namespace {

void WriteRecordHeader(TStream& Stream, uint8_t Kind, int64_t Size) {
  if (Size > std::numeric_limits<int32_t>::max())
    throw EWriteError(Format("Events record of %lld bytes is too large", static_cast<long long>(Size)));
  const TEventsFileRecord record = InitEventsFileRecord(Kind, static_cast<int32_t>(Size));
  Stream.WriteBuffer(&record, sizeof record);
}

}  // namespace

bool TEventsWriter::WriteItem(TEventsItem* Item, TStream* Stream) {
  if (!Item || !Stream) return false;
  TMemoryStream payload;
  if (!Item->SaveTo(&payload)) return false;
  if (payload.Size() > std::numeric_limits<int32_t>::max())
    throw EWriteError(Format("Events item of %lld bytes is too large", static_cast<long long>(payload.Size())));
  TStreamHelper out(*Stream);
  out.WriteInteger(GetEventsItemID(*Item));
  out.WriteInteger(static_cast<int32_t>(payload.Size()));
  Stream->WriteBuffer(payload.Bytes().data(), payload.Bytes().size());
  return true;
}

bool TEventsWriter::WriteVLE(TStream* Stream, int32_t HistoryCount, const TEventsWriterProgressEvent& Progress) {
  if (!Stream || !FEvents) return false;
  FHistoryCount = HistoryCount;
  const int64_t start = Stream->Position();
  TEventsFileHeader header = InitEventsFileHeader(0);
  Stream->WriteBuffer(&header, sizeof header);

  // EventsRandom(254) gives 0 to 253, so the key is 1 to 254 and never 0, which would leave the
  // bytes unchanged under XOR.
  FCryptKey = static_cast<uint8_t>(EventsRandom(254) + 1);
  TEventsProtection none;
  // Without a protection object the file is written unprotected.
  const TEventsProtection& protection = FProtection ? *FProtection : none;
  TEventsFileInformation information;
  information.Init(protection.Enabled(), FCryptKey);
  Stream->WriteBuffer(&information, sizeof information);
  FInfoHash = information.Hash;

  const TEventsFileProtection record = InitEventsFileProtection(protection, FInfoHash);
  WriteRecordHeader(*Stream, EventsRecordProtection, EventsProtectionSize);
  Stream->WriteBuffer(record.data(), record.size());
  WriteRecordHeader(*Stream, EventsRecordHistoryCount, 4);
  TStreamHelper(*Stream).WriteInteger(FHistoryCount);

  const int32_t count = FEvents->Count();
  int32_t written = 0;
  for (int32_t i = 0; i < count; ++i) {
    TMemoryStream item;
    // An item whose SaveTo fails gets no record at all and is not counted.
    if (WriteItem(FEvents->GetItem(i), &item)) {
      WriteRecordHeader(*Stream, EventsRecordItem, item.Size());
      item.SetPosition(0);
      // The item bytes are XOR-ed on their way into the file, matching the unscrambling in
      // ReadRecord.
      ScrambleEventsItemStream(&item, Stream, item.Size(), FCryptKey);
      ++written;
    }
    if (Progress) Progress(count, i);
  }
  const int64_t end = Stream->Position();
  // The protection and history-count records are counted too: three stored items give 5.
  header.Count = written + 2;
  // The position is restored after patching so the stream ends after the last record.
  Stream->SetPosition(start);
  Stream->WriteBuffer(&header, sizeof header);
  Stream->SetPosition(end);
  return true;
}

bool TEventsWriter::WriteVLE(const std::string& FileName, int32_t HistoryCount,
                             const TEventsWriterProgressEvent& Progress) {
  if (!FEvents) return false;
  TSafeFileStream stream(FileName);
  // Commit is called only after the whole recording was written.
  if (!WriteVLE(&stream, HistoryCount, Progress)) return false;
  stream.Commit();
  return true;
}

}  // namespace velvorin
