#pragma once
// Reads the colours of an ACO swatch file: the version-1 section only (RGB and HSB
// records; other colour spaces are skipped). Reads record by record, so a file that
// announces more records than it holds costs no more memory than the records it has.
#include <cstdint>
#include <istream>
#include <vector>

#include "tessel/ColorTypes.h"

namespace velvorin {

class TColorSetACOReader {
 public:
  explicit TColorSetACOReader(std::istream& Stream) : FStream(Stream) {}

  // True when at least one colour was read. A file shorter than its header, of
  // another version, or ending before its announced records is refused and yields
  // no colours.
  bool ReadFile();
  int32_t Count() const { return static_cast<int32_t>(FColors.size()); }
  const std::vector<TColorRGB8>& Colors() const { return FColors; }

  // One record's colour; false for a colour space other than RGB (0) and HSB (1).
  static bool DecodeRecord(const uint8_t* Record, TColorRGB8& Color);

 private:
  std::istream& FStream;
  std::vector<TColorRGB8> FColors;
};

}  // namespace velvorin
