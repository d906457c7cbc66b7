/*
 * Implements the concrete expression controllers. Most of them come from one macro. It fills in
 * the base value from the stroke settings, the Write into the working settings or the paint data,
 * the expression feature, the controller and invert settings, and any setup of a minimum. The
 * angle and image-stamp controllers are written by hand and replace the direction and sequential
 * handlers. Percent settings that the paint data holds as 16-bit values are converted through a
 * 101-entry table that is built once.
 */
#include "paintcore/expression/Controllers.h"

#include <algorithm>
#include <cmath>

#include "paintcore/PaintData.h"

namespace velvorin {

const std::array<uint16_t, 101>& ExpressionLookupTable() {
  static const std::array<uint16_t, 101> table = [] {
    std::array<uint16_t, 101> t{};
    // Entry i holds PercentTo16(i) for each percent from 0 to 100.
    for (int i = 0; i <= 100; ++i) t[i] = PercentTo16(i);
    return t;
  }();
  return table;
}

namespace {

// Percents below 0 or above 100 read the end entries.
uint16_t Lookup(int32_t Percent) { return ExpressionLookupTable()[size_t(std::clamp(Percent, 0, 100))]; }
// Floors after rounding to float, like Scaled.
int32_t FloorOf(double V) { return static_cast<int32_t>(std::floor(static_cast<float>(V))); }

}  // namespace

using S = TPaintCoreBrushSettings;
using C = TPaintCoreInputController;
using F = TPaintCoreFeature;

// The plain controllers: base, output, feature and controller settings, minimum.
#define VELVORIN_CONTROLLER_BODY(Name, BaseExpr, WriteStmt, Feature, Ctrl, Inv, SetupStmt)   \
  int32_t Name::Base() const { return BaseExpr; }                                             \
  void Name::Write(int32_t Value) { WriteStmt; }                                              \
  F Name::ExpressionFeature() const { return F::Feature; }                                    \
  C Name::Controller(const S& s) const { return s.Ctrl; }                                     \
  bool Name::ControllerInvert(const S& s) const { return s.Inv != 0; }                       \
  void Name::SetupOwn() { SetupStmt; }

// The minimum is that percent of the stroke size, never below 1, and it is 1 when the brush does
// not offer MinSize. Write never lets the size go below it. Example: size 40 with a 25 % minimum
// gives 10.
VELVORIN_CONTROLLER_BODY(
    TPaintCoreExpressionSize, Stroke().Size_Size,
    Working().Size_Size = static_cast<uint16_t>(std::max(Value, FMinimum)), SizeExpression, Size_Controller,
    Size_ControllerInvert, {
      FMinimum = FloorOf(Stroke().Size_Size / 100.0 * Stroke().Size_MinSize);
      if (FMinimum < 1 || !FPaintData->Features().Contains(F::MinSize)) FMinimum = 1;
    })
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionOpacity, Lookup(Stroke().Opacity_Opacity),
                         FPaintData->SetOpacity(static_cast<uint16_t>(std::max(Value, FMinimum))), OpacityExpression,
                         Opacity_Controller, Opacity_ControllerInvert,
                         FMinimum = Lookup(FloorOf(Stroke().Opacity_Opacity / 100.0 * Stroke().Opacity_MinOpacity)))
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionJitter, Stroke().Jitter_Rate,
                         Working().Jitter_Rate = static_cast<uint8_t>(Value), JitterExpression, Jitter_Controller,
                         Jitter_ControllerInvert, {})
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionAirbrush, Stroke().Airbrush_Flow,
                         Working().Airbrush_Flow = static_cast<uint8_t>(std::max(Value, FMinimum)),
                         AirbrushExpression, AirBrush_Controller, AirBrush_ControllerInvert,
                         FMinimum = std::max(1, FloorOf(Stroke().Airbrush_Flow / 100.0 * Stroke().AirBrush_MinFlow)))
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionImpastoDepth, Stroke().Impasto_Depth,
                         Working().Impasto_Depth = static_cast<uint8_t>(Value), ImpastoExpression,
                         Impasto_DepthController, Impasto_DepthControllerInvert, {})
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionGrain, Lookup(Stroke().Grain_Grain),
                         FPaintData->SetGrain(static_cast<uint16_t>(Value)), GrainExpression, Grain_Controller,
                         Grain_ControllerInvert, {})
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionFeature, Stroke().General_Feature,
                         Working().General_Feature = static_cast<uint8_t>(Value), FeatureExpression,
                         General_FeatureController, General_FeatureControllerInvert, {})
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionImpastoSmooth, Stroke().Impasto_Smooth,
                         Working().Impasto_Smooth = static_cast<uint8_t>(Value), SmoothExpression,
                         Impasto_SmoothController, Impasto_SmoothControllerInvert, {})
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionStrokeOpacity, Lookup(Stroke().Stroke_Opacity),
                         FPaintData->SetStrokeOpacity(static_cast<uint16_t>(Value)), StrokeAttributeExpression,
                         Stroke_OpacityController, Stroke_OpacityControllerInvert, {})
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionWaterFlow, Stroke().Water_Flow,
                         Working().Water_Flow = static_cast<uint8_t>(Value), WaterExpression, Water_FlowController,
                         Water_FlowControllerInvert, {})
