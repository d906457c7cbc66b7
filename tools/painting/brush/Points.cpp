/*
 * Builds brush points on the main thread and enqueues them.
 */
#include "tools/painting/brush/Points.h"

namespace velvorin {

void TBrushToolPoints::BeginStroke(TBrushToolPointMode Mode, TDocumentData* Document, TToolMouseEventSource Source,
                                   int32_t X, int32_t Y, float Pressure, float Scale) {
  // Mode, source and scale are kept for every point until the next BeginStroke.
  FCurrentMode = Mode;
  FCurrentSource = Source;
  FCurrentScale = Scale;
  OpenCaches(X, Y);
  StartTimer();
  FDirectionBuffer.clear();
  // Points stay in the direction buffer until the stroke has moved far enough to give a direction.
  FDirectionBuffering = true;
  AddStrokePoint(TPaintingToolPointKind::Start, Document, X, Y, TPaintCorePaintSpacing::Default, Pressure);
}

void TBrushToolPoints::AddPoint(int32_t X, int32_t Y, float Pressure) {
  AddStrokePoint(TPaintingToolPointKind::PaintTo, nullptr, X, Y, TPaintCorePaintSpacing::Default, Pressure);
}

void TBrushToolPoints::AddLoosePoint(int32_t X, int32_t Y, float Pressure) {
  AddStrokePoint(TPaintingToolPointKind::PaintTo, nullptr, X, Y, TPaintCorePaintSpacing::Ignore, Pressure);
}

void TBrushToolPoints::AddStrokePoint(TPaintingToolPointKind Kind, TDocumentData* Document, int32_t X, int32_t Y,
                                      TPaintCorePaintSpacing Spacing, float Pressure) {
  TBrushToolPoint point;
  point.Mode = FCurrentMode;
  point.Kind = Kind;
  point.Document = Document;
  point.Source = FCurrentSource;
  point.Scale = FCurrentScale;
  point.Data.Timestamp = Timestamp();
  point.Data.Input = CreatePaintInput(Spacing, X, Y, Pressure, 0, CalculateSpeed(X, Y));
  // Set after the speed is computed, so the next point's speed is measured from this one.
  FPreviousSpeedTimestamp = ElapsedMilliseconds();
  float direction;
  if (FDirectionBuffering) {
    if (!IsDirectionDistanceReached(X, Y)) {
      FDirectionBuffer.push_back(point);
      return;
    }
    direction = CalculateDirection(X, Y);
    // Buffered points are enqueued first, in arrival order, then this point, so the queue keeps
    // the stroke's order.
    FlushDirectionBuffer(direction);
  } else {
    direction = CalculateDirection(X, Y);
  }
  SetPaintInputDirection(point.Data.Input, direction);
  FPoints.Enqueue(std::move(point));
}

void TBrushToolPoints::FlushDirectionBuffer(float Direction) {
  if (!FDirectionBuffering) return;
  // Buffering is switched off first, so later points compute their own direction.
  FDirectionBuffering = false;
  for (TBrushToolPoint& point : FDirectionBuffer) {
    SetPaintInputDirection(point.Data.Input, Direction);
    FPoints.Enqueue(std::move(point));
  }
  FDirectionBuffer.clear();
}

void TBrushToolPoints::AddContinousPoint(int32_t X, int32_t Y, float Pressure) {
  TBrushToolPoint point;
  point.Mode = FCurrentMode;
  point.Kind = TPaintingToolPointKind::PaintTo;
  point.Source = FCurrentSource;
  point.Scale = FCurrentScale;
  point.Data.Timestamp = Timestamp();
  // Reuses the last direction and speed, and leaves the speed timestamp untouched.
  point.Data.Input = CreatePaintInput(TPaintCorePaintSpacing::Ignore, X, Y, Pressure,
                                      FPreviousDirection.PreviousValue, FPreviousSpeed.PreviousValue);
  FPoints.Enqueue(std::move(point));
}

void TBrushToolPoints::EndStroke(int32_t X, int32_t Y, float Pressure) {
  // A stroke that never moved far enough gets direction 0 on all its held points.
  FlushDirectionBuffer(0);
  AddStrokePoint(TPaintingToolPointKind::Stop, nullptr, X, Y, TPaintCorePaintSpacing::Default, Pressure);
  StopTimer();
}

void TBrushToolPoints::ClearStrokes() {
  TBrushToolPoint first;
  if (GetPointCount() == 0 || !TakeFirst(first)) return;
  FPoints.Clear();
  // If the first queued point is not a Start, its stroke has already begun, so a Stop point is
  // added there to close it. The 16.16 fixed-point values become pixels, so XPosition 655360 gives
  // X 10. If it is a Start, the stroke is simply dropped.
  if (first.Kind != TPaintingToolPointKind::Start)
    EndStroke(first.Data.Input.XPosition / 65536, first.Data.Input.YPosition / 65536,
              first.Data.Input.Pressure / 65536.0f);
}

}  // namespace velvorin
