/*
 * Reads and writes the packed shortcut file. The reader first measures the bytes left in the
 * stream and checks them against the header's count, then validates every record before keeping
 * any, so a file is taken whole or not at all. The writer builds the complete byte image in memory
 * and hands it to the stream in a single write. Small local helpers encode and decode the
 * little-endian fields.
 */
#include "ui/mainwindow/shortcuts/ShortcutsFile.h"

#include <array>
#include <cstring>
#include <string>

namespace velvorin {

namespace {

// The top byte is cast to unsigned before the shift by 24, so a byte of 0x80 or more is not
// shifted into the sign bit of an int.
uint32_t GetU32(const uint8_t* P) { return P[0] | P[1] << 8 | P[2] << 16 | static_cast<uint32_t>(P[3]) << 24; }
uint16_t GetU16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | P[1] << 8); }

// Appends the low byte first, matching GetU32.
void PutU32(std::string& Out, uint32_t Value) {
  for (int i = 0; i < 4; ++i) Out.push_back(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

// The bytes left in the stream from its current position; -1 when it cannot tell.
int64_t Remaining(std::istream& Stream) {
  const std::streampos here = Stream.tellg();
  // tellg reports -1 when the stream cannot tell its position.
  if (here < 0) return -1;
  Stream.seekg(0, std::ios::end);
  const std::streampos end = Stream.tellg();
  // Seeks back so the caller goes on reading from where it was.
  Stream.seekg(here);
  return end < 0 ? -1 : static_cast<int64_t>(end - here);
}

}  // namespace

bool TKeyboardShortcutsVKSReader::ReadFile() {
  // Cleared first, so every refusal below leaves Items empty.
  FItems.clear();
  if (!FStream) return false;
  const int64_t size = Remaining(*FStream);
  // A size of -1 is refused here, and so is a header-only file, whose 8 bytes cannot hold even one
  // record.
  if (size <= ShortcutsFileHeaderSize) return false;
  std::array<uint8_t, ShortcutsFileHeaderSize> header{};
  if (!FStream->read(reinterpret_cast<char*>(header.data()), header.size())) return false;
  if (std::memcmp(header.data(), "VKS", 3) != 0 || header[3] != ShortcutsFileVersion) return false;
  // Read as signed, so a count with its top bit set becomes negative and is refused on the next
  // line.
  const auto count = static_cast<int32_t>(GetU32(header.data() + 4));
  // The product is taken in 64 bits so a count of 2^31 - 1 cannot overflow; a count of 3 needs
  // exactly 8 + 21 = 29 bytes.
  if (count <= 0 || size != ShortcutsFileHeaderSize + ShortcutsFileRecordSize * int64_t(count)) return false;
  // The length check bounds count by the bytes that are really there.
  std::vector<uint8_t> records(static_cast<size_t>(count) * ShortcutsFileRecordSize);
  if (!FStream->read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(records.size())))
    return false;
  std::vector<TKeyboardShortcut> items;
  items.reserve(static_cast<size_t>(count));
  // Each record holds the id in bytes 0-3, the kind in byte 4 and the key combination in bytes
  // 5-6.
  for (size_t at = 0; at < records.size(); at += ShortcutsFileRecordSize) {
    const uint8_t kind = records[at + 4];
    // One bad kind refuses the whole file; records go into a local vector, so FItems stays empty.
    if (kind > static_cast<uint8_t>(TKeyboardShortcutKind::Custom)) return false;
    items.push_back({GetU32(&records[at]), static_cast<TKeyboardShortcutKind>(kind), GetU16(&records[at + 5])});
  }
  // Only stored once every record has passed.
  FItems = std::move(items);
  return !FItems.empty();
}

bool TKeyboardShortcutsVKSWriter::WriteFile(const std::vector<TKeyboardShortcut>& Shortcuts) {
  if (!FStream || Shortcuts.empty()) return false;
  std::string bytes("VKS");
  bytes.push_back(static_cast<char>(ShortcutsFileVersion));
  PutU32(bytes, static_cast<uint32_t>(Shortcuts.size()));
  for (const TKeyboardShortcut& s : Shortcuts) {
    PutU32(bytes, s.Id);
    bytes.push_back(static_cast<char>(s.Kind));
    // The key combination is stored low byte first.
    bytes.push_back(static_cast<char>(s.Value & 0xFF));
    bytes.push_back(static_cast<char>(s.Value >> 8));
  }
  // Succeeds only when Write reports all bytes written; three shortcuts make 8 + 21 = 29 bytes.
  return FStream->Write(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace velvorin
