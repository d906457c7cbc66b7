/*
 * Builds one interpolator for each point mode and runs each queued brush point through the one its
 * mode selects. The constructor fills the freehand, line and airbrush slots before
 * StartProcessing, so processing starts with all three in place. ProcessPoint hands Start, PaintTo
 * and Stop to that interpolator inside Dispatch. LogFailure logs an exception passed to it under
 * this class's name.
 */
#include "tools/painting/brush/PointsProcessor.h"

namespace velvorin {

TBrushToolPointsProcessor::TBrushToolPointsProcessor(TBrushToolPoints& Points, IPaintCore* PaintCore,
                                                     TBrushToolBrushVariant* BrushVariant,
                                                     TPaintingToolRepainter* Repainter,
                                                     std::shared_ptr<IPreferences> Preferences)
    : TPaintingToolPointsProcessor(Points) {
  FInterpolators[size_t(TBrushToolPointMode::Freehand)] =
      std::make_unique<TBrushToolInterpolatorFreehand>(PaintCore, BrushVariant, Repainter, Preferences);
  FInterpolators[size_t(TBrushToolPointMode::Line)] =
      std::make_unique<TBrushToolInterpolatorLine>(PaintCore, BrushVariant, Repainter, Preferences);
  FInterpolators[size_t(TBrushToolPointMode::Airbrush)] =
      std::make_unique<TBrushToolInterpolatorAirbrush>(PaintCore, BrushVariant, Repainter, Preferences);
  // Called last: processing may reach ProcessPoint at once, and ProcessPoint indexes
  // FInterpolators, so all slots must be filled by then.
  StartProcessing();
}

void TBrushToolPointsProcessor::ProcessPoint(TBrushToolPoint& Point) {
  // Chosen again for every point from the point's own mode, so points of different modes each
  // reach their own interpolator and its state.
  TBrushToolInterpolator& interpolator = Interpolator(Point.Mode);
  Dispatch(Point.Kind, [&] {
    switch (Point.Kind) {
      case TPaintingToolPointKind::Start:
        interpolator.StartPoint(Point.Document, Point.Data, Point.Source, Point.Scale);
        break;
      case TPaintingToolPointKind::PaintTo:
        // The check below runs only after the PaintTo, so a queue that is empty at that moment
        // means this was the newest point.
        interpolator.PaintToPoint(Point.Data);
        // Caught up with the pen: what the stroke holds back shows provisionally.
        if (FPoints.GetPointCount() == 0) interpolator.ShowHeldBack();
        break;
      case TPaintingToolPointKind::Stop:
        interpolator.StopPoint(Point.Data);
        break;
    }
  });
}

void TBrushToolPointsProcessor::LogFailure(const std::exception& E) {
  TLog<TBrushToolPointsProcessor>::Error(E, "Failed to process point");
}

}  // namespace velvorin
