/*
 * Maps clone modes and clone colour methods to combo item indexes and back, using each enum
 * value's number as its index. An index outside the enumeration's value count falls back to a
 * fixed default.
 */
#include "ui/tooloptions/CloneHelper.h"

#include "paintcore/BrushEnumerations.h"

namespace velvorin {

const std::vector<std::string>& TBrushCloneHelper::ModeItems() {
  // The captions are built once, on the first call, and then shared.
  static const std::vector<std::string> items = BrushEnumCaptions(TBrushEnumKind::CloneMode);
  return items;
}

// The items follow the enumerations' own order.
int TBrushCloneHelper::ModeToIndex(TPaintCoreCloneMode Mode) { return static_cast<int>(Mode); }

TPaintCoreCloneMode TBrushCloneHelper::IndexToMode(int Index) {
  // For example, -1 (no item selected) gives RepeatEdgePixels.
  if (Index < 0 || Index >= BrushEnumValueCount(TBrushEnumKind::CloneMode))
    return TPaintCoreCloneMode::RepeatEdgePixels;
  return static_cast<TPaintCoreCloneMode>(Index);
}

int TBrushCloneHelper::MethodToIndex(TPaintCoreCloneColorMethod Method) { return static_cast<int>(Method); }

TPaintCoreCloneColorMethod TBrushCloneHelper::IndexToMethod(int Index) {
  // An index past the count, or below zero, gives WithTransparency.
  if (Index < 0 || Index >= BrushEnumValueCount(TBrushEnumKind::CloneColorMethod))
    return TPaintCoreCloneColorMethod::WithTransparency;
  return static_cast<TPaintCoreCloneColorMethod>(Index);
}

}  // namespace velvorin
