#pragma once
// The zoom tool's view operations, which the View menu runs.
#include "tools/interfaces/Tools.h"

namespace velvorin {

// The view operations of the zoom tool on the active document; each does nothing
// without a document or while the tool is in use.
class IZoomTool {
 public:
  virtual ~IZoomTool() = default;
  // One step of the zoom table up or down (the ends stay).
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  virtual void FitOnScreen() = 0;
  virtual void ActualPixels() = 0;
  // 72 divided by the document's resolution (1 for a resolution of 0 or less).
  virtual void PrintSize() = 0;
};

template <>
struct TToolInterface<IZoomTool> {
  static constexpr TToolName Name = TToolName::Zoom;
};

}  // namespace velvorin
