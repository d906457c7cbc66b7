/*
 * Runs the base brush stroke: PaintStart stores the paint data, sets the current point from the
 * start input and resets the dab counter. Each PaintTo converts its input and calls ProcessPoint.
 * ProcessPoint renders and counts a dab only when PreparePoint agrees.
 */
#include "paintcore/BrushType.h"

namespace velvorin {

void TPaintCoreBrushType::ProcessPoint(const TPaintCorePaintPoint& Point) {
  FCurrentPaintPoint = Point;
  if (PreparePoint()) {
    RenderPoint();
    ++FPaintCounter;
  }
}

void TPaintCoreBrushType::PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) {
  FPaintData = PaintData;
  FCurrentPaintPoint = PaintPointFromInput(StartPoint);
  FPaintCounter = 0;
}

void TPaintCoreBrushType::PaintTo(const TPaintCorePaintInput& Point) { ProcessPoint(PaintPointFromInput(Point)); }

// Only the stop point is painted; the start point is ignored.
void TPaintCoreBrushType::PaintTo(const TPaintCorePaintInput&, const TPaintCorePaintInput& StopPoint) {
  ProcessPoint(PaintPointFromInput(StopPoint));
}

std::unique_ptr<TPaintCoreBrushData> TPaintCoreBrushType::BuildBrushData(const TPaintCorePaintSettings&, bool) {
  return std::make_unique<TPaintCoreBrushData>();
}

}  // namespace velvorin
