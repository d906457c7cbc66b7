/*
 * Reads the sampled brushes out of ABR brush files. Read loads a whole file of at most
 * MaxABRFileBytes, and Parse reads its big-endian version and hands a TCursor to the version 1 and
 * 2 reader or the version 6 reader. Both readers walk the file's records, bound each one by its
 * own declared size and by the end of the file, and pass the image part to ReadSample. ReadSample
 * checks the size and depth and copies raw or PackBits-compressed bytes. A brush that fails is
 * noted in Refused with a reason and reading goes on; a cursor that has failed ends the loops.
 */
#include "presets/transfer/ABRFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Format.h"
#include "platform/TextEncoding.h"

namespace velvorin {

namespace {

// Reads big-endian numbers from a byte range; a read past the end fails instead of
// reading, and Ok stays false from then on.
class TCursor {
 public:
  // Holds a reference to the bytes, so the vector must outlive the cursor.
  TCursor(const std::vector<uint8_t>& Bytes) : FBytes(Bytes) {}
  uint64_t Position() const { return FPosition; }
  uint64_t Size() const { return FBytes.size(); }
  uint64_t Remaining() const { return FPosition < FBytes.size() ? FBytes.size() - FPosition : 0; }
  bool Ok() const { return FOk; }
  // A position beyond the end fails the cursor and leaves it at the end.
  void Seek(uint64_t Position) {
    if (Position > FBytes.size()) FOk = false;
    FPosition = std::min<uint64_t>(Position, FBytes.size());
  }
  // Skipping past the end fails the cursor and stops at the end instead.
  void Skip(uint64_t Bytes) {
    if (Bytes > Remaining()) FOk = false;
    FPosition += std::min(Bytes, Remaining());
  }
  uint8_t Byte() { return uint8_t(Take(1)); }
  // Two bytes read big-endian and taken as signed: FF FE gives 0xFFFE, that is -2.
  int16_t Int16() { return int16_t(uint16_t(Take(2))); }
  int32_t Int32() { return int32_t(uint32_t(Take(4))); }
  // Points at the current position; callers bound how much they read from it by Remaining or by
  // their own end.
  const uint8_t* Data() const { return FBytes.data() + FPosition; }

 private:
  // Joins Count bytes big-endian, 01 02 giving 258; when fewer remain it fails, jumps to the end
  // and returns 0, so every later read also fails.
  uint64_t Take(int Count) {
    if (Remaining() < uint64_t(Count)) {
      FOk = false;
      FPosition = FBytes.size();
      return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < Count; ++i) value = (value << 8) | FBytes[FPosition++];
    return value;
  }

