/*
 * Defines, as one compile-time table, every field of the packed brush-settings record with its
 * byte offset and width, its place in brush definition files, its kind, its range and its default.
 * Builder helpers fill each row's range from its kind, and static checks prove that the rows cover
 * the record in order without gaps. Get and Set reach a field through its offset, and Limited
 * brings a value into range. The settings code combines these three to read, sanitise and store
 * each field.
 */
#include "paintcore/BrushSettingFields.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace velvorin {

namespace {

using K = TBrushEnumKind;
using C = TPaintCoreInputController;

// Expands to three arguments: the field's name as text, its byte offset and its byte width. These
// fill the first three parameters of each helper below; an enumeration's width is that of its
// underlying type.
#define VV_FIELD(F)                                                  \
#F, static_cast < uint16_t>(offsetof(TPaintCoreBrushSettings, F)), \
      static_cast < uint8_t>(sizeof(TPaintCoreBrushSettings::F))

// A whole number that Limited clamps to [Min, Max]. Limited never reads the Enumeration member, so
// Controller merely fills it here, in Flag and in Id.
constexpr TBrushSettingField Number(std::string_view F, uint16_t O, uint8_t S, std::string_view E, std::string_view I,
                                    int32_t Min, int32_t Max, int32_t Default) {
  return {F, O, S, E, I, TBrushSettingKind::Integer, K::Controller, Min, Max, Default};
}
// An on/off value with range 0 to 1. Limited turns any nonzero value into 1, and every Flag row's
// Default is 0 or 1.
constexpr TBrushSettingField Flag(std::string_view F, uint16_t O, uint8_t S, std::string_view E, std::string_view I,
                                  int32_t Default) {
  return {F, O, S, E, I, TBrushSettingKind::Boolean, K::Controller, 0, 1, Default};
}
template <class E>
constexpr TBrushSettingField Enum(std::string_view F, uint16_t O, uint8_t S, std::string_view En, std::string_view I,
                                  K Kind, E Default) {
  // An enumeration's values are taken as 0 to count - 1, so with three values Max is 2.
  const int32_t last = BrushEnumValueCount(Kind) - 1;
  return {F, O, S, En, I, TBrushSettingKind::Enumeration, Kind, 0, last, static_cast<int32_t>(Default)};
}
// An enumeration of input controllers with None as the usual default; among these rows only Size
// and Opacity default to Pressure.
constexpr TBrushSettingField Controller(std::string_view F, uint16_t O, uint8_t S, std::string_view E,
                                        std::string_view I, C Default = C::None) {
  return Enum(F, O, S, E, I, K::Controller, Default);
}
// Type, method and category ids span the full 32-bit range with default 0, and Limited leaves them
// unchanged.
constexpr TBrushSettingField Id(std::string_view F, uint16_t O, uint8_t S, std::string_view E, std::string_view I,
                                TBrushSettingKind Kind) {
  return {F, O, S, E, I, Kind, K::Controller, INT32_MIN, INT32_MAX, 0};
}

// The hairy brush defines its bristle layout for Feature up to 100 and the watercolour
// brush its layer count for Rate 0 to 100 (25 to 125 layers), so those are the ranges.
constexpr TBrushSettingField Fields[] = {
    Number(VV_FIELD(Size_Size), "brush-parameters", "brush-size", 1, 999, 20),
    Number(VV_FIELD(Size_MinSize), "brush-parameters", "brush-minsize", 0, 100, 0),
    Controller(VV_FIELD(Size_Controller), "input-options", "size-controller", C::Pressure),
    Flag(VV_FIELD(Size_ControllerInvert), "input-options", "size-invert", 0),
    Number(VV_FIELD(Angle_Angle), "angle-parameters", "angle-angle", 0, 360, 0),
    Controller(VV_FIELD(Angle_Controller), "input-options", "angle-controller"),
    Flag(VV_FIELD(Angle_ControllerInvert), "input-options", "angle-invert", 0),
    Number(VV_FIELD(Shape_Ratio), "angle-parameters", "angle-ratio", 1, 100, 100),
    Enum(VV_FIELD(Shape_Shape), "brush-parameters", "brush-look", K::BrushShape, TPaintCoreBrushShape::Circle),
    Number(VV_FIELD(Spacing_Spacing), "spacing-parameters", "spacing-spacing", 1, 250, 50),
    Number(VV_FIELD(Spacing_MinSpacing), "spacing-parameters", "spacing-minspacing", 1, 20, 1),
    Number(VV_FIELD(Jitter_Rate), "jitter-parameters", "jitter-rate", 0, 250, 0),
    Controller(VV_FIELD(Jitter_Controller), "jitter-parameters", "jitter-controller"),
    Flag(VV_FIELD(Jitter_ControllerInvert), "jitter-parameters", "jitter-invert", 0),
    Number(VV_FIELD(Airbrush_Flow), "airbrush-parameters", "airbrush-flow", 1, 100, 50),
    Number(VV_FIELD(AirBrush_MinFlow), "airbrush-parameters", "airbrush-minflow", 0, 100, 0),
    Controller(VV_FIELD(AirBrush_Controller), "input-options", "flow-controller"),
    Flag(VV_FIELD(AirBrush_ControllerInvert), "input-options", "flow-invert", 0),
    Enum(VV_FIELD(Impasto_DrawTo), "impasto-parameters", "impasto-drawto", K::ImpastoDrawTo,
         TPaintCoreImpastoDrawTo::Color),
    Enum(VV_FIELD(Impasto_Method), "impasto-parameters", "impasto-method", K::ImpastoMethod,
         TPaintCoreImpastoMethod::Uniform),
    Flag(VV_FIELD(Impasto_Invert), "impasto-parameters", "impasto-invert", 0),
    Number(VV_FIELD(Impasto_Depth), "impasto-parameters", "impasto-depth", 0, 100, 50),
    Number(VV_FIELD(Impasto_Smooth), "impasto-parameters", "impasto-smoothing", 0, 100, 0),
    Controller(VV_FIELD(Impasto_DepthController), "input-options", "depth-controller"),
    Flag(VV_FIELD(Impasto_DepthControllerInvert), "input-options", "depth-invert", 0),
    Number(VV_FIELD(Well_Resat), "well-parameters", "well-resaturation", 0, 100, 100),
    Number(VV_FIELD(Well_Bleed), "well-parameters", "well-bleed", 0, 100, 0),
    Flag(VV_FIELD(Color_Clone), "cloning-parameters", "clone-color", 0),
    Enum(VV_FIELD(Color_CloneMode), "cloning-parameters", "clone-colormode", K::CloneMode,
         TPaintCoreCloneMode::RepeatEdgePixels),
    Enum(VV_FIELD(Color_Variation), "colorvariability-parameters", "colorvariability-type", K::ColorVariation,
         TPaintCoreColorVariation::HSL),
    Number(VV_FIELD(Color_VariationA), "colorvariability-parameters", "colorvariability-range1", 0, 100, 0),
    Number(VV_FIELD(Color_VariationB), "colorvariability-parameters", "colorvariability-range2", 0, 100, 0),
    Number(VV_FIELD(Color_VariationC), "colorvariability-parameters", "colorvariability-range3", 0, 100, 0),
    Controller(VV_FIELD(Color_Controller), "input-options", "color-controller"),
    Flag(VV_FIELD(Color_ControllerInvert), "input-options", "color-invert", 0),
    Enum(VV_FIELD(Clone_Mode), "cloning-parameters", "clone-mode", K::CloneMode, TPaintCoreCloneMode::SourceAreaOnly),
    Number(VV_FIELD(General_Feature), "brush-parameters", "brush-feature", 0, 100, 1),
    Controller(VV_FIELD(General_FeatureController), "input-options", "feature-controller"),
    Flag(VV_FIELD(General_FeatureControllerInvert), "input-options", "feature-invert", 0),
    Id(VV_FIELD(General_BrushType), "general-parameters", "general-brushtype", TBrushSettingKind::BrushType),
    Id(VV_FIELD(General_BrushMethod), "general-parameters", "general-method", TBrushSettingKind::BrushMethod),
    Id(VV_FIELD(General_BrushCategory), "general-parameters", "general-submethod", TBrushSettingKind::BrushCategory),
    Enum(VV_FIELD(General_Profile), "brush-parameters", "brush-quality", K::BrushProfile,
         TPaintCoreBrushProfile::Medium),
    Controller(VV_FIELD(ImageStamp_Controller), "input-options", "imagestamp-controller"),
    Flag(VV_FIELD(ImageStamp_ControllerInvert), "input-options", "imagestamp-invert", 0),
    Number(VV_FIELD(Opacity_Opacity), "general-parameters", "general-opacity", 1, 100, 100),
    Number(VV_FIELD(Opacity_MinOpacity), "general-parameters", "general-minopacity", 0, 100, 0),
    Controller(VV_FIELD(Opacity_Controller), "input-options", "opacity-controller", C::Pressure),
    Flag(VV_FIELD(Opacity_ControllerInvert), "input-options", "opacity-invert", 0),
    Number(VV_FIELD(Grain_Grain), "general-parameters", "general-grain", 0, 100, 100),
    Controller(VV_FIELD(Grain_Controller), "input-options", "grain-controller"),
    Flag(VV_FIELD(Grain_ControllerInvert), "input-options", "grain-invert", 0),
    Flag(VV_FIELD(General_AntiAlias), "general-parameters", "general-antialias", 1),
    Number(VV_FIELD(HairyBrush_BristleSize), "bristle-parameters", "bristle-size", 2, 50, 2),
    Number(VV_FIELD(HairyBrush_Clumpiness), "bristle-parameters", "bristle-clumpiness", 0, 50, 0),
    Enum(VV_FIELD(HairyBrush_BristleProfile), "bristle-parameters", "bristle-profile", K::BrushProfile,
         TPaintCoreBrushProfile::Dull),
    Number(VV_FIELD(Well_Dryout), "well-parameters", "well-dryout", 1, 3000, 3000),
    Number(VV_FIELD(Coloring_Tolerance), "coloring-parameters", "coloring-tolerance", 0, 100, 50),
    Enum(VV_FIELD(Coloring_BorderColor), "coloring-parameters", "coloring-border", K::ColoringBorderColor,
         TPaintCoreColoringBorderColor::Black),
    Controller(VV_FIELD(Impasto_SmoothController), "input-options", "smoothing-controller"),
    Flag(VV_FIELD(Impasto_SmoothControllerInvert), "input-options", "smoothing-invert", 0),
    Enum(VV_FIELD(Stroke_Attribute), "stroke-parameters", "stroke-mode", K::StrokeAttribute,
         TPaintCoreStrokeAttribute::None),
    Number(VV_FIELD(Stroke_Opacity), "stroke-parameters", "stroke-opacity", 1, 100, 100),
    Number(VV_FIELD(Airbrush_Pressure), "airbrush-parameters", "airbrush-pressure", 1, 100, 50),
    Flag(VV_FIELD(Color_VariationLegacy), "colorvariability-parameters", "colorvariability-legacy", 0),
    Controller(VV_FIELD(Stroke_OpacityController), "input-options", "strokeopacity-controller"),
    Flag(VV_FIELD(Stroke_OpacityControllerInvert), "input-options", "strokeopacity-invert", 0),
    Flag(VV_FIELD(General_PickupUnderlaying), "general-parameters", "general-pickupunderlaying", 1),
    Number(VV_FIELD(Angle_Range), "angle-parameters", "angle-range", 0, 360, 360),
    Enum(VV_FIELD(Color_CloneMethod), "cloning-parameters", "clone-colormethod", K::CloneColorMethod,
         TPaintCoreCloneColorMethod::WithTransparency),
    Flag(VV_FIELD(Grain_Randomize), "general-parameters", "general-randomizegrain", 0),
    Number(VV_FIELD(Water_Flow), "water-parameters", "water-flow", 0, 100, 50),
    Controller(VV_FIELD(Water_FlowController), "input-options", "waterflow-controller"),
    Flag(VV_FIELD(Water_FlowControllerInvert), "input-options", "waterflow-invert", 0),
    Number(VV_FIELD(Water_Rate), "water-parameters", "water-rate", 0, 100, 50),
    Controller(VV_FIELD(Water_RateController), "input-options", "waterrate-controller"),
    Flag(VV_FIELD(Water_RateControllerInvert), "input-options", "waterrate-invert", 0),
    Number(VV_FIELD(Water_Fringe), "water-parameters", "water-fringe", 0, 50, 25),
    Controller(VV_FIELD(Well_ResatController), "well-parameters", "resaturation-controller"),
    Flag(VV_FIELD(Well_ResatControllerInvert), "well-parameters", "resaturation-invert", 0),
    Controller(VV_FIELD(Well_BleedController), "well-parameters", "bleed-controller"),
    Flag(VV_FIELD(Well_BleedControllerInvert), "well-parameters", "bleed-invert", 0),
    Flag(VV_FIELD(Jitter_ScaleWithSize), "jitter-parameters", "jitter-scalewithsize", 1),
};

#undef VV_FIELD

// Counts the rows, so adding a record field means adding a row and raising this number together.
static_assert(std::size(Fields) == 83);

// The fields follow each other without a gap and end with the record.
constexpr bool TilesTheRecord() {
  // Walks the rows in order, and each must start where the previous one ended: Size_Size sits at 0
  // with width 2, then Size_MinSize at 2. A row that is missing, out of order or of the wrong
  // width fails the build.
  size_t next = 0;
  for (const TBrushSettingField& f : Fields) {
    if (f.Offset != next) return false;
    next += f.Size;
  }
  // The last row must end exactly at the record's size, 98 bytes.
  return next == sizeof(TPaintCoreBrushSettings);
}
// Evaluated at compile time, so the table and the record cannot drift apart unnoticed.
static_assert(TilesTheRecord());

}  // namespace

