/*
 * Writes colours as a version-1 ACO file. The whole file is built in memory, four header bytes
 * plus ten per colour, and then goes to the stream in one WriteBuffer call.
 */
#include "presets/libraries/ColorSetACOWriter.h"

#include <algorithm>

namespace velvorin {

namespace {

void PutBigEndianWord(std::vector<uint8_t>& Bytes, uint16_t Value) {
  Bytes.push_back(static_cast<uint8_t>(Value >> 8));
  Bytes.push_back(static_cast<uint8_t>(Value & 0xFF));
}

}  // namespace

bool TColorSetACOWriter::WriteFile(const std::vector<TColorRGB8>* Items) {
  if (!FStream || !Items) return false;
  // Clamping keeps the 16-bit count equal to the number of records written.
  const size_t count = std::min(Items->size(), MaxColors);
  std::vector<uint8_t> bytes;
  bytes.reserve(4 + count * 10);
  PutBigEndianWord(bytes, 1);
  PutBigEndianWord(bytes, static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const TColorRGB8 color = (*Items)[i];
    // Colour space 0: RGB.
    PutBigEndianWord(bytes, 0);
    // v * 257 stores the channel byte twice, the full 16-bit range.
    PutBigEndianWord(bytes, static_cast<uint16_t>(color.R * 257));
    PutBigEndianWord(bytes, static_cast<uint16_t>(color.G * 257));
    PutBigEndianWord(bytes, static_cast<uint16_t>(color.B * 257));
    // The fourth value word is unused for RGB and written as zero.
    PutBigEndianWord(bytes, 0);
  }
  FStream->WriteBuffer(bytes.data(), bytes.size());
  return true;
}

}  // namespace velvorin
