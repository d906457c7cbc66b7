#pragma once
// The selection tool's settings as its option panel edits them: how a new shape
// combines with the selection, its shape, feather, anti-aliasing, and the drag style
// with its size (pixels for a fixed size, per cent values for a fixed ratio).
#include <cstdint>

#include "platform/EnumNames.h"
#include "tessel/Selection.h"
#include "tessel/Types.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// The engine's combine modes by name, as the session and the recordings store them.
VELVORIN_ENUM_NAMES(TTesselSelectionAddMode, "Normal", "Add", "Subtract", "Cut");

enum class TSelectionToolShape : uint8_t { Rectangle, Ellipse };
VELVORIN_ENUM_NAMES(TSelectionToolShape, "Rectangle", "Ellipse");

enum class TSelectionToolStyle : uint8_t { Normal, FixedRatio, FixedSize };
VELVORIN_ENUM_NAMES(TSelectionToolStyle, "Normal", "FixedRatio", "FixedSize");

// Setters store only a changed value and send nothing.
class ISelectionTool {
 public:
  virtual ~ISelectionTool() = default;
  virtual TTesselSelectionAddMode GetMode() = 0;
  virtual void SetMode(TTesselSelectionAddMode Value) = 0;
  virtual TSelectionToolShape GetShape() = 0;
  virtual void SetShape(TSelectionToolShape Value) = 0;
  virtual uint8_t GetFeather() = 0;
  virtual void SetFeather(uint8_t Value) = 0;
  virtual bool GetAntiAlias() = 0;
  virtual void SetAntiAlias(bool Value) = 0;
  virtual TSelectionToolStyle GetStyle() = 0;
  virtual void SetStyle(TSelectionToolStyle Value) = 0;
  virtual TSize GetSize() = 0;
  virtual void SetSize(TSize Value) = 0;
};

template <>
struct TToolInterface<ISelectionTool> {
  static constexpr TToolName Name = TToolName::Selection;
};

}  // namespace velvorin
