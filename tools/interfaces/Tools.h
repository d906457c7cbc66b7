#pragma once
// The tools service as the application services use it (the tools subsystem adds
// its options, records, further operations and messages here).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EnumNames.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

enum class TToolName : uint8_t {
  Unknown,
  Hand,
  Zoom,
  Brush,
  Playback,
  Dropper,
  RotateView,
  Move,
  Selection,
  MagicWand,
  Lasso,
  Crop,
  PaintBucket,
  PerspectiveGrid,
  Shape,
  Gradient,
  Text,
  LayerTransform,
  SelectionTransform,
  Eraser,
  Stamp
};
VELVORIN_ENUM_NAMES(TToolName, "Unknown", "Hand", "Zoom", "Brush", "Playback", "Dropper",
                    "RotateView", "Move", "Selection", "MagicWand", "Lasso", "Crop",
                    "PaintBucket", "PerspectiveGrid", "Shape", "Gradient", "Text",
                    "LayerTransform", "SelectionTransform", "Eraser", "Stamp");

// The cursor vocabulary tools answer with; the cursor service maps each to a system
// cursor.
enum class TCustomCursor : uint8_t {
  No,
  HandTool,
  ZoomToolOut,
  ZoomToolIn,
  BrushToolBrush,
  PaintingPixel,
  Arrow,
  CrossHair,
  MoveToolCross,
  MoveToolHorizontal,
  MoveToolVertical,
  MoveToolCut,
  Cross,
  DropperTool,
  RotateViewTool,
  HandDrag,
  SelectionToolNormal,
  SelectionToolAdd,
  SelectionToolSubtract,
  SelectionToolCut,
  SelectionToolMove,
  MagicWandToolNormal,
  MagicWandToolAdd,
  MagicWandToolSubtract,
  MagicWandToolCut,
  LassoToolNormal,
  LassoToolAdd,
  LassoToolSubtract,
  LassoToolCut,
  PolygonLassoToolNormal,
  PolygonLassoToolAdd,
  PolygonLassoToolSubtract,
  PolygonLassoToolCut,
  PolygonLassoToolClose,
  CropTool,
  TransformToolMoveTop,
  TransformToolMoveLeft,
  TransformToolMoveTopLeft,
  TransformToolMoveTopRight,
  PaintBucketTool,
  PerspectiveGridTool,
  ShapeToolLine,
  ShapeToolRect,
  ShapeToolRoundRect,
  ShapeToolEllipse,
  ShapeToolPolygon,
  ShapeToolCustom,
  GradientTool,
  TextToolNew,
  TextToolEdit,
  TransformToolSheerLeft,
  TransformToolSheerTop,
  TransformToolRotateLeftRight,
  TransformToolRotateLeftBottom,
  TransformToolRotateTopBottom,
  TransformToolRotateTopLeft,
  TransformToolRotateRightLeft,
  TransformToolRotateRightTop,
  TransformToolRotateBottomTop,
  TransformToolRotateBottomRight,
  EraserTool,
  StampToolPaint,
  StampToolSource,
  HandScrub,
  ToolPixel
};
VELVORIN_ENUM_NAMES(TCustomCursor, "No", "HandTool", "ZoomToolOut", "ZoomToolIn",
                    "BrushToolBrush", "PaintingPixel", "Arrow", "CrossHair", "MoveToolCross",
                    "MoveToolHorizontal", "MoveToolVertical", "MoveToolCut", "Cross",
                    "DropperTool", "RotateViewTool", "HandDrag", "SelectionToolNormal",
                    "SelectionToolAdd", "SelectionToolSubtract", "SelectionToolCut",
                    "SelectionToolMove", "MagicWandToolNormal", "MagicWandToolAdd",
                    "MagicWandToolSubtract", "MagicWandToolCut", "LassoToolNormal",
                    "LassoToolAdd", "LassoToolSubtract", "LassoToolCut",
                    "PolygonLassoToolNormal", "PolygonLassoToolAdd", "PolygonLassoToolSubtract",
                    "PolygonLassoToolCut", "PolygonLassoToolClose", "CropTool",
                    "TransformToolMoveTop", "TransformToolMoveLeft", "TransformToolMoveTopLeft",
                    "TransformToolMoveTopRight", "PaintBucketTool", "PerspectiveGridTool",
                    "ShapeToolLine", "ShapeToolRect", "ShapeToolRoundRect", "ShapeToolEllipse",
                    "ShapeToolPolygon", "ShapeToolCustom", "GradientTool", "TextToolNew",
                    "TextToolEdit", "TransformToolSheerLeft", "TransformToolSheerTop",
                    "TransformToolRotateLeftRight", "TransformToolRotateLeftBottom",
                    "TransformToolRotateTopBottom", "TransformToolRotateTopLeft",
                    "TransformToolRotateRightLeft", "TransformToolRotateRightTop",
                    "TransformToolRotateBottomTop", "TransformToolRotateBottomRight",
                    "EraserTool", "StampToolPaint", "StampToolSource", "HandScrub",
                    "ToolPixel");

class ITool {
 public:
  virtual ~ITool() = default;
  virtual TToolName Name() = 0;
  virtual bool GetInUse() = 0;
};

class ITools {
 public:
  virtual ~ITools() = default;
  // Initialises every tool in TToolName order, then makes Brush active.
  virtual void Initialize() = 0;
  // The session section Tools; "Active" names the active tool. False for null values.
  virtual bool LoadFrom(const TSessionValues* Values) = 0;
  virtual bool SaveTo(TSessionValues* Values) = 0;
  virtual std::vector<std::shared_ptr<ITool>> GetTools() = 0;
  // Null when no tool is active.
  virtual std::shared_ptr<ITool> GetActive() = 0;
  // The registered tool of that name; null when there is none.
  virtual std::shared_ptr<ITool> GetTool(TToolName Name) { return nullptr; }
  // Makes that tool the active one (main thread).
  virtual void SetActive(TToolName Name) {}
};

// A tool that keeps settings in the session section Tools.
class IToolSession {
 public:
  virtual ~IToolSession() = default;
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
};

// A painting tool (brush, eraser, clone stamp).
class IPaintingTool {
 public:
  virtual ~IPaintingTool() = default;
  // True while a stroke of the tool is being rendered.
  virtual bool GetIsPainting() = 0;
};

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

class IPerspectiveGridTool {
 public:
  virtual ~IPerspectiveGridTool() = default;
  // Whether the active document shows its perspective grid (false without document).
  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool Value) = 0;
};

enum class TLayerTransformToolMode : uint8_t { Free, Rotate, Scale, Skew };
VELVORIN_ENUM_NAMES(TLayerTransformToolMode, "Free", "Rotate", "Scale", "Skew");

class ILayerTransformTool {
 public:
  virtual ~ILayerTransformTool() = default;
  // Starts transforming the active layer of the active document interactively.
  virtual void Start(TLayerTransformToolMode Mode) = 0;
};

class ISelectionTransformTool {
 public:
  virtual ~ISelectionTransformTool() = default;
  // Starts transforming the active document's selection interactively.
  virtual void Start() = 0;
};

}  // namespace velvorin