  const std::vector<uint8_t>& FBytes;
  uint64_t FPosition = 0;
  bool FOk = true;
};

// UTF-16 big-endian units to UTF-8, ending at the first zero unit.
std::string NameFromUnits(TCursor& Cursor, uint32_t Count) {
  // Reads up to Count units; at a zero unit it skips the units left, so the cursor ends after all
  // Count of them: Count 5 with a zero at i = 2 skips 2 more units, 4 bytes.
  std::u16string units;
  for (uint32_t i = 0; i < Count && Cursor.Ok(); ++i) {
    const char16_t unit = char16_t(uint16_t(Cursor.Int16()));
    if (unit == 0) {
      Cursor.Skip(uint64_t(Count - i - 1) * 2);
      break;
    }
    units += unit;
  }
  return Utf16ToUtf8(units);
}

// The image part shared by every version: bounds, depth, compression and data, read
// no further than End. False, with Reason, for a brush that is passed over.
bool ReadSample(TCursor& Cursor, uint64_t End, TABRBrush& Brush, std::string& Reason) {
  // The bounds are read in the order top, left, bottom, right.
  const int32_t top = Cursor.Int32(), left = Cursor.Int32(), bottom = Cursor.Int32(), right = Cursor.Int32();
  const int16_t depth = Cursor.Int16();
  const uint8_t compression = Cursor.Byte();
  // A failed read or a header running past End refuses the brush before any size is used.
  if (!Cursor.Ok() || Cursor.Position() > End) {
    Reason = "the brush ends early";
    return false;
  }
  // Differences are taken in 64 bits, so bounds at the far ends of int32 cannot overflow; left 0
  // and right 32 give a width of 32.
  const int64_t width = int64_t(right) - left, height = int64_t(bottom) - top;
  if (width < 1 || height < 1 || width > MaxABRSide || height > MaxABRSide) {
    Reason = Format("a brush of %lld x %lld pixels", (long long)width, (long long)height);
    return false;
  }
  if (depth != 8) {
    Reason = Format("a brush of %d bits per pixel", int(depth));
    return false;
  }
  Brush.Width = int32_t(width);
  Brush.Height = int32_t(height);
  // Zero-filled first, so bytes the data leaves out stay zero.
  Brush.Pixels.assign(size_t(width * height), 0);
  // Position is at most End here, as checked above.
  const uint64_t available = End - Cursor.Position();
  if (compression == 0) {
    // Raw samples: at most what is left before End is copied; a 10 x 10 brush with 60 bytes left
    // gets 60 bytes and 40 zeros.
    const uint64_t bytes = std::min<uint64_t>(Brush.Pixels.size(), available);
    std::copy_n(Cursor.Data(), bytes, Brush.Pixels.begin());
    Cursor.Skip(bytes);
    return true;
  }
  // Compressed samples start with a 2-byte length per row, so at least height * 2 bytes must
  // remain.
  if (available < uint64_t(height) * 2) {
    Reason = "the brush ends early";
    return false;
  }
  int64_t packed = 0;
  // The row lengths are summed into the size of the packed data that follows; a negative sum is
  // clamped to 0 and a large one to the bytes left before End.
  for (int64_t row = 0; row < height; ++row) packed += Cursor.Int16();
  const uint64_t length = uint64_t(std::clamp<int64_t>(packed, 0, int64_t(End - Cursor.Position())));
  // All rows are decoded as one stream into Pixels, whose size bounds the output.
  DecodePackBits(Cursor.Data(), length, Brush.Pixels);
  Cursor.Skip(length);
  return true;
}

void ReadVersion12(TCursor& Cursor, int32_t Version, TABRContents& Contents) {
  // A negative or zero count reads no records.
  const int16_t count = Cursor.Int16();
  for (int32_t i = 0; i < count && Cursor.Ok() && Cursor.Remaining() > 0; ++i) {
    const int16_t type = Cursor.Int16();
    // Each record starts with a type and a body size.
    const int32_t size = Cursor.Int32();
    if (!Cursor.Ok()) break;
    const uint64_t bodyStart = Cursor.Position();
    // Each record ends where its size says (never beyond the file).
    const uint64_t bodyEnd = size > 0 ? std::min<uint64_t>(bodyStart + uint64_t(size), bodyStart + Cursor.Remaining())
                                      : bodyStart;
    if (type == 1) {
      // Records of type 1 are skipped: 14 bytes in version 1, the declared size in version 2.
      Cursor.Skip(Version == 1 ? 14 : uint64_t(std::max(size, 0)));
      continue;
    }
    if (type != 2) continue;
    TABRBrush brush;
    Cursor.Skip(4);
    // Only the low byte of the 16-bit value is kept: 0x0119 gives 25.
    brush.Spacing = Cursor.Int16() & 0xFF;
    if (Version == 2) {
      const uint32_t units = uint32_t(Cursor.Int32());
      // The name's units, two bytes each, must fit in what is left of the record; otherwise the
      // brush is refused and the reader goes to the record's end.
      if (!Cursor.Ok() || uint64_t(units) * 2 > bodyEnd - std::min(bodyEnd, Cursor.Position())) {
        Contents.Refused.push_back("a brush whose name runs past its record");
        Cursor.Seek(bodyEnd);
        if (bodyEnd == bodyStart) break;
        continue;
      }
      brush.Name = NameFromUnits(Cursor, units);
    }
    Cursor.Skip(1 + 8);
    std::string reason;
    if (ReadSample(Cursor, bodyEnd, brush, reason))
      Contents.Brushes.push_back(std::move(brush));
    else
      Contents.Refused.push_back(reason);
    // Without a size the reader cannot find the next record.
    if (bodyEnd == bodyStart) break;
    // The next record starts where this one's size says, however much ReadSample consumed.
    Cursor.Seek(bodyEnd);
  }
}

void ReadVersion6(TCursor& Cursor, TABRContents& Contents) {
  const int16_t subVersion = Cursor.Int16();
  // Any other sub-version yields no brushes.
  if (subVersion != 1 && subVersion != 2) return;
  Cursor.Skip(8);
  const uint64_t sectionEnd = uint64_t(uint32_t(Cursor.Int32())) + 11;
  // Entries are read until the section's end, a failed cursor, or fewer than 4 bytes left.
  while (Cursor.Ok() && Cursor.Position() < sectionEnd && Cursor.Remaining() >= 4) {
    const uint64_t length = uint32_t(Cursor.Int32());
    const uint64_t start = Cursor.Position();
    // Entries are padded to a multiple of 4: a length of 13 puts the next entry 16 bytes on.
    const uint64_t next = start + ((length + 3) & ~uint64_t(3));
    // The sample may not be read past the entry's length or the file's end.
    const uint64_t end = std::min<uint64_t>(start + length, start + Cursor.Remaining());
    uint64_t keyLength = 0;
    int groups = 0;
    // The key length is read 7 bits per byte, low group first, while the top bit is set: 85 01
    // gives 5 + (1 << 7) = 133. Five continued groups leave the key unskipped.
    for (; groups < 5; ++groups) {
      const uint8_t b = Cursor.Byte();
      keyLength |= uint64_t(b & 0x7F) << (7 * groups);
      if (!(b & 0x80)) break;
    }
    if (groups < 5) Cursor.Skip(keyLength);
    Cursor.Skip(subVersion == 1 ? 10 : 264);
    TABRBrush brush;
    std::string reason;
    if (ReadSample(Cursor, end, brush, reason))
      Contents.Brushes.push_back(std::move(brush));
    else
      Contents.Refused.push_back(reason);
    // An entry reaching past the file ends the loop; otherwise next always lies beyond start, so
    // each entry moves the reader forward.
    if (next > Cursor.Size()) break;
    Cursor.Seek(next);
  }
}

}  // namespace

// Each header byte is signed: 0 to 127 copies the next n + 1 bytes, -1 to -127 repeats the next
// byte 1 - n times, and -128 does nothing; FD 41 gives four 0x41 bytes.
void DecodePackBits(const uint8_t* Input, size_t InputSize, std::vector<uint8_t>& Output) {
  size_t in = 0, out = 0;
  const size_t limit = Output.size();
  while (in < InputSize && out < limit) {
    const int8_t n = int8_t(Input[in++]);
    if (n >= 0) {
      // Literals are cut to the input and output left, while the input still advances by the full
      // n + 1, so a cut run ends the loop.
      const size_t count = std::min<size_t>({size_t(n) + 1, InputSize - in, limit - out});
      std::copy_n(Input + in, count, Output.begin() + ptrdiff_t(out));
      in += size_t(n) + 1;
      out += count;
    } else if (n != -128) {
      // A repeat header as the input's last byte has no byte to repeat.
      if (in >= InputSize) break;
      const size_t count = std::min<size_t>(size_t(1 - n), limit - out);
      std::fill_n(Output.begin() + ptrdiff_t(out), count, Input[in++]);
      out += count;
    }
  }
}

// The first two bytes read big-endian give the version, 00 06 giving 6; a missing or shorter file
// fails the read.
bool TABRFile::IsValid(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  uint8_t head[2] = {};
  if (!in.read(reinterpret_cast<char*>(head), 2)) return false;
  const int version = (head[0] << 8) | head[1];
  return version == 1 || version == 2 || version == 6;
}

TABRContents TABRFile::Read(const std::string& FileName) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(FileName, error);
  // A size that cannot be read or exceeds MaxABRFileBytes gives empty contents with Version 0.
  if (error || size > MaxABRFileBytes) return {};
  std::ifstream in(FileName, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A short read also gives empty contents.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return {};
  return Parse(bytes);
}

TABRContents TABRFile::Parse(const std::vector<uint8_t>& Bytes) {
  TABRContents contents;
  TCursor cursor(Bytes);
  const int16_t version = cursor.Int16();
  // Too few bytes or another version return Version 0 with no brushes.
  if (!cursor.Ok() || (version != 1 && version != 2 && version != 6)) return contents;
  contents.Version = version;
  if (version == 6)
    ReadVersion6(cursor, contents);
  else
    ReadVersion12(cursor, version, contents);
  return contents;
}

}  // namespace velvorin
