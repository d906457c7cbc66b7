#pragma once
// The brush's interpolators turn the points of one stroke, as the processing thread
// takes them out of the queue, into paint-engine calls, and record every sample given
// to the engine: Freehand paints the pointer path, optionally smoothed (a Gaussian
// average over the recent path, then cubic curves between the averaged points); Line
// paints a straight line from the stroke's start to its end when it ends; Airbrush
// paints the path unsmoothed, at most one moving sample per millisecond. All run on
// the processing thread. Whatever fails at a Stop point, the engine's stroke and the
// repainter are closed.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "paintcore/interfaces/PaintCore.h"
#include "platform/EnumNames.h"
#include "services/interfaces/Preferences.h"
#include "tools/painting/Repainter.h"
#include "tools/painting/brush/EventsItem.h"
#include "tools/painting/brush/Points.h"

namespace velvorin {

class TBrushToolBrushVariant;

enum class TBrushInterpolatorSmoothFor : uint8_t { MouseOnly, MouseAndTablet };
VELVORIN_ENUM_NAMES(TBrushInterpolatorSmoothFor, "MouseOnly", "MouseAndTablet");

class TBrushToolInterpolator {
 public:
  TBrushToolInterpolator(IPaintCore* PaintCore, TBrushToolBrushVariant* BrushVariant,
                         TPaintingToolRepainter* Repainter, std::shared_ptr<IPreferences> Preferences);
  virtual ~TBrushToolInterpolator() = default;

  virtual void StartPoint(TDocumentData* Document, const TBrushToolPointData& Data, TToolMouseEventSource Source,
                          float Scale);
  virtual void PaintToPoint(const TBrushToolPointData& Data) = 0;
  virtual void StopPoint(const TBrushToolPointData& Data);
  // Processing thread, when it has caught up with the pen: hands the part of the path
  // not painted yet to the repainter as the stroke's provisional tail.
  virtual void ShowHeldBack() {}
  TBrushToolEventsItemHelper& EventsItemHelper() { return FEventsItemHelper; }

 protected:
  virtual TPaintCorePaintSettings GetPaintSettings(TDocumentData* Document);
  // Hands one sample to the engine and records it.
  void Paint(const TPaintCorePaintInput& Input);
  // Records the Stop sample and closes the engine's stroke, on every path.
  void Finish(const TBrushToolPointData& Data);
  // The repaint callback of strokes whose changes the repainter shows as they come.
  TPaintCorePaintSettingsRepaintDocument RepainterCallback();

  TBrushToolEventsItemHelper FEventsItemHelper;
  IPaintCore* FPaintCore;
  TBrushToolBrushVariant* FBrushVariant;
  TPaintingToolRepainter* FRepainter;
  std::shared_ptr<IPreferences> FPreferences;
};

// A point in floating point, as the smoothing works on it.
struct TPointDataF {
  uint32_t Timestamp = 0;
  TFloatPoint Position;
  float Pressure = 0, Direction = 0, Speed = 0;

  static TPointDataF Create(const TBrushToolPointData& Data);
  TBrushToolPointData ToPointData() const;
};

struct TLineF {
  TFloatPoint P1, P2;

  bool IsEmpty() const { return P1 == P2; }
  float Length() const;
  float Dx() const { return P2.X - P1.X; }
  float Dy() const { return P2.Y - P1.Y; }
  void SetLength(float L);
  enum class TIntersection { None, Bounded, Unbounded };
  TIntersection Intersect(const TLineF& Other, TFloatPoint& Point) const;
};

class TBrushToolInterpolatorFreehand : public TBrushToolInterpolator {
 public:
  using TBrushToolInterpolator::TBrushToolInterpolator;
  void StartPoint(TDocumentData* Document, const TBrushToolPointData& Data, TToolMouseEventSource Source,
                  float Scale) override;
  void PaintToPoint(const TBrushToolPointData& Data) override;
  void StopPoint(const TBrushToolPointData& Data) override;
  void ShowHeldBack() override;

