#pragma once
// One brush variant: a packed 98-byte record stored byte for byte in brush libraries
// and recordings. Fields are only ever added at the end; a shorter stored block is
// laid over the defaults.
#include <cstddef>
#include <cstdint>

#include "paintcore/Types.h"

namespace velvorin {

#pragma pack(push, 1)
struct TPaintCoreBrushSettings {
  uint16_t Size_Size;
  uint8_t Size_MinSize;
  TPaintCoreInputController Size_Controller;
  uint8_t Size_ControllerInvert;
  uint16_t Angle_Angle;
  TPaintCoreInputController Angle_Controller;
  uint8_t Angle_ControllerInvert;
  uint8_t Shape_Ratio;
  TPaintCoreBrushShape Shape_Shape;
  uint8_t Spacing_Spacing;
  uint8_t Spacing_MinSpacing;
  uint8_t Jitter_Rate;
  TPaintCoreInputController Jitter_Controller;
  uint8_t Jitter_ControllerInvert;
  uint8_t Airbrush_Flow;
  uint8_t AirBrush_MinFlow;
  TPaintCoreInputController AirBrush_Controller;
  uint8_t AirBrush_ControllerInvert;
  TPaintCoreImpastoDrawTo Impasto_DrawTo;
  TPaintCoreImpastoMethod Impasto_Method;
  uint8_t Impasto_Invert;
  uint8_t Impasto_Depth;
  uint8_t Impasto_Smooth;
  TPaintCoreInputController Impasto_DepthController;
  uint8_t Impasto_DepthControllerInvert;
  uint8_t Well_Resat;
  uint8_t Well_Bleed;
  uint8_t Color_Clone;
  TPaintCoreCloneMode Color_CloneMode;
  TPaintCoreColorVariation Color_Variation;
  uint8_t Color_VariationA;
  uint8_t Color_VariationB;
  uint8_t Color_VariationC;
  TPaintCoreInputController Color_Controller;
  uint8_t Color_ControllerInvert;
  TPaintCoreCloneMode Clone_Mode;
  uint8_t General_Feature;
  TPaintCoreInputController General_FeatureController;
  uint8_t General_FeatureControllerInvert;
  TPaintCoreType General_BrushType;
  TPaintCoreMethod General_BrushMethod;
  TPaintCoreCategory General_BrushCategory;
  TPaintCoreBrushProfile General_Profile;
  TPaintCoreInputController ImageStamp_Controller;
  uint8_t ImageStamp_ControllerInvert;
  uint8_t Opacity_Opacity;
  uint8_t Opacity_MinOpacity;
  TPaintCoreInputController Opacity_Controller;
  uint8_t Opacity_ControllerInvert;
  uint8_t Grain_Grain;
  TPaintCoreInputController Grain_Controller;
  uint8_t Grain_ControllerInvert;
  uint8_t General_AntiAlias;
  uint16_t HairyBrush_BristleSize;
  uint16_t HairyBrush_Clumpiness;
  TPaintCoreBrushProfile HairyBrush_BristleProfile;
  uint16_t Well_Dryout;
  uint8_t Coloring_Tolerance;
  TPaintCoreColoringBorderColor Coloring_BorderColor;
  TPaintCoreInputController Impasto_SmoothController;
  uint8_t Impasto_SmoothControllerInvert;
  TPaintCoreStrokeAttribute Stroke_Attribute;
  uint8_t Stroke_Opacity;
  uint8_t Airbrush_Pressure;
  uint8_t Color_VariationLegacy;
  TPaintCoreInputController Stroke_OpacityController;
  uint8_t Stroke_OpacityControllerInvert;
  uint8_t General_PickupUnderlaying;
  uint16_t Angle_Range;
  TPaintCoreCloneColorMethod Color_CloneMethod;
  uint8_t Grain_Randomize;
  uint8_t Water_Flow;
  TPaintCoreInputController Water_FlowController;
  uint8_t Water_FlowControllerInvert;
  uint8_t Water_Rate;
  TPaintCoreInputController Water_RateController;
  uint8_t Water_RateControllerInvert;
  uint8_t Water_Fringe;
  TPaintCoreInputController Well_ResatController;
  uint8_t Well_ResatControllerInvert;
  TPaintCoreInputController Well_BleedController;
  uint8_t Well_BleedControllerInvert;
  uint8_t Jitter_ScaleWithSize;
};
#pragma pack(pop)

inline constexpr std::size_t PaintCoreBrushSettingsSize = 98;
static_assert(sizeof(TPaintCoreBrushSettings) == PaintCoreBrushSettingsSize);
static_assert(offsetof(TPaintCoreBrushSettings, Angle_Angle) == 5);
static_assert(offsetof(TPaintCoreBrushSettings, Shape_Ratio) == 9);
static_assert(offsetof(TPaintCoreBrushSettings, Airbrush_Flow) == 16);
static_assert(offsetof(TPaintCoreBrushSettings, Impasto_DrawTo) == 20);
static_assert(offsetof(TPaintCoreBrushSettings, Well_Resat) == 27);
static_assert(offsetof(TPaintCoreBrushSettings, Clone_Mode) == 37);
static_assert(offsetof(TPaintCoreBrushSettings, General_BrushType) == 41);
static_assert(offsetof(TPaintCoreBrushSettings, General_BrushMethod) == 45);
static_assert(offsetof(TPaintCoreBrushSettings, General_BrushCategory) == 49);
static_assert(offsetof(TPaintCoreBrushSettings, General_Profile) == 53);
static_assert(offsetof(TPaintCoreBrushSettings, Opacity_Opacity) == 56);
static_assert(offsetof(TPaintCoreBrushSettings, Grain_Grain) == 60);
static_assert(offsetof(TPaintCoreBrushSettings, General_AntiAlias) == 63);
static_assert(offsetof(TPaintCoreBrushSettings, HairyBrush_BristleSize) == 64);
static_assert(offsetof(TPaintCoreBrushSettings, HairyBrush_BristleProfile) == 68);
static_assert(offsetof(TPaintCoreBrushSettings, Well_Dryout) == 69);
static_assert(offsetof(TPaintCoreBrushSettings, Stroke_Attribute) == 75);
static_assert(offsetof(TPaintCoreBrushSettings, General_PickupUnderlaying) == 81);
static_assert(offsetof(TPaintCoreBrushSettings, Angle_Range) == 82);
static_assert(offsetof(TPaintCoreBrushSettings, Color_CloneMethod) == 84);
static_assert(offsetof(TPaintCoreBrushSettings, Water_Flow) == 86);
static_assert(offsetof(TPaintCoreBrushSettings, Water_Fringe) == 92);
static_assert(offsetof(TPaintCoreBrushSettings, Well_ResatController) == 93);
static_assert(offsetof(TPaintCoreBrushSettings, Jitter_ScaleWithSize) == 97);

// Every one of the 98 bytes set to the brush defaults (the field table's defaults).
TPaintCoreBrushSettings DefaultBrushSettings();
void AssignBrushSettings(TPaintCoreBrushSettings& Dest, const TPaintCoreBrushSettings& Source);

// Limits every size, percentage, enumeration and flag to the range the field table
// gives, so a hostile or damaged brush file or recording cannot reach a division by
// zero or an enumeration value without a procedure; an enumeration value outside its
// values becomes the field's default. Brush type, method and category IDs are left
// alone: unknown ones are refused where they are looked up.
void SanitizeBrushSettings(TPaintCoreBrushSettings& Settings);

// A stored block of Size bytes: the defaults, overlaid with what the block holds (at
// most 98 bytes), then sanitised.
TPaintCoreBrushSettings LoadBrushSettings(const void* Data, std::size_t Size);

}  // namespace velvorin
