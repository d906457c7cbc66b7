/*
 * Turns mouse input into queued stroke points and plays them into the paint engine on the
 * processing thread. The points side stamps each point with direction and speed and queues it; the
 * processor's base class drains the queue and ProcessPoint dispatches by kind. A Start point
 * starts the repainter, builds the stroke's settings with a repaint callback and starts the
 * engine; PaintTo points feed the events item and the engine; a Stop point finishes all three. So
 * every stroke must open with a Start point, which alone carries the document.
 */
#include "tools/painting/SimplePipeline.h"

#include "tools/painting/Steps.h"

namespace velvorin {

void TSimplePaintingToolPoints::BeginStroke(TDocumentData* Document, int32_t X, int32_t Y, float Pressure) {
  OpenCaches(X, Y);
  StartTimer();
  // Only the Start point carries the document; PaintTo and Stop points pass null.
  AddStrokePoint(TPaintingToolPointKind::Start, Document, X, Y, Pressure);
}

void TSimplePaintingToolPoints::AddPoint(int32_t X, int32_t Y, float Pressure) {
  AddStrokePoint(TPaintingToolPointKind::PaintTo, nullptr, X, Y, Pressure);
}

void TSimplePaintingToolPoints::EndStroke(int32_t X, int32_t Y, float Pressure) {
  AddStrokePoint(TPaintingToolPointKind::Stop, nullptr, X, Y, Pressure);
  // The timer stops only after the Stop point is queued, so that point still gets its speed.
  StopTimer();
}

void TSimplePaintingToolPoints::AddStrokePoint(TPaintingToolPointKind Kind, TDocumentData* Document, int32_t X,
                                               int32_t Y, float Pressure) {
  const float direction = CalculateDirection(X, Y);
  const float speed = CalculateSpeed(X, Y);
  TSimplePaintingToolPoint point{Kind, Document,
                                 CreatePaintInput(TPaintCorePaintSpacing::Default, X, Y, Pressure, direction, speed)};
  // Recorded after direction and speed are computed for this point.
  FPreviousSpeedTimestamp = ElapsedMilliseconds();
  FPoints.Enqueue(std::move(point));
}

void TSimplePaintingToolPoints::ClearStrokes() {
  TSimplePaintingToolPoint first;
  // An empty queue leaves nothing to do; otherwise the whole queue is dropped.
  if (GetPointCount() == 0 || !TakeFirst(first)) return;
  FPoints.Clear();
  // A first point other than Start means the processor already began this stroke, so a Stop is
  // queued to end it: X position 695360 (10.61 in 16.16) gives (695360 + 32767) / 65536 = 11.
  if (first.Kind != TPaintingToolPointKind::Start)
    EndStroke((first.Data.XPosition + 32767) / 65536, (first.Data.YPosition + 32767) / 65536,
              first.Data.Pressure / 65536.0f);
}

std::unique_ptr<TPaintingToolEventsItem> TSimplePaintingToolEventsItemHelper::CreateEventsItem(
    const TPaintCorePaintSettings& Settings) {
  std::unique_ptr<TPaintingToolEventsItem> item = FCreate();
  item->Assign(Settings, TGUID{}, TGUID{}, TGUID{}, TGUID{}, TGUID{});
  return item;
}

TSimplePaintingToolProcessor::TSimplePaintingToolProcessor(TSimplePaintingToolPoints& Points, IPaintCore* PaintCore,
                                                           TPaintingToolRepainter* Repainter,
                                                           TStrokeSettings StrokeSettings,
                                                           TSimplePaintingToolEventsItemHelper::TCreate CreateItem,
                                                           TFailureLog Log)
    : TPaintingToolPointsProcessor(Points),
      FEventsItemHelper(std::move(CreateItem)),
      FPaintCore(PaintCore),
      FRepainter(Repainter),
      FStrokeSettings(std::move(StrokeSettings)),
      FLog(std::move(Log)) {
  // Processing starts in the constructor and stops in the destructor, so Points, the engine and
  // the repainter must outlive this object.
  StartProcessing();
}

void TSimplePaintingToolProcessor::StartPoint(TDocumentData* Document, const TPaintCorePaintInput& Point) {
  // The repainter starts before the engine so areas reported while painting starts are already
  // collected.
  FRepainter->Start(Document);
  TPaintCorePaintSettings settings = FStrokeSettings(Document);
  // Captures the repainter pointer, not the processor, so the engine's callback goes straight to
  // the repainter.
  settings.RepaintDocument = [Repainter = FRepainter](TPaintCorePaintSettingsRepaintAxis Axis, const TRect& Area) {
    Repainter->RepaintDocument(Axis, Area);
  };
  FEventsItemHelper.Init(settings, Point);
  FPaintCore->StartPainting(settings, Point);
}

void TSimplePaintingToolProcessor::PaintToPoint(const TPaintCorePaintInput& Point) {
  FEventsItemHelper.Insert(Point);
  FPaintCore->PaintTo(Point);
}

void TSimplePaintingToolProcessor::StopPoint(const TPaintCorePaintInput& Point) {
  // Order matters: the events item records the point, the engine paints its last dabs, then the
  // repainter stops and hands over the areas those dabs reported.
  RunAllSteps([&] { FEventsItemHelper.Add(Point); }, [&] { FPaintCore->StopPainting(Point); },
              [&] { FRepainter->Stop(); });
}

void TSimplePaintingToolProcessor::ProcessPoint(TSimplePaintingToolPoint& Point) {
  Dispatch(Point.Kind, [&] {
    switch (Point.Kind) {
      case TPaintingToolPointKind::Start:
        StartPoint(Point.Document, Point.Data);
        break;
      case TPaintingToolPointKind::PaintTo:
        PaintToPoint(Point.Data);
        break;
      case TPaintingToolPointKind::Stop:
        StopPoint(Point.Data);
        break;
    }
  });
}

}  // namespace velvorin
