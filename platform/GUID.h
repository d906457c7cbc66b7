#pragma once
// A GUID in its memory layout: a 32-bit field, two 16-bit fields and 8 bytes. A value
// type of its own, so interfaces can name preset and library identifiers without the
// stream classes that read and write them.
#include <cstdint>

namespace velvorin {

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  friend bool operator==(const TGUID&, const TGUID&) = default;
};
static_assert(sizeof(TGUID) == 16, "a GUID is 16 bytes");

}  // namespace velvorin