// Reads through the offset with memcpy, since fields in the packed record may sit at any byte.
// 1-byte and 2-byte fields come back unsigned (0 to 255, 0 to 65535), and 4-byte fields come back
// signed.
int32_t TBrushSettingField::Get(const TPaintCoreBrushSettings& Settings) const {
  const auto* p = reinterpret_cast<const uint8_t*>(&Settings) + Offset;
  switch (Size) {
    case 1:
      return *p;
    case 2: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    default: {
      int32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

// Stores only the low bytes of Value: 300 into a 1-byte field becomes 44, and -1 into a 2-byte
// field becomes 65535. Callers keep values within the field's width, as Limited does for the
// table's ranges.
void TBrushSettingField::Set(TPaintCoreBrushSettings& Settings, int32_t Value) const {
  auto* p = reinterpret_cast<uint8_t*>(&Settings) + Offset;
  switch (Size) {
    case 1:
      *p = static_cast<uint8_t>(Value);
      break;
    case 2: {
      const auto v = static_cast<uint16_t>(Value);
      std::memcpy(p, &v, 2);
      break;
    }
    // Four-byte fields take Value as it is, sign included.
    default:
      std::memcpy(p, &Value, 4);
  }
}

// Chooses the rule by the row's kind, never by its width.
int32_t TBrushSettingField::Limited(int32_t Value) const {
  switch (Kind) {
    case TBrushSettingKind::Integer:
      // Spacing_Spacing 0 becomes 1, and Well_Dryout 5000 becomes 3000.
      return std::clamp(Value, Min, Max);
    case TBrushSettingKind::Boolean:
      // A flag stored as 7 reads as 1.
      return Value != 0 ? 1 : 0;
    case TBrushSettingKind::Enumeration:
      // An out-of-range value becomes the row's default rather than the nearest end, so
      // Impasto_DrawTo past its last value becomes Color.
      return Value >= Min && Value <= Max ? Value : Default;
    default:
      return Value;
  }
}

// The array converts to a span over all 83 rows, in record order.
std::span<const TBrushSettingField> BrushSettingFields() { return Fields; }

// Linear, exact and case-sensitive search on the record name, as string_view equality is; the
// first match wins.
const TBrushSettingField* FindBrushSettingField(std::string_view Field) {
  for (const TBrushSettingField& f : Fields)
    if (f.Field == Field) return &f;
  return nullptr;
}

}  // namespace velvorin
