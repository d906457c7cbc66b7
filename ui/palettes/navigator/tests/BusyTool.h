#pragma once
// A painting tool whose state a test sets: idle, in use, or painting on after the
// pointer was let go; with the options it answers.
#include "tools/interfaces/PaintingTool.h"
#include "tools/interfaces/Tools.h"

namespace velvorin::testing {

class TBusyTool : public ITool, public IPaintingTool {
 public:
  TToolName Name() override { return TToolName::Brush; }
  bool GetInUse() override { return InUse; }
  bool GetIsPainting() override { return Painting; }
  TToolOptions GetOptions() override { return Options; }
  bool InUse = false, Painting = false;
  TToolOptions Options = DefaultToolOptions;
};

}  // namespace velvorin::testing
