#include "paintcore/WatercolorPolygons.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "paintcore/CoverageRasterizer.h"
#include "paintcore/MergeKernels.h"
#include "platform/Random.h"
#include "tessel/ChannelConversation.h"
#include "tessel/InstructionSet.h"
#include "tessel/ThreadPool.h"

namespace velvorin {

namespace {

constexpr int32_t RandomRealSteps = 1 << 24;

float F(double V) { return static_cast<float>(V); }

float RandomReal(int32_t Step) { return F(double(Step) / RandomRealSteps); }

// Every vertex followed by its edge's displaced midpoint, each displacement drawing two
// reals from Draw.
template <class TDraw>
void DeformWith(TPaintCorePolygon& Polygon, float Amount, bool Relative, TDraw&& Draw) {
  const size_t n = Polygon.size();
  TPaintCorePolygon result;
  result.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const TPaintCoreFloatPoint p = Polygon[i], q = Polygon[(i + 1) % n];
    const float s = Relative ? F(std::sqrt(std::hypot(double(q.X) - p.X, double(q.Y) - p.Y))) : 1.0f;
    const float u = F(-double(Amount) + double(Draw()) * 2 * Amount);
    const float v = F(-double(Amount) + double(Draw()) * 2 * Amount);
    result.push_back(p);
    result.push_back(
        TPaintCoreFloatPoint{F((double(p.X) + q.X) / 2 + double(u) * s), F((double(p.Y) + q.Y) / 2 + double(v) * s)});
  }
  Polygon = std::move(result);
}

}  // namespace

float WatercolorRandom() { return RandomReal(RandomInteger(RandomRealSteps)); }

TPaintCorePolygon CreateRegularPolygon(int32_t Count, float Radius, float StartAngle) {
  TPaintCorePolygon polygon(size_t(std::max(0, Count)));
  for (int32_t i = 0; i < Count; ++i) {
    const double a = double(i) / Count * 2 * M_PI + StartAngle;
    polygon[size_t(i)] = TPaintCoreFloatPoint{F(std::cos(a) * Radius), F(std::sin(a) * Radius)};
  }
  return polygon;
}

void DeformPolygon(TPaintCorePolygon& Polygon, float Amount, bool Relative) {
  DeformWith(Polygon, Amount, Relative, [] { return WatercolorRandom(); });
}

void SimplifyPolygon(TPaintCorePolygon& Polygon, float MinDistance) {
  if (Polygon.empty()) return;
  TPaintCorePolygon kept{Polygon.front()};
  for (size_t i = 1; i < Polygon.size(); ++i) {
    const TPaintCoreFloatPoint& last = kept.back();
    if (std::hypot(double(Polygon[i].X) - last.X, double(Polygon[i].Y) - last.Y) >= MinDistance)
      kept.push_back(Polygon[i]);
  }
  Polygon = std::move(kept);
}

TPaintCorePolygon CreateBasePolygon(uint16_t Size, uint8_t Roughness, uint8_t Detail) {
  const float r = F(Size / 2.0);
  const float amount = F(Roughness / 100.0 * r);
  const float minDistance = F(Size / (Detail * 0.12 + 2));
  const int32_t count = RandomInteger(4) + 3;
  const float startAngle = F(double(WatercolorRandom()) * 6.2831854820251465);
  TPaintCorePolygon polygon = CreateRegularPolygon(count, r, startAngle);
  for (int i = 0; i < 3; ++i) {
    DeformPolygon(polygon, amount, false);
    SimplifyPolygon(polygon, minDistance);
  }
  return polygon;
}

TPaintCorePolygon CopyPolygon(const TPaintCorePolygon& Polygon) { return Polygon; }

int32_t PolygonPointCount(const TPaintCorePolygon& Polygon) { return static_cast<int32_t>(Polygon.size()); }

