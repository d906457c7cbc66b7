/*
 * Runs the timer that repeats points while the pen rests. Start reads the variant's input options
 * and arms the timer, Update records each pen position, and every Tick adds a point there through
 * the points collector and then re-times itself for airbrush pressure. Stop disarms the timer and
 * resets the per-stroke state.
 */
#include "tools/painting/brush/Continous.h"

#include <algorithm>
#include <cmath>

#include "paintcore/Jitter.h"
#include "paintcore/PaintCore.h"
#include "tools/painting/brush/BrushSettingsHelper.h"
#include "tools/painting/brush/BrushVariant.h"
#include "tools/painting/brush/Points.h"

namespace velvorin {

namespace {
// Sentinel for "no position yet": Tick adds nothing until Update has replaced it.
constexpr TPoint NoPosition{2147483647, 2147483647};
}

TBrushToolContinous::TBrushToolContinous(std::shared_ptr<IPenTablet> PenTablet, TPaintCore* PaintCore,
                                         TBrushToolBrushVariant* BrushVariant, TBrushToolPoints* Points)
    : FPenTablet(std::move(PenTablet)), FPaintCore(PaintCore), FBrushVariant(BrushVariant), FPoints(Points) {
  FTimer.setInterval(100);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
}

bool TBrushToolContinous::CanStart(TBrushToolPaintMode PaintMode) {
  const TPaintCoreBrushSettings settings = FBrushVariant->GetSettings();
  const TBrushVariantInput input = FBrushVariant->GetInput();
  FApplyPressure = IsAirbrushBrushType(settings);
  FPressure = settings.Airbrush_Pressure;
  return PaintMode == TBrushToolPaintMode::Freehand && input.Continous &&
         SupportsContinousInputBrushType(settings.General_BrushType);
}

void TBrushToolContinous::Start(TBrushToolPaintMode PaintMode) {
  if (!CanStart(PaintMode)) return;
  FLastPos = NoPosition;
  const TBrushVariantInput input = FBrushVariant->GetInput();
  FDrift = input.ContinousDrift;
  // A higher rate gives a shorter period, held to 20..180 ms: rate 50 gives 150 ms, rate 0 gives
  // 180 and rate 250 gives 20.
  FInterval = static_cast<uint32_t>(std::clamp(200 - int32_t(input.ContinousRate), 20, 180));
  FTimer.setInterval(int(FInterval));
  FTimer.start();
}

void TBrushToolContinous::Stop() {
  if (!FTimer.isActive()) return;
  FTimer.stop();
  FLastPos = NoPosition;
  FDrift = false;
  FApplyPressure = false;
  FPressure = 0;
}

void TBrushToolContinous::Tick() {
  if (!FTimer.isActive() || FLastPos == NoPosition) return;
  TPoint p = FLastPos;
  if (FDrift && FPaintCore && FPaintCore->IsPainting()) {
    const TPaintCoreFloatPoint offset = FPaintCore->Jitter().PublishedOffset();
    if (FPaintCore->Jitter().Enabled())
      p = TPoint{p.X + static_cast<int32_t>(std::nearbyint(offset.X)), p.Y + static_cast<int32_t>(std::nearbyint(offset.Y))};
  }
  FPoints->AddContinousPoint(p.X, p.Y, FPenTablet ? FPenTablet->GetPressure() : 1.0f);
  AdjustInterval();
}

void TBrushToolContinous::AdjustInterval() {
  if (!FApplyPressure) return;
  const uint32_t p = static_cast<uint32_t>(std::nearbyint(FPressure * 2.55));
  // Pressure 100 scales to p 255, and a then equals the base interval, so the period runs from 1.5
  // times the base with no pressure down to half at full pressure. For a base of 100 ms and
  // pressure 50, p is 128, a is 50 and the period stays 100 ms.
  const uint32_t a = p == 0 ? 0 : p == 255 ? FInterval : FInterval * p / 255;
  FTimer.setInterval(int(FInterval + FInterval / 2 - a));
}

}  // namespace velvorin
