#pragma once
// Byte streams and the typed little-endian reads and writes of the system's binary
// formats: fixed-size numbers, GUIDs and three string encodings (UTF-16 with a
// 16-bit count, zero-padded fixed UTF-16 fields, 8-bit Windows-1252 with a count).
// Texts inside the program are UTF-8; they become UTF-16 or Windows-1252 only here.
// Every read that runs past the end of the stream raises EReadError.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GUID.h"
#include "platform/TextEncoding.h"

namespace velvorin {

class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

enum class TSeekOrigin { Beginning, Current, End };

// A readable and/or writable sequence of bytes with a position.
class TStream {
 public:
  virtual ~TStream() = default;

  // Reads up to count bytes; returns how many were read (0 at the end).
  virtual size_t Read(void* Buffer, size_t Count) = 0;
  // Writes count bytes; returns how many were written.
  virtual size_t Write(const void* Buffer, size_t Count) = 0;
  // Returns the new position.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
  // -1 for streams whose end is not known in advance (decompressors).
  virtual int64_t Size();

  int64_t Position() { return Seek(0, TSeekOrigin::Current); }
  void SetPosition(int64_t Value) { Seek(Value, TSeekOrigin::Beginning); }
  // Bytes between the position and the end; -1 when the size is not known.
  int64_t Remaining();

  // Reads exactly count bytes or raises EReadError.
  void ReadBuffer(void* Buffer, size_t Count);
  // Writes exactly count bytes or raises EWriteError.
  void WriteBuffer(const void* Buffer, size_t Count);
};

// Bytes held in memory; grows on writes.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> Bytes) : FData(std::move(Bytes)) {}

  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void* Buffer, size_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }

  const std::vector<uint8_t>& Bytes() const { return FData; }
  std::vector<uint8_t>& Bytes() { return FData; }
  void Clear();

 private:
  std::vector<uint8_t> FData;
  size_t FPosition = 0;
};

enum class TFileMode { OpenRead, Create, OpenReadWrite };

// A file on disk. Create truncates or makes the file; raises EFOpenError on failure.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& FileName, TFileMode Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void* Buffer, size_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  // A file opened for reading keeps the size it had when opened: readers ask for the
  // bytes left before every packet, and seeking to the end would drop the read buffer.
  int64_t Size() override;
  const std::string& FileName() const { return FFileName; }
  // Flushes buffered writes; raises EWriteError when they cannot be stored.
  void Flush();

 private:
  std::string FFileName;
  std::FILE* FFile = nullptr;
  int64_t FReadOnlySize = -1;
};

// Typed reads and writes on any stream.
class TStreamHelper {
 public:
  // The longest string a 16-bit count can announce.
  static constexpr size_t MaxCountedLength = 65535;

  explicit TStreamHelper(TStream& Stream) : FStream(Stream) {}

  uint8_t ReadByte();
  uint16_t ReadWord();
  int32_t ReadInteger();
  uint32_t ReadCardinal();
  int64_t ReadInt64();
  uint64_t ReadUInt64();
  float ReadSingle();
  TGUID ReadGUID();
  // A 16-bit count n, then n UTF-16 code units.
  std::string ReadString();
  std::u16string ReadString16();
  // Count UTF-16 code units; trailing characters of code 32 or below are dropped.
  std::string ReadFixedString(int32_t Count);
  // A 16-bit count n, then n Windows-1252 bytes.
  std::string ReadAnsiString();

  void WriteByte(uint8_t Value);
  void WriteWord(uint16_t Value);
  void WriteInteger(int32_t Value);
  void WriteCardinal(uint32_t Value);
  void WriteInt64(int64_t Value);
  void WriteUInt64(uint64_t Value);
  void WriteSingle(float Value);
  void WriteGUID(const TGUID& Value);
  // Strings longer than 65,535 code units are cut to that length (never inside a
  // surrogate pair), so the count always matches the code units that follow.
  void WriteString(std::string_view Value);
  void WriteString16(std::u16string_view Value);
  // Exactly count code units: the value, cut when longer, padded with zero units.
  void WriteFixedString(std::string_view Value, int32_t Count);
  // Cut to 65,535 bytes like WriteString.
  void WriteAnsiString(std::string_view Value);

  TStream& Stream() { return FStream; }

 private:
  TStream& FStream;
};

}  // namespace velvorin