  bool Smoothing() const { return FSmoothing; }
  // What the stroke would still paint if the pen were lifted at its latest position:
  // from the last painted sample to the pen (document pixels); empty when nothing is
  // held back.
  std::vector<TFloatPoint> HeldBackPath() const;
  // The tail of the smoothing: how fast it lets go as the pressure falls.
  static constexpr float TailAggressiveness = 0.15f;

 private:
  bool ShouldSmooth(TToolMouseEventSource Source) const;
  void PaintSmoothed(TPointDataF P);
  void Average(TPointDataF& P);
  using TSampleSink = std::function<void(const TPointDataF&)>;
  void PaintPoint(const TPointDataF& P) { Paint(P.ToPointData().Input); }
  void PaintSegment(const TPointDataF& A, const TPointDataF& B, const TFloatPoint& TA, const TFloatPoint& TB) {
    Segment(A, B, TA, TB, [this](const TPointDataF& P) { PaintPoint(P); });
  }
  // The samples of the curve between two points, given to Sink in order.
  static void Segment(const TPointDataF& A, const TPointDataF& B, const TFloatPoint& TA, const TFloatPoint& TB,
                      const TSampleSink& Sink);
  static void Curve(const TPointDataF& A, const TPointDataF& B, const TFloatPoint& QA, const TFloatPoint& QB,
                    const TSampleSink& Sink);
  static TFloatPoint Tangent(const TPointDataF& From, const TPointDataF& To);
  // How the provisional tail looks for the stroke's settings; width 0 for a brush whose
  // dabs are not of the foreground colour (erasing, smearing, cloning), which shows none.
  TPaintingToolTail TailLook(const TPaintCorePaintSettings& Settings) const;

  bool FSmoothing = false;
  float FSmoothingDistance = 50.0f;
  float FEffectiveSmoothingDistance = 50.0f;
  std::vector<TPointDataF> FPointHistory;
  std::vector<float> FDistanceHistory;
  TPointDataF FPreviousPointData;
  TPointDataF FOlderPointData;
  // The pen's latest moving point as it came, before the averaging.
  TPointDataF FLatestPointData;
  TPaintingToolTail FTailLook;
  bool FHaveTangent = false;
  TFloatPoint FPreviousTangent;
};

class TBrushToolInterpolatorLine : public TBrushToolInterpolator {
 public:
  using TBrushToolInterpolator::TBrushToolInterpolator;
  void StartPoint(TDocumentData* Document, const TBrushToolPointData& Data, TToolMouseEventSource Source,
                  float Scale) override;
  void PaintToPoint(const TBrushToolPointData&) override {}
  void StopPoint(const TBrushToolPointData& Data) override;

 protected:
  TPaintCorePaintSettings GetPaintSettings(TDocumentData* Document) override;

 private:
  void DrawLine(const TPaintCorePaintInput& Start, const TPaintCorePaintInput& Stop);

  std::map<TPaintCorePaintSettingsRepaintAxis, TRect> FRepaintAreas;
  TDocumentData* FDocument = nullptr;
  TPaintCorePaintInput FStartPoint;
};

class TBrushToolInterpolatorAirbrush : public TBrushToolInterpolator {
 public:
  using TBrushToolInterpolator::TBrushToolInterpolator;
  void StartPoint(TDocumentData* Document, const TBrushToolPointData& Data, TToolMouseEventSource Source,
                  float Scale) override;
  void PaintToPoint(const TBrushToolPointData& Data) override;
  void StopPoint(const TBrushToolPointData& Data) override { Finish(Data); }

 private:
  bool CanPaint(const TPaintCorePaintInput& Input);
  std::optional<std::chrono::steady_clock::time_point> FStopwatch;
};

// The direction of a line stroke: the angle from start to end when they are more than
// 7 pixels apart and not on one axis, else 0.
float CalculateLineDirection(const TPaintCorePaintInput& Start, const TPaintCorePaintInput& Stop);

}  // namespace velvorin
