/*
 * Decodes the version-1 section of an ACO swatch file. A 4-byte header gives version and count,
 * then each 10-byte record holds a colour space word and four value words. RGB and HSB records
 * become 8-bit RGB colours, and other spaces are skipped. Records are read into a local list that
 * replaces FColors only after every announced record has been read.
 */
#include "presets/libraries/ColorSetACOReader.h"

#include <cmath>

#include "tessel/ChannelConversation.h"

namespace velvorin {

namespace {

// Version word and count word.
constexpr size_t HeaderSize = 4;
// Space word plus four value words.
constexpr size_t RecordSize = 10;

uint16_t BigEndianWord(const uint8_t* P) { return static_cast<uint16_t>((P[0] << 8) | P[1]); }

bool ReadExactly(std::istream& Stream, uint8_t* Buffer, size_t Count) {
  Stream.read(reinterpret_cast<char*>(Buffer), static_cast<std::streamsize>(Count));
  // False on a short read, so a truncated record or header is detected without trusting the count.
  return static_cast<size_t>(Stream.gcount()) == Count;
}

// Example: 65535 gives 255, and 128 * 257 = 32896 gives 128, so values written as v * 257 read
// back exactly.
uint8_t RGBChannel(uint16_t Value) {
  // The single-precision 1/257 of the format's writers, rounded half to even.
  const float scaled = static_cast<float>(Value) * 0.0038910505827516317f;
  return static_cast<uint8_t>(std::nearbyint(scaled));
}

}  // namespace

bool TColorSetACOReader::DecodeRecord(const uint8_t* Record, TColorRGB8& Color) {
  // The colour space is taken from the low byte of its big-endian code.
  const uint8_t space = Record[1];
  // For RGB these are red, green and blue as the writer stores them; for HSB hue, saturation and
  // brightness. The fourth value word is not read.
  const uint16_t w = BigEndianWord(Record + 2);
  const uint16_t x = BigEndianWord(Record + 4);
  const uint16_t y = BigEndianWord(Record + 6);
  if (space == 0) {
    // The brace order puts blue first, matching the channel layout that the capture code also
    // builds.
    Color = TColorRGB8{RGBChannel(y), RGBChannel(x), RGBChannel(w)};
    return true;
  }
  if (space == 1) {
    int32_t hue = static_cast<int32_t>(w / 182.04);
    // w = 65535 gives 65535 / 182.04, which truncates to 360 and so wraps to hue 0.
    if (hue >= 360) hue = 0;
    Color = HSVToRGB8(hue, x / 65535.0, y / 65535.0);
    return true;
  }
  return false;
}

bool TColorSetACOReader::ReadFile() {
  // Cleared first, so every refusal below leaves no colours.
  FColors.clear();
  uint8_t header[HeaderSize];
  if (!ReadExactly(FStream, header, HeaderSize)) return false;
  // A file of the header alone holds nothing.
  if (FStream.peek() == std::char_traits<char>::eof()) return false;
  if (BigEndianWord(header) != 1) return false;
  const uint16_t count = BigEndianWord(header + 2);
  std::vector<TColorRGB8> colors;
  uint8_t record[RecordSize];
  for (uint16_t i = 0; i < count; ++i) {
    // A file ending before its announced records returns here; FColors stays empty because the
    // colours read so far are still local.
    if (!ReadExactly(FStream, record, RecordSize)) return false;
    TColorRGB8 color;
    // Records in other colour spaces are read past but not kept, so Count can be less than the
    // header's count.
    if (DecodeRecord(record, color)) colors.push_back(color);
  }
  FColors = std::move(colors);
  return !FColors.empty();
}

}  // namespace velvorin
