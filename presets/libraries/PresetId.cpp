/*
 * Converts preset ids between the GUID struct and its session text by copying fields to and from
 * the XML parser's GUID parts, and makes new random ids.
 */
#include "presets/libraries/PresetId.h"

#include <random>

#include "services/xml/ExtendedXMLParser.h"

namespace velvorin {

bool IsEmptyId(const TGUID& Id) { return Id == TGUID{}; }

std::string IdToString(const TGUID& Id) {
  TXMLGuidParts parts;
  parts.D1 = Id.D1;
  parts.D2 = Id.D2;
  parts.D3 = Id.D3;
  for (int i = 0; i < 8; ++i) parts.D4[i] = Id.D4[i];
  return TCustomExtendedXMLParser::GUIDToText(parts);
}

std::optional<TGUID> StringToId(std::string_view Text) {
  TXMLGuidParts parts;
  if (!TCustomExtendedXMLParser::TextToGUID(Text, parts)) return std::nullopt;
  TGUID id;
  id.D1 = parts.D1;
  id.D2 = parts.D2;
  id.D3 = parts.D3;
  for (int i = 0; i < 8; ++i) id.D4[i] = parts.D4[i];
  return id;
}

TGUID CreateId() {
  thread_local std::random_device device;
  TGUID id;
  id.D1 = device();
  const uint32_t b = device(), c = device(), d = device();
  id.D2 = uint16_t(b);
  // Keeps 12 random bits from the top half of b and sets the top nibble to 4, the version field of
  // a random GUID.
  id.D3 = uint16_t((b >> 16 & 0x0FFF) | 0x4000);
  for (int i = 0; i < 4; ++i) {
    id.D4[i] = uint8_t(c >> (8 * i));
    id.D4[4 + i] = uint8_t(d >> (8 * i));
  }
  // Sets the top two bits of D4[0] to binary 10, the standard GUID variant.
  id.D4[0] = uint8_t((id.D4[0] & 0x3F) | 0x80);
  return id;
}

}  // namespace velvorin
