#include "paintcore/BrushSettings.h"

#include <algorithm>
#include <cstring>

namespace velvorin {

TPaintCoreBrushSettings DefaultBrushSettings() {
  TPaintCoreBrushSettings s;
  std::memset(&s, 0, sizeof(s));
  s.Size_Size = 20;
  s.Size_Controller = TPaintCoreInputController::Pressure;
  s.Shape_Ratio = 100;
  s.Spacing_Spacing = 50;
  s.Spacing_MinSpacing = 1;
  s.Airbrush_Flow = 50;
  s.Impasto_Depth = 50;
  s.Well_Resat = 100;
  s.Color_CloneMode = TPaintCoreCloneMode::RepeatEdgePixels;
  s.General_Feature = 1;
  s.Opacity_Opacity = 100;
  s.Opacity_Controller = TPaintCoreInputController::Pressure;
  s.Grain_Grain = 100;
  s.General_AntiAlias = 1;
  s.HairyBrush_BristleSize = 2;
  s.HairyBrush_BristleProfile = TPaintCoreBrushProfile::Dull;
  s.Well_Dryout = 3000;
  s.Coloring_Tolerance = 50;
  s.Stroke_Opacity = 100;
  s.Airbrush_Pressure = 50;
  s.General_PickupUnderlaying = 1;
  s.Angle_Range = 360;
  s.Color_CloneMethod = TPaintCoreCloneColorMethod::WithTransparency;
  s.Water_Flow = 50;
  s.Water_Rate = 50;
  s.Water_Fringe = 25;
  s.Jitter_ScaleWithSize = 1;
  return s;
}

void AssignBrushSettings(TPaintCoreBrushSettings& Dest, const TPaintCoreBrushSettings& Source) {
  std::memcpy(&Dest, &Source, sizeof(Dest));
}

namespace {

// By value: the record is packed, so its fields are never bound to references.
template <class T>
T Limited(T Value, int Min, int Max) {
  return static_cast<T>(std::clamp<int>(Value, Min, Max));
}

// An enumeration byte outside its values falls back to the default.
template <class E>
void LimitEnum(E& Value, E Last, E Default) {
  if (static_cast<uint8_t>(Value) > static_cast<uint8_t>(Last)) Value = Default;
}

void LimitFlag(uint8_t& Value) { Value = Value != 0 ? 1 : 0; }

void LimitController(TPaintCoreInputController& Value, uint8_t& Invert) {
  LimitEnum(Value, TPaintCoreInputController::Shrink, TPaintCoreInputController::None);
  LimitFlag(Invert);
}

}  // namespace

void SanitizeBrushSettings(TPaintCoreBrushSettings& S) {
  const TPaintCoreBrushSettings d = DefaultBrushSettings();
  S.Size_Size = Limited(S.Size_Size, 1, 999);
  S.Size_MinSize = Limited(S.Size_MinSize, 0, 100);
  LimitController(S.Size_Controller, S.Size_ControllerInvert);
  S.Angle_Angle = Limited(S.Angle_Angle, 0, 360);
  LimitController(S.Angle_Controller, S.Angle_ControllerInvert);
  S.Shape_Ratio = Limited(S.Shape_Ratio, 1, 100);
  LimitEnum(S.Shape_Shape, TPaintCoreBrushShape::Square, d.Shape_Shape);
  S.Spacing_Spacing = Limited(S.Spacing_Spacing, 1, 250);
  S.Spacing_MinSpacing = Limited(S.Spacing_MinSpacing, 1, 20);
  S.Jitter_Rate = Limited(S.Jitter_Rate, 0, 250);
  LimitController(S.Jitter_Controller, S.Jitter_ControllerInvert);
  S.Airbrush_Flow = Limited(S.Airbrush_Flow, 1, 100);
  S.AirBrush_MinFlow = Limited(S.AirBrush_MinFlow, 0, 100);
  LimitController(S.AirBrush_Controller, S.AirBrush_ControllerInvert);
  LimitEnum(S.Impasto_DrawTo, TPaintCoreImpastoDrawTo::ColorAndDepth, d.Impasto_DrawTo);
  LimitEnum(S.Impasto_Method, TPaintCoreImpastoMethod::Delete, d.Impasto_Method);
  LimitFlag(S.Impasto_Invert);
  S.Impasto_Depth = Limited(S.Impasto_Depth, 0, 100);
  S.Impasto_Smooth = Limited(S.Impasto_Smooth, 0, 100);
  LimitController(S.Impasto_DepthController, S.Impasto_DepthControllerInvert);
  S.Well_Resat = Limited(S.Well_Resat, 0, 100);
  S.Well_Bleed = Limited(S.Well_Bleed, 0, 100);
  LimitFlag(S.Color_Clone);
  LimitEnum(S.Color_CloneMode, TPaintCoreCloneMode::RepeatSourcePixels, d.Color_CloneMode);
  LimitEnum(S.Color_Variation, TPaintCoreColorVariation::Gradient, d.Color_Variation);
  S.Color_VariationA = Limited(S.Color_VariationA, 0, 100);
  S.Color_VariationB = Limited(S.Color_VariationB, 0, 100);
  S.Color_VariationC = Limited(S.Color_VariationC, 0, 100);
  LimitController(S.Color_Controller, S.Color_ControllerInvert);
  LimitEnum(S.Clone_Mode, TPaintCoreCloneMode::RepeatSourcePixels, d.Clone_Mode);
  S.General_Feature = Limited(S.General_Feature, 0, 20);
  LimitController(S.General_FeatureController, S.General_FeatureControllerInvert);
  LimitEnum(S.General_Profile, TPaintCoreBrushProfile::Flat, d.General_Profile);
  LimitController(S.ImageStamp_Controller, S.ImageStamp_ControllerInvert);
  S.Opacity_Opacity = Limited(S.Opacity_Opacity, 1, 100);
  S.Opacity_MinOpacity = Limited(S.Opacity_MinOpacity, 0, 100);
  LimitController(S.Opacity_Controller, S.Opacity_ControllerInvert);
  S.Grain_Grain = Limited(S.Grain_Grain, 0, 100);
  LimitController(S.Grain_Controller, S.Grain_ControllerInvert);
  LimitFlag(S.General_AntiAlias);
  S.HairyBrush_BristleSize = Limited(S.HairyBrush_BristleSize, 2, 50);
  S.HairyBrush_Clumpiness = Limited(S.HairyBrush_Clumpiness, 0, 50);
  LimitEnum(S.HairyBrush_BristleProfile, TPaintCoreBrushProfile::Flat, d.HairyBrush_BristleProfile);
  S.Well_Dryout = Limited(S.Well_Dryout, 1, 3000);
  S.Coloring_Tolerance = Limited(S.Coloring_Tolerance, 0, 100);
  LimitEnum(S.Coloring_BorderColor, TPaintCoreColoringBorderColor::Background, d.Coloring_BorderColor);
  LimitController(S.Impasto_SmoothController, S.Impasto_SmoothControllerInvert);
  LimitEnum(S.Stroke_Attribute, TPaintCoreStrokeAttribute::Overlay, d.Stroke_Attribute);
  S.Stroke_Opacity = Limited(S.Stroke_Opacity, 1, 100);
  S.Airbrush_Pressure = Limited(S.Airbrush_Pressure, 1, 100);
  LimitFlag(S.Color_VariationLegacy);
  LimitController(S.Stroke_OpacityController, S.Stroke_OpacityControllerInvert);
  LimitFlag(S.General_PickupUnderlaying);
  S.Angle_Range = Limited(S.Angle_Range, 0, 360);
  LimitEnum(S.Color_CloneMethod, TPaintCoreCloneColorMethod::WithTransparency, d.Color_CloneMethod);
  LimitFlag(S.Grain_Randomize);
  S.Water_Flow = Limited(S.Water_Flow, 0, 100);
  LimitController(S.Water_FlowController, S.Water_FlowControllerInvert);
  S.Water_Rate = Limited(S.Water_Rate, 1, 75);
  LimitController(S.Water_RateController, S.Water_RateControllerInvert);
  S.Water_Fringe = Limited(S.Water_Fringe, 0, 50);
  LimitController(S.Well_ResatController, S.Well_ResatControllerInvert);
  LimitController(S.Well_BleedController, S.Well_BleedControllerInvert);
  LimitFlag(S.Jitter_ScaleWithSize);
}

TPaintCoreBrushSettings LoadBrushSettings(const void* Data, std::size_t Size) {
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  if (Data) std::memcpy(&s, Data, std::min(Size, sizeof(s)));
  SanitizeBrushSettings(s);
  return s;
}

}  // namespace velvorin
