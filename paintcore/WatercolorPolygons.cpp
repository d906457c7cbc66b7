#include "paintcore/WatercolorPolygons.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <memory>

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
    result.push_back(TPaintCoreFloatPoint{F((double(p.X) + q.X) / 2 + double(u) * s),
                                          F((double(p.Y) + q.Y) / 2 + double(v) * s)});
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
    case LeftSide: return P.X >= R.Left;
    case RightSide: return P.X <= R.Right;
    case TopSide: return P.Y >= R.Top;
    default: return P.Y <= R.Bottom;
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

// The pixels a clipped polygon can touch, limited to the mask.
TRect PolygonBounds(const TPaintCorePolygon& Polygon, const TPaintCoreBuffer& Mask) {
  float left = Polygon[0].X, right = left, top = Polygon[0].Y, bottom = top;
  for (const TPaintCoreFloatPoint& p : Polygon) {
    left = std::min(left, p.X);
    right = std::max(right, p.X);
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  const auto cell = [](float V, int32_t Hi) { return std::clamp(static_cast<int32_t>(std::floor(V)), 0, Hi); };
  return TRect{cell(left, Mask.Width), cell(top, Mask.Height), cell(right + 1, Mask.Width),
               cell(bottom + 1, Mask.Height)};
}

using TRowExtents = std::vector<std::pair<int32_t, int32_t>>;

// Writes the clipped polygon's coverage into Mask, replacing the Words, and returns the
// bounds it may touch. With Rows, each row's covered columns are listed there and the
// gaps between its spans zeroed, so nothing else of Mask needs to be clear.
TRect RenderClipped(TPaintCoreBuffer& Mask, const TPaintCorePolygon& Clipped, TRowExtents* Rows) {
  if (Rows) Rows->clear();
  if (Clipped.empty() || IsPaintCoreBufferEmpty(Mask)) return TRect{};
  const TRect bounds = PolygonBounds(Clipped, Mask);
  if (Rows) Rows->assign(size_t(bounds.Height()), {0, 0});
  // Vertices in 1/256 pixel, non-zero winding, no gamma. Each thread keeps its own
  // rasteriser and outline, so nothing is allocated per layer once they have grown.
  thread_local TCoverageRasterizer rasterizer;
  thread_local std::vector<TPoint> outline;
  outline.resize(Clipped.size());
  const auto sub = [](float V) { return static_cast<int32_t>(std::trunc(double(V) * 256)); };
  std::transform(Clipped.begin(), Clipped.end(), outline.begin(),
                 [&](const TPaintCoreFloatPoint& P) { return TPoint{sub(P.X), sub(P.Y)}; });
  if (!rasterizer.Begin(outline.data(), outline.size(), TCoverageFillRule::NonZero, bounds)) return bounds;
  const uint16_t* to16 = Channel8To16Table.data();
  TCoverageRow span;
  while (rasterizer.NextRow(span)) {
    uint16_t* row = Mask.Row<uint16_t>(span.Y) + span.First;
    const int32_t n = span.Last - span.First;
    if (Rows) {
      for (int32_t i = 0; i < n; ++i) row[i] = to16[span.Coverage[i]];
      (*Rows)[size_t(span.Y - bounds.Top)] = {span.First, span.Last};
    } else {
      for (int32_t i = 0; i < n; ++i)
        if (span.Coverage[i] != 0) row[i] = to16[span.Coverage[i]];
    }
  }
  return bounds;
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
  RenderClipped(Mask, ClipPolygon(Polygon, Enlarged(ClipRect)), nullptr);
}

TPaintCoreBuffer RasterizePolygon(const TPaintCorePolygon& Polygon, int32_t Width, int32_t Height) {
  TPaintCoreBuffer result = CreateZeroPaintCoreBuffer(Width, Height, TTesselColorFormat::Gray16);
  RenderPolygon(result, Centred(Polygon, Width, Height), TPaintCoreRectF{0, 0, F(Width - 1), F(Height - 1)});
  return result;
}

void RasterizePolygonInto(const TPaintCorePolygon& Polygon, TPaintCoreBuffer& Mask, TPaintCoreWatercolorMask& Layer) {
  const TPaintCoreRectF clip = Enlarged(TPaintCoreRectF{0, 0, F(Mask.Width - 1), F(Mask.Height - 1)});
  Layer.Data = Mask;
  Layer.Bounds = RenderClipped(Mask, ClipPolygon(Centred(Polygon, Mask.Width, Mask.Height), clip), &Layer.Rows);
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

// Lays Layer's rows [Top, Bottom) over Mask. Mask may be non-zero only inside Live;
// outside Live and the layer's bounds both sides are 0 and stay 0, so those pixels
// are skipped.
void BlendLayerRows(const TPaintCoreWatercolorMask& Layer, TPaintCoreBuffer& Mask, int32_t Top, int32_t Bottom,
                    const TRect& Live) {
  const uint32_t w = Layer.Opacity;
  const TLerpWords lerp = LerpWordsFor(w);
  const int32_t width = Mask.Width;
  const TRect& b = Layer.Bounds;
  const int32_t left = std::clamp(b.Left, 0, width), right = std::clamp(b.Right, left, width);
  const int32_t liveLeft = std::clamp(Live.Left, 0, width), liveRight = std::clamp(Live.Right, liveLeft, width);
  for (int32_t y = Top; y < Bottom; ++y) {
    // Outside the polygon's bounds (or its row's covered columns) the coverage is 0.
    int32_t x0 = width, x1 = width;
    if (y >= b.Top && y < b.Bottom) {
      x0 = left;
      x1 = right;
      if (!Layer.Rows.empty()) {
        const std::pair<int32_t, int32_t>& r = Layer.Rows[size_t(y - b.Top)];
        x0 = std::clamp(r.first, 0, width);
        x1 = std::clamp(r.second, x0, width);
      }
    }
    int32_t s0 = width, s1 = 0;
    if (y >= Live.Top && y < Live.Bottom) {
      s0 = liveLeft;
      s1 = liveRight;
    }
    if (x0 < x1) {
      s0 = std::min(s0, x0);
      s1 = std::max(s1, x1);
    } else {
      x0 = x1 = std::max(s0, s1);
    }
    if (s0 >= s1) continue;
    uint16_t* m = Mask.Row<uint16_t>(y);
    const uint16_t* layer = Layer.Data.Row<uint16_t>(y);
    lerp(m + s0, nullptr, w, x0 - s0);
    lerp(m + x0, layer + x0, w, x1 - x0);
    lerp(m + x1, nullptr, w, s1 - x1);
  }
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
  BlendLayerRows(*this, Mask, 0, Mask.Height, TRect{0, 0, Mask.Width, Mask.Height});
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

// Slot memory one dab may hold at once beyond the minimum batch; also the most a
// thread keeps between dabs.
constexpr int64_t LayerSlotBudget = int64_t(4) << 20;
// Rows per blending task at the least, so a task is worth its hand-over.
constexpr int32_t MinBandRows = 4;

// The shared state of one parallel rasterisation. Iteration k writes only its own
// Masks entry, which borrows the batch slot k mod the slot count.
struct TWatercolorRasterization {
  const TPaintCorePolygonList& Polygons;
  TPaintCoreWatercolorMasks& Masks;
  std::vector<TPaintCoreBuffer>& Slots;

  void Layer(int64_t K) const {
    TPaintCoreWatercolorMask& mask = Masks[size_t(K)];
    if (mask.Opacity == 0) return;
    RasterizePolygonInto(Polygons[size_t(K)], Slots[size_t(K) % Slots.size()], mask);
  }
};

// The batch slots' memory. Up to the budget it stays with the rendering thread, so dab
// after dab reuses it instead of handing pages back to the system and faulting them in
// again, which stalls every thread of the process; a larger batch gets its own.
class TLayerSlotMemory {
 public:
  uint16_t* Words(size_t Count) {
    thread_local std::unique_ptr<uint16_t[]> kept;
    thread_local size_t keptCount = 0;
    if (int64_t(Count) * 2 > LayerSlotBudget) {
      FOwn.reset(new uint16_t[Count]);
      return FOwn.get();
    }
    if (Count > keptCount) {
      kept.reset(new uint16_t[Count]);
      keptCount = Count;
    }
    return kept.get();
  }

 private:
  std::unique_ptr<uint16_t[]> FOwn;
};

// Layers rasterised per round: one on the calling thread alone; on a pool as many as
// the slot budget allows (at least two per thread), so a dab needs few hand-overs.
int32_t LayerBatch(int32_t Count, const TPaintCoreBuffer& Mask, TTesselThreadPool* Pool) {
  if (!Pool || Count <= 1) return std::min(Count, 1);
  const int64_t slotBytes = std::max<int64_t>(1, PaintCoreBufferSize(Mask));
  const int64_t byBudget = LayerSlotBudget / slotBytes;
  return static_cast<int32_t>(std::min<int64_t>(Count, std::max<int64_t>(2 * (Pool->WorkerCount() + 1), byBudget)));
}

// Lays the layers [First, First + N) over Mask in list order, each pixel row band on
// its own task: a band sees every layer in order, so the result is the serial one.
void BlendBatch(const TPaintCoreWatercolorMasks& Masks, const std::vector<TRect>& LiveBefore, int32_t First,
                int32_t N, TPaintCoreBuffer& Mask, TTesselThreadPool* Pool) {
  const int32_t threads = Pool ? Pool->WorkerCount() + 1 : 1;
  const int32_t rows = std::max(MinBandRows, (Mask.Height + 4 * threads - 1) / (4 * threads));
  const int32_t bands = (Mask.Height + rows - 1) / rows;
  const auto band = [&](int64_t B) {
    const int32_t top = static_cast<int32_t>(B) * rows, bottom = std::min(Mask.Height, top + rows);
    for (int32_t k = First; k < First + N; ++k)
      if (Masks[size_t(k)].Opacity != 0 && !IsPaintCoreBufferEmpty(Masks[size_t(k)].Data))
        BlendLayerRows(Masks[size_t(k)], Mask, top, bottom, LiveBefore[size_t(k)]);
  };
  if (Pool && bands > 1)
    Pool->ParallelFor(bands, band);
  else
    for (int32_t b = 0; b < bands; ++b) band(b);
}

}  // namespace

void RenderPolygonsTo(const TPaintCorePolygonList& Polygons, TPaintCoreBuffer& Mask, TTesselThreadPool* Pool) {
  if (IsPaintCoreBufferEmpty(Mask)) return;
  std::fill_n(static_cast<uint16_t*>(Mask.Data), size_t(Mask.Width) * Mask.Height, uint16_t(0));
  const int32_t count = static_cast<int32_t>(Polygons.size());
  TPaintCoreWatercolorMasks masks = CreateWatercolorMasks(count);
  // Opacities are drawn in list order before any work is spread, so a dab comes out
  // the same on any number of threads and the workers never share the random source.
  for (TPaintCoreWatercolorMask& mask : masks) mask.Opacity = Channel8To16Table[size_t(RandomInteger(10))];
  // Layers are rasterised a batch at a time into reused slots and laid over the mask
  // in list order, so a large brush never holds every layer's coverage at once.
  const int32_t batch = LayerBatch(count, Mask, Pool);
  const size_t slotWords = size_t(Mask.Width) * size_t(Mask.Height);
  TLayerSlotMemory memory;
  uint16_t* words = memory.Words(slotWords * size_t(batch));
  std::vector<TPaintCoreBuffer> slots(size_t(batch), TPaintCoreBuffer{nullptr, Mask.Width, Mask.Height,
                                                                       int32_t(sizeof(uint16_t)), TTesselColorFormat::Gray16});
  for (int32_t i = 0; i < batch; ++i) slots[size_t(i)].Data = words + slotWords * size_t(i);
  const TWatercolorRasterization job{Polygons, masks, slots};
  // The part of the mask that may be non-zero before each layer is laid on.
  std::vector<TRect> liveBefore(static_cast<size_t>(count));
  TRect live{};
  for (int32_t first = 0; first < count; first += batch) {
    const int32_t n = std::min(batch, count - first);
    if (Pool && n > 1)
      Pool->ParallelFor(n, [&](int64_t I) { job.Layer(first + I); });
    else
      for (int32_t i = 0; i < n; ++i) job.Layer(first + i);
    for (int32_t k = first; k < first + n; ++k) {
      liveBefore[size_t(k)] = live;
      if (masks[size_t(k)].Opacity != 0) live = HullOf(live, masks[size_t(k)].Bounds);
    }
    BlendBatch(masks, liveBefore, first, n, Mask, n > 1 ? Pool : nullptr);
    for (int32_t k = first; k < first + n; ++k) {
      // The slot goes back to the batch; the entry no longer owns it.
      ClearPaintCoreBuffer(masks[size_t(k)].Data);
      masks[size_t(k)].Rows = {};
    }
  }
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
