#pragma once
// The lasso's settings as its option panel edits them: how the outline combines with
// the selection, freehand or polygon, feather and anti-aliasing.
#include <cstdint>

#include "tools/interfaces/SelectionTool.h"

namespace velvorin {

enum class TLassoToolShape : uint8_t { Lasso, Polygon };
VELVORIN_ENUM_NAMES(TLassoToolShape, "Lasso", "Polygon");

// Setters store only a changed value and send nothing.
class ILassoTool {
 public:
  virtual ~ILassoTool() = default;
  virtual TTesselSelectionAddMode GetMode() = 0;
  virtual void SetMode(TTesselSelectionAddMode Value) = 0;
  virtual TLassoToolShape GetShape() = 0;
  virtual void SetShape(TLassoToolShape Value) = 0;
  virtual uint8_t GetFeather() = 0;
  virtual void SetFeather(uint8_t Value) = 0;
  virtual bool GetAntiAlias() = 0;
  virtual void SetAntiAlias(bool Value) = 0;
};

template <>
struct TToolInterface<ILassoTool> {
  static constexpr TToolName Name = TToolName::Lasso;
};

}  // namespace velvorin
