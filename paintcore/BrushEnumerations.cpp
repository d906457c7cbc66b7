/*
 * Runtime lookups over the brush enumeration and id tables, whose row order the header's
 * compile-time checks guarantee.
 */
#include "paintcore/BrushEnumerations.h"

#include "platform/AsciiText.h"

namespace velvorin {

int32_t FindBrushEnumName(TBrushEnumKind Kind, std::string_view Name) {
  // Matches the enumerator name, not the written one, so "ColorAndDepth" is found but
  // "Color-Depth" is not.
  for (const TBrushEnumValue& value : BrushEnumValues(Kind))
    if (SameAsciiText(value.Name, Name)) return value.Value;
  return -1;
}

std::vector<std::string> BrushEnumCaptions(TBrushEnumKind Kind) {
  std::vector<std::string> captions;
  for (const TBrushEnumValue& value : BrushEnumValues(Kind)) captions.emplace_back(value.Caption);
  return captions;
}

const TBrushIdName* FindBrushId(std::span<const TBrushIdName> Rows, int32_t Id) {
  // The id is used directly as a row index, which holds only for tables in id order.
  return Id >= 0 && static_cast<size_t>(Id) < Rows.size() ? &Rows[static_cast<size_t>(Id)] : nullptr;
}

std::span<const TBrushIdName> BrushCategoryNames(TPaintCoreMethod Method) {
  // Unknown or negative method ids get no row, and so an empty category list.
  const TBrushIdName* method = FindBrushId(BrushMethodNames, Method);
  return method ? method->Categories : std::span<const TBrushIdName>{};
}

}  // namespace velvorin
