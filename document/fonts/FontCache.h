#pragma once
// The glyph cache: one face at one em height, holding the glyphs it has produced,
// scaled to pixels, simplified and flipped to a y-down raster. Metrics stay in font
// units; callers multiply them by Scale.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "document/fonts/Font.h"

namespace velvorin {

struct TGlyphInfo {
  uint16_t Unicode = 0;
  TPathsD Contours;  // pixels, y down
  TGlyphMetrics Metrics;
};
using pGlyphInfo = const TGlyphInfo*;

// Scales every vertex; a factor of 0 empties the paths.
void ScalePaths(TPathsD& Paths, double Factor);
// Keeps a vertex only when it lies at least Distance from the last kept one, or when it
// is a corner (off the line from the last kept vertex to the next one); the last kept
// vertex of a closed path is dropped when within Distance of the first.
void SimplifyPaths(TPathsD& Paths, double Distance);
void FlipVertically(TPathsD& Paths);
// Drops every vertex whose removal moves the closed outline by no more than Tolerance
// (Douglas-Peucker): fewer edges for the rasteriser, the same pixels.
void ReducePaths(TPathsD& Paths, double Tolerance);

class TFontEngineCache {
 public:
  TFontEngineCache(std::shared_ptr<const TFontEngineFont> AFont, double AFontHeight);
  ~TFontEngineCache();
  TFontEngineCache(const TFontEngineCache&) = delete;
  TFontEngineCache& operator=(const TFontEngineCache&) = delete;

  const TFontEngineFont* Font() const { return FFont.get(); }
  const std::shared_ptr<const TFontEngineFont>& SharedFont() const { return FFont; }
  double FontHeight() const { return FFontHeight; }
  // Stores |Value| and clears the glyphs when it differs. Glyph records handed out
  // before become invalid: only the cache's one user may change the height.
  void SetFontHeight(double Value);
  // Pixels per font unit; 1.0 without a valid font or positive height.
  double Scale() const { return FScale; }
  bool IsValid() const { return FFont && FFont->IsValid(); }

  void Clear();
  // Loads every code unit of 32 or more not held yet.
  void PreloadGlyphs(std::u16string_view Ordinals);
  // The glyph of a code unit, loaded on first use; null when the cache is not valid.
  // Safe from several threads; records stay valid until Clear or a height change.
  pGlyphInfo GetGlyph(uint16_t Ordinal);
  int32_t GlyphCount() const;

 private:
  void UpdateScale();
  // Caller holds FLock.
  pGlyphInfo FindOrLoad(uint16_t Ordinal);
  std::unique_ptr<TGlyphInfo> LoadGlyph(uint16_t Ordinal) const;

  mutable std::mutex FLock;
  std::vector<std::unique_ptr<TGlyphInfo>> FGlyphInfo;  // ascending by Unicode
  bool FFlipVert = true;
  double FScale = 1.0;
  std::shared_ptr<const TFontEngineFont> FFont;
  double FFontHeight = 0;
};

}  // namespace velvorin
