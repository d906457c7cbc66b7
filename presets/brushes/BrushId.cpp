#include "presets/brushes/BrushId.h"

#include <random>

#include "platform/AsciiText.h"
#include "platform/TextEncoding.h"
#include "services/Hash.h"
#include "services/xml/ExtendedXMLParser.h"

namespace velvorin {

TGUID MakeBrushID(uint32_t Value) {
  TGUID id = BrushIdBase;
  for (int i = 0; i < 4; ++i) id.D4[4 + i] = static_cast<uint8_t>(Value >> (8 * i));
  return id;
}

TGUID BrushIDFromName(std::string_view Name) {
  return MakeBrushID(SuperFastHash(Utf8ToUtf16(AsciiUpperCase(std::string(Name)))));
}

bool IsEmptyGUID(const TGUID& Value) { return Value == TGUID{}; }

std::string GUIDToString(const TGUID& Value) {
  TXMLGuidParts parts;
  parts.D1 = Value.D1;
  parts.D2 = Value.D2;
  parts.D3 = Value.D3;
  for (int i = 0; i < 8; ++i) parts.D4[i] = Value.D4[i];
  return TCustomExtendedXMLParser::GUIDToText(parts);
}

bool StringToGUID(std::string_view Text, TGUID& Value) {
  TXMLGuidParts parts;
  if (!TCustomExtendedXMLParser::TextToGUID(Text, parts)) return false;
  Value.D1 = parts.D1;
  Value.D2 = parts.D2;
  Value.D3 = parts.D3;
  for (int i = 0; i < 8; ++i) Value.D4[i] = parts.D4[i];
  return true;
}

TGUID NewGUID() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  const uint64_t a = generator(), b = generator();
  TGUID id;
  id.D1 = static_cast<uint32_t>(a);
  id.D2 = static_cast<uint16_t>(a >> 32);
  id.D3 = static_cast<uint16_t>(((a >> 48) & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) id.D4[i] = static_cast<uint8_t>(b >> (8 * i));
  id.D4[0] = static_cast<uint8_t>((id.D4[0] & 0x3F) | 0x80);
  return id;
}

}  // namespace velvorin
