#include "services/xml/ExtendedXMLParser.h"

#include <cstdio>
#include <limits>

namespace velvorin {

namespace {

// 1-based position of the first occurrence, 0 when missing.
long long Pos(std::string_view needle, std::string_view text) {
  const size_t p = text.find(needle);
  return p == std::string_view::npos ? 0 : static_cast<long long>(p) + 1;
}

// Substring by 1-based index and count; a start below 1 counts from the first
// character, a count below 1 gives the empty text.
std::string_view Copy(std::string_view text, long long index, long long count) {
  if (index < 1) index = 1;
  if (count < 1 || index > static_cast<long long>(text.size())) return {};
  const size_t start = static_cast<size_t>(index - 1);
  return text.substr(start, static_cast<size_t>(count));
}

bool TryStrToInt32(std::string_view text, int32_t& value) {
  int64_t v;
  if (!xml::TryStrToInt64(text, v) || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToIntDef(std::string_view text, int32_t def) {
  int32_t v;
  return TryStrToInt32(xml::Trim(text), v) ? v : def;
}

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool ParseHex(std::string_view text, uint64_t& value) {
  value = 0;
  for (char c : text) {
    const int d = xml::HexDigit(c);
    if (d < 0) return false;
    value = value << 4 | static_cast<unsigned>(d);
  }
  return true;
}

}  // namespace

void TCustomExtendedXMLParser::WriteValues(std::string_view entry, const TValues& values) {
  for (const auto& [name, value] : values) WriteString(entry, name, value);
}

std::optional<TCustomExtendedXMLParser::TValues> TCustomExtendedXMLParser::ReadValues(
    std::string_view entry) const {
  const TXMLEntry* e = GetEntry(entry);
  if (!e) return std::nullopt;
  TValues values;
  for (const auto& item : e->FItems)
    if (!values.emplace(item.FName, item.FValue).second)
      throw EXMLDuplicateName("Duplicate item " + item.FName + " in entry " + e->FName);
  return values;
}

void TCustomExtendedXMLParser::WriteColorParts(std::string_view entry, std::string_view item,
                                               TXMLColorParts value) {
  char text[64];
  std::snprintf(text, sizeof text, "R:%d G:%d B:%d", value.R, value.G, value.B);
  WriteString(entry, item, text);
}

TXMLColorParts TCustomExtendedXMLParser::ReadColorParts(std::string_view entry,
                                                        std::string_view item,
                                                        TXMLColorParts def) const {
  char defText[64];
  std::snprintf(defText, sizeof defText, "R:%d G:%d B:%d", def.R, def.G, def.B);
  const std::string text = UpperAscii(ReadString(entry, item, defText));
  const long long rStart = Pos("R", text) + 2;
  const long long gStart = Pos("G", text) + 2;
  const long long bStart = Pos("B", text) + 2;
  TXMLColorParts result;
  result.R = StrToIntDef(Copy(text, rStart, Pos("G", text) - rStart - 1), def.R) & 0xFF;
  result.G = StrToIntDef(Copy(text, gStart, Pos("B", text) - gStart - 1), def.G) & 0xFF;
  result.B = StrToIntDef(Copy(text, bStart, static_cast<long long>(text.size())), def.B) & 0xFF;
  return result;
}

std::string TCustomExtendedXMLParser::GUIDToText(const TXMLGuidParts& p) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", p.D1,
                p.D2, p.D3, p.D4[0], p.D4[1], p.D4[2], p.D4[3], p.D4[4], p.D4[5], p.D4[6],
                p.D4[7]);
  return text;
}

bool TCustomExtendedXMLParser::TextToGUID(std::string_view text, TXMLGuidParts& parts) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' ||
      text[14] != '-' || text[19] != '-' || text[24] != '-')
    return false;
  uint64_t d1, d2, d3, d4a, d4b;
  if (!ParseHex(text.substr(1, 8), d1) || !ParseHex(text.substr(10, 4), d2) ||
      !ParseHex(text.substr(15, 4), d3) || !ParseHex(text.substr(20, 4), d4a) ||
      !ParseHex(text.substr(25, 12), d4b))
    return false;
  parts.D1 = static_cast<uint32_t>(d1);
  parts.D2 = static_cast<uint16_t>(d2);
  parts.D3 = static_cast<uint16_t>(d3);
  parts.D4[0] = static_cast<uint8_t>(d4a >> 8);
  parts.D4[1] = static_cast<uint8_t>(d4a);
  for (int i = 0; i < 6; ++i) parts.D4[2 + i] = static_cast<uint8_t>(d4b >> (8 * (5 - i)));
  return true;
}

void TCustomExtendedXMLParser::WriteGUIDParts(std::string_view entry, std::string_view item,
                                              const TXMLGuidParts& value) {
  WriteString(entry, item, GUIDToText(value));
}

bool TCustomExtendedXMLParser::ReadGUIDParts(std::string_view entry, std::string_view item,
                                             TXMLGuidParts& parts) const {
  return TextToGUID(ReadString(entry, item, ""), parts);
}

void TCustomExtendedXMLParser::WritePointParts(std::string_view entry, std::string_view item,
                                               TXMLPointParts value) {
  char text[64];
  std::snprintf(text, sizeof text, "X:%d Y:%d", value.X, value.Y);
  WriteString(entry, item, text);
}

TXMLPointParts TCustomExtendedXMLParser::ReadPointParts(std::string_view entry,
                                                        std::string_view item,
                                                        TXMLPointParts def) const {
  char defText[64];
  std::snprintf(defText, sizeof defText, "X:%d Y:%d", def.X, def.Y);
  const std::string text = UpperAscii(ReadString(entry, item, defText));
  const long long xStart = Pos("X", text) + 2;
  const long long yStart = Pos("Y", text) + 2;
  TXMLPointParts result;
  if (!TryStrToInt32(xml::Trim(Copy(text, xStart, Pos("Y", text) - xStart - 1)), result.X) ||
      !TryStrToInt32(xml::Trim(Copy(text, yStart, static_cast<long long>(text.size()))),
                     result.Y))
    return def;
  return result;
}

}  // namespace velvorin
