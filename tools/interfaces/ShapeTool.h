#pragma once
// The shape tool's options, which its option panel reads and sets. Setters store a
// changed value and do nothing else.
#include <cstdint>

#include "platform/EnumNames.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TShapeToolShape : uint8_t { Line, Rect, RoundRect, Ellipse, Polygon, Custom };
VELVORIN_ENUM_NAMES(TShapeToolShape, "Line", "Rect", "RoundRect", "Ellipse", "Polygon", "Custom");

class IShapeTool {
 public:
  virtual ~IShapeTool() = default;
  // Draw into a new layer made for the figure instead of the active layer.
  virtual bool GetNewLayer() = 0;
  virtual void SetNewLayer(bool Value) = 0;
  virtual TShapeToolShape GetShape() = 0;
  virtual void SetShape(TShapeToolShape Value) = 0;
  // Percent.
  virtual uint8_t GetOpacity() = 0;
  virtual void SetOpacity(uint8_t Value) = 0;
  virtual bool GetAntiAlias() = 0;
  virtual void SetAntiAlias(bool Value) = 0;
  virtual bool GetFill() = 0;
  virtual void SetFill(bool Value) = 0;
  // Document pixels.
  virtual uint8_t GetLineWidth() = 0;
  virtual void SetLineWidth(uint8_t Value) = 0;
  virtual uint8_t GetCornerRadius() = 0;
  virtual void SetCornerRadius(uint8_t Value) = 0;
  virtual uint8_t GetPolygonPoints() = 0;
  virtual void SetPolygonPoints(uint8_t Value) = 0;
};

template <>
struct TToolInterface<IShapeTool> {
  static constexpr TToolName Name = TToolName::Shape;
};

}  // namespace velvorin
