#include "presets/brushes/BrushVariantXMLParser.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "presets/brushes/BrushId.h"
#include "presets/brushes/BrushXMLMapping.h"
#include "presets/libraries/PresetId.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

namespace {

using TNames = std::span<const std::string_view>;

constexpr std::array<std::string_view, 8> ControllerNames = {
    "None", "Pressure", "Random", "Direction", "Sequential", "Speed", "Grow", "Shrink"};
constexpr std::array<std::string_view, 2> ShapeNames = {"Circle", "Square"};
constexpr std::array<std::string_view, 3> DrawToWritten = {"Color", "Depth", "Color-Depth"};
constexpr std::array<std::string_view, 3> DrawToNames = {"Color", "Depth", "ColorAndDepth"};
constexpr std::array<std::string_view, 2> ImpastoMethodNames = {"Uniform", "Delete"};
constexpr std::array<std::string_view, 3> CloneModeNames = {"SourceAreaOnly", "RepeatEdgePixels",
                                                            "RepeatSourcePixels"};
constexpr std::array<std::string_view, 4> VariationNames = {"HSL", "RGB", "ColorSet", "Gradient"};
constexpr std::array<std::string_view, 2> CloneMethodWritten = {"Colors Only", "With Transparency"};
constexpr std::array<std::string_view, 2> CloneMethodNames = {"ColorsOnly", "WithTransparency"};
constexpr std::array<std::string_view, 7> ProfileWritten = {
    "Medium Profile", "Dull Profile", "Linear Profile", "WaterColor Profile", "1-Pixel Edge", "Soft Profile",
    "Flat Profile"};
constexpr std::array<std::string_view, 7> ProfileNames = {"Medium", "Dull",  "Linear", "WaterColor",
                                                          "PixelEdge", "Soft", "Flat"};
constexpr std::array<std::string_view, 3> BorderWritten = {"Black Color", "Gray Color", "Background Color"};
constexpr std::array<std::string_view, 3> BorderNames = {"Black", "Gray", "Background"};
constexpr std::array<std::string_view, 14> StrokeWritten = {
    "None",        "Darken",     "Multiply",   "Lighten",    "Screen",     "Difference", "Exclusion",
    "Color Burn",  "Substractive", "Color Dodge", "Hard Light", "Soft Light", "Average",    "Overlay"};
constexpr std::array<std::string_view, 14> StrokeNames = {
    "None",      "Darken",       "Multiply",  "Lighten",   "Screen",    "Difference", "Exclusion",
    "ColorBurn", "Substractive", "ColorDodge", "HardLight", "SoftLight", "Average",    "Overlay"};

// Every occurrence of What removed, letters compared without regard to ASCII case.
std::string RemoveAll(std::string_view Text, std::string_view What) {
  const std::string lower = AsciiLowerCase(std::string(Text));
  const std::string what = AsciiLowerCase(std::string(What));
  std::string result;
  size_t from = 0;
  for (size_t at = lower.find(what); at != std::string::npos; at = lower.find(what, from)) {
    result.append(Text.substr(from, at - from));
    from = at + what.size();
  }
  result.append(Text.substr(from));
  return result;
}

// Turns a stored name into the enumeration's own identifier form.
std::string Normalized(TBrushEnumKind Kind, std::string_view Text) {
  switch (Kind) {
    case TBrushEnumKind::ImpastoDrawTo:
      return SameAsciiText(Text, "Color-Depth") ? std::string("ColorAndDepth") : std::string(Text);
    case TBrushEnumKind::CloneColorMethod:
    case TBrushEnumKind::StrokeAttribute:
      return RemoveAll(Text, " ");
    case TBrushEnumKind::BrushProfile: {
      std::string name = RemoveAll(Text, " Profile");
      return SameAsciiText(name, "1-Pixel Edge") ? std::string("PixelEdge") : name;
    }
    case TBrushEnumKind::ColoringBorderColor:
      return RemoveAll(Text, " Color");
    default:
      return std::string(Text);
  }
}

TNames Identifiers(TBrushEnumKind Kind) {
  switch (Kind) {
    case TBrushEnumKind::Controller: return ControllerNames;
    case TBrushEnumKind::BrushShape: return ShapeNames;
    case TBrushEnumKind::ImpastoDrawTo: return DrawToNames;
    case TBrushEnumKind::ImpastoMethod: return ImpastoMethodNames;
    case TBrushEnumKind::CloneMode: return CloneModeNames;
    case TBrushEnumKind::ColorVariation: return VariationNames;
    case TBrushEnumKind::CloneColorMethod: return CloneMethodNames;
    case TBrushEnumKind::BrushProfile: return ProfileNames;
    case TBrushEnumKind::ColoringBorderColor: return BorderNames;
    case TBrushEnumKind::StrokeAttribute: return StrokeNames;
  }
  return {};
}

TNames WrittenNames(TBrushEnumKind Kind) {
  switch (Kind) {
    case TBrushEnumKind::ImpastoDrawTo: return DrawToWritten;
    case TBrushEnumKind::CloneColorMethod: return CloneMethodWritten;
    case TBrushEnumKind::BrushProfile: return ProfileWritten;
    case TBrushEnumKind::ColoringBorderColor: return BorderWritten;
    case TBrushEnumKind::StrokeAttribute: return StrokeWritten;
    default: return Identifiers(Kind);
  }
}

}  // namespace

