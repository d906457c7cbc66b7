#pragma once
// Converts recordings of the previous generation (information record version 1, each
// operation a compact chunk) into a temporary recording of the current form, which
// the loader then reads. One conversion runs at a time: the chunks refer to state
// (the active layer, counters, the last gradient) that the conversion tracks.
#include <cstdint>
#include <string>

#include "services/Log.h"
#include "services/StreamHelper.h"

namespace velvorin {

// Reads the fields of one chunk; no read goes past the chunk ("Stream read error").
class TEventDataReader {
 public:
  TEventDataReader(const uint8_t* SrcData, uint32_t MaxLen) : FDataPtr(SrcData), FDataLen(MaxLen) {}

  void Read(void* Buffer, uint32_t Count);
  void Skip(uint32_t Count);
  // Count UTF-16 code units, up to the first zero unit.
  std::string ReadString(uint32_t Count);
  int32_t ReadInteger();
  uint32_t ReadCardinal();
  float ReadSingle();
  uint16_t ReadWord();
  int16_t ReadSmallInt();
  uint8_t ReadByte();
  TGUID ReadGUID();

 private:
  const uint8_t* FDataPtr;
  uint32_t FDataPos = 0;
  uint32_t FDataLen;
};

class TEventsMigrator {
 public:
  explicit TEventsMigrator(const std::string& OriginalFileName) : FOriginalFileName(OriginalFileName) {}
  // Deletes a converted file.
  ~TEventsMigrator();
  TEventsMigrator(const TEventsMigrator&) = delete;
  TEventsMigrator& operator=(const TEventsMigrator&) = delete;

  // The file to read: the converted copy of a version-1 recording, otherwise the
  // original. The first call converts.
  const std::string& FileName();

  // Converts one chunk into an item record appended to Dst; the events item ID
  // written, or -1 when the chunk gives none. Raises for a chunk cut short.
  static int32_t MigrateChunk(uint8_t ChunkID, const uint8_t* Data, uint32_t Size, TStream& Dst);
  static bool IsChunkSupported(uint8_t ChunkID);
  // Back to the state of a new conversion.
  static void ResetState();

 private:
  using Log = TLog<TEventsMigrator>;
  bool Convert(std::string& Converted);

  std::string FOriginalFileName;
  bool FAttempted = false;
  std::string FMigratedFileName;
};

}  // namespace velvorin
