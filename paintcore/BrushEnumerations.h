#pragma once
// Every value of the brush-setting enumerations and every brush type, method and
// category id described once: the value's own name, the name brush definition files
// write, and the caption the brush sections show. The engine's ranges and category
// names, the brush definition files, the brush sections and the clone options all read
// these tables; counts come from them. Each row is made from its enumerator, so a row
// cannot name the wrong value, and the checks below fail the build when a table and
// its enumeration part.
// Free of widgets and of the engine's objects: the interface may include it.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "paintcore/Types.h"
#include "platform/Enumerators.h"

namespace velvorin {

// The enumerations a brush setting holds (definition files store them by name).
enum class TBrushEnumKind : uint8_t {
  Controller,
  BrushShape,
  ImpastoDrawTo,
  ImpastoMethod,
  CloneMode,
  ColorVariation,
  CloneColorMethod,
  BrushProfile,
  ColoringBorderColor,
  StrokeAttribute
};

struct TBrushEnumValue {
  int32_t Value;
  std::string_view Name;     // the enumerator, "ColorAndDepth"
  std::string_view Written;  // in brush definition files, "Color-Depth"
  std::string_view Caption;  // in the brush sections (untranslated), "Color And Depth"
};

// A brush type, a brush method or a category of a method.
struct TBrushIdName {
  int32_t Id;
  std::string_view Written;                       // in brush definition files, "Mild-Cover"
  std::string_view Caption;                       // in the brush sections (untranslated), "Mild Cover"
  std::span<const TBrushIdName> Categories = {};  // a method's, in category id order
};

namespace brush_tables {

template <auto Value>
constexpr TBrushEnumValue Row(std::string_view Written, std::string_view Caption) {
  return {static_cast<int32_t>(Value), EnumeratorName<Value>(), Written, Caption};
}

// Row i is value i, and the enumeration names no value past the last row.
template <class TEnum, size_t Count>
constexpr bool Describes(const TBrushEnumValue (&Rows)[Count]) {
  for (size_t i = 0; i < Count; ++i)
    if (Rows[i].Value != static_cast<int32_t>(i) || Rows[i].Name.empty()) return false;
  return Count == EnumeratorCount<TEnum>();
}

// Row i is id i.
constexpr bool InIdOrder(std::span<const TBrushIdName> Rows) {
  for (size_t i = 0; i < Rows.size(); ++i)
    if (Rows[i].Id != static_cast<int32_t>(i)) return false;
  return true;
}

using C = TPaintCoreInputController;
inline constexpr TBrushEnumValue Controllers[] = {
    Row<C::None>("None", "None"),
    Row<C::Pressure>("Pressure", "Pressure"),
    Row<C::Random>("Random", "Random"),
    Row<C::Direction>("Direction", "Direction"),
    Row<C::Sequential>("Sequential", "Sequential"),
    Row<C::Speed>("Speed", "Speed"),
    Row<C::Grow>("Grow", "Growing"),
    Row<C::Shrink>("Shrink", "Shrinking"),
};
static_assert(Describes<TPaintCoreInputController>(Controllers));

using Shape = TPaintCoreBrushShape;
inline constexpr TBrushEnumValue BrushShapes[] = {
    Row<Shape::Circle>("Circle", "Circle"),
    Row<Shape::Square>("Square", "Square"),
};
static_assert(Describes<TPaintCoreBrushShape>(BrushShapes));

using DrawTo = TPaintCoreImpastoDrawTo;
inline constexpr TBrushEnumValue ImpastoDrawTos[] = {
    Row<DrawTo::Color>("Color", "Color"),
    Row<DrawTo::Depth>("Depth", "Depth"),
    Row<DrawTo::ColorAndDepth>("Color-Depth", "Color And Depth"),
};
static_assert(Describes<TPaintCoreImpastoDrawTo>(ImpastoDrawTos));

using Impasto = TPaintCoreImpastoMethod;
inline constexpr TBrushEnumValue ImpastoMethods[] = {
    Row<Impasto::Uniform>("Uniform", "Uniform"),
    Row<Impasto::Delete>("Delete", "Erase"),
};
static_assert(Describes<TPaintCoreImpastoMethod>(ImpastoMethods));

using Clone = TPaintCoreCloneMode;
inline constexpr TBrushEnumValue CloneModes[] = {
    Row<Clone::SourceAreaOnly>("SourceAreaOnly", "Default"),
    Row<Clone::RepeatEdgePixels>("RepeatEdgePixels", "Repeat Edge Pixels"),
    Row<Clone::RepeatSourcePixels>("RepeatSourcePixels", "Repeat Clone Source"),
};
static_assert(Describes<TPaintCoreCloneMode>(CloneModes));

using Variation = TPaintCoreColorVariation;
inline constexpr TBrushEnumValue ColorVariations[] = {
    Row<Variation::HSL>("HSL", "In HSL"),
    Row<Variation::RGB>("RGB", "In RGB"),
    Row<Variation::ColorSet>("ColorSet", "From Color Set"),
    Row<Variation::Gradient>("Gradient", "From Gradient"),
};
static_assert(Describes<TPaintCoreColorVariation>(ColorVariations));

using CloneColor = TPaintCoreCloneColorMethod;
inline constexpr TBrushEnumValue CloneColorMethods[] = {
    Row<CloneColor::ColorsOnly>("Colors Only", "Colors Only"),
    Row<CloneColor::WithTransparency>("With Transparency", "With Transparency"),
};
static_assert(Describes<TPaintCoreCloneColorMethod>(CloneColorMethods));

using Profile = TPaintCoreBrushProfile;
inline constexpr TBrushEnumValue BrushProfiles[] = {
    Row<Profile::Medium>("Medium Profile", "Medium Profile"),
    Row<Profile::Dull>("Dull Profile", "Dull Profile"),
    Row<Profile::Linear>("Linear Profile", "Linear Profile"),
    Row<Profile::WaterColor>("WaterColor Profile", "Watercolor Profile"),
    Row<Profile::PixelEdge>("1-Pixel Edge", "1-Pixel Edge"),
    Row<Profile::Soft>("Soft Profile", "Soft Profile"),
    Row<Profile::Flat>("Flat Profile", "Flat Profile"),
};
static_assert(Describes<TPaintCoreBrushProfile>(BrushProfiles));

using Border = TPaintCoreColoringBorderColor;
inline constexpr TBrushEnumValue ColoringBorderColors[] = {
    Row<Border::Black>("Black Color", "Black"),
    Row<Border::Gray>("Gray Color", "Gray"),
    Row<Border::Background>("Background Color", "Background Color"),
};
static_assert(Describes<TPaintCoreColoringBorderColor>(ColoringBorderColors));

using Stroke = TPaintCoreStrokeAttribute;
inline constexpr TBrushEnumValue StrokeAttributes[] = {
    Row<Stroke::None>("None", "Normal"),
    Row<Stroke::Darken>("Darken", "Darken"),
    Row<Stroke::Multiply>("Multiply", "Multiply"),
    Row<Stroke::Lighten>("Lighten", "Lighten"),
    Row<Stroke::Screen>("Screen", "Screen"),
    Row<Stroke::Difference>("Difference", "Difference"),
    Row<Stroke::Exclusion>("Exclusion", "Exclusion"),
    Row<Stroke::ColorBurn>("Color Burn", "Color Burn"),
    Row<Stroke::Substractive>("Substractive", "Linear Burn"),
    Row<Stroke::ColorDodge>("Color Dodge", "Color Dodge"),
    Row<Stroke::HardLight>("Hard Light", "Hard Light"),
    Row<Stroke::SoftLight>("Soft Light", "Soft Light"),
    Row<Stroke::Average>("Average", "Average"),
    Row<Stroke::Overlay>("Overlay", "Overlay"),
};
static_assert(Describes<TPaintCoreStrokeAttribute>(StrokeAttributes));
static_assert(std::size(StrokeAttributes) == PaintCoreStrokeAttributeCount);
static_assert(EnumeratorCount<TPaintCoreFeature>() == PaintCoreFeatureCount);

namespace T = PaintCoreTypeID;
inline constexpr TBrushIdName BrushTypes[] = {
    {T::Circular, "Circular", "Circular"},
    {T::Imagestamp, "Imagestamp", "Imagestamp"},
    {T::Captured, "Captured", "Captured"},
    {T::Airbrush, "Airbrush", "Airbrush"},
    {T::PixelAirbrush, "Pixel Airbrush", "Pixel Airbrush"},
    {T::Pixel, "Pixel", "Pixel"},
    {T::HairyBrush, "Hairy Brush", "Hairy Brush"},
    {T::Watercolor, "Watercolor", "Watercolor"},
};
static_assert(InIdOrder(BrushTypes));

inline constexpr TBrushIdName CoverCategories[] = {
    {0, "Flat Cover", "Flat"},
    {1, "Soft Cover", "Soft"},
    {2, "Grainy Flat Cover", "Grainy Flat"},
    {3, "Grainy Soft Cover", "Grainy Soft"},
    {4, "Grainy Edge Flat Cover", "Grainy Edge"},
    {5, "Grainy Hard Cover", "Grainy Hard"},
};
inline constexpr TBrushIdName MildCoverCategories[] = {
    {0, "Flat Mild-Cover", "Flat"},
    {1, "Soft Mild-Cover", "Soft"},
    {2, "Grainy Flat Mild-Cover", "Grainy Flat"},
    {3, "Grainy Soft Mild-Cover", "Grainy Soft"},
    {4, "Grainy Edge Flat Mild-Cover", "Grainy Edge"},
    {5, "Grainy Hard Mild-Cover", "Grainy Hard"},
};
inline constexpr TBrushIdName BuildUpCategories[] = {
    {0, "Flat Buildup", "Flat"},
    {1, "Soft Buildup", "Soft"},
    {2, "Grainy Flat Buildup", "Grainy Flat"},
    {3, "Grainy Soft Buildup", "Grainy Soft"},
    {4, "Grainy Edge Flat Buildup", "Grainy Edge"},
    {5, "Grainy Hard Buildup", "Grainy Hard"},
};
inline constexpr TBrushIdName EraserCategories[] = {
    {0, "Remove Soft Eraser", "Paint Remover Soft"},
    {1, "Background Soft Eraser", "Background Soft"},
    {2, "Grainy Soft Eraser", "Grainy Soft"},
};
inline constexpr TBrushIdName SmearCategories[] = {
    {0, "Flat Smear", "Flat"},
    {1, "Soft Smear", "Soft"},
    {2, "Grainy Flat Smear", "Grainy Flat"},
    {3, "Grainy Soft Smear", "Grainy Soft"},
};
inline constexpr TBrushIdName CloneCategories[] = {
    {0, "Flat Clone", "Flat"},
    {1, "Soft Clone", "Soft"},
    {2, "Grainy Flat Clone", "Grainy Flat"},
    {3, "Grainy Soft Clone", "Grainy Soft"},
};
inline constexpr TBrushIdName ColoringCategories[] = {
    {0, "Flat Coloring", "Flat"},
    {1, "Soft Coloring", "Soft"},
    {2, "Grainy Flat Coloring", "Grainy Flat"},
    {3, "Grainy Soft Coloring", "Grainy Soft"},
};
inline constexpr TBrushIdName WarpCategories[] = {
    {0, "Warp Warping", "Warp"},         {1, "Zoom In Warping", "Zoom In"},     {2, "Zoom Out Warping", "Zoom Out"},
    {3, "Twirl CW Warping", "Twirl CW"}, {4, "Twirl CCW Warping", "Twirl CCW"},
};
inline constexpr TBrushIdName OtherCategories[] = {
    {0, "Darken Other", "Darken"},
    {1, "Lighten Other", "Lighten"},
    {2, "Sharpen Other", "Sharpen"},
    {3, "Blur Other", "Blur"},
    {4, "Add Grain Other", "Add Grain"},
    {5, "Difference Other", "Difference"},
    {6, "Reduce Saturation Other", "Reduce Saturation"},
    {7, "Add Contrast Other", "Add Contrast"},
};

namespace M = PaintCoreMethodID;
inline constexpr TBrushIdName BrushMethods[] = {
    {M::Cover, "Cover", "Cover", CoverCategories},
    {M::MildCover, "Mild-Cover", "Mild Cover", MildCoverCategories},
    {M::BuildUp, "Buildup", "Buildup", BuildUpCategories},
    {M::Eraser, "Eraser", "Eraser", EraserCategories},
    {M::Smear, "Smear", "Smear", SmearCategories},
    {M::Clone, "Clone", "Clone", CloneCategories},
    {M::Coloring, "Coloring", "Colorize", ColoringCategories},
    {M::Warp, "Warping", "Warp", WarpCategories},
    {M::Other, "Other", "Other", OtherCategories},
};
static_assert(InIdOrder(BrushMethods));
static_assert(std::all_of(std::begin(BrushMethods), std::end(BrushMethods),
                          [](const TBrushIdName& Method) { return InIdOrder(Method.Categories); }));

}  // namespace brush_tables

// The values of a kind, row i being value i.
constexpr std::span<const TBrushEnumValue> BrushEnumValues(TBrushEnumKind Kind) {
  switch (Kind) {
    case TBrushEnumKind::Controller:
      return brush_tables::Controllers;
    case TBrushEnumKind::BrushShape:
      return brush_tables::BrushShapes;
    case TBrushEnumKind::ImpastoDrawTo:
      return brush_tables::ImpastoDrawTos;
    case TBrushEnumKind::ImpastoMethod:
      return brush_tables::ImpastoMethods;
    case TBrushEnumKind::CloneMode:
      return brush_tables::CloneModes;
    case TBrushEnumKind::ColorVariation:
      return brush_tables::ColorVariations;
    case TBrushEnumKind::CloneColorMethod:
      return brush_tables::CloneColorMethods;
    case TBrushEnumKind::BrushProfile:
      return brush_tables::BrushProfiles;
    case TBrushEnumKind::ColoringBorderColor:
      return brush_tables::ColoringBorderColors;
    case TBrushEnumKind::StrokeAttribute:
      return brush_tables::StrokeAttributes;
  }
  return {};
}

// Values of an enumeration kind; its last value is one below.
constexpr int32_t BrushEnumValueCount(TBrushEnumKind Kind) {
  return static_cast<int32_t>(BrushEnumValues(Kind).size());
}

// The value of the kind whose name is Name, letters compared without regard to ASCII
// case; -1 when none is.
int32_t FindBrushEnumName(TBrushEnumKind Kind, std::string_view Name);
// The captions of a kind's values in value order, as item texts.
std::vector<std::string> BrushEnumCaptions(TBrushEnumKind Kind);

// Brush types and methods, row i being id i.
inline constexpr std::span<const TBrushIdName> BrushTypeNames = brush_tables::BrushTypes;
inline constexpr std::span<const TBrushIdName> BrushMethodNames = brush_tables::BrushMethods;
inline constexpr int32_t BrushTypeCount = static_cast<int32_t>(BrushTypeNames.size());
inline constexpr int32_t BrushMethodCount = static_cast<int32_t>(BrushMethodNames.size());

// The row of an id among Rows; nullptr for an id outside them.
const TBrushIdName* FindBrushId(std::span<const TBrushIdName> Rows, int32_t Id);
// The categories of a method; empty for an unknown method.
std::span<const TBrushIdName> BrushCategoryNames(TPaintCoreMethod Method);

}  // namespace velvorin