TSize GetPolygonSize(const TPaintCorePolygon& Polygon) {
  float left = 0, top = 0, right = 0, bottom = 0;
  for (const TPaintCoreFloatPoint& p : Polygon) {
    left = std::min(left, p.X);
    right = std::max(right, p.X);
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  return TSize{static_cast<int32_t>(std::fabs(std::nearbyint(double(right) - left))),
               static_cast<int32_t>(std::fabs(std::nearbyint(double(bottom) - top)))};
}

void OffsetPolygon(TPaintCorePolygon& Polygon, float DX, float DY) {
  for (TPaintCoreFloatPoint& p : Polygon) p = TPaintCoreFloatPoint{F(double(p.X) + DX), F(double(p.Y) + DY)};
}

void SetPolygonCount(TPaintCorePolygonList& Polygons, int32_t Count) { Polygons.resize(size_t(std::max(0, Count))); }

TSize GetMaxPolygonSize(const TPaintCorePolygonList& Polygons) {
  TSize result;
  for (const TPaintCorePolygon& p : Polygons) {
    const TSize s = GetPolygonSize(p);
    result.Width = std::max(result.Width, s.Width);
    result.Height = std::max(result.Height, s.Height);
  }
  return result;
}

TPaintCorePolygonList BuildLayerPolygons(const TPaintCorePolygon& Base, uint8_t Rate, TTesselThreadPool* Pool) {
  TPaintCorePolygonList polygons;
  SetPolygonCount(polygons, Rate + 25);
  // Each layer's draws are taken in list order up front (a deformation draws two per
  // vertex and doubles them), so the layers can be deformed on any thread and still
  // come out as if made one after another.
  const int64_t vertices = static_cast<int64_t>(Base.size());
  std::vector<int32_t> times(polygons.size());
  std::vector<TRandomBlock> draws(polygons.size());
  for (size_t k = 0; k < polygons.size(); ++k) {
    times[k] = RandomInteger(4) + 2;
    draws[k] = ReserveRandom(2 * vertices * ((int64_t(1) << times[k]) - 1));
  }
  const auto deform = [&](int64_t K) {
    TPaintCorePolygon& polygon = polygons[size_t(K)];
    polygon = CopyPolygon(Base);
    int64_t next = 0;
    const auto draw = [&] { return RandomReal(draws[size_t(K)].Integer(next++, RandomRealSteps)); };
    for (int32_t i = 0; i < times[size_t(K)]; ++i) DeformWith(polygon, 3.0f, true, draw);
  };
  if (Pool)
    Pool->ParallelFor(static_cast<int64_t>(polygons.size()), deform);
  else
    for (size_t k = 0; k < polygons.size(); ++k) deform(int64_t(k));
  return polygons;
}

namespace {

enum TSide { LeftSide, RightSide, TopSide, BottomSide };

bool Inside(const TPaintCoreFloatPoint& P, const TPaintCoreRectF& R, TSide Side) {
  switch (Side) {
    case LeftSide:
      return P.X >= R.Left;
    case RightSide:
      return P.X <= R.Right;
    case TopSide:
      return P.Y >= R.Top;
    default:
      return P.Y <= R.Bottom;
  }
}

TPaintCoreFloatPoint Intersection(const TPaintCoreFloatPoint& P, const TPaintCoreFloatPoint& Q,
                                  const TPaintCoreRectF& R, TSide Side) {
  if (Side == LeftSide || Side == RightSide) {
    const double x = Side == LeftSide ? R.Left : R.Right;
    const double t = (x - P.X) / (double(Q.X) - P.X);
    return TPaintCoreFloatPoint{F(x), F(P.Y + (double(Q.Y) - P.Y) * t)};
  }
  const double y = Side == TopSide ? R.Top : R.Bottom;
  const double t = (y - P.Y) / (double(Q.Y) - P.Y);
  return TPaintCoreFloatPoint{F(P.X + (double(Q.X) - P.X) * t), F(y)};
}

TPaintCorePolygon ClipSide(const TPaintCorePolygon& Polygon, const TPaintCoreRectF& R, TSide Side) {
  TPaintCorePolygon result;
  const size_t n = Polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const TPaintCoreFloatPoint& p = Polygon[i];
    const TPaintCoreFloatPoint& q = Polygon[(i + 1) % n];
    const bool pin = Inside(p, R, Side), qin = Inside(q, R, Side);
    if (pin) result.push_back(p);
    if (pin != qin) result.push_back(Intersection(p, q, R, Side));
  }
  return result;
}

}  // namespace

