/*
 * Turns face outlines into scaled, simplified, y-down pixel contours and caches them per face and
 * height, beside a size-bounded cache of coverage masks. GetGlyph and PreloadGlyphs take FLock and
 * go through FindOrLoad, which binary-searches the sorted glyph vector and calls LoadGlyph only on
 * a miss. Masks sit in a list ordered by use, with a hash map from packed key to list node.
 * FindMask moves a hit to the front and StoreMask evicts from the back. A height change or Clear
 * empties both caches.
 */
#include "document/fonts/FontCache.h"

#include <algorithm>
#include <cstring>
#include <cmath>

namespace velvorin {

namespace {

// Applied after ScalePaths, so this is in pixels: vertices nearer than a quarter pixel to the last
// kept one merge.
constexpr double SimplifyDistance = 0.25;  // pixels
// A close vertex that stands further than this off the line past it is a corner and
// stays: dropping corners of thin strokes visibly changes small text.
constexpr double CornerDeviation = 1.0 / 32;  // pixels

// Whether P stands more than Deviation off the line through A and B (never when they
// coincide: no line, no corner), compared squared, without a root or a division.
bool OffTheLine(const TPointD& P, const TPointD& A, const TPointD& B, double Deviation) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  // cross equals |AB| times P's distance from the line. Example: A=(0,0), B=(4,0), P=(2,0.1) gives
  // cross -0.4, and 0.16 > (1/32)^2*16 = 0.0156, so P counts as a corner.
  const double cross = (P.X - A.X) * dy - (P.Y - A.Y) * dx;
  return cross * cross > Deviation * Deviation * (dx * dx + dy * dy);
}

double DistanceSqr(const TPointD& A, const TPointD& B) {
  const double dx = A.X - B.X, dy = A.Y - B.Y;
  return dx * dx + dy * dy;
}

}  // namespace

// Example: 96 px gives 1/16, 12 px gives 1/128, and below 6 px the value clamps to 1/256.
double GlyphFlatness(double Pixels) { return std::clamp(Pixels / 1536, 1.0 / 256, 1.0 / 16); }

void ScalePaths(TPathsD& Paths, double Factor) {
  // A factor of zero clears each path but leaves it in the vector; SimplifyPaths removes empty
  // paths afterwards.
  if (Factor == 1.0) return;
  for (TPathD& path : Paths) {
    if (Factor == 0) {
      path.clear();
      continue;
    }
    for (TPointD& p : path) {
      p.X *= Factor;
      p.Y *= Factor;
    }
  }
}

void SimplifyPaths(TPathsD& Paths, double Distance) {
  const double limit = Distance * Distance;
  for (TPathD& path : Paths) {
    if (path.empty()) continue;
    size_t kept = 1;
    for (size_t i = 1; i < path.size(); ++i) {
      // The path is closed, so the last vertex is tested against the line toward path[0].
      const TPointD& next = i + 1 < path.size() ? path[i + 1] : path[0];
      if (DistanceSqr(path[i], path[kept - 1]) >= limit || OffTheLine(path[i], path[kept - 1], next, CornerDeviation))
        path[kept++] = path[i];
    }
    // For a lone vertex this is the first itself: the contour disappears.
    if (DistanceSqr(path[kept - 1], path[0]) < limit) --kept;
    path.resize(kept);
  }
  // Contours reduced to nothing are dropped, so callers never receive empty paths.
  std::erase_if(Paths, [](const TPathD& P) { return P.empty(); });
}

void FlipVertically(TPathsD& Paths) {
  for (TPathD& path : Paths)
    for (TPointD& p : path) p.Y = -p.Y;
}

TFontEngineCache::TFontEngineCache(std::shared_ptr<const TFontEngineFont> AFont, double AFontHeight)
    : FFont(std::move(AFont)), FFontHeight(AFontHeight) {
  UpdateScale();
}

TFontEngineCache::~TFontEngineCache() { Clear(); }

void TFontEngineCache::UpdateScale() {
  // Example: height 16 with 2048 units per em gives 1/128 pixel per unit.
  FScale = 1.0;
  if (IsValid() && FFontHeight > 0) FScale = FFontHeight / FFont->FontInfo().UnitsPerEm;
}