// Every source but None writes at least 1; None copies the setting unchanged.
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionWaterRate, Stroke().Water_Rate,
                         Working().Water_Rate = static_cast<uint8_t>(
                             FSelected == C::None ? Value : std::max(1, Value)),
                         WaterExpression, Water_RateController, Water_RateControllerInvert, {})
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionBleed, Stroke().Well_Bleed,
                         Working().Well_Bleed = static_cast<uint8_t>(Value), BleedExpression, Well_BleedController,
                         Well_BleedControllerInvert, {})
VELVORIN_CONTROLLER_BODY(TPaintCoreExpressionResaturation, Stroke().Well_Resat,
                         Working().Well_Resat = static_cast<uint8_t>(Value), ResatExpression, Well_ResatController,
                         Well_ResatControllerInvert, {})
#undef VELVORIN_CONTROLLER_BODY

void TPaintCoreExpressionAngle::Write(int32_t Value) { FPaintData->SetAngle(static_cast<uint16_t>(Value)); }
C TPaintCoreExpressionAngle::Controller(const S& Settings) const { return Settings.Angle_Controller; }
bool TPaintCoreExpressionAngle::ControllerInvert(const S& Settings) const { return Settings.Angle_ControllerInvert != 0; }
// The angle range caps every direction-driven angle.
void TPaintCoreExpressionAngle::SetupOwn() { FMaxAngle = Stroke().Angle_Range; }

void TPaintCoreExpressionAngle::ApplyDirection(const TPaintCorePaintPoint& P) {
  // Inverting measures the direction back from the full turn. The whole part of the 16.16 value is
  // written, capped at the range. Example: a direction of 90 with a range of 45 writes 45.
  const int64_t d = FInvert ? int64_t(360) * 65536 - P.Direction : int64_t(P.Direction);
  Write(static_cast<int32_t>(std::min<int64_t>(d / 65536, FMaxAngle)));
}

void TPaintCoreExpressionImagestamp::Write(int32_t Value) {
  FPaintData->SetImageStampIndex(static_cast<uint16_t>(Value));
}
C TPaintCoreExpressionImagestamp::Controller(const S& Settings) const { return Settings.ImageStamp_Controller; }
bool TPaintCoreExpressionImagestamp::ControllerInvert(const S& Settings) const {
  return Settings.ImageStamp_ControllerInvert != 0;
}

void TPaintCoreExpressionImagestamp::SetupOwn() {
  FMaxStampIndex = 0;
  // Other brush types keep the maximum index at 0.
  if (Stroke().General_BrushType == PaintCoreTypeID::Imagestamp)
    // Only the segments that lie in the stamp's grid can be chosen.
    FMaxStampIndex = std::max(0, PaintCoreImagestampUsableCount(FPaintData->Settings().ImagestampData.Data()) - 1);
}

void TPaintCoreExpressionImagestamp::ApplySequential(const TPaintCorePaintPoint&) {
  // Here the counter counts whole stamps. With a maximum index of 3 the indices run 0, 1, 2, 3, 0
  // and so on; with a maximum of 0 every point gets stamp 0. Inverting runs them from the maximum
  // down.
  const int32_t index = static_cast<int32_t>(std::floor(FSequentialCounter));
  Write(FInvert ? static_cast<uint16_t>(FMaxStampIndex - index) : index);
  FSequentialCounter = static_cast<float>(double(FSequentialCounter) + 1.0);
  if (FSequentialCounter > FMaxStampIndex) FSequentialCounter = 0;
}

}  // namespace velvorin