TPaintCorePolygon ClipPolygon(const TPaintCorePolygon& Polygon, const TPaintCoreRectF& Rect) {
  bool all[4] = {true, true, true, true}, any[4] = {false, false, false, false};
  for (const TPaintCoreFloatPoint& p : Polygon)
    for (int side = 0; side < 4; ++side) {
      const bool in = Inside(p, Rect, TSide(side));
      all[side] = all[side] && in;
      any[side] = any[side] || in;
    }
  if (Polygon.empty()) return {};
  for (int side = 0; side < 4; ++side)
    if (!any[side]) return {};
  TPaintCorePolygon result = Polygon;
  for (int side = 0; side < 4; ++side) {
    if (all[side]) continue;
    result = ClipSide(result, Rect, TSide(side));
    if (result.empty()) return {};
  }
  return result;
}

namespace {

// The pixels a clipped polygon with vertices in [Left, Right] x [Top, Bottom] can
// touch, limited to the mask.
TRect PolygonBounds(float Left, float Top, float Right, float Bottom, const TPaintCoreBuffer& Mask) {
  const auto cell = [](float V, int32_t Hi) { return std::clamp(static_cast<int32_t>(std::floor(V)), 0, Hi); };
  return TRect{cell(Left, Mask.Width), cell(Top, Mask.Height), cell(Right + 1, Mask.Width),
               cell(Bottom + 1, Mask.Height)};
}

// A vertex in 1/256 pixel, as the rasteriser takes it.
TPoint Subpixel(const TPaintCoreFloatPoint& P) {
  return TPoint{static_cast<int32_t>(std::trunc(double(P.X) * 256)),
                static_cast<int32_t>(std::trunc(double(P.Y) * 256))};
}

// Appends the clipped polygon's vertices to Outline and returns the pixels of Mask it
// may cover.
TRect AppendOutline(const TPaintCorePolygon& Clipped, const TPaintCoreBuffer& Mask, std::vector<TPoint>& Outline) {
  if (Clipped.empty() || IsPaintCoreBufferEmpty(Mask)) return TRect{};
  float left = Clipped[0].X, right = left, top = Clipped[0].Y, bottom = top;
  for (const TPaintCoreFloatPoint& p : Clipped) {
    left = std::min(left, p.X);
    right = std::max(right, p.X);
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
    Outline.push_back(Subpixel(p));
  }
  return PolygonBounds(left, top, right, bottom, Mask);
}

// Each thread keeps one rasteriser, so its cells are allocated once, not per layer.
TCoverageRasterizer& ThreadRasterizer() {
  thread_local TCoverageRasterizer rasterizer;
  return rasterizer;
}

// Starts the layer outline Points[0, Count) (non-zero winding) on the thread's
// rasteriser, seen through Clip.
TCoverageRasterizer* BeginLayer(const TPoint* Points, size_t Count, const TRect& Clip) {
  TCoverageRasterizer& rasterizer = ThreadRasterizer();
  return rasterizer.Begin(Points, Count, TCoverageFillRule::NonZero, Clip) ? &rasterizer : nullptr;
}

// Writes the clipped polygon's coverage into Mask, replacing the Words it covers.
void RenderClipped(TPaintCoreBuffer& Mask, const TPaintCorePolygon& Clipped) {
  thread_local std::vector<TPoint> outline;
  outline.clear();
  const TRect bounds = AppendOutline(Clipped, Mask, outline);
  TCoverageRasterizer* rasterizer = BeginLayer(outline.data(), outline.size(), bounds);
  const uint16_t* to16 = Channel8To16Table.data();
  TCoverageRow span;
  while (rasterizer && rasterizer->NextRow(span)) {
    uint16_t* row = Mask.Row<uint16_t>(span.Y) + span.First;
    for (int32_t i = 0; i < span.Last - span.First; ++i)
      if (span.Coverage[i] != 0) row[i] = to16[span.Coverage[i]];
  }
}

TPaintCoreRectF Enlarged(const TPaintCoreRectF& R) {
  return TPaintCoreRectF{R.Left - 0.05f, R.Top - 0.05f, R.Right + 0.05f, R.Bottom + 0.05f};
}

TPaintCorePolygon Centred(const TPaintCorePolygon& Polygon, int32_t Width, int32_t Height) {
  TPaintCorePolygon moved = Polygon;
  OffsetPolygon(moved, F(Width / 2.0), F(Height / 2.0));
  return moved;
}

}  // namespace

void RenderPolygon(TPaintCoreBuffer& Mask, const TPaintCorePolygon& Polygon, const TPaintCoreRectF& ClipRect) {
  RenderClipped(Mask, ClipPolygon(Polygon, Enlarged(ClipRect)));
}

