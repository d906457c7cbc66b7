#pragma once
// The clone-mode and clone-colour-method choosers shared by the clone stamp's options
// and the brush's clone section: the item index of each value (the texts are the
// captions of the brush enumeration tables).
#include <string>
#include <vector>

#include "paintcore/Types.h"

namespace velvorin {

class TBrushCloneHelper {
 public:
  // Item texts of the clone modes, untranslated, in item order.
  static const std::vector<std::string>& ModeItems();
  static int ModeToIndex(TPaintCoreCloneMode Mode);
  // RepeatEdgePixels for an index that names no mode.
  static TPaintCoreCloneMode IndexToMode(int Index);
  static int MethodToIndex(TPaintCoreCloneColorMethod Method);
  // WithTransparency for an index that names no method.
  static TPaintCoreCloneColorMethod IndexToMethod(int Index);
};

}  // namespace velvorin
