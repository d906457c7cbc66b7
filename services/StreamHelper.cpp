#include "services/StreamHelper.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/Format.h"
#include "services/Log.h"

static_assert(std::endian::native == std::endian::little,
              "the binary formats are little-endian and read by copying");

namespace velvorin {

// ---------------------------------------------------------------------------
// TStream

int64_t TStream::Size() {
  const int64_t position = Seek(0, TSeekOrigin::Current);
  const int64_t size = Seek(0, TSeekOrigin::End);
  Seek(position, TSeekOrigin::Beginning);
  return size;
}

int64_t TStream::Remaining() {
  const int64_t size = Size();
  if (size < 0) return -1;
  const int64_t rest = size - Position();
  return rest > 0 ? rest : 0;
}

void TStream::ReadBuffer(void* buffer, size_t count) {
  if (count == 0) return;
  const size_t got = Read(buffer, count);
  if (got != count) {
    throw EReadError(Format("Stream read error: %zu of %zu bytes available", got, count));
  }
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  if (count == 0) return;
  if (Write(buffer, count) != count) throw EWriteError("Stream write error");
}

// ---------------------------------------------------------------------------
// TMemoryStream

size_t TMemoryStream::Read(void* buffer, size_t count) {
  if (FPosition >= FData.size()) return 0;
  const size_t n = std::min(count, FData.size() - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, n);
  FPosition += n;
  return n;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  if (FPosition + count > FData.size()) FData.resize(FPosition + count);
  std::memcpy(FData.data() + FPosition, buffer, count);
  FPosition += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = 0;
  switch (origin) {
    case TSeekOrigin::Beginning: base = 0; break;
    case TSeekOrigin::Current: base = static_cast<int64_t>(FPosition); break;
    case TSeekOrigin::End: base = static_cast<int64_t>(FData.size()); break;
  }
  const int64_t target = base + offset;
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

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : FFileName(fileName) {
  const char* how = mode == TFileMode::OpenRead ? "rb" : mode == TFileMode::Create ? "w+b" : "r+b";
  FFile = std::fopen(fileName.c_str(), how);
  if (!FFile) {
    throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName, std::strerror(errno)));
  }
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

size_t TFileStream::Read(void* buffer, size_t count) { return std::fread(buffer, 1, count, FFile); }

size_t TFileStream::Write(const void* buffer, size_t count) {
  return std::fwrite(buffer, 1, count, FFile);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::Beginning ? SEEK_SET
                     : origin == TSeekOrigin::Current ? SEEK_CUR
                                                      : SEEK_END;
  if (fseeko(FFile, static_cast<off_t>(offset), whence) != 0) {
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
size_t CutLength(std::u16string_view units, size_t limit) {
  if (units.size() <= limit) return units.size();
  if (limit > 0 && units[limit - 1] >= 0xD800 && units[limit - 1] <= 0xDBFF) return limit - 1;
  return limit;
}

template <class T>
T ReadValue(TStream& stream) {
  T value;
  stream.ReadBuffer(&value, sizeof value);
  return value;
}

template <class T>
void WriteValue(TStream& stream, T value) {
  stream.WriteBuffer(&value, sizeof value);
}

// Announced characters must all be there: a count larger than the rest of the
// stream is a damaged file, found before anything is allocated.
void CheckAvailable(TStream& stream, uint64_t bytes) {
  const int64_t rest = stream.Remaining();
  if (rest >= 0 && bytes > static_cast<uint64_t>(rest)) {
    throw EReadError(Format("Stream read error: %llu bytes announced, %lld left",
                            static_cast<unsigned long long>(bytes), static_cast<long long>(rest)));
  }
}

std::u16string ReadUnits(TStream& stream, size_t count) {
  CheckAvailable(stream, static_cast<uint64_t>(count) * 2);
  std::u16string units(count, u'\0');
  stream.ReadBuffer(units.data(), count * 2);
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
  TGUID value;
  value.D1 = ReadCardinal();
  value.D2 = ReadWord();
  value.D3 = ReadWord();
  FStream.ReadBuffer(value.D4, sizeof value.D4);
  return value;
}

std::u16string TStreamHelper::ReadString16() { return ReadUnits(FStream, ReadWord()); }

std::string TStreamHelper::ReadString() { return Utf16ToUtf8(ReadString16()); }

std::string TStreamHelper::ReadFixedString(int32_t count) {
  if (count <= 0) return std::string();
  std::u16string units = ReadUnits(FStream, static_cast<size_t>(count));
  size_t length = units.size();
  while (length > 0 && units[length - 1] <= 32) --length;
  units.resize(length);
  return Utf16ToUtf8(units);
}

std::string TStreamHelper::ReadAnsiString() {
  const uint16_t count = ReadWord();
  CheckAvailable(FStream, count);
  std::string bytes(count, '\0');
  FStream.ReadBuffer(bytes.data(), count);
  return AnsiToUtf8(bytes);
}

void TStreamHelper::WriteByte(uint8_t value) { WriteValue(FStream, value); }
void TStreamHelper::WriteWord(uint16_t value) { WriteValue(FStream, value); }
void TStreamHelper::WriteInteger(int32_t value) { WriteValue(FStream, value); }
void TStreamHelper::WriteCardinal(uint32_t value) { WriteValue(FStream, value); }
void TStreamHelper::WriteInt64(int64_t value) { WriteValue(FStream, value); }
void TStreamHelper::WriteUInt64(uint64_t value) { WriteValue(FStream, value); }
void TStreamHelper::WriteSingle(float value) { WriteValue(FStream, value); }

void TStreamHelper::WriteGUID(const TGUID& value) {
  WriteCardinal(value.D1);
  WriteWord(value.D2);
  WriteWord(value.D3);
  FStream.WriteBuffer(value.D4, sizeof value.D4);
}

void TStreamHelper::WriteString16(std::u16string_view value) {
  const size_t count = CutLength(value, MaxCountedLength);
  if (count < value.size()) {
    TLog<TStreamHelper>::Warning("String of %zu characters cut to %zu", value.size(), count);
  }
  WriteWord(static_cast<uint16_t>(count));
  FStream.WriteBuffer(value.data(), count * 2);
}

void TStreamHelper::WriteString(std::string_view value) { WriteString16(Utf8ToUtf16(value)); }

void TStreamHelper::WriteFixedString(std::string_view value, int32_t count) {
  if (count <= 0) return;
  const std::u16string units = Utf8ToUtf16(value);
  const size_t used = CutLength(units, static_cast<size_t>(count));
  if (used < units.size()) {
    TLog<TStreamHelper>::Warning("String of %zu characters cut to the field of %d", units.size(),
                                 count);
  }
  std::u16string field(static_cast<size_t>(count), u'\0');
  std::copy_n(units.begin(), used, field.begin());
  FStream.WriteBuffer(field.data(), field.size() * 2);
}

void TStreamHelper::WriteAnsiString(std::string_view value) {
  const std::string bytes = Utf8ToAnsi(value);
  const size_t count = std::min(bytes.size(), MaxCountedLength);
  if (count < bytes.size()) {
    TLog<TStreamHelper>::Warning("String of %zu characters cut to %zu", bytes.size(), count);
  }
  WriteWord(static_cast<uint16_t>(count));
  FStream.WriteBuffer(bytes.data(), count);
}

}  // namespace velvorin
