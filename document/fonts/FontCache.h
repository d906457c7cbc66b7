#pragma once
// The glyph cache: one face at one em height, holding the glyphs it has produced,
// scaled to pixels, simplified and flipped to a y-down raster. Metrics stay in font
// units; callers multiply them by Scale.
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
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

// A glyph's coverage as the rasteriser makes it at one sub-pixel phase: Width x Height
// covers, row by row, whose top-left lies at (Left, Top) pixels from the pixel that
// holds the glyph's origin. An empty mask (a space) draws nothing.
struct TGlyphMask {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<uint8_t> Covers;
  size_t Bytes() const { return sizeof(TGlyphMask) + Covers.size(); }
};
using TGlyphMaskPtr = std::shared_ptr<const TGlyphMask>;

// What a mask depends on besides the face and the height of its cache: the glyph, the
// origin's position inside its pixel in quarters (0 .. 3 on each axis) and the render
// mode (anti-aliased or hard edges).
struct TGlyphMaskKey {
  uint16_t Unicode = 0;
  uint8_t PhaseX = 0, PhaseY = 0;
  bool AntiAlias = true;
  uint32_t Packed() const { return uint32_t(Unicode) | uint32_t(PhaseX & 3) << 16 | uint32_t(PhaseY & 3) << 18 | uint32_t(AntiAlias) << 20; }
};

// Scales every vertex; a factor of 0 empties the paths.
void ScalePaths(TPathsD& Paths, double Factor);
// How far (pixels) a flattened piece of a glyph curve may stray from the curve at an em
// height of Pixels: 1/16 pixel from 96 pixels up, as fine rasterisers flatten, finer
// below in proportion, where that much of a small glyph's edge would show.
double GlyphFlatness(double Pixels);
// Keeps a vertex only when it lies at least Distance from the last kept one, or when it
// is a corner (off the line from the last kept vertex to the next one); the last kept
// vertex of a closed path is dropped when within Distance of the first.
void SimplifyPaths(TPathsD& Paths, double Distance);
void FlipVertically(TPathsD& Paths);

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

  // Glyph masks drawn from this face at this height, kept within MaskBudget bytes: the
  // least recently used go first. Cleared with the glyphs. Safe from several threads.
  static constexpr size_t MaskBudget = size_t(4) << 20;
  TGlyphMaskPtr FindMask(const TGlyphMaskKey& Key);
  void StoreMask(const TGlyphMaskKey& Key, TGlyphMaskPtr Mask);
  size_t MaskBytes() const;

 private:
  void UpdateScale();
  // Caller holds FLock.
  pGlyphInfo FindOrLoad(uint16_t Ordinal);
  std::unique_ptr<TGlyphInfo> LoadGlyph(uint16_t Ordinal) const;

  // Caller holds FLock.
  void ClearMasks();

  mutable std::mutex FLock;
  std::vector<std::unique_ptr<TGlyphInfo>> FGlyphInfo;  // ascending by Unicode
  // Masks from the most recently used to the least, found by packed key.
  std::list<std::pair<uint32_t, TGlyphMaskPtr>> FMasks;
  std::unordered_map<uint32_t, std::list<std::pair<uint32_t, TGlyphMaskPtr>>::iterator> FMaskIndex;
  size_t FMaskBytes = 0;
  bool FFlipVert = true;
  double FScale = 1.0;
  std::shared_ptr<const TFontEngineFont> FFont;
  double FFontHeight = 0;
};

}  // namespace velvorin
