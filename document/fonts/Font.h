#pragma once
// The font backend contract: one face of a font file, asked for its identity and,
// per UTF-16 code unit, for the glyph's outline as closed polylines in font units
// (y up) with its metrics and kerning pairs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EnumSet.h"
#include "tessel/Types.h"

namespace velvorin {

struct TPointD {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TPointD&, const TPointD&) = default;
};
// One closed contour; the closing edge back to the first vertex is implied.
using TPathD = std::vector<TPointD>;
using TPathsD = std::vector<TPathD>;

struct TKern {
  int32_t RightGlyphIdx = 0;
  int32_t KernValue = 0;
};
// Ascending by RightGlyphIdx.
using TArrayOfTKern = std::vector<TKern>;

enum class TMacStyle : uint8_t { Bold, Italic, Underline, Outline, Shadow, Condensed, Extended };
using TMacStyles = TEnumSet<TMacStyle>;

struct TFontInfo {
  std::string FaceName;
  TMacStyles MacStyles;
  int32_t UnitsPerEm = 0;
};

struct TGlyphMetrics {
  int32_t GlyphIndex = 0;
  int32_t UnitsPerEm = 0;
  // Left = xMin, Top = yMin, Right = xMax, Bottom = yMax, font units, y up.
  TRect Bounds{0, 0, 0, 0};
  uint16_t AdvanceWidth = 0;
  TArrayOfTKern KernList;
};

// The whole bytes of a font file, shared by every face object made from it.
using TFontFileData = std::shared_ptr<const std::vector<uint8_t>>;

class TFontEngineFont {
 public:
  virtual ~TFontEngineFont() = default;

  virtual bool IsValid() const = 0;
  virtual TFontInfo FontInfo() const = 0;
  // Paths in font units (y up). False for an invalid face. Safe to call from several
  // threads at once: a face keeps no reading state between calls.
  virtual bool GetGlyphInfo(uint16_t Unicode, TPathsD& Paths, TGlyphMetrics& Metrics) const = 0;
  // The same with curves flattened as coarsely as Tolerance (font units) allows: no
  // piece strays further from its curve. A face without such a flattening of its own
  // answers as GetGlyphInfo.
  virtual bool GetGlyphOutline(uint16_t Unicode, double Tolerance, TPathsD& Paths, TGlyphMetrics& Metrics) const {
    (void)Tolerance;
    return GetGlyphInfo(Unicode, Paths, Metrics);
  }
};

// What the font engine is configured with: makes one face object from a file's bytes
// (null data gives an invalid face).
using TFontEngineFontClass = std::function<std::unique_ptr<TFontEngineFont>(const TFontFileData& Data, int32_t FaceIndex)>;

// Reads a whole font file, refusing files larger than MaxFontFileSize (fonts are
// outside input). Null when the file does not exist; raises EFOpenError when it exists
// but cannot be read, EReadError when it is too large.
TFontFileData ReadFontFile(const std::string& FileName);
inline constexpr int64_t MaxFontFileSize = int64_t(256) << 20;

// Face made with FontClass from the file; an absent file gives an invalid face.
std::unique_ptr<TFontEngineFont> CreateFont(const TFontEngineFontClass& FontClass, const std::string& FileName,
                                            int32_t FaceIndex);

// Style predicates filing a face under one of four styles; other bits alone match none.
bool IsRegularStyle(TMacStyles Styles);
bool IsBoldStyle(TMacStyles Styles);
bool IsItalicStyle(TMacStyles Styles);
bool IsBoldItalicStyle(TMacStyles Styles);

}  // namespace velvorin
