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
// Text conversions

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at text[i]; advances i. Malformed sequences give U+FFFD
// and consume one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return Replacement;
  }
  if (i + extra >= text.size()) {
    ++i;
    return Replacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return Replacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return Replacement;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map to the C1 controls
// of the same value, as the platform's conversion does, so they survive a round trip.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The number of code units of a prefix of at most limit units that does not end
// between the two halves of a surrogate pair.
size_t CutLength(std::u16string_view units, size_t limit) {
  if (units.size() <= limit) return units.size();
  if (limit > 0 && IsHighSurrogate(units[limit - 1])) return limit - 1;
  return limit;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = DecodeUtf8(text, i);
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendUtf8(out, Replacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = DecodeUtf8(text, i);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    for (int k = 0; k < 32; ++k) {
      if (Cp1252High[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    out += mapped;
  }
  return out;
}

std::string AnsiToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    AppendUtf8(out, b >= 0x80 && b <= 0x9F ? Cp1252High[b - 0x80] : b);
  }
  return out;
}

// ---------------------------------------------------------------------------
// TStreamHelper

namespace {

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
