#include "ui/tooloptions/CloneHelper.h"

namespace velvorin {

const std::vector<std::string>& TBrushCloneHelper::ModeItems() {
  static const std::vector<std::string> items{"Default", "Repeat Edge Pixels", "Repeat Clone Source"};
  return items;
}

const std::vector<std::string>& TBrushCloneHelper::MethodItems() {
  static const std::vector<std::string> items{"Colors Only", "With Transparency"};
  return items;
}

// The items follow the enumerations' own order.
int TBrushCloneHelper::ModeToIndex(TPaintCoreCloneMode Mode) { return static_cast<int>(Mode); }

TPaintCoreCloneMode TBrushCloneHelper::IndexToMode(int Index) {
  if (Index < 0 || Index >= static_cast<int>(ModeItems().size())) return TPaintCoreCloneMode::RepeatEdgePixels;
  return static_cast<TPaintCoreCloneMode>(Index);
}

int TBrushCloneHelper::MethodToIndex(TPaintCoreCloneColorMethod Method) { return static_cast<int>(Method); }

TPaintCoreCloneColorMethod TBrushCloneHelper::IndexToMethod(int Index) {
  if (Index < 0 || Index >= static_cast<int>(MethodItems().size())) return TPaintCoreCloneColorMethod::WithTransparency;
  return static_cast<TPaintCoreCloneColorMethod>(Index);
}

}  // namespace velvorin
