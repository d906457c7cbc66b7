#pragma once
// The settings document with typed texts for colours, GUIDs, points and whole
// dictionaries. Colour, GUID and point types are the caller's (any type with the
// members used below), so this library stays free of program types.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "services/xml/XMLParser.h"

namespace velvorin {

struct TXMLColorParts {
  int R = 0, G = 0, B = 0;
};
struct TXMLPointParts {
  int32_t X = 0, Y = 0;
};
struct TXMLGuidParts {
  uint32_t D1 = 0;
  uint16_t D2 = 0, D3 = 0;
  uint8_t D4[8] = {};
};

class TCustomExtendedXMLParser : public TCustomXMLParser {
 public:
  using TValues = std::map<std::string, std::string>;

  // Colour types with members R, G, B (TColorRGB8 keeps them as B, G, R in memory).
  template <class TColor>
  void WriteColor(std::string_view Entry, std::string_view Item, const TColor& Value) {
    WriteColorParts(Entry, Item, {Value.R, Value.G, Value.B});
  }
  template <class TColor>
  TColor ReadColor(std::string_view Entry, std::string_view Item, const TColor& Def) const {
    const TXMLColorParts p = ReadColorParts(Entry, Item, {Def.R, Def.G, Def.B});
    TColor result = Def;
    result.R = static_cast<decltype(result.R)>(p.R);
    result.G = static_cast<decltype(result.G)>(p.G);
    result.B = static_cast<decltype(result.B)>(p.B);
    return result;
  }

  // GUID types with members D1 (32 bits), D2, D3 (16 bits), D4 (8 bytes).
  template <class TGuid>
  void WriteGUID(std::string_view Entry, std::string_view Item, const TGuid& Value) {
    WriteGUIDParts(Entry, Item, ToParts(Value));
  }
  template <class TGuid>
  TGuid ReadGUID(std::string_view Entry, std::string_view Item, const TGuid& Def) const {
    TXMLGuidParts parts;
    if (!ReadGUIDParts(Entry, Item, parts)) return Def;
    TGuid result = Def;
    result.D1 = parts.D1;
    result.D2 = parts.D2;
    result.D3 = parts.D3;
    for (int i = 0; i < 8; ++i) result.D4[i] = parts.D4[i];
    return result;
  }

  // Point types with integer members X, Y.
  template <class TPoint>
  void WritePoint(std::string_view Entry, std::string_view Item, const TPoint& Value) {
    WritePointParts(Entry, Item, {static_cast<int32_t>(Value.X), static_cast<int32_t>(Value.Y)});
  }
  template <class TPoint>
  TPoint ReadPoint(std::string_view Entry, std::string_view Item, const TPoint& Def) const {
    const TXMLPointParts p = ReadPointParts(
        Entry, Item, {static_cast<int32_t>(Def.X), static_cast<int32_t>(Def.Y)});
    TPoint result = Def;
    result.X = p.X;
    result.Y = p.Y;
    return result;
  }

  void WriteValues(std::string_view Entry, const TValues& Values);
  // Every item of the first entry of that name; nothing when there is no such
  // entry. EXMLDuplicateName when two items have exactly the same name.
  std::optional<TValues> ReadValues(std::string_view Entry) const;

  void WriteColorParts(std::string_view Entry, std::string_view Item, TXMLColorParts Value);
  // Channels keep the low 8 bits of what the text holds.
  TXMLColorParts ReadColorParts(std::string_view Entry, std::string_view Item,
                                TXMLColorParts Def) const;
  void WriteGUIDParts(std::string_view Entry, std::string_view Item, const TXMLGuidParts& Value);
  // False (parts untouched) when the stored text is no 38-character braced GUID.
  bool ReadGUIDParts(std::string_view Entry, std::string_view Item, TXMLGuidParts& Parts) const;
  void WritePointParts(std::string_view Entry, std::string_view Item, TXMLPointParts Value);
  TXMLPointParts ReadPointParts(std::string_view Entry, std::string_view Item,
                                TXMLPointParts Def) const;

  static std::string GUIDToText(const TXMLGuidParts& Parts);
  static bool TextToGUID(std::string_view Text, TXMLGuidParts& Parts);

 protected:
  using TCustomXMLParser::TCustomXMLParser;

 private:
  template <class TGuid>
  static TXMLGuidParts ToParts(const TGuid& G) {
    TXMLGuidParts p;
    p.D1 = G.D1;
    p.D2 = G.D2;
    p.D3 = G.D3;
    for (int i = 0; i < 8; ++i) p.D4[i] = G.D4[i];
    return p;
  }
};

}  // namespace velvorin
