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

void SanitizeBrushSettings(TPaintCoreBrushSettings& s) {
  const TPaintCoreBrushSettings d = DefaultBrushSettings();
  s.Size_Size = Limited(s.Size_Size, 1, 999);
  s.Size_MinSize = Limited(s.Size_MinSize, 0, 100);
  LimitController(s.Size_Controller, s.Size_ControllerInvert);
  s.Angle_Angle = Limited(s.Angle_Angle, 0, 360);
  LimitController(s.Angle_Controller, s.Angle_ControllerInvert);
  s.Shape_Ratio = Limited(s.Shape_Ratio, 1, 100);
  LimitEnum(s.Shape_Shape, TPaintCoreBrushShape::Square, d.Shape_Shape);
  s.Spacing_Spacing = Limited(s.Spacing_Spacing, 1, 250);
  s.Spacing_MinSpacing = Limited(s.Spacing_MinSpacing, 1, 20);
  s.Jitter_Rate = Limited(s.Jitter_Rate, 0, 250);
  LimitController(s.Jitter_Controller, s.Jitter_ControllerInvert);
  s.Airbrush_Flow = Limited(s.Airbrush_Flow, 1, 100);
  s.AirBrush_MinFlow = Limited(s.AirBrush_MinFlow, 0, 100);
  LimitController(s.AirBrush_Controller, s.AirBrush_ControllerInvert);
  LimitEnum(s.Impasto_DrawTo, TPaintCoreImpastoDrawTo::ColorAndDepth, d.Impasto_DrawTo);
  LimitEnum(s.Impasto_Method, TPaintCoreImpastoMethod::Delete, d.Impasto_Method);
  LimitFlag(s.Impasto_Invert);
  s.Impasto_Depth = Limited(s.Impasto_Depth, 0, 100);
  s.Impasto_Smooth = Limited(s.Impasto_Smooth, 0, 100);
  LimitController(s.Impasto_DepthController, s.Impasto_DepthControllerInvert);
  s.Well_Resat = Limited(s.Well_Resat, 0, 100);
  s.Well_Bleed = Limited(s.Well_Bleed, 0, 100);
  LimitFlag(s.Color_Clone);
  LimitEnum(s.Color_CloneMode, TPaintCoreCloneMode::RepeatSourcePixels, d.Color_CloneMode);
  LimitEnum(s.Color_Variation, TPaintCoreColorVariation::Gradient, d.Color_Variation);
  s.Color_VariationA = Limited(s.Color_VariationA, 0, 100);
  s.Color_VariationB = Limited(s.Color_VariationB, 0, 100);
  s.Color_VariationC = Limited(s.Color_VariationC, 0, 100);
  LimitController(s.Color_Controller, s.Color_ControllerInvert);
  LimitEnum(s.Clone_Mode, TPaintCoreCloneMode::RepeatSourcePixels, d.Clone_Mode);
  s.General_Feature = Limited(s.General_Feature, 0, 20);
  LimitController(s.General_FeatureController, s.General_FeatureControllerInvert);
  LimitEnum(s.General_Profile, TPaintCoreBrushProfile::Flat, d.General_Profile);
  LimitController(s.ImageStamp_Controller, s.ImageStamp_ControllerInvert);
  s.Opacity_Opacity = Limited(s.Opacity_Opacity, 1, 100);
  s.Opacity_MinOpacity = Limited(s.Opacity_MinOpacity, 0, 100);
  LimitController(s.Opacity_Controller, s.Opacity_ControllerInvert);
  s.Grain_Grain = Limited(s.Grain_Grain, 0, 100);
  LimitController(s.Grain_Controller, s.Grain_ControllerInvert);
  LimitFlag(s.General_AntiAlias);
  s.HairyBrush_BristleSize = Limited(s.HairyBrush_BristleSize, 2, 50);
  s.HairyBrush_Clumpiness = Limited(s.HairyBrush_Clumpiness, 0, 50);
  LimitEnum(s.HairyBrush_BristleProfile, TPaintCoreBrushProfile::Flat, d.HairyBrush_BristleProfile);
  s.Well_Dryout = Limited(s.Well_Dryout, 1, 3000);
  s.Coloring_Tolerance = Limited(s.Coloring_Tolerance, 0, 100);
  LimitEnum(s.Coloring_BorderColor, TPaintCoreColoringBorderColor::Background, d.Coloring_BorderColor);
  LimitController(s.Impasto_SmoothController, s.Impasto_SmoothControllerInvert);
  LimitEnum(s.Stroke_Attribute, TPaintCoreStrokeAttribute::Overlay, d.Stroke_Attribute);
  s.Stroke_Opacity = Limited(s.Stroke_Opacity, 1, 100);
  s.Airbrush_Pressure = Limited(s.Airbrush_Pressure, 1, 100);
  LimitFlag(s.Color_VariationLegacy);
  LimitController(s.Stroke_OpacityController, s.Stroke_OpacityControllerInvert);
  LimitFlag(s.General_PickupUnderlaying);
  s.Angle_Range = Limited(s.Angle_Range, 0, 360);
  LimitEnum(s.Color_CloneMethod, TPaintCoreCloneColorMethod::WithTransparency, d.Color_CloneMethod);
  LimitFlag(s.Grain_Randomize);
  s.Water_Flow = Limited(s.Water_Flow, 0, 100);
  LimitController(s.Water_FlowController, s.Water_FlowControllerInvert);
  s.Water_Rate = Limited(s.Water_Rate, 1, 75);
  LimitController(s.Water_RateController, s.Water_RateControllerInvert);
  s.Water_Fringe = Limited(s.Water_Fringe, 0, 50);
  LimitController(s.Well_ResatController, s.Well_ResatControllerInvert);
  LimitController(s.Well_BleedController, s.Well_BleedControllerInvert);
  LimitFlag(s.Jitter_ScaleWithSize);
}

TPaintCoreBrushSettings LoadBrushSettings(const void* Data, std::size_t Size) {
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  if (Data) std::memcpy(&s, Data, std::min(Size, sizeof(s)));
  SanitizeBrushSettings(s);
  return s;
}

}  // namespace velvorin
