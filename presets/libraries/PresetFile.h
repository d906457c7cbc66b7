#pragma once
// What the five library file kinds share: an 8-byte header (three magic letters, a
// version byte, a signed 32-bit item count), then items one after another, each a
// fixed record with a 255-unit UTF-16 name and a data block. Removed items keep
// their bytes with a zero id; new items are appended.
//
// Files come from users and other programs, so reading trusts nothing: every size
// and count is checked in 64-bit arithmetic against the bytes that remain before
// anything is allocated or skipped, image sides are limited to 25000, and an item
// whose position does not fit the 32-bit positions of the index records ends the
// indexing. A file that ends inside an item lists the items before it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <climits>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "paintcore/Buffer.h"
#include "services/StreamHelper.h"

namespace velvorin {

inline constexpr int32_t PresetNameLength = 255;
inline constexpr int32_t PresetNameBytes = 2 * PresetNameLength;
inline constexpr int32_t PresetHeaderSize = 8;
inline constexpr int32_t MaxPresetSide = 25000;

// Name as its 255-unit field keeps it: cut when longer, never inside a surrogate pair.
std::string PresetNameField(const std::string& Name);

struct TPresetFileKind {
  std::array<char, 3> Magic;
  uint8_t Version;
  std::vector<uint8_t> OldVersions;
  // Where the name and the id lie, counted back from an item's data position.
  int32_t NameBefore;
  int32_t IdBefore;
};

struct TPresetFileHeader {
  std::array<char, 3> Magic{};
  uint8_t Version = 0;
  int32_t Count = 0;
};

// Called with each item's name and id, which it may change (importing a file).
using TPresetFitProc = std::function<void(std::string& Name, TGUID& Id)>;

// Nothing when fewer than 8 bytes remain.
bool ReadPresetFileHeader(TStream& Stream, TPresetFileHeader& Header);
void WritePresetFileHeader(TStream& Stream, const TPresetFileKind& Kind, int32_t Count);
bool IsCurrentPresetFileHeader(const TPresetFileHeader& Header, const TPresetFileKind& Kind);
// The file exists and has the kind's magic and one of Versions.
bool IsValidPresetFile(const std::string& FileName, const TPresetFileKind& Kind, const std::vector<uint8_t>& Versions);

// At least Bytes remain after the stream's position.
bool HasPresetBytes(TStream& Stream, uint64_t Bytes);
bool IsPresetSide(int32_t Side);
// Width x Height x Bpp, the bytes of an image of valid sides; 0 otherwise.
uint64_t PresetImageBytes(int32_t Width, int32_t Height, int32_t Bpp);
// Fits the 32-bit positions of the index records.
bool IsPresetFilePos(int64_t Position);

// A read-only stream over a standard library stream (resources, files).
class TPresetInputStream : public TStream {
 public:
  explicit TPresetInputStream(std::istream& Input) : FInput(Input) {}
  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;

 private:
  std::istream& FInput;
};

// Reads an item's pixels at FilePos into Buffer (Bytes long); zeros when the file
// is shorter. Position 0 leaves the buffer as it is.
void ReadPresetItemPixels(TStream& Stream, uint32_t FilePos, void* Buffer, uint64_t Bytes);

// Opens a library file for reading and writing; CreateMissing makes its folders and
// an empty file when missing. EFOpenError when that fails.
std::unique_ptr<TFileStream> OpenPresetLibraryFile(const std::string& FileName, bool CreateMissing);

// A new image of the stored size read at FilePos (zeros when the file is shorter);
// an empty buffer for sides outside 1 .. 25000.
TPaintCoreBuffer ReadPresetImage(TStream& Stream, uint32_t FilePos, int32_t Width, int32_t Height,
                                 TTesselColorFormat Format);
// A non-empty image of the format whose sides the readers accept.
bool IsStorablePresetImage(const TPaintCoreBuffer& Data, TTesselColorFormat Format);

// Indexes a library file. TFormat gives the kind (Kind), the index record (TRecord
// with Caption, FilePos and ID) and ReadHead/ReadData, which read an item's fixed part
// and its data and return false for an item that does not fit what remains.
template <class TFormat>
class TPresetFileReader {
 public:
  using TRecord = typename TFormat::TRecord;

  explicit TPresetFileReader(TStream* Stream) : FStream(Stream) {}

  bool ReadFile() {
    FItems.clear();
    if (!FStream || FStream->Size() <= PresetHeaderSize) return false;
    FStream->SetPosition(0);
    TPresetFileHeader header;
    if (!ReadPresetFileHeader(*FStream, header) || !IsCurrentPresetFileHeader(header, TFormat::Kind())) return false;
    for (int32_t i = 0; i < header.Count; ++i) {
      TRecord record;
      if (!ReadItem(record)) break;
      if (!(record.ID == TGUID{}) && IsListed(record)) FItems.push_back(std::move(record));
    }
    return true;
  }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }

  static bool IsValid(const std::string& FileName) {
    return IsValidPresetFile(FileName, TFormat::Kind(), {TFormat::Kind().Version});
  }
  static bool IsValid(const std::string& FileName, const std::vector<uint8_t>& Versions) {
    return IsValidPresetFile(FileName, TFormat::Kind(), Versions);
  }

  std::vector<TRecord> FItems;

 private:
  // A format may pass over items it reads but cannot use (IsListed false).
  static bool IsListed(const TRecord& Record) {
    if constexpr (requires { TFormat::IsListed(Record); })
      return TFormat::IsListed(Record);
    else
      return true;
  }

