#pragma once
// The shapes of a watercolour dab: a rough random blob, deformed into a stack of
// slightly different layer polygons, each rasterised with anti-aliasing and laid over
// the previous ones at a small random opacity. Coordinates are pixels relative to the
// dab centre; polygons close from the last vertex back to the first.
#include <cstdint>
#include <vector>

#include "paintcore/Buffer.h"
#include "paintcore/Types.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselThreadPool;

using TPaintCorePolygon = std::vector<TPaintCoreFloatPoint>;
using TPaintCorePolygonList = std::vector<TPaintCorePolygon>;

struct TPaintCoreRectF {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One layer of a dab: its opacity (0..32768) and its Gray16 coverage.
struct TPaintCoreWatercolorMask {
  uint16_t Opacity = 0;
  TPaintCoreBuffer Data;
  // Moves every pixel of Mask toward this layer's coverage by Opacity; nothing unless
  // both are non-empty and of one size.
  void BlendInto(TPaintCoreBuffer& Mask) const;
};
using TPaintCoreWatercolorMasks = std::vector<TPaintCoreWatercolorMask>;

// The random real in [0, 1) the shapes draw from the engine's shared source.
float WatercolorRandom();

TPaintCorePolygon CreateRegularPolygon(int32_t Count, float Radius, float StartAngle);
// Every vertex followed by its edge's midpoint, displaced by up to Amount (times the
// square root of the edge length when Relative).
void DeformPolygon(TPaintCorePolygon& Polygon, float Amount, bool Relative);
void SimplifyPolygon(TPaintCorePolygon& Polygon, float MinDistance);
TPaintCorePolygon CreateBasePolygon(uint16_t Size, uint8_t Roughness, uint8_t Detail);
TPaintCorePolygon CopyPolygon(const TPaintCorePolygon& Polygon);
int32_t PolygonPointCount(const TPaintCorePolygon& Polygon);
// The bounding box of the vertices and the origin, rounded.
TSize GetPolygonSize(const TPaintCorePolygon& Polygon);
void OffsetPolygon(TPaintCorePolygon& Polygon, float DX, float DY);
void SetPolygonCount(TPaintCorePolygonList& Polygons, int32_t Count);
// The largest width and the largest height over the list, each taken separately.
TSize GetMaxPolygonSize(const TPaintCorePolygonList& Polygons);
// Rate + 25 layer polygons, each Base deformed 2 to 5 times; deformed on Pool when
// given, with the same result.
TPaintCorePolygonList BuildLayerPolygons(const TPaintCorePolygon& Base, uint8_t Rate,
                                         TTesselThreadPool* Pool = nullptr);

TPaintCorePolygon ClipPolygon(const TPaintCorePolygon& Polygon, const TPaintCoreRectF& Rect);
// Writes the polygon's anti-aliased coverage into Mask (Gray16), replacing the Words.
void RenderPolygon(TPaintCoreBuffer& Mask, const TPaintCorePolygon& Polygon, const TPaintCoreRectF& ClipRect);
// A new Width x Height Gray16 coverage of the polygon centred in it.
TPaintCoreBuffer RasterizePolygon(const TPaintCorePolygon& Polygon, int32_t Width, int32_t Height);

TPaintCoreWatercolorMasks CreateWatercolorMasks(int32_t Count);
int32_t WatercolorMaskCount(const TPaintCoreWatercolorMasks& Masks);
void FreeWatercolorMasks(TPaintCoreWatercolorMasks& Masks);

// Fills Mask with the layered coverage of Polygons, laid over each other in list order.
// Row bands of Mask are rasterised and layered on Pool (the calling thread alone when
// Pool is null), with the same result.
void RenderPolygonsTo(const TPaintCorePolygonList& Polygons, TPaintCoreBuffer& Mask, TTesselThreadPool* Pool);
// The dab mask's size for a brush of Size and its layer polygons.
TSize WatercolorMaskSize(const TPaintCorePolygonList& Polygons, uint16_t Size);
// A new Gray16 dab mask for a base polygon of a brush of Size and layer rate Rate.
TPaintCoreBuffer BuildWatercolorMask(const TPaintCorePolygon& Base, uint16_t Size, uint8_t Rate,
                                     TTesselThreadPool* Pool);

}  // namespace velvorin
