/*
 * Implements the streams and the typed binary reads and writes declared with them. TStream builds
 * its size, bytes-left and exact-count helpers on the Read, Write and Seek of its subclasses: a
 * memory stream backed by a vector and a stdio file stream. TStreamHelper wraps a stream by
 * reference and copies numbers as raw native bytes. It frames strings with a 16-bit count or a
 * fixed field width and checks announced lengths against the bytes left before it allocates.
 * Strings are cut on write so that their counts fit in 16 bits.
 */
#include "services/StreamHelper.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/Format.h"
#include "services/Log.h"

// Numbers are copied byte for byte into and out of variables, which matches the file layout only
// on little-endian machines; on any other machine the build fails.
static_assert(std::endian::native == std::endian::little,
              "the binary formats are little-endian and read by copying");

namespace velvorin {

// ---------------------------------------------------------------------------
// TStream

int64_t TStream::Size() {
  // Saves the position, seeks to the end to learn the size, then goes back. For example, at
  // position 5 in a 20-byte stream it returns 20 and leaves the position at 5.
  const int64_t position = Seek(0, TSeekOrigin::Current);
  const int64_t size = Seek(0, TSeekOrigin::End);
  Seek(position, TSeekOrigin::Beginning);
  return size;
}

int64_t TStream::Remaining() {
  const int64_t size = Size();
  // An unknown size passes through as -1. A position past the end, which memory streams allow,
  // gives 0 rather than a negative count.
  if (size < 0) return -1;
  const int64_t rest = size - Position();
  return rest > 0 ? rest : 0;
}

void TStream::ReadBuffer(void* Buffer, size_t Count) {
  // A count of 0 never calls Read, so Buffer is not touched.
  if (Count == 0) return;
  const size_t got = Read(Buffer, Count);
  // A short read, such as 3 of 4 bytes at the end, raises; the bytes already read stay in Buffer
  // and the position has moved past them.
  if (got != Count) {
    throw EReadError(Format("Stream read error: %zu of %zu bytes available", got, Count));
  }
}

void TStream::WriteBuffer(const void* Buffer, size_t Count) {
  if (Count == 0) return;
  if (Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

// ---------------------------------------------------------------------------
// TMemoryStream

size_t TMemoryStream::Read(void* Buffer, size_t Count) {
  // A position beyond the data, reached by a forward seek, reads nothing, as at the end.
  if (FPosition >= FData.size()) return 0;
  const size_t n = std::min(Count, FData.size() - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, n);
  FPosition += n;
  return n;
}

size_t TMemoryStream::Write(const void* Buffer, size_t Count) {
  if (Count == 0) return 0;
  // Bytes past the end are appended, not zero-filled first and then overwritten.
  const auto* bytes = static_cast<const uint8_t*>(Buffer);
  // A gap up to a position past the end is zero-filled first. With 4 bytes at position 6, writing
  // 3 resizes to 6, overwrites nothing and appends 3, giving size 9 and position 9. At position 2,
  // writing 5 overwrites 2 and appends 3, giving size 7.
  if (FPosition > FData.size()) FData.resize(FPosition);
  const size_t inside = std::min(Count, FData.size() - FPosition);
  if (inside) std::memcpy(FData.data() + FPosition, bytes, inside);
  FData.insert(FData.end(), bytes + inside, bytes + Count);
  FPosition += Count;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t base = 0;
  switch (Origin) {
    case TSeekOrigin::Beginning: base = 0; break;
    case TSeekOrigin::Current: base = static_cast<int64_t>(FPosition); break;
    case TSeekOrigin::End: base = static_cast<int64_t>(FData.size()); break;
  }
  const int64_t target = base + Offset;
  // A target at or past the end is allowed; only a negative target raises, and then the position
  // stays unchanged.
  if (target < 0) throw EStreamError("Seek before the start of the stream");
  FPosition = static_cast<size_t>(target);
  return target;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

// ---------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) : FFileName(FileName) {
  // OpenRead needs an existing file and allows no writes. Create truncates or creates the file and
  // allows both. OpenReadWrite needs an existing file and keeps its contents.
  const char* how = Mode == TFileMode::OpenRead ? "rb" : Mode == TFileMode::Create ? "w+b" : "r+b";
  FFile = std::fopen(FileName.c_str(), how);
  if (!FFile) {
    throw EFOpenError(Format("Cannot open file \"%s\". %s", FileName, std::strerror(errno)));
  }
  if (Mode == TFileMode::OpenRead) {
    struct stat info {};
    // Only regular files get a fixed size. For pipes or devices, or when fstat fails, the size
    // stays -1 and Size falls back to seeking.
    if (fstat(fileno(FFile), &info) == 0 && S_ISREG(info.st_mode)) FReadOnlySize = static_cast<int64_t>(info.st_size);
  }
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

// Short counts are returned, not raised; ReadBuffer and WriteBuffer turn them into errors.
size_t TFileStream::Read(void* Buffer, size_t Count) { return std::fread(Buffer, 1, Count, FFile); }

size_t TFileStream::Write(const void* Buffer, size_t Count) {
  return std::fwrite(Buffer, 1, Count, FFile);
}

int64_t TFileStream::Size() { return FReadOnlySize >= 0 ? FReadOnlySize : TStream::Size(); }

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  // The position alone: a real seek would drop what the read buffer holds.
  if (Origin == TSeekOrigin::Current && Offset == 0) {
    const off_t position = ftello(FFile);
    if (position < 0) throw EStreamError(Format("Seek failed in \"%s\"", FFileName));
    return static_cast<int64_t>(position);
  }
  const int whence = Origin == TSeekOrigin::Beginning ? SEEK_SET
                     : Origin == TSeekOrigin::Current ? SEEK_CUR
                                                      : SEEK_END;
  // fseeko may move past the end of the file; only its failure raises here.
  if (fseeko(FFile, static_cast<off_t>(Offset), whence) != 0) {
    throw EStreamError(Format("Seek failed in \"%s\"", FFileName));
  }
  return static_cast<int64_t>(ftello(FFile));
}

void TFileStream::Flush() {
  if (std::fflush(FFile) != 0) throw EWriteError(Format("Cannot write \"%s\"", FFileName));
}

// ---------------------------------------------------------------------------
// TStreamHelper

namespace {

// The number of code units of a prefix of at most limit units that does not end
// between the two halves of a surrogate pair.
size_t CutLength(std::u16string_view Units, size_t Limit) {
  // With limit 3 and a high surrogate at index 2, it returns 2, so the pair is left out whole.
  if (Units.size() <= Limit) return Units.size();
  if (Limit > 0 && Units[Limit - 1] >= 0xD800 && Units[Limit - 1] <= 0xDBFF) return Limit - 1;
  return Limit;
}

template <class T>
T ReadValue(TStream& Stream) {
  // The bytes come straight from the stream in file order, which the endianness check makes
  // correct.
  T value;
  Stream.ReadBuffer(&value, sizeof value);
  return value;
}

template <class T>
void WriteValue(TStream& Stream, T Value) {
  Stream.WriteBuffer(&Value, sizeof Value);
}

// Announced characters must all be there: a count larger than the rest of the
// stream is a damaged file, found before anything is allocated.
void CheckAvailable(TStream& Stream, uint64_t Bytes) {
  const int64_t rest = Stream.Remaining();
  // A stream of unknown size (-1) skips this check and relies on ReadBuffer. If 1,000 units are
  // announced, that is 2,000 bytes; with 50 bytes left it raises before the string is built.
  if (rest >= 0 && Bytes > static_cast<uint64_t>(rest)) {
    throw EReadError(Format("Stream read error: %llu bytes announced, %lld left",
                            static_cast<unsigned long long>(Bytes), static_cast<long long>(rest)));
  }
}

std::u16string ReadUnits(TStream& Stream, size_t Count) {
  // Count comes from a 16-bit word or a positive int32, so doubling it fits in 64 bits.
  CheckAvailable(Stream, static_cast<uint64_t>(Count) * 2);
  std::u16string units(Count, u'\0');
  Stream.ReadBuffer(units.data(), Count * 2);
  return units;
}

}  // namespace

uint8_t TStreamHelper::ReadByte() { return ReadValue<uint8_t>(FStream); }
uint16_t TStreamHelper::ReadWord() { return ReadValue<uint16_t>(FStream); }
int32_t TStreamHelper::ReadInteger() { return ReadValue<int32_t>(FStream); }
uint32_t TStreamHelper::ReadCardinal() { return ReadValue<uint32_t>(FStream); }
int64_t TStreamHelper::ReadInt64() { return ReadValue<int64_t>(FStream); }
uint64_t TStreamHelper::ReadUInt64() { return ReadValue<uint64_t>(FStream); }
float TStreamHelper::ReadSingle() { return ReadValue<float>(FStream); }

TGUID TStreamHelper::ReadGUID() {
  // Fields are read in declared order: D1 as 4 bytes, D2 and D3 as 2 each, then D4 as raw bytes.
  TGUID value;
  value.D1 = ReadCardinal();
  value.D2 = ReadWord();
  value.D3 = ReadWord();
  FStream.ReadBuffer(value.D4, sizeof value.D4);
  return value;
}

std::u16string TStreamHelper::ReadString16() { return ReadUnits(FStream, ReadWord()); }

std::string TStreamHelper::ReadString() { return Utf16ToUtf8(ReadString16()); }

std::string TStreamHelper::ReadFixedString(int32_t Count) {
  if (Count <= 0) return std::string();
  std::u16string units = ReadUnits(FStream, static_cast<size_t>(Count));
  size_t length = units.size();
  while (length > 0 && units[length - 1] <= 32) --length;
  units.resize(length);
  return Utf16ToUtf8(units);
}

std::string TStreamHelper::ReadAnsiString() {
  const uint16_t count = ReadWord();
  // The count is in bytes, one per Windows-1252 character.
  CheckAvailable(FStream, count);
  std::string bytes(count, '\0');
  FStream.ReadBuffer(bytes.data(), count);
  return AnsiToUtf8(bytes);
}

void TStreamHelper::WriteByte(uint8_t Value) { WriteValue(FStream, Value); }
void TStreamHelper::WriteWord(uint16_t Value) { WriteValue(FStream, Value); }
void TStreamHelper::WriteInteger(int32_t Value) { WriteValue(FStream, Value); }
void TStreamHelper::WriteCardinal(uint32_t Value) { WriteValue(FStream, Value); }
void TStreamHelper::WriteInt64(int64_t Value) { WriteValue(FStream, Value); }
void TStreamHelper::WriteUInt64(uint64_t Value) { WriteValue(FStream, Value); }
void TStreamHelper::WriteSingle(float Value) { WriteValue(FStream, Value); }

void TStreamHelper::WriteGUID(const TGUID& Value) {
  WriteCardinal(Value.D1);
  WriteWord(Value.D2);
  WriteWord(Value.D3);
  FStream.WriteBuffer(Value.D4, sizeof Value.D4);
}

void TStreamHelper::WriteString16(std::u16string_view Value) {
  // With 65,536 units whose unit at index 65,534 is a high surrogate, 65,534 units are written
  // under a count of 65,534. The cut length always fits the 16-bit count.
  const size_t count = CutLength(Value, MaxCountedLength);
  if (count < Value.size()) {
    TLog<TStreamHelper>::Warning("String of %zu characters cut to %zu", Value.size(), count);
  }
  WriteWord(static_cast<uint16_t>(count));
  FStream.WriteBuffer(Value.data(), count * 2);
}

void TStreamHelper::WriteString(std::string_view Value) { WriteString16(Utf8ToUtf16(Value)); }

void TStreamHelper::WriteFixedString(std::string_view Value, int32_t Count) {
  if (Count <= 0) return;
  const std::u16string units = Utf8ToUtf16(Value);
  const size_t used = CutLength(units, static_cast<size_t>(Count));
  if (used < units.size()) {
    TLog<TStreamHelper>::Warning("String of %zu characters cut to the field of %d", units.size(),
                                 Count);
  }
  // The field starts as zeros and the kept units are copied over it. Count 4 with "AB" writes A,
  // B, 0, 0; a count of 0 or less has already returned without writing.
  std::u16string field(static_cast<size_t>(Count), u'\0');
  std::copy_n(units.begin(), used, field.begin());
  FStream.WriteBuffer(field.data(), field.size() * 2);
}

void TStreamHelper::WriteAnsiString(std::string_view Value) {
  const std::string bytes = Utf8ToAnsi(Value);
  // Each byte is one character here, so the cut needs no surrogate check.
  const size_t count = std::min(bytes.size(), MaxCountedLength);
  if (count < bytes.size()) {
    TLog<TStreamHelper>::Warning("String of %zu characters cut to %zu", bytes.size(), count);
  }
  WriteWord(static_cast<uint16_t>(count));
  FStream.WriteBuffer(bytes.data(), count);
}

}  // namespace velvorin
