#pragma once
// The program's custom mouse cursors.
#include <cstdint>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TCustomCursor : uint8_t {
  No, HandTool, ZoomToolOut, ZoomToolIn, BrushToolBrush, PaintingPixel, Arrow, CrossHair, MoveToolCross,
  MoveToolHorizontal, MoveToolVertical, MoveToolCut, Cross, DropperTool, RotateViewTool, HandDrag,
  SelectionToolNormal, SelectionToolAdd, SelectionToolSubtract, SelectionToolCut, SelectionToolMove,
  MagicWandToolNormal, MagicWandToolAdd, MagicWandToolSubtract, MagicWandToolCut, LassoToolNormal, LassoToolAdd,
  LassoToolSubtract, LassoToolCut, PolygonLassoToolNormal, PolygonLassoToolAdd, PolygonLassoToolSubtract,
  PolygonLassoToolCut, PolygonLassoToolClose, CropTool, TransformToolMoveTop, TransformToolMoveLeft,
  TransformToolMoveTopLeft, TransformToolMoveTopRight, PaintBucketTool, PerspectiveGridTool, ShapeToolLine,
  ShapeToolRect, ShapeToolRoundRect, ShapeToolEllipse, ShapeToolPolygon, ShapeToolCustom, GradientTool,
  TextToolNew, TextToolEdit, TransformToolSheerLeft, TransformToolSheerTop, TransformToolRotateLeftRight,
  TransformToolRotateLeftBottom, TransformToolRotateTopBottom, TransformToolRotateTopLeft,
  TransformToolRotateRightLeft, TransformToolRotateRightTop, TransformToolRotateBottomTop,
  TransformToolRotateBottomRight, EraserTool, StampToolPaint, StampToolSource, HandScrub, ToolPixel
};

// A cursor number of the cursor table (platform/ui/CursorTable.h).
using TCursor = int;

class ICustomCursor {
 public:
  virtual ~ICustomCursor() = default;
  // Registers the program's custom cursors.
  virtual void Initialize() = 0;
  // The cursor number of a custom cursor; the "no" cursor (-18) when it has none.
  virtual TCursor Get(TCustomCursor cursor) = 0;
};

}  // namespace velvorin
