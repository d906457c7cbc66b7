/*
 * Translates brush types, methods and per-method categories between the engine's id tables and the
 * names stored in files. Names are matched by case-insensitive comparison with each row's written
 * name, and ids are found through FindBrushId. Each lookup failure is logged under the mapping's
 * own name and turns into the caller's default or an empty text.
 */
#include "presets/brushes/BrushXMLMapping.h"

#include <span>

#include "platform/AsciiText.h"
#include "services/Log.h"

namespace velvorin {

namespace {

using TRows = std::span<const TBrushIdName>;

// It returns the row's Id rather than its position, taking the first match. -1 means no match, and
// callers treat any negative result as unknown.
int32_t IndexOf(TRows Rows, std::string_view Name) {
  for (const TBrushIdName& row : Rows)
    if (SameAsciiText(row.Written, Name)) return row.Id;
  return -1;
}

// The engine's table of a method's categories (the mapping's own member of that name
// hides it inside the class).
TRows CategoriesOf(int32_t Method) { return BrushCategoryNames(Method); }

// This returns empty text when no row has Index. Callers treat empty text as unknown, so a row
// with an empty written name is logged too.
std::string NameAt(TRows Rows, int32_t Index) {
  const TBrushIdName* row = FindBrushId(Rows, Index);
  return row ? std::string(row->Written) : std::string();
}

}  // namespace

int32_t TBrushTypeXMLMapping::BrushTypeFromName(std::string_view Name, int32_t Default) {
  const int32_t index = IndexOf(BrushTypeNames, Name);
  if (index >= 0) return index;
  TLog<TBrushTypeXMLMapping>::Error("Unknown type %s", std::string(Name));
  return Default;
}

std::string TBrushTypeXMLMapping::BrushTypeToName(int32_t Index) {
  std::string name = NameAt(BrushTypeNames, Index);
  if (name.empty()) TLog<TBrushTypeXMLMapping>::Error("Unknown type %d", Index);
  return name;
}

int32_t TBrushMethodXMLMapping::BrushMethodFromName(std::string_view Name, int32_t Default) {
  const int32_t index = IndexOf(BrushMethodNames, Name);
  if (index >= 0) return index;
  TLog<TBrushMethodXMLMapping>::Error("Unknown method %s", std::string(Name));
  return Default;
}

std::string TBrushMethodXMLMapping::BrushMethodToName(int32_t Index) {
  std::string name = NameAt(BrushMethodNames, Index);
  if (name.empty()) TLog<TBrushMethodXMLMapping>::Error("Unknown method %d", Index);
  return name;
}

std::vector<std::string> TBrushCategoryXMLMapping::BrushCategoryNames(int32_t Method) {
  const TRows rows = CategoriesOf(Method);
  // An unknown method is logged and yields an empty list.
  if (rows.empty()) TLog<TBrushCategoryXMLMapping>::Error("Unknown values for method %d", Method);
  std::vector<std::string> names;
  for (const TBrushIdName& row : rows) names.emplace_back(row.Written);
  return names;
}

int32_t TBrushCategoryXMLMapping::BrushCategoryFromName(int32_t Method, std::string_view Name, int32_t Default) {
  // A method without a table gives no rows, so every name misses and Default is returned with the
  // category error.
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
