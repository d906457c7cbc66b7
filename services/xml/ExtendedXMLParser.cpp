/*
 * Stores colours, points and GUIDs as texts through WriteString and reads them back through
 * ReadString, and moves a whole entry to or from a name-to-value map. Colours and points are
 * written as "R:n G:n B:n" and "X:n Y:n", and are read back by finding the letters in the text.
 * GUIDs use the braced 38-character form. A read returns the caller's default when the item is
 * missing or cannot be parsed.
 */
#include "services/xml/ExtendedXMLParser.h"

#include <cstdio>
#include <limits>

namespace velvorin {

namespace {

// 1-based position of the first occurrence, 0 when missing.
long long Pos(std::string_view Needle, std::string_view Text) {
  const size_t p = Text.find(Needle);
  return p == std::string_view::npos ? 0 : static_cast<long long>(p) + 1;
}

// Substring by 1-based index and count; a start below 1 counts from the first
// character, a count below 1 gives the empty text.
std::string_view Copy(std::string_view Text, long long Index, long long Count) {
  if (Index < 1) Index = 1;
  // A start past the end gives empty text, and substr clips a count that runs past the end, so
  // passing the text's size as the count takes the rest.
  if (Count < 1 || Index > static_cast<long long>(Text.size())) return {};
  const size_t start = static_cast<size_t>(Index - 1);
  return Text.substr(start, static_cast<size_t>(Count));
}

bool TryStrToInt32(std::string_view Text, int32_t& Value) {
  int64_t v;
  // Uses the 64-bit parser so the sign, blank and "$" or "0x" rules are the same; a value outside
  // the 32-bit range fails instead of wrapping.
  if (!xml::TryStrToInt64(Text, v) || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    return false;
  Value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToIntDef(std::string_view Text, int32_t Def) {
  int32_t v;
  return TryStrToInt32(xml::Trim(Text), v) ? v : Def;
}

std::string UpperAscii(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

bool ParseHex(std::string_view Text, uint64_t& Value) {
  Value = 0;
  for (char c : Text) {
    const int d = xml::HexDigit(c);
    if (d < 0) return false;
    Value = Value << 4 | static_cast<unsigned>(d);
  }
  return true;
}

}  // namespace

void TCustomExtendedXMLParser::WriteValues(std::string_view Entry, const TValues& Values) {
  // Each pair goes through WriteString, so an existing item keeps its place and takes the new
  // value, other items stay, and new names are appended in the map's sorted order.
  for (const auto& [name, value] : Values) WriteString(Entry, name, value);
}

std::optional<TCustomExtendedXMLParser::TValues> TCustomExtendedXMLParser::ReadValues(
    std::string_view Entry) const {
  const TXMLEntry* e = GetEntry(Entry);
  if (!e) return std::nullopt;
  TValues values;
  for (const auto& item : e->FItems)
    if (!values.emplace(item.FName, item.FValue).second)
      throw EXMLDuplicateName("Duplicate item " + item.FName + " in entry " + e->FName);
  return values;
}

void TCustomExtendedXMLParser::WriteColorParts(std::string_view Entry, std::string_view Item,
                                               TXMLColorParts Value) {
  char text[64];
  std::snprintf(text, sizeof text, "R:%d G:%d B:%d", Value.R, Value.G, Value.B);
  WriteString(Entry, Item, text);
}

TXMLColorParts TCustomExtendedXMLParser::ReadColorParts(std::string_view Entry,
                                                        std::string_view Item,
                                                        TXMLColorParts Def) const {
  char defText[64];
  std::snprintf(defText, sizeof defText, "R:%d G:%d B:%d", Def.R, Def.G, Def.B);
  const std::string text = UpperAscii(ReadString(Entry, Item, defText));
  // Each number starts two characters after its letter and ends one before the next letter. For
  // "R:10 G:20 B:30", R at 1 gives start 3, and G at 6 gives count 6-3-1 = 2, so "10"; B at 11
  // gives "20"; blue takes the rest from 13, "30". Upper-casing first lets lower-case letters
  // match.
  const long long rStart = Pos("R", text) + 2;
  const long long gStart = Pos("G", text) + 2;
  const long long bStart = Pos("B", text) + 2;
  TXMLColorParts result;
  // A channel that does not parse falls back to its own default channel, whatever the other
  // channels hold; the mask keeps the low 8 bits, so 300 reads as 44.
  result.R = StrToIntDef(Copy(text, rStart, Pos("G", text) - rStart - 1), Def.R) & 0xFF;
  result.G = StrToIntDef(Copy(text, gStart, Pos("B", text) - gStart - 1), Def.G) & 0xFF;
  result.B = StrToIntDef(Copy(text, bStart, static_cast<long long>(text.size())), Def.B) & 0xFF;
  return result;
}

std::string TCustomExtendedXMLParser::GUIDToText(const TXMLGuidParts& P) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", P.D1,
                P.D2, P.D3, P.D4[0], P.D4[1], P.D4[2], P.D4[3], P.D4[4], P.D4[5], P.D4[6],
                P.D4[7]);
  return text;
}

bool TCustomExtendedXMLParser::TextToGUID(std::string_view Text, TXMLGuidParts& Parts) {
  // Only the exact layout is accepted: braces at both ends and dashes at offsets 9, 14, 19 and 24.
  if (Text.size() != 38 || Text.front() != '{' || Text.back() != '}' || Text[9] != '-' ||
      Text[14] != '-' || Text[19] != '-' || Text[24] != '-')
    return false;
  uint64_t d1, d2, d3, d4a, d4b;
  if (!ParseHex(Text.substr(1, 8), d1) || !ParseHex(Text.substr(10, 4), d2) ||
      !ParseHex(Text.substr(15, 4), d3) || !ParseHex(Text.substr(20, 4), d4a) ||
      !ParseHex(Text.substr(25, 12), d4b))
    return false;
  // Parts is written only after every group has parsed, so on failure the caller's value is
  // unchanged.
  Parts.D1 = static_cast<uint32_t>(d1);
  Parts.D2 = static_cast<uint16_t>(d2);
  Parts.D3 = static_cast<uint16_t>(d3);
  // The last two groups are the eight D4 bytes, most significant first: a fourth group of 0123
  // gives D4[0] = 0x01 and D4[1] = 0x23.
  Parts.D4[0] = static_cast<uint8_t>(d4a >> 8);
  Parts.D4[1] = static_cast<uint8_t>(d4a);
  for (int i = 0; i < 6; ++i) Parts.D4[2 + i] = static_cast<uint8_t>(d4b >> (8 * (5 - i)));
  return true;
}

void TCustomExtendedXMLParser::WriteGUIDParts(std::string_view Entry, std::string_view Item,
                                              const TXMLGuidParts& Value) {
  WriteString(Entry, Item, GUIDToText(Value));
}

bool TCustomExtendedXMLParser::ReadGUIDParts(std::string_view Entry, std::string_view Item,
                                             TXMLGuidParts& Parts) const {
  // The empty default fails the length check, so a missing item returns false.
  return TextToGUID(ReadString(Entry, Item, ""), Parts);
}

void TCustomExtendedXMLParser::WritePointParts(std::string_view Entry, std::string_view Item,
                                               TXMLPointParts Value) {
  char text[64];
  std::snprintf(text, sizeof text, "X:%d Y:%d", Value.X, Value.Y);
  WriteString(Entry, Item, text);
}

TXMLPointParts TCustomExtendedXMLParser::ReadPointParts(std::string_view Entry,
                                                        std::string_view Item,
                                                        TXMLPointParts Def) const {
  char defText[64];
  std::snprintf(defText, sizeof defText, "X:%d Y:%d", Def.X, Def.Y);
  const std::string text = UpperAscii(ReadString(Entry, Item, defText));
  const long long xStart = Pos("X", text) + 2;
  const long long yStart = Pos("Y", text) + 2;
  TXMLPointParts result;
  // Unlike colours, one unreadable coordinate returns the whole default; the X number ends one
  // character before the Y.
  if (!TryStrToInt32(xml::Trim(Copy(text, xStart, Pos("Y", text) - xStart - 1)), result.X) ||
      !TryStrToInt32(xml::Trim(Copy(text, yStart, static_cast<long long>(text.size()))),
                     result.Y))
    return Def;
  return result;
}

}  // namespace velvorin