TPaintCoreBuffer RasterizePolygon(const TPaintCorePolygon& Polygon, int32_t Width, int32_t Height) {
  TPaintCoreBuffer result = CreateZeroPaintCoreBuffer(Width, Height, TTesselColorFormat::Gray16);
  RenderPolygon(result, Centred(Polygon, Width, Height), TPaintCoreRectF{0, 0, F(Width - 1), F(Height - 1)});
  return result;
}

namespace {

// Moves Count words of M toward Layer's (toward 0 when Layer is null) by W of 32768.
void LerpWords(uint16_t* M, const uint16_t* Layer, uint32_t W, int32_t Count) {
  if (Layer)
    for (int32_t x = 0; x < Count; ++x) M[x] = static_cast<uint16_t>(Lerp16(M[x], Layer[x], W));
  else
    for (int32_t x = 0; x < Count; ++x) M[x] = static_cast<uint16_t>(Lerp16(M[x], 0, W));
}

// Unsigned 16 x 16 -> 32-bit products of the low and high four words of each half.
[[gnu::target("avx2")]] inline __m256i WideLo(__m256i A, __m256i B) {
  return _mm256_unpacklo_epi16(_mm256_mullo_epi16(A, B), _mm256_mulhi_epu16(A, B));
}
[[gnu::target("avx2")]] inline __m256i WideHi(__m256i A, __m256i B) {
  return _mm256_unpackhi_epi16(_mm256_mullo_epi16(A, B), _mm256_mulhi_epu16(A, B));
}

// The same for W <= 32768, sixteen words at a time: (m * (32768 - W) + l * W) >> 15
// stays below 2^31, so it equals the wrapping 32-bit form exactly.
[[gnu::target("avx2")]] void LerpWordsAvx2(uint16_t* M, const uint16_t* Layer, uint32_t W, int32_t Count) {
  const __m256i w = _mm256_set1_epi16(static_cast<int16_t>(W));
  const __m256i keep = _mm256_set1_epi16(static_cast<int16_t>(32768 - W));
  int32_t x = 0;
  for (; x + 16 <= Count; x += 16) {
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(M + x));
    __m256i lo = WideLo(m, keep), hi = WideHi(m, keep);
    if (Layer) {
      const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Layer + x));
      lo = _mm256_add_epi32(lo, WideLo(l, w));
      hi = _mm256_add_epi32(hi, WideHi(l, w));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(M + x),
                        _mm256_packus_epi32(_mm256_srli_epi32(lo, 15), _mm256_srli_epi32(hi, 15)));
  }
  LerpWords(M + x, Layer ? Layer + x : nullptr, W, Count - x);
}

using TLerpWords = void (*)(uint16_t*, const uint16_t*, uint32_t, int32_t);

TLerpWords LerpWordsFor(uint32_t W) {
  return W <= 32768 && InstructionSet() >= TTesselInstructionSet::AVX2 ? &LerpWordsAvx2 : &LerpWords;
}

// The columns one layer moves in a row: toward its coverage in [X0, X1) and toward 0
// in the rest of [S0, S1). Outside [S0, S1) both the mask and the layer are 0 and
// stay 0, so those pixels are skipped.
struct TRowReach {
  int32_t X0, X1, S0, S1;
};

// The reach of a layer covering [X0, X1) of row Y (nothing when X0 >= X1) over a mask
// of Width that may be non-zero only inside Live.
TRowReach RowReach(int32_t X0, int32_t X1, int32_t Y, const TRect& Live, int32_t Width) {
  TRowReach r{X0, X1, Width, 0};
  if (Y >= Live.Top && Y < Live.Bottom) {
    r.S0 = std::clamp(Live.Left, 0, Width);
    r.S1 = std::clamp(Live.Right, r.S0, Width);
  }
  if (X0 < X1) {
    r.S0 = std::min(r.S0, X0);
    r.S1 = std::max(r.S1, X1);
  } else {
    r.X0 = r.X1 = std::max(r.S0, r.S1);
  }
  return r;
}

// Lays a layer's row (Layer indexed by column) over the mask row M by W of 32768.
void BlendRow(uint16_t* M, const uint16_t* Layer, const TRowReach& R, uint32_t W, TLerpWords Lerp) {
  if (R.S0 >= R.S1) return;
  Lerp(M + R.S0, nullptr, W, R.X0 - R.S0);
  Lerp(M + R.X0, Layer + R.X0, W, R.X1 - R.X0);
  Lerp(M + R.X1, nullptr, W, R.S1 - R.X1);
}

