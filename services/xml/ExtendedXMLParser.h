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
  void WriteColor(std::string_view entry, std::string_view item, const TColor& value) {
    WriteColorParts(entry, item, {value.R, value.G, value.B});
  }
  template <class TColor>
  TColor ReadColor(std::string_view entry, std::string_view item, const TColor& def) const {
    const TXMLColorParts p = ReadColorParts(entry, item, {def.R, def.G, def.B});
    TColor result = def;
    result.R = static_cast<decltype(result.R)>(p.R);
    result.G = static_cast<decltype(result.G)>(p.G);
    result.B = static_cast<decltype(result.B)>(p.B);
    return result;
  }

  // GUID types with members D1 (32 bits), D2, D3 (16 bits), D4 (8 bytes).
  template <class TGuid>
  void WriteGUID(std::string_view entry, std::string_view item, const TGuid& value) {
    WriteGUIDParts(entry, item, ToParts(value));
  }
  template <class TGuid>
  TGuid ReadGUID(std::string_view entry, std::string_view item, const TGuid& def) const {
    TXMLGuidParts parts;
    if (!ReadGUIDParts(entry, item, parts)) return def;
    TGuid result = def;
    result.D1 = parts.D1;
    result.D2 = parts.D2;
    result.D3 = parts.D3;
    for (int i = 0; i < 8; ++i) result.D4[i] = parts.D4[i];
    return result;
  }

  // Point types with integer members X, Y.
  template <class TPoint>
  void WritePoint(std::string_view entry, std::string_view item, const TPoint& value) {
    WritePointParts(entry, item, {static_cast<int32_t>(value.X), static_cast<int32_t>(value.Y)});
  }
  template <class TPoint>
  TPoint ReadPoint(std::string_view entry, std::string_view item, const TPoint& def) const {
    const TXMLPointParts p = ReadPointParts(
        entry, item, {static_cast<int32_t>(def.X), static_cast<int32_t>(def.Y)});
    TPoint result = def;
    result.X = p.X;
    result.Y = p.Y;
    return result;
  }

  void WriteValues(std::string_view entry, const TValues& values);
  // Every item of the first entry of that name; nothing when there is no such
  // entry. EXMLDuplicateName when two items have exactly the same name.
  std::optional<TValues> ReadValues(std::string_view entry) const;

  void WriteColorParts(std::string_view entry, std::string_view item, TXMLColorParts value);
  // Channels keep the low 8 bits of what the text holds.
  TXMLColorParts ReadColorParts(std::string_view entry, std::string_view item,
                                TXMLColorParts def) const;
  void WriteGUIDParts(std::string_view entry, std::string_view item, const TXMLGuidParts& value);
  // False (parts untouched) when the stored text is no 38-character braced GUID.
  bool ReadGUIDParts(std::string_view entry, std::string_view item, TXMLGuidParts& parts) const;
  void WritePointParts(std::string_view entry, std::string_view item, TXMLPointParts value);
  TXMLPointParts ReadPointParts(std::string_view entry, std::string_view item,
                                TXMLPointParts def) const;

  static std::string GUIDToText(const TXMLGuidParts& parts);
  static bool TextToGUID(std::string_view text, TXMLGuidParts& parts);

 protected:
  using TCustomXMLParser::TCustomXMLParser;

 private:
  template <class TGuid>
  static TXMLGuidParts ToParts(const TGuid& g) {
    TXMLGuidParts p;
    p.D1 = g.D1;
    p.D2 = g.D2;
    p.D3 = g.D3;
    for (int i = 0; i < 8; ++i) p.D4[i] = g.D4[i];
    return p;
  }
};

}  // namespace velvorin
