#pragma once
// The brush tool's own operations.
#include <cstdint>

namespace velvorin {

enum class TBrushToolPaintMode : uint8_t { Freehand, Line };
enum class TBrushToolMirrorMode : uint8_t { Off, Horizontal, Vertical, DualAxis };

class IBrushTool {
 public:
  virtual ~IBrushTool() = default;
  virtual TBrushToolPaintMode GetPaintMode() = 0;
  virtual void SetPaintMode(TBrushToolPaintMode Value) = 0;
  virtual TBrushToolMirrorMode GetMirrorMode() = 0;
  virtual void SetMirrorMode(TBrushToolMirrorMode Value) = 0;
  // The document (ID) the cloning brushes take their pixels from.
  virtual int32_t GetCloneSource() = 0;
  virtual void SetCloneSource(int32_t Value) = 0;
};

}  // namespace velvorin