TRect HullOf(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

}  // namespace

void TPaintCoreWatercolorMask::BlendInto(TPaintCoreBuffer& Mask) const {
  if (IsPaintCoreBufferEmpty(Mask) || IsPaintCoreBufferEmpty(Data) || Mask.Width != Data.Width ||
      Mask.Height != Data.Height)
    return;
  const TLerpWords lerp = LerpWordsFor(Opacity);
  for (int32_t y = 0; y < Mask.Height; ++y)
    BlendRow(Mask.Row<uint16_t>(y), Data.Row<uint16_t>(y), TRowReach{0, Mask.Width, 0, Mask.Width}, Opacity, lerp);
}

TPaintCoreWatercolorMasks CreateWatercolorMasks(int32_t Count) {
  return TPaintCoreWatercolorMasks(size_t(std::max(0, Count)));
}

int32_t WatercolorMaskCount(const TPaintCoreWatercolorMasks& Masks) { return static_cast<int32_t>(Masks.size()); }

void FreeWatercolorMasks(TPaintCoreWatercolorMasks& Masks) {
  for (TPaintCoreWatercolorMask& m : Masks) FreePaintCoreBuffer(m.Data);
  Masks.clear();
}

namespace {

// Rows per band at the least, so a band is worth walking every layer's outline for.
constexpr int32_t MinBandRows = 16;

// One layer of a dab ready to be laid on: its opacity, its outline (Points[First,
// First + Count) of the dab's list), the pixels it may cover and the part of the mask
// that may be non-zero before it.
struct TLayerPlan {
  uint32_t Opacity = 0;
  size_t First = 0, Count = 0;
  TRect Bounds, LiveBefore;
};

struct TDabPlan {
  std::vector<TLayerPlan> Layers;
  std::vector<TPoint> Points;
};

// Appends Polygon centred in Mask and clipped to Clip to Outline and returns the
// pixels of Mask it may cover. A polygon wholly inside Clip, the usual case, needs no
// clipping and is taken in one pass.
TRect AppendCentredOutline(const TPaintCorePolygon& Polygon, const TPaintCoreBuffer& Mask, const TPaintCoreRectF& Clip,
                           std::vector<TPoint>& Outline) {
  const float dx = F(Mask.Width / 2.0), dy = F(Mask.Height / 2.0);
  const size_t start = Outline.size();
  float left = Clip.Right, right = Clip.Left, top = Clip.Bottom, bottom = Clip.Top;
  for (const TPaintCoreFloatPoint& p : Polygon) {
    const TPaintCoreFloatPoint c{F(double(p.X) + dx), F(double(p.Y) + dy)};
    if (!(c.X >= Clip.Left && c.X <= Clip.Right && c.Y >= Clip.Top && c.Y <= Clip.Bottom)) {
      Outline.resize(start);
      return AppendOutline(ClipPolygon(Centred(Polygon, Mask.Width, Mask.Height), Clip), Mask, Outline);
    }
    left = std::min(left, c.X);
    right = std::max(right, c.X);
    top = std::min(top, c.Y);
    bottom = std::max(bottom, c.Y);
    Outline.push_back(Subpixel(c));
  }
  return Polygon.empty() ? TRect{} : PolygonBounds(left, top, right, bottom, Mask);
}

// The layers that are laid on (opacity not 0), in list order, each polygon centred in
// Mask and clipped to it.
TDabPlan PlanLayers(const TPaintCorePolygonList& Polygons, const std::vector<uint16_t>& Opacities,
                    const TPaintCoreBuffer& Mask) {
  const TPaintCoreRectF clip = Enlarged(TPaintCoreRectF{0, 0, F(Mask.Width - 1), F(Mask.Height - 1)});
  TDabPlan plan;
  size_t vertices = 0;
  for (const TPaintCorePolygon& polygon : Polygons) vertices += polygon.size();
  plan.Points.reserve(vertices);
  plan.Layers.reserve(Polygons.size());
  TRect live{};
  for (size_t k = 0; k < Polygons.size(); ++k) {
    if (Opacities[k] == 0) continue;
    TLayerPlan layer{Opacities[k], plan.Points.size(), 0, {}, live};
    layer.Bounds = AppendCentredOutline(Polygons[k], Mask, clip, plan.Points);
    layer.Count = plan.Points.size() - layer.First;
    live = HullOf(live, layer.Bounds);
    plan.Layers.push_back(layer);
  }
  return plan;
}

// Lays every layer of Plan over Mask's rows [Top, Bottom) in list order, each row
// rasterised as it is laid on.
void RenderBand(const TDabPlan& Plan, TPaintCoreBuffer& Mask, int32_t Top, int32_t Bottom) {
  thread_local std::vector<uint16_t> words;
  if (words.size() < size_t(Mask.Width)) words.resize(size_t(Mask.Width));
  const uint16_t* to16 = Channel8To16Table.data();
  for (const TLayerPlan& layer : Plan.Layers) {
    const TLerpWords lerp = LerpWordsFor(layer.Opacity);
    const TRect& b = layer.Bounds;
    TCoverageRasterizer* rasterizer =
        BeginLayer(Plan.Points.data() + layer.First, layer.Count,
                   TRect{b.Left, std::max(b.Top, Top), b.Right, std::min(b.Bottom, Bottom)});
    TCoverageRow span;
    bool more = rasterizer && rasterizer->NextRow(span);
    for (int32_t y = Top; y < Bottom; ++y) {
      int32_t x0 = 0, x1 = 0;
      if (more && span.Y == y) {
        x0 = span.First;
        x1 = span.Last;
        for (int32_t x = x0; x < x1; ++x) words[size_t(x)] = to16[span.Coverage[x - x0]];
        more = rasterizer->NextRow(span);
      }
      BlendRow(Mask.Row<uint16_t>(y), words.data(), RowReach(x0, x1, y, layer.LiveBefore, Mask.Width), layer.Opacity,
               lerp);
    }
  }
}

}  // namespace

