#pragma once
// The brush tool's own interface: its paint mode, mirror mode and clone source.
#include <cstdint>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TBrushToolPaintMode : uint8_t { Freehand, Line };
VELVORIN_ENUM_NAMES(TBrushToolPaintMode, "Freehand", "Line");
enum class TBrushToolMirrorMode : uint8_t { Off, Horizontal, Vertical, DualAxis };
VELVORIN_ENUM_NAMES(TBrushToolMirrorMode, "Off", "Horizontal", "Vertical", "DualAxis");

// A cloning stroke was attempted without a usable clone source.
class TBrushToolCloneSourceInvalidMessage : public TNotifyMessage {};

class IBrushTool {
 public:
  virtual ~IBrushTool() = default;
  virtual TBrushToolPaintMode GetPaintMode() = 0;
  virtual void SetPaintMode(TBrushToolPaintMode Value) = 0;
  virtual TBrushToolMirrorMode GetMirrorMode() = 0;
  virtual void SetMirrorMode(TBrushToolMirrorMode Value) = 0;
  // A document id.
  virtual int32_t GetCloneSource() = 0;
  virtual void SetCloneSource(int32_t Value) = 0;
};

template <>
struct TToolInterface<IBrushTool> {
  static constexpr TToolName Name = TToolName::Brush;
};

}  // namespace velvorin
