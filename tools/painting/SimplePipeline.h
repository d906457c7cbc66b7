#pragma once
// The stroke pipeline of the painting tools that have one kind of stroke (the eraser
// and the clone stamp): every point is queued at once with its direction and speed
// (no holding back, no loose or continuous points), and one interpolator hands each
// sample to the engine as it arrives. The stroke's settings come from the tool.
#include <functional>
#include <memory>

#include "paintcore/interfaces/PaintCore.h"
#include "tools/painting/EventsItem.h"
#include "tools/painting/EventsItemHelper.h"
#include "tools/painting/PointsProcessor.h"
#include "tools/painting/Repainter.h"

namespace velvorin {

class TDocumentData;

struct TSimplePaintingToolPoint {
  TPaintingToolPointKind Kind = TPaintingToolPointKind::Start;
  TDocumentData* Document = nullptr;
  TPaintCorePaintInput Data;
};

class TSimplePaintingToolPoints : public TPaintingToolPoints<TSimplePaintingToolPoint> {
 public:
  void BeginStroke(TDocumentData* Document, int32_t X, int32_t Y, float Pressure);
  void AddPoint(int32_t X, int32_t Y, float Pressure);
  void EndStroke(int32_t X, int32_t Y, float Pressure);
  // The Stop of an interrupted stroke lands on the dropped point's pixel, each 16.16
  // coordinate rounded with (v + 32767) div 65536.
  void ClearStrokes() override;

 private:
  void AddStrokePoint(TPaintingToolPointKind Kind, TDocumentData* Document, int32_t X, int32_t Y, float Pressure);
};

// The events item helper of such a tool: the item made by the tool's factory, with the
// empty GUID for every preset.
class TSimplePaintingToolEventsItemHelper : public TPaintingToolEventsItemHelper<TPaintingToolEventsItem> {
 public:
  using TCreate = std::function<std::unique_ptr<TPaintingToolEventsItem>()>;
  explicit TSimplePaintingToolEventsItemHelper(TCreate Create) : FCreate(std::move(Create)) {}

 protected:
  std::unique_ptr<TPaintingToolEventsItem> CreateEventsItem(const TPaintCorePaintSettings& Settings) override;

 private:
  TCreate FCreate;
};

class TSimplePaintingToolProcessor : public TPaintingToolPointsProcessor<TSimplePaintingToolPoint> {
 public:
  // Processing thread: the settings of a stroke on Document.
  using TStrokeSettings = std::function<TPaintCorePaintSettings(TDocumentData* Document)>;
  using TFailureLog = std::function<void(const std::exception& E)>;

  TSimplePaintingToolProcessor(TSimplePaintingToolPoints& Points, IPaintCore* PaintCore,
                               TPaintingToolRepainter* Repainter, TStrokeSettings StrokeSettings,
                               TSimplePaintingToolEventsItemHelper::TCreate CreateItem, TFailureLog Log);
  ~TSimplePaintingToolProcessor() override { StopProcessing(); }

  void StartPoint(TDocumentData* Document, const TPaintCorePaintInput& Point);
  void PaintToPoint(const TPaintCorePaintInput& Point);
  void StopPoint(const TPaintCorePaintInput& Point);

 protected:
  void ProcessPoint(TSimplePaintingToolPoint& Point) override;
  void LogFailure(const std::exception& E) override { FLog(E); }

 private:
  TSimplePaintingToolEventsItemHelper FEventsItemHelper;
  IPaintCore* FPaintCore;
  TPaintingToolRepainter* FRepainter;
  TStrokeSettings FStrokeSettings;
  TFailureLog FLog;
};

}  // namespace velvorin
