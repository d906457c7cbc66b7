#include "paintcore/WatercolorPolygons.h"

#include <agg_rasterizer_scanline_aa.h>
#include <agg_scanline_u.h>

#include <algorithm>
#include <cmath>

#include "paintcore/MergeKernels.h"
#include "platform/Random.h"
#include "tessel/ChannelConversation.h"
#include "tessel/ThreadPool.h"

namespace velvorin {

namespace {

constexpr int32_t RandomRealSteps = 1 << 24;

float F(double V) { return static_cast<float>(V); }

}  // namespace

float WatercolorRandom() { return F(double(RandomInteger(RandomRealSteps)) / RandomRealSteps); }

TPaintCorePolygon CreateRegularPolygon(int32_t Count, float Radius, float StartAngle) {
  TPaintCorePolygon polygon(size_t(std::max(0, Count)));
  for (int32_t i = 0; i < Count; ++i) {
    const double a = double(i) / Count * 2 * M_PI + StartAngle;
    polygon[size_t(i)] = TPaintCoreFloatPoint{F(std::cos(a) * Radius), F(std::sin(a) * Radius)};
  }
  return polygon;
}

void DeformPolygon(TPaintCorePolygon& Polygon, float Amount, bool Relative) {
  const size_t n = Polygon.size();
  TPaintCorePolygon result;
  result.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const TPaintCoreFloatPoint p = Polygon[i], q = Polygon[(i + 1) % n];
    const float s = Relative ? F(std::sqrt(std::hypot(double(q.X) - p.X, double(q.Y) - p.Y))) : 1.0f;
    const float u = F(-double(Amount) + double(WatercolorRandom()) * 2 * Amount);
    const float v = F(-double(Amount) + double(WatercolorRandom()) * 2 * Amount);
    result.push_back(p);
    result.push_back(TPaintCoreFloatPoint{F((double(p.X) + q.X) / 2 + double(u) * s),
                                          F((double(p.Y) + q.Y) / 2 + double(v) * s)});
  }
  Polygon = std::move(result);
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

TPaintCorePolygonList BuildLayerPolygons(const TPaintCorePolygon& Base, uint8_t Rate) {
  TPaintCorePolygonList polygons;
  SetPolygonCount(polygons, Rate + 25);
  for (TPaintCorePolygon& polygon : polygons) {
    polygon = CopyPolygon(Base);
    const int32_t times = RandomInteger(4) + 2;
    for (int32_t i = 0; i < times; ++i) DeformPolygon(polygon, 3.0f, true);
  }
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

void RenderPolygon(TPaintCoreBuffer& Mask, const TPaintCorePolygon& Polygon, const TPaintCoreRectF& ClipRect) {
  const TPaintCoreRectF rect{ClipRect.Left - 0.05f, ClipRect.Top - 0.05f, ClipRect.Right + 0.05f,
                             ClipRect.Bottom + 0.05f};
  const TPaintCorePolygon clipped = ClipPolygon(Polygon, rect);
  if (clipped.empty() || IsPaintCoreBufferEmpty(Mask)) return;
  // Cells in 1/256 pixel, non-zero winding, no gamma: the rasteriser is per call.
  agg::rasterizer_scanline_aa<> rasterizer;
  rasterizer.filling_rule(agg::fill_non_zero);
  const auto sub = [](float v) { return static_cast<int>(std::trunc(double(v) * 256)); };
  rasterizer.move_to(sub(clipped[0].X), sub(clipped[0].Y));
  for (size_t i = 1; i < clipped.size(); ++i) rasterizer.line_to(sub(clipped[i].X), sub(clipped[i].Y));
  if (!rasterizer.rewind_scanlines()) return;
  agg::scanline_u8 scanline;
  scanline.reset(rasterizer.min_x(), rasterizer.max_x());
  const uint16_t* to16 = Channel8To16Table.data();
  while (rasterizer.sweep_scanline(scanline)) {
    const int y = scanline.y();
    if (y < 0 || y >= Mask.Height) continue;
    uint16_t* row = Mask.Row<uint16_t>(y);
    auto span = scanline.begin();
    for (unsigned n = scanline.num_spans(); n > 0; --n, ++span) {
      const int sx = span->x;
      const int x0 = std::max(0, sx), x1 = std::min(Mask.Width, sx + int(span->len));
      for (int x = x0; x < x1; ++x) row[x] = to16[span->covers[x - sx]];
    }
  }
}

TPaintCoreBuffer RasterizePolygon(const TPaintCorePolygon& Polygon, int32_t Width, int32_t Height) {
  TPaintCoreBuffer result = CreateZeroPaintCoreBuffer(Width, Height, TTesselColorFormat::Gray16);
  TPaintCorePolygon moved = Polygon;
  OffsetPolygon(moved, F(Width / 2.0), F(Height / 2.0));
  RenderPolygon(result, moved, TPaintCoreRectF{0, 0, F(Width - 1), F(Height - 1)});
  return result;
}

void TPaintCoreWatercolorMask::BlendInto(TPaintCoreBuffer& Mask) const {
  if (IsPaintCoreBufferEmpty(Mask) || IsPaintCoreBufferEmpty(Data) || Mask.Width != Data.Width ||
      Mask.Height != Data.Height)
    return;
  uint16_t* m = static_cast<uint16_t*>(Mask.Data);
  const uint16_t* layer = static_cast<const uint16_t*>(Data.Data);
  const int64_t count = int64_t(Mask.Width) * Mask.Height;
  const uint32_t w = Opacity;
  for (int64_t i = 0; i < count; ++i) m[i] = static_cast<uint16_t>(Lerp16(m[i], layer[i], w));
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

// The shared state of one parallel rasterisation; each iteration writes only its own
// Masks entry.
struct TWatercolorRasterization {
  TSize MaskSize;
  const TPaintCorePolygonList& Polygons;
  TPaintCoreWatercolorMasks& Masks;

  void Layer(int64_t K) const {
    TPaintCoreWatercolorMask& mask = Masks[size_t(K)];
    mask.Opacity = Channel8To16Table[size_t(RandomInteger(10))];
    if (mask.Opacity != 0) mask.Data = RasterizePolygon(Polygons[size_t(K)], MaskSize.Width, MaskSize.Height);
  }
};

// Owns the layer buffers so every path frees them.
struct TMasksHolder {
  TPaintCoreWatercolorMasks& Masks;
  ~TMasksHolder() { FreeWatercolorMasks(Masks); }
};

}  // namespace

void RenderPolygonsTo(const TPaintCorePolygonList& Polygons, TPaintCoreBuffer& Mask, TTesselThreadPool* Pool) {
  if (IsPaintCoreBufferEmpty(Mask)) return;
  std::fill_n(static_cast<uint16_t*>(Mask.Data), size_t(Mask.Width) * Mask.Height, uint16_t(0));
  const int32_t count = static_cast<int32_t>(Polygons.size());
  // Layers are rasterised a batch at a time and laid over the mask in list order, so
  // a large brush never holds every layer's full-size coverage at once.
  const int32_t batch = Pool ? 2 * (Pool->WorkerCount() + 1) : 1;
  TPaintCoreWatercolorMasks masks = CreateWatercolorMasks(count);
  TMasksHolder holder{masks};
  const TWatercolorRasterization job{TSize{Mask.Width, Mask.Height}, Polygons, masks};
  for (int32_t first = 0; first < count; first += batch) {
    const int32_t n = std::min(batch, count - first);
    if (Pool && n > 1)
      Pool->ParallelFor(n, [&](int64_t i) { job.Layer(first + i); });
    else
      for (int32_t i = 0; i < n; ++i) job.Layer(first + i);
    for (int32_t k = first; k < first + n; ++k) {
      if (masks[size_t(k)].Opacity != 0) masks[size_t(k)].BlendInto(Mask);
      FreePaintCoreBuffer(masks[size_t(k)].Data);
    }
  }
}

TSize WatercolorMaskSize(const TPaintCorePolygonList& Polygons, uint16_t Size) {
  const TSize max = GetMaxPolygonSize(Polygons);
  return TSize{Size / 2 + max.Width + 2, Size / 2 + max.Height + 2};
}

TPaintCoreBuffer BuildWatercolorMask(const TPaintCorePolygon& Base, uint16_t Size, uint8_t Rate,
                                     TTesselThreadPool* Pool) {
  const TPaintCorePolygonList polygons = BuildLayerPolygons(Base, Rate);
  const TSize size = WatercolorMaskSize(polygons, Size);
  TPaintCoreBuffer mask = CreateZeroPaintCoreBuffer(size.Width, size.Height, TTesselColorFormat::Gray16);
  TPaintCoreBufferHolder holder(mask);
  RenderPolygonsTo(polygons, mask, Pool);
  TPaintCoreBuffer result = mask;
  ClearPaintCoreBuffer(mask);
  return result;
}

}  // namespace velvorin
