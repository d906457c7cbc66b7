#include "document/fonts/FontCache.h"

#include <algorithm>
#include <cmath>

namespace velvorin {

namespace {

constexpr double SimplifyDistance = 0.25;  // pixels
// Far below what coverage can show: 1/128 pixel.
constexpr double ReduceTolerance = 1.0 / 128;  // pixels
// A close vertex that stands further than this off the line past it is a corner and
// stays: dropping corners of thin strokes visibly changes small text.
constexpr double CornerDeviation = 1.0 / 32;  // pixels

// Distance of P from the line through A and B; 0 when they coincide (no line, no corner).
double DistanceFromLine(const TPointD& P, const TPointD& A, const TPointD& B) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) return 0;
  return std::fabs((P.X - A.X) * dy - (P.Y - A.Y) * dx) / length;
}

double DistanceSqr(const TPointD& A, const TPointD& B) {
  const double dx = A.X - B.X, dy = A.Y - B.Y;
  return dx * dx + dy * dy;
}

}  // namespace

void ScalePaths(TPathsD& Paths, double Factor) {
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
      const TPointD& next = i + 1 < path.size() ? path[i + 1] : path[0];
      if (DistanceSqr(path[i], path[kept - 1]) >= limit ||
          DistanceFromLine(path[i], path[kept - 1], next) > CornerDeviation)
        path[kept++] = path[i];
    }
    // For a lone vertex this is the first itself: the contour disappears.
    if (DistanceSqr(path[kept - 1], path[0]) < limit) --kept;
    path.resize(kept);
  }
  std::erase_if(Paths, [](const TPathD& P) { return P.empty(); });
}

namespace {

// Distance of P from the segment A-B.
double DistanceFromSegment(const TPointD& P, const TPointD& A, const TPointD& B) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double lengthSqr = dx * dx + dy * dy;
  double t = lengthSqr > 0 ? ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / lengthSqr : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::sqrt(DistanceSqr(P, TPointD{A.X + t * dx, A.Y + t * dy}));
}

// Marks the vertices of Path[First..Last] (Last may be Path.size() for the first vertex
// again) that must stay for the polyline to stay within Tolerance.
void MarkNeeded(const TPathD& Path, size_t First, size_t Last, double Tolerance, std::vector<char>& Keep) {
  std::vector<std::pair<size_t, size_t>> pending{{First, Last}};
  while (!pending.empty()) {
    const auto [a, b] = pending.back();
    pending.pop_back();
    if (b <= a + 1) continue;
    const TPointD& pa = Path[a];
    const TPointD& pb = Path[b % Path.size()];
    double farthest = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      const double d = DistanceFromSegment(Path[i], pa, pb);
      if (d > farthest) farthest = d, at = i;
    }
    if (farthest <= Tolerance) continue;
    Keep[at] = 1;
    pending.push_back({a, at});
    pending.push_back({at, b});
  }
}

}  // namespace

void ReducePaths(TPathsD& Paths, double Tolerance) {
  std::vector<char> keep;
  for (TPathD& path : Paths) {
    if (path.size() < 4) continue;
    // Split the closed outline at its first vertex and the vertex farthest from it.
    size_t opposite = 1;
    for (size_t i = 2; i < path.size(); ++i)
      if (DistanceSqr(path[i], path[0]) > DistanceSqr(path[opposite], path[0])) opposite = i;
    keep.assign(path.size(), 0);
    keep[0] = keep[opposite] = 1;
    MarkNeeded(path, 0, opposite, Tolerance, keep);
    MarkNeeded(path, opposite, path.size(), Tolerance, keep);
    size_t kept = 0;
    for (size_t i = 0; i < path.size(); ++i)
      if (keep[i]) path[kept++] = path[i];
    path.resize(kept);
  }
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
  FScale = 1.0;
  if (IsValid() && FFontHeight > 0) FScale = FFontHeight / FFont->FontInfo().UnitsPerEm;
}

void TFontEngineCache::SetFontHeight(double Value) {
  std::lock_guard lock(FLock);
  if (Value == FFontHeight) return;
  FFontHeight = std::fabs(Value);
  FGlyphInfo.clear();
  UpdateScale();
}

void TFontEngineCache::Clear() {
  std::lock_guard lock(FLock);
  FGlyphInfo.clear();
}

int32_t TFontEngineCache::GlyphCount() const {
  std::lock_guard lock(FLock);
  return int32_t(FGlyphInfo.size());
}

std::unique_ptr<TGlyphInfo> TFontEngineCache::LoadGlyph(uint16_t Ordinal) const {
  auto glyph = std::make_unique<TGlyphInfo>();
  glyph->Unicode = Ordinal;
  if (!FFont->GetGlyphInfo(Ordinal, glyph->Contours, glyph->Metrics)) return nullptr;
  if (FFontHeight > 0) {
    ScalePaths(glyph->Contours, FScale);
    SimplifyPaths(glyph->Contours, SimplifyDistance);
    ReducePaths(glyph->Contours, ReduceTolerance);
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
  return FGlyphInfo.insert(it, std::move(glyph))->get();
}

pGlyphInfo TFontEngineCache::GetGlyph(uint16_t Ordinal) {
  if (!IsValid()) return nullptr;
  std::lock_guard lock(FLock);
  return FindOrLoad(Ordinal);
}

void TFontEngineCache::PreloadGlyphs(std::u16string_view Ordinals) {
  if (!IsValid()) return;
  std::lock_guard lock(FLock);
  for (char16_t c : Ordinals)
    if (c >= 32) FindOrLoad(uint16_t(c));
}

}  // namespace velvorin
