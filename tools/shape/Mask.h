#pragma once
// One figure of the shape tool as a grey mask the size of the target layer (drawn by
// the vector renderers, cut by the document's selection), and the colour filled
// through it into the layer's pixels with an opacity, honouring the layer's depth and
// transparency lock. Any thread (the shape operation's worker).
#include <cstdint>
#include <memory>
#include <vector>

#include "document/DocumentData.h"
#include "document/fonts/VectorFigure.h"
#include "tessel/Bitmap.h"
#include "tools/interfaces/ShapeTool.h"

namespace velvorin {

struct TShapeFigure {
  TShapeToolShape Shape = TShapeToolShape::Line;
  bool AntiAlias = true;
  bool Fill = true;
  uint8_t LineWidth = 1;
  uint8_t CornerRadius = 10;
  uint8_t PolygonPoints = 3;
  // The custom figure; null draws nothing for Custom.
  const TVectorFigureGroup* Figure = nullptr;
};

// N unit-circle vertices from the top, in whole-degree steps of 360 div N (so the
// closing side of a count that does not divide 360 is wider).
std::vector<TFloatPoint> CreatePolygonPoints(int32_t Count);
// The vertices mapped into R (as dragged: a drag to the upper left mirrors them).
std::vector<TPoint> PolygonPointsInRect(const std::vector<TFloatPoint>& Points, const TRect& R);

// R (as dragged) in Bitmap's pixels; the figure's area grown by the line width is
// cleared first. Bitmap is Gray8 or Gray16.
void DrawShapeMask(TTesselBitmap& Bitmap, const TRect& R, const TShapeFigure& Figure);
// The area DrawShapeMask touches, inside Size.
TRect ShapeMaskArea(const TRect& R, uint8_t LineWidth, const TSize& Size);

// A Gray8 or Gray16 mask (the document's depth) of the layer's size with the figure,
// cut by the document's selection.
std::unique_ptr<TTesselBitmap> CreateShapeMask(TDocumentData& Data, const TPixelLayer& Layer, const TRect& R,
                                               const TShapeFigure& Figure);

class TShapeToolIterator {
 public:
  // Color through Mask (within Area of the layer's pixels) at Opacity 0..255. False
  // without data, for a negative index or a missing or empty mask; True otherwise,
  // also when the layer's format lets nothing be drawn. Raises ENotSupportedException
  // "Color fill format %s is not supported" for pixels that are not RGB or RGBA.
  static bool Process(TDocumentData* Data, int32_t LayerIndex, TTesselBitmap* Mask, uint8_t Opacity,
                      const TColorRGB8& Color, const TRect& Area);
};

}  // namespace velvorin