TXMLDefinition TBrushVariantXMLParser::GetDefinition() {
  return {Format("<!-- Velvorin %s Brush Definition -->", GetMajorMinorVersion()), "Velvorin-Brush-Definition"};
}

int32_t TBrushVariantXMLParser::ReadInteger(std::string_view Entry, std::string_view Item, int32_t Default,
                                            int32_t Min, int32_t Max) const {
  int64_t value = Default;
  const TXMLEntry* entry = GetEntry(Entry);
  const TXMLItem* item = entry ? entry->FindItem(Item, StrictMode()) : nullptr;
  // Clamped as the number it is: a huge value must not wrap into the range.
  if (item && !xml::TryStrToInt64(item->FValue, value)) value = Default;
  return static_cast<int32_t>(std::clamp<int64_t>(value, Min, Max));
}

TGUID TBrushVariantXMLParser::ReadGUID(std::string_view Entry, std::string_view Item, const TGUID& Default,
                                       bool Convert) const {
  const std::string text = ReadString(Entry, Item, "");
  if (const auto id = StringToId(text)) return *id;
  int64_t number;
  if (Convert && xml::TryStrToInt64(text, number) && number >= std::numeric_limits<int32_t>::min() &&
      number <= std::numeric_limits<uint32_t>::max())
    return MakeBrushID(static_cast<uint32_t>(number));
  return Default;
}

int32_t TBrushVariantXMLParser::ReadEnumeration(TBrushEnumKind Kind, std::string_view Entry,
                                                std::string_view Item, int32_t Default) const {
  const std::string text = ReadString(Entry, Item, "");
  if (text.empty()) return Default;
  const std::string name = Normalized(Kind, text);
  const TNames names = Identifiers(Kind);
  for (size_t i = 0; i < names.size(); ++i)
    if (SameAsciiText(names[i], name)) return static_cast<int32_t>(i);
  return Default;
}

std::string TBrushVariantXMLParser::EnumerationName(TBrushEnumKind Kind, int32_t Value) {
  const TNames names = WrittenNames(Kind);
  if (Value < 0 || static_cast<size_t>(Value) >= names.size()) return {};
  return std::string(names[static_cast<size_t>(Value)]);
}

void TBrushVariantXMLParser::WriteEnumeration(TBrushEnumKind Kind, std::string_view Entry, std::string_view Item,
                                              int32_t Value) {
  WriteString(Entry, Item, EnumerationName(Kind, Value));
}

namespace {
template <class TEnum>
TEnum ReadAs(const TBrushVariantXMLParser& Parser, TBrushEnumKind Kind, std::string_view Entry,
             std::string_view Item, TEnum Default) {
  return static_cast<TEnum>(Parser.ReadEnumeration(Kind, Entry, Item, static_cast<int32_t>(Default)));
}
}  // namespace

