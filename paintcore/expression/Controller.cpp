/*
 * Drives one brush parameter from pen input. Setup must run once per stroke before Apply. It
 * resets the sequence, grow and shrink counters, and binds the input source, or None when the
 * brush does not offer the controller's feature. It then lets the subclass set up its own state
 * and reads the base value. Apply sends each paint point to the handler of the selected source;
 * each handler scales the base and passes the result to the subclass's Write.
 */
#include "paintcore/expression/Controller.h"

#include <cmath>
#include <string>

#include "paintcore/PaintData.h"
#include "paintcore/Random.h"

namespace velvorin {

void TPaintCoreExpressionController::Setup(TPaintCorePaintData* PaintData) {
  FPaintData = PaintData;
  FSequentialCounter = 0;
  FGrowCounter = 0;
  FShrinkCounter = 1.0f;
  const TPaintCoreBrushSettings& s = Stroke();
  const TPaintCoreFeature feature = ExpressionFeature();
  // Features numbered 64 or more never count as offered.
  const bool offered = static_cast<int>(feature) < 64 && PaintData->Features().Contains(feature);
  SetSelected(offered ? Controller(s) : TPaintCoreInputController::None);
  SetInvert(ControllerInvert(s));
  SetupOwn();
  // The stroke's settings do not change during the stroke: the base is read once.
  FBase = Base();
}

void TPaintCoreExpressionController::SetSelected(TPaintCoreInputController Value) {
  // The check comes before the store, so a rejected value leaves FSelected unchanged.
  if (static_cast<uint8_t>(Value) > static_cast<uint8_t>(TPaintCoreInputController::Shrink))
    throw EPaintCoreNotSupported("Expression controller " + std::to_string(int(Value)) + " not supported");
  FSelected = Value;
}

void TPaintCoreExpressionController::Apply(const TPaintCorePaintPoint& P) {
  switch (FSelected) {
    case TPaintCoreInputController::None: return ApplyNone(P);
    case TPaintCoreInputController::Pressure: return ApplyPressure(P);
    case TPaintCoreInputController::Random: return ApplyRandom(P);
    case TPaintCoreInputController::Direction: return ApplyDirection(P);
    case TPaintCoreInputController::Sequential: return ApplySequential(P);
    case TPaintCoreInputController::Speed: return ApplySpeed(P);
    case TPaintCoreInputController::Grow: return ApplyGrow(P);
    case TPaintCoreInputController::Shrink: return ApplyShrink(P);
  }
}

const TPaintCoreBrushSettings& TPaintCoreExpressionController::Stroke() const {
  return FPaintData->OriginalBrushSettings();
}

TPaintCoreBrushSettings& TPaintCoreExpressionController::Working() const { return FPaintData->BrushSettings(); }

int32_t TPaintCoreExpressionController::Scaled(int32_t B, double F) {
  // The double product is rounded to float before the floor. Example: B = 50 at pressure 32768
  // gives f = 0.5 and a result of 25.
  return static_cast<int32_t>(std::floor(static_cast<float>(B * F)));
}

void TPaintCoreExpressionController::ApplyNone(const TPaintCorePaintPoint&) { Write(FBase); }

void TPaintCoreExpressionController::ApplyPressure(const TPaintCorePaintPoint& P) {
  // Pressure is read as a 16.16 fraction; invert turns f into 1 - f.
  float f = static_cast<float>(P.Pressure / 65536.0);
  if (FInvert) f = 1 - f;
  Write(Scaled(FBase, f));
}

void TPaintCoreExpressionController::ApplySpeed(const TPaintCorePaintPoint& P) {
  float f = static_cast<float>(P.Speed / 65536.0);
  if (FInvert) f = 1 - f;
  Write(Scaled(FBase, f));
}

void TPaintCoreExpressionController::ApplyRandom(const TPaintCorePaintPoint&) {
  float f = TPaintCoreRandom::Value(0.0f, 1.0f);
  if (FInvert) f = 1 - f;
  Write(Scaled(FBase, f));
}

void TPaintCoreExpressionController::ApplyDirection(const TPaintCorePaintPoint& P) {
  const TPaintCoreFixed folded = FoldDirection(P);
  // c is a 16.16 fraction of the base; invert subtracts it from 65536.
  int64_t c = static_cast<int64_t>(std::nearbyint(folded * 0.00555419921875));
  if (FInvert) c = 65536 - c;
  Write(Scaled(FBase, c / 65536.0));
}

void TPaintCoreExpressionController::ApplySequential(const TPaintCorePaintPoint&) {
  int32_t r = Scaled(FBase, FSequentialCounter);
  // Inverting counts down from the base rather than flipping the fraction.
  if (FInvert) r = FBase - r;
  Write(r);
  // The counter steps by 0.05 and goes back to 0 once it passes 1.0, so the value rises in a
  // repeating ramp.
  FSequentialCounter = static_cast<float>(double(FSequentialCounter) + 0.05);
  if (FSequentialCounter > 1.0f) FSequentialCounter = 0;
}

void TPaintCoreExpressionController::ApplyGrow(const TPaintCorePaintPoint&) {
  Write(Scaled(FBase, FGrowCounter));
  // Grow climbs by 0.05 per point and stays at 1 after that; Shrink falls the same way and stays
  // at 0.
  if (FGrowCounter < 1.0f) FGrowCounter = std::min(1.0f, static_cast<float>(double(FGrowCounter) + 0.05));
}

void TPaintCoreExpressionController::ApplyShrink(const TPaintCorePaintPoint&) {
  Write(Scaled(FBase, FShrinkCounter));
  if (FShrinkCounter > 0) FShrinkCounter = std::max(0.0f, static_cast<float>(double(FShrinkCounter) - 0.05));
}

}  // namespace velvorin
