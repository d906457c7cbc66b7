/*
 * Provides helpers shared by the binary preset library files. They read, write and check the file
 * header, check sizes and remaining bytes, cut names to the name field, and read item pixels.
 * Pixel reads fill with zeros when data is missing. TPresetInputStream adapts a std::istream to
 * the stream interface. MigratePresetFile rewrites a file of an old version: it copies the item
 * count, converts every item through a callback, and writes the result through a safe file stream
 * that is committed at the end.
 */
#include "presets/libraries/PresetFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "services/SafeFileStream.h"

namespace velvorin {

std::string PresetNameField(const std::string& Name) {
  std::u16string units = Utf8ToUtf16(Name);
  // The length is counted in UTF-16 units; a name that fits comes back unchanged.
  if (units.size() <= size_t(PresetNameLength)) return Name;
  size_t length = PresetNameLength;
  // If the cut would keep only the first half of a surrogate pair, that half is dropped as well,
  // so the field holds PresetNameLength - 1 units.
  if (units[length - 1] >= 0xD800 && units[length - 1] <= 0xDBFF) --length;
  units.resize(length);
  return Utf16ToUtf8(units);
}

bool ReadPresetFileHeader(TStream& Stream, TPresetFileHeader& Header) {
  // With too few bytes the header is left untouched and false returned.
  if (!HasPresetBytes(Stream, PresetHeaderSize)) return false;
  TStreamHelper helper(Stream);
  for (char& c : Header.Magic) c = static_cast<char>(helper.ReadByte());
  Header.Version = helper.ReadByte();
  Header.Count = helper.ReadInteger();
  return true;
}

void WritePresetFileHeader(TStream& Stream, const TPresetFileKind& Kind, int32_t Count) {
  TStreamHelper helper(Stream);
  for (char c : Kind.Magic) helper.WriteByte(static_cast<uint8_t>(c));
  helper.WriteByte(Kind.Version);
  helper.WriteInteger(Count);
}

bool IsCurrentPresetFileHeader(const TPresetFileHeader& Header, const TPresetFileKind& Kind) {
  // A match needs the current version; old versions fail here and are checked against version
  // lists elsewhere.
  return Header.Magic == Kind.Magic && Header.Version == Kind.Version;
}

// Any version in Versions is accepted; a file that cannot be opened counts as invalid.
bool IsValidPresetFile(const std::string& FileName, const TPresetFileKind& Kind, const std::vector<uint8_t>& Versions) {
  if (!FileExists(FileName)) return false;
  try {
    TFileStream stream(FileName, TFileMode::OpenRead);
    TPresetFileHeader header;
    return ReadPresetFileHeader(stream, header) && header.Magic == Kind.Magic &&
           std::find(Versions.begin(), Versions.end(), header.Version) != Versions.end();
  } catch (const EStreamError&) {
    return false;
  }
}

bool HasPresetBytes(TStream& Stream, uint64_t Bytes) {
  const int64_t rest = Stream.Remaining();
  // A negative remainder means no bytes are left. Comparing as unsigned also handles a Bytes value
  // too large for int64.
  return rest >= 0 && Bytes <= static_cast<uint64_t>(rest);
}

bool IsPresetSide(int32_t Side) { return Side >= 1 && Side <= MaxPresetSide; }

uint64_t PresetImageBytes(int32_t Width, int32_t Height, int32_t Bpp) {
  // Invalid sides or Bpp give 0, which callers treat as refusal. With both sides capped at
  // MaxPresetSide, the product fits in 64 bits.
  if (!IsPresetSide(Width) || !IsPresetSide(Height) || Bpp <= 0) return 0;
  return uint64_t(Width) * uint64_t(Height) * uint64_t(Bpp);
}

// Positions must fit the 32-bit FilePos fields of the records.
bool IsPresetFilePos(int64_t Position) { return Position >= 0 && Position <= int64_t(UINT32_MAX); }

size_t TPresetInputStream::Read(void* Buffer, size_t Count) {
  // An earlier failure is cleared so that the next read still runs.
  if (FInput.fail()) FInput.clear();
  FInput.read(static_cast<char*>(Buffer), static_cast<std::streamsize>(Count));
  const auto got = FInput.gcount();
  // A short read sets eof, which is cleared so later seeks and reads work; the returned count can
  // be less than Count.
  if (FInput.eof()) FInput.clear();
  return static_cast<size_t>(got);
}

int64_t TPresetInputStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  // An earlier failure state would otherwise make seekg do nothing.
  FInput.clear();
  const auto dir = Origin == TSeekOrigin::Beginning ? std::ios::beg
                   : Origin == TSeekOrigin::Current ? std::ios::cur
                                                    : std::ios::end;
  FInput.seekg(Offset, dir);
  if (FInput.fail()) {
    FInput.clear();
    // A failed seek throws after the state is reset, so the stream stays usable.
    throw EStreamError("Seek failed");
  }
  return static_cast<int64_t>(FInput.tellg());
}