TPaintCoreInputController TBrushVariantXMLParser::ReadController(std::string_view Entry, std::string_view Item,
                                                                 TPaintCoreInputController Default) const {
  return ReadAs(*this, TBrushEnumKind::Controller, Entry, Item, Default);
}
TPaintCoreBrushShape TBrushVariantXMLParser::ReadBrushShape(std::string_view Entry, std::string_view Item,
                                                            TPaintCoreBrushShape Default) const {
  return ReadAs(*this, TBrushEnumKind::BrushShape, Entry, Item, Default);
}
TPaintCoreImpastoDrawTo TBrushVariantXMLParser::ReadImpastoDrawTo(std::string_view Entry, std::string_view Item,
                                                                  TPaintCoreImpastoDrawTo Default) const {
  return ReadAs(*this, TBrushEnumKind::ImpastoDrawTo, Entry, Item, Default);
}
TPaintCoreImpastoMethod TBrushVariantXMLParser::ReadImpastoMethod(std::string_view Entry, std::string_view Item,
                                                                  TPaintCoreImpastoMethod Default) const {
  return ReadAs(*this, TBrushEnumKind::ImpastoMethod, Entry, Item, Default);
}
TPaintCoreCloneMode TBrushVariantXMLParser::ReadCloneMode(std::string_view Entry, std::string_view Item,
                                                          TPaintCoreCloneMode Default) const {
  return ReadAs(*this, TBrushEnumKind::CloneMode, Entry, Item, Default);
}
TPaintCoreColorVariation TBrushVariantXMLParser::ReadColorVariation(std::string_view Entry, std::string_view Item,
                                                                    TPaintCoreColorVariation Default) const {
  return ReadAs(*this, TBrushEnumKind::ColorVariation, Entry, Item, Default);
}
TPaintCoreCloneColorMethod TBrushVariantXMLParser::ReadCloneColorMethod(
    std::string_view Entry, std::string_view Item, TPaintCoreCloneColorMethod Default) const {
  return ReadAs(*this, TBrushEnumKind::CloneColorMethod, Entry, Item, Default);
}
TPaintCoreBrushProfile TBrushVariantXMLParser::ReadBrushProfile(std::string_view Entry, std::string_view Item,
                                                                TPaintCoreBrushProfile Default) const {
  return ReadAs(*this, TBrushEnumKind::BrushProfile, Entry, Item, Default);
}
TPaintCoreColoringBorderColor TBrushVariantXMLParser::ReadColoringBorderColor(
    std::string_view Entry, std::string_view Item, TPaintCoreColoringBorderColor Default) const {
  return ReadAs(*this, TBrushEnumKind::ColoringBorderColor, Entry, Item, Default);
}
TPaintCoreStrokeAttribute TBrushVariantXMLParser::ReadStrokeAttribute(std::string_view Entry, std::string_view Item,
                                                                      TPaintCoreStrokeAttribute Default) const {
  return ReadAs(*this, TBrushEnumKind::StrokeAttribute, Entry, Item, Default);
}

int32_t TBrushVariantXMLParser::ReadBrushType(std::string_view Entry, std::string_view Item,
                                              int32_t Default) const {
  const std::string name = ReadString(Entry, Item, "");
  return name.empty() ? Default : TBrushTypeXMLMapping::BrushTypeFromName(name, Default);
}

int32_t TBrushVariantXMLParser::ReadBrushMethod(std::string_view Entry, std::string_view Item,
                                                int32_t Default) const {
  const std::string name = ReadString(Entry, Item, "");
  return name.empty() ? Default : TBrushMethodXMLMapping::BrushMethodFromName(name, Default);
}

int32_t TBrushVariantXMLParser::ReadBrushCategory(std::string_view Entry, std::string_view Item, int32_t Method,
                                                  int32_t Default) const {
  const std::string name = ReadString(Entry, Item, "");
  return name.empty() ? Default : TBrushCategoryXMLMapping::BrushCategoryFromName(Method, name, Default);
}

void TBrushVariantXMLParser::WriteBrushType(std::string_view Entry, std::string_view Item, int32_t Value) {
  WriteString(Entry, Item, TBrushTypeXMLMapping::BrushTypeToName(Value));
}

void TBrushVariantXMLParser::WriteBrushMethod(std::string_view Entry, std::string_view Item, int32_t Value) {
  WriteString(Entry, Item, TBrushMethodXMLMapping::BrushMethodToName(Value));
}

void TBrushVariantXMLParser::WriteBrushCategory(std::string_view Entry, std::string_view Item, int32_t Method,
                                                int32_t Value) {
  WriteString(Entry, Item, TBrushCategoryXMLMapping::BrushCategoryToName(Method, Value));
}

}  // namespace velvorin
