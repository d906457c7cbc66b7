/*
 * Nothing here runs. Positions are 16.16 fixed-point integers or floats. Brush types, methods and
 * categories are plain int32_t values named by constant IDs. Options and features are enumerations
 * gathered into TEnumSet sets. Failures are reported by three exception classes: two derive from
 * std::runtime_error and one from std::logic_error.
 */
#pragma once
// The paint engine's scalar types, enumerations and feature set.
#include <cstdint>
#include <stdexcept>

#include "document/MirrorMode.h"
#include "platform/EnumSet.h"

namespace velvorin {

// 16.16 fixed point; angles in degrees (180.0 = 0xB40000).
using TPaintCoreFixed = int32_t;
// The fixed-point value of 1.0: a fixed value is the real number times 65536, so 1.5 is 98304 and
// the low 16 bits hold the fraction.
inline constexpr TPaintCoreFixed PaintCoreFixedOne = 65536;

struct TPaintCoreFixedPoint {
  TPaintCoreFixed X = 0;
  TPaintCoreFixed Y = 0;
  // Defaulted member-wise comparison: two points are equal only when both X and Y match.
  friend bool operator==(const TPaintCoreFixedPoint&, const TPaintCoreFixedPoint&) = default;
};

struct TPaintCoreFloatPoint {
  float X = 0;
  float Y = 0;
  // Exact float comparison with no tolerance, so points that differ by rounding compare unequal.
  friend bool operator==(const TPaintCoreFloatPoint&, const TPaintCoreFloatPoint&) = default;
};

using TPaintCoreType = int32_t;
using TPaintCoreMethod = int32_t;
using TPaintCoreCategory = int32_t;

enum class TPaintCoreQuality : uint8_t { Linear, Nearest };
enum class TPaintCoreFlipDirection : uint8_t { None, Vertical, Horizontal, VerticalHorizontal };
enum class TPaintCoreInputController : uint8_t { None, Pressure, Random, Direction, Sequential, Speed, Grow, Shrink };
enum class TPaintCoreBrushShape : uint8_t { Circle, Square };
enum class TPaintCoreBrushProfile : uint8_t { Medium, Dull, Linear, WaterColor, PixelEdge, Soft, Flat };
enum class TPaintCoreImpastoDrawTo : uint8_t { Color, Depth, ColorAndDepth };
enum class TPaintCoreImpastoMethod : uint8_t { Uniform, Delete };
enum class TPaintCoreCloneMode : uint8_t { SourceAreaOnly, RepeatEdgePixels, RepeatSourcePixels };
enum class TPaintCoreColorVariation : uint8_t { HSL, RGB, ColorSet, Gradient };
enum class TPaintCoreColoringBorderColor : uint8_t { Black, Gray, Background };
enum class TPaintCoreStrokeAttribute : uint8_t {
  None,
  Darken,
  Multiply,
  Lighten,
  Screen,
  Difference,
  Exclusion,
  ColorBurn,
  Substractive,
  ColorDodge,
  HardLight,
  SoftLight,
  Average,
  Overlay
};
// Must equal the number of TPaintCoreStrokeAttribute values, 14 from None to Overlay, so adding a
// value needs this raised too.
inline constexpr int PaintCoreStrokeAttributeCount = 14;
enum class TPaintCoreCloneColorMethod : uint8_t { ColorsOnly, WithTransparency };
enum class TPaintCorePaintSpacing : uint8_t { Default, Ignore };
enum class TPaintCorePaintSettingsOption : uint8_t {
  Undo,
  ExpandLayer,
  ReleaseBrushData,
  ReleaseCapturedData,
  ReleasePaperData,
  ReleaseImagestampData,
  ReleaseCloneDocument
};
using TPaintCorePaintSettingsOptions = TEnumSet<TPaintCorePaintSettingsOption>;

enum class TPaintCoreFeature : uint8_t {
  Size,
  MinSize,
  Opacity,
  Grain,
  Resat,
  Bleed,
  Jitter,
  Flow,
  Profile,
  Shape,
  Angle,
  Feature,
  Spacing,
  Impasto,
  Method,
  Category,
  ColorVariation,
  AntiAlias,
  Bristles,
  Dryout,
  Coloring,
  StrokeAttribute,
  Pressure,
  PickupUnderlaying,
  Water,
  Imagestamp,
  Captured,
  SizeExpression,
  OpacityExpression,
  AngleExpression,
  JitterExpression,
  AirbrushExpression,
  ImpastoExpression,
  GrainExpression,
  FeatureExpression,
  ImagestampExpression,
  StrokeAttributeExpression,
  WaterExpression,
  BleedExpression,
  ResatExpression,
  CloneColor,
  Smooth,
  SmoothExpression,
  ImpastoMethod,
  ImpastoDepth
};
// Must equal the number of TPaintCoreFeature values, 45 from Size to ImpastoDepth, which is one
// past the last enumerator's value.
inline constexpr int PaintCoreFeatureCount = 45;
using TPaintCoreFeatures = TEnumSet<TPaintCoreFeature>;

// The mirror axis an area was painted for (1 upward); 255 for whole-document repaints.
using TPaintCorePaintSettingsRepaintAxis = uint8_t;
// The axis type is uint8_t, so a real mirror axis must stay below 255 to remain distinct from this
// marker.
inline constexpr TPaintCorePaintSettingsRepaintAxis PaintCoreNoAxis = 255;

// Fixed IDs of the brush types and brush methods.
namespace PaintCoreTypeID {
// These are plain int32_t constants, not an enumeration, so any int32_t is accepted as a
// TPaintCoreType and a value outside 0 to 7 is not rejected here.
inline constexpr TPaintCoreType Circular = 0, Imagestamp = 1, Captured = 2, Airbrush = 3, PixelAirbrush = 4,
                                Pixel = 5, HairyBrush = 6, Watercolor = 7;
}
namespace PaintCoreMethodID {
// Ordinary int32_t values as well; Other, 8, is the last of the nine methods.
inline constexpr TPaintCoreMethod Cover = 0, MildCover = 1, BuildUp = 2, Eraser = 3, Smear = 4, Clone = 5,
                                  Coloring = 6, Warp = 7, Other = 8;
}

// A kernel or procedure met a pixel format it has no path for.
class EPaintCoreNotImplemented : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// An operation called in a state that does not allow it.
class EPaintCoreInvalidOperation : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
// A value the engine has no procedure for.
class EPaintCoreNotSupported : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velvorin
