#pragma once
// The perspective grid tool's visibility, which the View menu switches.
#include "tools/interfaces/Tools.h"

namespace velvorin {

class IPerspectiveGridTool {
 public:
  virtual ~IPerspectiveGridTool() = default;
  // Whether the active document shows its perspective grid (false without document).
  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool Value) = 0;
};

template <>
struct TToolInterface<IPerspectiveGridTool> {
  static constexpr TToolName Name = TToolName::PerspectiveGrid;
};

}  // namespace velvorin