  bool ReadItem(TRecord& Record) {
    TStreamHelper helper(*FStream);
    if (!TFormat::ReadHead(helper, Record)) return false;
    const int64_t position = FStream->Position();
    if (!IsPresetFilePos(position)) return false;
    Record.FilePos = static_cast<uint32_t>(position);
    return TFormat::ReadData(*FStream, Record, !(Record.ID == TGUID{}));
  }

  TStream* FStream;
};

// Edits one library file in place; each instance serves one operation.
template <class TFormat>
class TPresetFileUpdater {
 public:
  using TRecord = typename TFormat::TRecord;

  // CreateMissing makes the folders and an empty file; otherwise the file must exist
  // (EFOpenError).
  TPresetFileUpdater(const std::string& FileName, bool CreateMissing)
      : FStream(OpenPresetLibraryFile(FileName, CreateMissing)) {}
  virtual ~TPresetFileUpdater() = default;

  void Rename(uint32_t ItemFilePos, const std::string& NewName) {
    if (ItemFilePos == 0 || !HasCurrentHeader()) return;
    WriteNameAt(int64_t(ItemFilePos) - TFormat::Kind().NameBefore, NewName);
    FStream->Flush();
  }

  void Remove(uint32_t ItemFilePos) {
    if (ItemFilePos == 0 || !HasCurrentHeader()) return;
    WriteIdAt(int64_t(ItemFilePos) - TFormat::Kind().IdBefore, TGUID{});
    WriteNameAt(int64_t(ItemFilePos) - TFormat::Kind().NameBefore, std::string());
    FStream->Flush();
  }

  // Offers every item, removed ones included, to FitProc and writes back its answer.
  void Fit(const TPresetFitProc& FitProc) {
    int32_t count = 0;
    if (!FitProc || !HasCurrentHeader(&count)) return;
    FStream->SetPosition(PresetHeaderSize);
    for (int32_t i = 0; i < count; ++i) {
      TRecord record;
      TStreamHelper helper(*FStream);
      if (!TFormat::ReadHead(helper, record)) break;
      const int64_t position = FStream->Position();
      std::string name = record.Caption;
      TGUID id = record.ID;
      FitProc(name, id);
      WriteIdAt(position - TFormat::Kind().IdBefore, id);
      WriteNameAt(position - TFormat::Kind().NameBefore, name);
      FStream->SetPosition(position);
      if (!TFormat::ReadData(*FStream, record, false)) break;
    }
    FStream->Flush();
  }

 protected:
  bool HasCurrentHeader(int32_t* Count = nullptr) {
    FStream->SetPosition(0);
    TPresetFileHeader header;
    if (!ReadPresetFileHeader(*FStream, header) || !IsCurrentPresetFileHeader(header, TFormat::Kind())) return false;
    if (Count) *Count = header.Count;
    return true;
  }
  // Positions the stream for a new item of ItemBytes right after the last complete
  // item the header counts: whatever follows it (the remains of an append that a full
  // disk or a kill cut short) is overwritten, and items the header counts but the file
  // does not hold whole are no longer counted. False (nothing written) when the file
  // has a foreign header or the item would end beyond the 32-bit positions. Count
  // receives the number of complete items.
  bool BeginAppend(uint64_t ItemBytes, int32_t& Count) {
    if (FStream->Size() == 0) {
      WritePresetFileHeader(*FStream, TFormat::Kind(), 0);
      Count = 0;
    } else if (!HasCurrentHeader(&Count)) {
      return false;
    }
    int64_t end = PresetHeaderSize;
    int32_t complete = 0;
    FStream->SetPosition(end);
    for (; complete < Count; ++complete) {
      TRecord record;
      TStreamHelper helper(*FStream);
      if (!TFormat::ReadHead(helper, record) || !TFormat::ReadData(*FStream, record, false)) break;
      end = FStream->Position();
    }
    Count = complete;
    FStream->SetPosition(end);
    return Count < INT32_MAX && IsPresetFilePos(int64_t(end + ItemBytes));
  }
  // The item's bytes reach the file before the header counts it, and the file ends
  // with the item.
  void EndAppend(int32_t Count) {
    const int64_t end = FStream->Position();
    FStream->Flush();
    std::filesystem::resize_file(FStream->FileName(), static_cast<uintmax_t>(end));
    FStream->SetPosition(0);
    WritePresetFileHeader(*FStream, TFormat::Kind(), Count + 1);
    FStream->Flush();
  }
  void WriteNameAt(int64_t Position, const std::string& Name) {
    FStream->SetPosition(Position);
    TStreamHelper(*FStream).WriteFixedString(Name, PresetNameLength);
  }
  void WriteIdAt(int64_t Position, const TGUID& Id) {
    FStream->SetPosition(Position);
    TStreamHelper(*FStream).WriteGUID(Id);
  }

  std::unique_ptr<TFileStream> FStream;
};

// Converts a file of one of the kind's older versions to the current one: the new
// file is written beside it under a unique temporary name and renamed over it only
// when complete; on any failure the temporary file is removed, the old file stays
// and the error reaches the caller. ConvertItem copies one item from In to Out.
using TPresetConvertItem = std::function<void(TStream& In, TStream& Out, uint8_t OldVersion)>;
void MigratePresetFile(const std::string& FileName, const TPresetFileKind& Kind, const TPresetConvertItem& ConvertItem);

// Copies Bytes from In to Out in blocks; EReadError when In holds fewer.
void CopyPresetBytes(TStream& In, TStream& Out, uint64_t Bytes);

}  // namespace velvorin