void TFontEngineCache::SetFontHeight(double Value) {
  std::lock_guard lock(FLock);
  if (Value == FFontHeight) return;
  FFontHeight = std::fabs(Value);
  // Clearing frees every TGlyphInfo, so pointers from earlier GetGlyph calls dangle from here on.
  FGlyphInfo.clear();
  ClearMasks();
  UpdateScale();
}

void TFontEngineCache::Clear() {
  std::lock_guard lock(FLock);
  FGlyphInfo.clear();
  ClearMasks();
}

void TFontEngineCache::ClearMasks() {
  FMasks.clear();
  FMaskIndex.clear();
  FMaskBytes = 0;
}

TGlyphMaskPtr TFontEngineCache::FindMask(const TGlyphMaskKey& Key) {
  std::lock_guard lock(FLock);
  const auto it = FMaskIndex.find(Key.Packed());
  if (it == FMaskIndex.end()) return nullptr;
  // splice relinks the node without invalidating the iterator stored in FMaskIndex.
  FMasks.splice(FMasks.begin(), FMasks, it->second);
  return it->second->second;
}

void TFontEngineCache::StoreMask(const TGlyphMaskKey& Key, TGlyphMaskPtr Mask) {
  // A mask larger than the whole budget would evict everything and then itself, so it is not kept.
  if (!Mask || Mask->Bytes() > MaskBudget) return;
  std::lock_guard lock(FLock);
  const uint32_t key = Key.Packed();
  if (FMaskIndex.count(key)) return;  // another thread made it first
  FMasks.emplace_front(key, std::move(Mask));
  FMaskIndex.emplace(key, FMasks.begin());
  FMaskBytes += FMasks.front().second->Bytes();
  // The new mask is at the front and no larger than the budget, so eviction stops before reaching
  // it.
  while (FMaskBytes > MaskBudget) {
    FMaskBytes -= FMasks.back().second->Bytes();
    FMaskIndex.erase(FMasks.back().first);
    FMasks.pop_back();
  }
}

size_t TFontEngineCache::MaskBytes() const {
  std::lock_guard lock(FLock);
  return FMaskBytes;
}

int32_t TFontEngineCache::GlyphCount() const {
  std::lock_guard lock(FLock);
  return int32_t(FGlyphInfo.size());
}

std::unique_ptr<TGlyphInfo> TFontEngineCache::LoadGlyph(uint16_t Ordinal) const {
  auto glyph = std::make_unique<TGlyphInfo>();
  glyph->Unicode = Ordinal;
  // Curves are flattened once, as coarsely as the pixels allow (font units here).
  const double tolerance = FFontHeight > 0 ? GlyphFlatness(FFontHeight) / FScale : 0;
  if (!FFont->GetGlyphOutline(Ordinal, tolerance, glyph->Contours, glyph->Metrics)) return nullptr;
  if (FFontHeight > 0) {
    ScalePaths(glyph->Contours, FScale);
    SimplifyPaths(glyph->Contours, SimplifyDistance);
  }
  if (FFlipVert) FlipVertically(glyph->Contours);
  return glyph;
}

pGlyphInfo TFontEngineCache::FindOrLoad(uint16_t Ordinal) {
  auto it = std::lower_bound(FGlyphInfo.begin(), FGlyphInfo.end(), Ordinal,
                             [](const std::unique_ptr<TGlyphInfo>& G, uint16_t V) { return G->Unicode < V; });
  if (it != FGlyphInfo.end() && (*it)->Unicode == Ordinal) return it->get();
  std::unique_ptr<TGlyphInfo> glyph = LoadGlyph(Ordinal);
  if (!glyph) return nullptr;
  // Each glyph is inserted at its lower_bound position to keep the order. Because the records sit
  // behind unique_ptr, insertion never moves a record, so earlier pGlyphInfo values stay valid.
  return FGlyphInfo.insert(it, std::move(glyph))->get();
}

pGlyphInfo TFontEngineCache::GetGlyph(uint16_t Ordinal) {
  // Checked before locking; it reads only FFont, which is set in the constructor.
  if (!IsValid()) return nullptr;
  std::lock_guard lock(FLock);
  return FindOrLoad(Ordinal);
}

void TFontEngineCache::PreloadGlyphs(std::u16string_view Ordinals) {
  if (!IsValid()) return;
  std::lock_guard lock(FLock);
  // Control codes below 32 are skipped.
  for (char16_t c : Ordinals)
    if (c >= 32) FindOrLoad(uint16_t(c));
}

}  // namespace velvorin
