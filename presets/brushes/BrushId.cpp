/*
 * Makes brush ids by writing a 32-bit hash of the upper-cased, UTF-16 name into the last four
 * bytes of a fixed base GUID.
 */
#include "presets/brushes/BrushId.h"

#include "platform/AsciiText.h"
#include "platform/TextEncoding.h"
#include "services/Hash.h"

namespace velvorin {

TGUID MakeBrushID(uint32_t Value) {
  TGUID id = BrushIdBase;
  // Lowest byte first: 0x11223344 puts 44 33 22 11 into D4[4..7].
  for (int i = 0; i < 4; ++i) id.D4[4 + i] = static_cast<uint8_t>(Value >> (8 * i));
  return id;
}

TGUID BrushIDFromName(std::string_view Name) {
  return MakeBrushID(SuperFastHash(Utf8ToUtf16(AsciiUpperCase(std::string(Name)))));
}

}  // namespace velvorin