void ReadPresetItemPixels(TStream& Stream, uint32_t FilePos, void* Buffer, uint64_t Bytes) {
  // With FilePos 0 or no bytes the buffer is left untouched.
  if (FilePos == 0 || Bytes == 0) return;
  try {
    Stream.SetPosition(FilePos);
    if (HasPresetBytes(Stream, Bytes)) {
      Stream.ReadBuffer(Buffer, static_cast<size_t>(Bytes));
      return;
    }
  } catch (const EStreamError&) {
  }
  // A short file or a stream error gives black pixels instead of an error.
  std::memset(Buffer, 0, static_cast<size_t>(Bytes));
}

TPaintCoreBuffer ReadPresetImage(TStream& Stream, uint32_t FilePos, int32_t Width, int32_t Height,
                                 TTesselColorFormat Format) {
  const uint64_t bytes = PresetImageBytes(Width, Height, ColorFormatBpp(Format));
  // Invalid sizes give an empty buffer and allocate nothing.
  if (bytes == 0) return TPaintCoreBuffer{};
  TPaintCoreBuffer result = CreatePaintCoreBuffer(Width, Height, Format);
  ReadPresetItemPixels(Stream, FilePos, result.Data, bytes);
  return result;
}

bool IsStorablePresetImage(const TPaintCoreBuffer& Data, TTesselColorFormat Format) {
  return !IsPaintCoreBufferEmpty(Data) && Data.Format == Format && IsPresetSide(Data.Width) &&
         IsPresetSide(Data.Height);
}

std::unique_ptr<TFileStream> OpenPresetLibraryFile(const std::string& FileName, bool CreateMissing) {
  // Only with CreateMissing set and no file present are the folders and a new file made; otherwise
  // the file is opened for reading and writing.
  if (CreateMissing && !FileExists(FileName)) {
    const std::string folder = ExtractFileDir(FileName);
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    return std::make_unique<TFileStream>(FileName, TFileMode::Create);
  }
  return std::make_unique<TFileStream>(FileName, TFileMode::OpenReadWrite);
}

void CopyPresetBytes(TStream& In, TStream& Out, uint64_t Bytes) {
  // The whole length is checked first, so a short source throws before anything is written.
  if (!HasPresetBytes(In, Bytes)) throw EReadError("Library file shorter than its items");
  // Copies go in blocks of at most 1 MiB: 3 MiB take three passes, and 0 bytes copy nothing.
  std::vector<uint8_t> block(static_cast<size_t>(std::min<uint64_t>(Bytes, 1 << 20)));
  while (Bytes > 0) {
    const size_t part = static_cast<size_t>(std::min<uint64_t>(Bytes, block.size()));
    In.ReadBuffer(block.data(), part);
    Out.WriteBuffer(block.data(), part);
    Bytes -= part;
  }
}

void MigratePresetFile(const std::string& FileName, const TPresetFileKind& Kind, const TPresetConvertItem& ConvertItem) {
  if (!FileExists(FileName)) return;
  TFileStream in(FileName, TFileMode::OpenRead);
  TPresetFileHeader header;
  // A missing file, a short header, another magic or a version not in OldVersions leaves the file
  // as it is; files already in the current version are not rewritten.
  if (!ReadPresetFileHeader(in, header) || header.Magic != Kind.Magic ||
      std::find(Kind.OldVersions.begin(), Kind.OldVersions.end(), header.Version) == Kind.OldVersions.end())
    return;
  TSafeFileStream out(FileName);  // removed again unless committed
  // The new header has the current version and the old item count.
  WritePresetFileHeader(out, Kind, header.Count);
  // Items are converted in file order, and each is told the version it was stored in.
  for (int32_t i = 0; i < header.Count; ++i) ConvertItem(in, out, header.Version);
  // Commit runs only after every item has been converted.
  out.Commit();
}

}  // namespace velvorin
