#include "presets/brushes/BrushXMLMapping.h"

#include <array>
#include <span>

#include "platform/AsciiText.h"
#include "services/Log.h"

namespace velvorin {

namespace {

// One table: the 8 types, the 9 methods, then the categories method by method.
constexpr std::array<std::string_view, 63> Names = {
    "Circular", "Imagestamp", "Captured", "Airbrush", "Pixel Airbrush", "Pixel", "Hairy Brush", "Watercolor",
    "Cover", "Mild-Cover", "Buildup", "Eraser", "Smear", "Clone", "Coloring", "Warping", "Other",
    "Flat Cover", "Soft Cover", "Grainy Flat Cover", "Grainy Soft Cover", "Grainy Edge Flat Cover",
    "Grainy Hard Cover",
    "Flat Mild-Cover", "Soft Mild-Cover", "Grainy Flat Mild-Cover", "Grainy Soft Mild-Cover",
    "Grainy Edge Flat Mild-Cover", "Grainy Hard Mild-Cover",
    "Flat Buildup", "Soft Buildup", "Grainy Flat Buildup", "Grainy Soft Buildup", "Grainy Edge Flat Buildup",
    "Grainy Hard Buildup",
    "Remove Soft Eraser", "Background Soft Eraser", "Grainy Soft Eraser",
    "Flat Smear", "Soft Smear", "Grainy Flat Smear", "Grainy Soft Smear",
    "Flat Clone", "Soft Clone", "Grainy Flat Clone", "Grainy Soft Clone",
    "Flat Coloring", "Soft Coloring", "Grainy Flat Coloring", "Grainy Soft Coloring",
    "Warp Warping", "Zoom In Warping", "Zoom Out Warping", "Twirl CW Warping", "Twirl CCW Warping",
    "Darken Other", "Lighten Other", "Sharpen Other", "Blur Other", "Add Grain Other", "Difference Other",
    "Reduce Saturation Other", "Add Contrast Other"};

constexpr std::span<const std::string_view> TypeNames{Names.data(), BrushTypeCount};
constexpr std::span<const std::string_view> MethodNames{Names.data() + BrushTypeCount, BrushMethodCount};
constexpr std::array<int32_t, BrushMethodCount> CategoryCounts = {6, 6, 6, 3, 4, 4, 4, 5, 8};

std::span<const std::string_view> CategoriesOf(int32_t Method) {
  if (Method < 0 || Method >= BrushMethodCount) return {};
  size_t first = BrushTypeCount + BrushMethodCount;
  for (int32_t m = 0; m < Method; ++m) first += static_cast<size_t>(CategoryCounts[m]);
  return {Names.data() + first, static_cast<size_t>(CategoryCounts[Method])};
}

int32_t IndexOf(std::span<const std::string_view> List, std::string_view Name) {
  for (size_t i = 0; i < List.size(); ++i)
    if (SameAsciiText(List[i], Name)) return static_cast<int32_t>(i);
  return -1;
}

std::string NameAt(std::span<const std::string_view> List, int32_t Index) {
  if (Index < 0 || static_cast<size_t>(Index) >= List.size()) return {};
  return std::string(List[static_cast<size_t>(Index)]);
}

}  // namespace

static_assert(BrushTypeCount + BrushMethodCount + 6 + 6 + 6 + 3 + 4 + 4 + 4 + 5 + 8 == Names.size());

int32_t TBrushTypeXMLMapping::BrushTypeFromName(std::string_view Name, int32_t Default) {
  const int32_t index = IndexOf(TypeNames, Name);
  if (index >= 0) return index;
  TLog<TBrushTypeXMLMapping>::Error("Unknown type %s", std::string(Name));
  return Default;
}

std::string TBrushTypeXMLMapping::BrushTypeToName(int32_t Index) {
  std::string name = NameAt(TypeNames, Index);
  if (name.empty()) TLog<TBrushTypeXMLMapping>::Error("Unknown type %d", Index);
  return name;
}

int32_t TBrushMethodXMLMapping::BrushMethodFromName(std::string_view Name, int32_t Default) {
  const int32_t index = IndexOf(MethodNames, Name);
  if (index >= 0) return index;
  TLog<TBrushMethodXMLMapping>::Error("Unknown method %s", std::string(Name));
  return Default;
}

std::string TBrushMethodXMLMapping::BrushMethodToName(int32_t Index) {
  std::string name = NameAt(MethodNames, Index);
  if (name.empty()) TLog<TBrushMethodXMLMapping>::Error("Unknown method %d", Index);
  return name;
}

std::vector<std::string> TBrushCategoryXMLMapping::BrushCategoryNames(int32_t Method) {
  const auto list = CategoriesOf(Method);
  if (list.empty()) TLog<TBrushCategoryXMLMapping>::Error("Unknown values for method %d", Method);
  return {list.begin(), list.end()};
}

int32_t TBrushCategoryXMLMapping::BrushCategoryFromName(int32_t Method, std::string_view Name, int32_t Default) {
  const int32_t index = IndexOf(CategoriesOf(Method), Name);
  if (index >= 0) return index;
  TLog<TBrushCategoryXMLMapping>::Error("Unknown category %s for method %d", std::string(Name), Method);
  return Default;
}

std::string TBrushCategoryXMLMapping::BrushCategoryToName(int32_t Method, int32_t Index) {
  std::string name = NameAt(CategoriesOf(Method), Index);
  if (name.empty()) TLog<TBrushCategoryXMLMapping>::Error("Unknown category %d for method %d", Index, Method);
  return name;
}

}  // namespace velvorin