void RenderPolygonsTo(const TPaintCorePolygonList& Polygons, TPaintCoreBuffer& Mask, TTesselThreadPool* Pool) {
  if (IsPaintCoreBufferEmpty(Mask)) return;
  std::fill_n(static_cast<uint16_t*>(Mask.Data), size_t(Mask.Width) * Mask.Height, uint16_t(0));
  // Opacities are drawn in list order before any work is spread, so a dab comes out
  // the same on any number of threads and the workers never share the random source.
  std::vector<uint16_t> opacities(Polygons.size());
  for (uint16_t& opacity : opacities) opacity = Channel8To16Table[size_t(RandomInteger(10))];
  const TDabPlan plan = PlanLayers(Polygons, opacities, Mask);
  // Each band of rows rasterises and lays on every layer by itself, in list order, so
  // a dab is one hand-over to the pool and every pixel sees the serial sequence of
  // blends.
  const int32_t threads = Pool ? Pool->WorkerCount() + 1 : 1;
  const int32_t rows = std::max(MinBandRows, (Mask.Height + 2 * threads - 1) / (2 * threads));
  const int32_t bands = (Mask.Height + rows - 1) / rows;
  const auto band = [&](int64_t B) {
    const int32_t top = static_cast<int32_t>(B) * rows;
    RenderBand(plan, Mask, top, std::min(Mask.Height, top + rows));
  };
  if (Pool && bands > 1)
    Pool->ParallelFor(bands, band);
  else
    RenderBand(plan, Mask, 0, Mask.Height);
}

TSize WatercolorMaskSize(const TPaintCorePolygonList& Polygons, uint16_t Size) {
  const TSize max = GetMaxPolygonSize(Polygons);
  return TSize{Size / 2 + max.Width + 2, Size / 2 + max.Height + 2};
}

TPaintCoreBuffer BuildWatercolorMask(const TPaintCorePolygon& Base, uint16_t Size, uint8_t Rate,
                                     TTesselThreadPool* Pool) {
  const TPaintCorePolygonList polygons = BuildLayerPolygons(Base, Rate, Pool);
  const TSize size = WatercolorMaskSize(polygons, Size);
  TPaintCoreBuffer mask = CreateZeroPaintCoreBuffer(size.Width, size.Height, TTesselColorFormat::Gray16);
  TPaintCoreBufferHolder holder(mask);
  RenderPolygonsTo(polygons, mask, Pool);
  TPaintCoreBuffer result = mask;
  ClearPaintCoreBuffer(mask);
  return result;
}

}  // namespace velvorin
