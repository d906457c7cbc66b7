#pragma once
// The brush's point records and producer: every point carries the stroke's mode and
// input source, a timestamp on the stroke clock, and its speed and direction. The
// points of a stroke's first 7 pixels are held back until the stroke's first direction
// is known, so they all carry it.
#include <cstdint>
#include <vector>

#include "tools/interfaces/Tools.h"
#include "tools/painting/Points.h"

namespace velvorin {

class TDocumentData;

enum class TBrushToolPointMode : uint8_t { Freehand, Line, Airbrush };

struct TBrushToolPointData {
  uint32_t Timestamp = 0;
  TPaintCorePaintInput Input;
};

struct TBrushToolPoint {
  TBrushToolPointMode Mode = TBrushToolPointMode::Freehand;
  TPaintingToolPointKind Kind = TPaintingToolPointKind::Start;
  // The Start point's document; null on every other point.
  TDocumentData* Document = nullptr;
  TToolMouseEventSource Source = TToolMouseEventSource::Mouse;
  // The view scale of the document's window at the Start point (read on the main
  // thread, so the processing thread never reads the viewer).
  float Scale = 1.0f;
  TBrushToolPointData Data;
};

class TBrushToolPoints : public TPaintingToolPoints<TBrushToolPoint> {
 public:
  TBrushToolPoints() { FDirectionBuffer.reserve(32); }

  void BeginStroke(TBrushToolPointMode Mode, TDocumentData* Document, TToolMouseEventSource Source, int32_t X,
                   int32_t Y, float Pressure, float Scale = 1.0f);
  void AddPoint(int32_t X, int32_t Y, float Pressure);
  // Ignores the brush spacing.
  void AddLoosePoint(int32_t X, int32_t Y, float Pressure);
  // For a resting pen: bypasses the direction buffer and keeps speed and direction.
  void AddContinousPoint(int32_t X, int32_t Y, float Pressure);
  void EndStroke(int32_t X, int32_t Y, float Pressure);
  void ClearStrokes() override;

 private:
  void AddStrokePoint(TPaintingToolPointKind Kind, TDocumentData* Document, int32_t X, int32_t Y,
                      TPaintCorePaintSpacing Spacing, float Pressure);
  void FlushDirectionBuffer(float Direction);

  TBrushToolPointMode FCurrentMode = TBrushToolPointMode::Freehand;
  TToolMouseEventSource FCurrentSource = TToolMouseEventSource::Mouse;
  float FCurrentScale = 1.0f;
  bool FDirectionBuffering = false;
  std::vector<TBrushToolPoint> FDirectionBuffer;
};

}  // namespace velvorin
