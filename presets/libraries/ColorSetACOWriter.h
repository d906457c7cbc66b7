#pragma once
// Writes a colour list as an ACO swatch file: version 1, the count, one RGB record
// per colour; no version-2 section and no names.
#include <cstdint>
#include <vector>

#include "services/StreamHelper.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TColorSetACOWriter {
 public:
  // The count field has 16 bits: colours past this many are not written.
  static constexpr size_t MaxColors = 65535;

  explicit TColorSetACOWriter(TStream* Stream) : FStream(Stream) {}

  // False only when stream or list is missing; write errors raise EWriteError.
  bool WriteFile(const std::vector<TColorRGB8>* Items);

 private:
  TStream* FStream;
};

}  // namespace velvorin
