#pragma once
// The selection transform tool, started by the Select menu.
#include "tools/interfaces/Tools.h"

namespace velvorin {

class ISelectionTransformTool {
 public:
  virtual ~ISelectionTransformTool() = default;
  // Starts transforming the active document's selection interactively.
  virtual void Start() = 0;
};

template <>
struct TToolInterface<ISelectionTransformTool> {
  static constexpr TToolName Name = TToolName::SelectionTransform;
};

}  // namespace velvorin
