#pragma once
// The tool model: the tool names, options, event records, the interfaces every tool
// implements a subset of, the registry of tools and the messages of the tool model.
// Document windows hand their input to the active tool through these; tools run on the
// main thread. Operations added after the first ones have neutral defaults, so that
// services which only ask for a tool's name keep their small fakes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "platform/ShiftState.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"
#include "tessel/Types.h"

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

// No document: every tool operation that receives it does nothing.
inline constexpr int32_t InvalidDocumentID = -1;

// Which temporary tools may take over a press of this tool, and whether the view may
// turn while it works.
enum class TToolOption : uint8_t {
  SupportsDrag,
  SupportsDragWhileInUse,
  SupportsZoom,
  SupportsZoomWhileInUse,
  SupportsRotateView,
  SupportsRotateViewWhileInUse,
  SupportsDropColor,
  SupportsMove
};
VELVORIN_ENUM_NAMES(TToolOption, "SupportsDrag", "SupportsDragWhileInUse", "SupportsZoom", "SupportsZoomWhileInUse",
                    "SupportsRotateView", "SupportsRotateViewWhileInUse", "SupportsDropColor", "SupportsMove");
using TToolOptions = TEnumSet<TToolOption>;

// What a tool allows unless it says otherwise (the byte 213).
inline constexpr TToolOptions DefaultToolOptions{TToolOption::SupportsDrag, TToolOption::SupportsZoom,
                                                 TToolOption::SupportsRotateView, TToolOption::SupportsDropColor,
                                                 TToolOption::SupportsMove};

enum class TToolMouseEventSource : uint8_t { Mouse, Tablet };
VELVORIN_ENUM_NAMES(TToolMouseEventSource, "Mouse", "Tablet");

enum class TToolError : uint8_t { None, NotEnoughMemory, SizeUnsupported };
VELVORIN_ENUM_NAMES(TToolError, "None", "NotEnoughMemory", "SizeUnsupported");

// The result of a one-shot tool operation; Invalid means nothing to do.
enum class TToolResult : uint8_t { Ok, Invalid, NotEnoughMemory, SizeUnsupported };
VELVORIN_ENUM_NAMES(TToolResult, "Ok", "Invalid", "NotEnoughMemory", "SizeUnsupported");

// The value type of the preference ToolCursor.
enum class TToolCursor : uint8_t { Default, Pixel };
VELVORIN_ENUM_NAMES(TToolCursor, "Default", "Pixel");

// The pointer buttons of a pointer event, as the framework's input records carry them
// (the modifier state is platform/ShiftState.h).
enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
VELVORIN_ENUM_NAMES(TMouseButton, "mbLeft", "mbRight", "mbMiddle");

// One key event handed to a tool: the virtual key code, its character and the
// modifiers.
struct TToolKeyboardEventData {
  uint16_t Key = 0;
  char16_t KeyChar = 0;
  TShiftState Shift;

  static TToolKeyboardEventData Create(uint16_t Key, char16_t KeyChar, TShiftState Shift) {
    return TToolKeyboardEventData{Key, KeyChar, Shift};
  }
  void Clear() { *this = TToolKeyboardEventData{}; }
};

// One pointer event handed to a tool; the viewer-based constructors live with the
// input routing (tools/EventHelper.h).
struct TToolMouseEventData {
  TPoint ViewportPos;
  TPoint DocumentPos;
  TMouseButton Button = TMouseButton::mbLeft;
  uint16_t Key = 0;
  char16_t KeyChar = 0;
  TShiftState Shift;
  TToolMouseEventSource Source = TToolMouseEventSource::Mouse;

  static TToolMouseEventData Create(TToolMouseEventSource Source, TMouseButton Button, TShiftState Shift,
                                    const TPoint& ViewportPos, const TPoint& DocumentPos) {
    TToolMouseEventData data;
    data.ViewportPos = ViewportPos;
    data.DocumentPos = DocumentPos;
    data.Button = Button;
    data.Shift = Shift;
    data.Source = Source;
    return data;
  }
  // A copy carrying the key of KeyData; the shift state stays the event's own.
  TToolMouseEventData WithKeyboard(const TToolKeyboardEventData& KeyData) const {
    TToolMouseEventData data = *this;
    data.Key = KeyData.Key;
    data.KeyChar = KeyData.KeyChar;
    return data;
  }
};

// The tool that implements a tool interface (IBrushTool -> Brush). Each tool's
// interface header specialises it; there is no general definition, so an interface
// no tool implements cannot be looked up.
template <class I>
struct TToolInterface;

class ITool {
 public:
  virtual ~ITool() = default;
  virtual TToolName Name() = 0;
  virtual bool GetInUse() = 0;
  // Creates the tool's settings, handlers and threads; once, from ITools::Initialize.
  virtual void Initialize() {}
  virtual TToolOptions GetOptions() { return DefaultToolOptions; }
};

class IToolEvents {
 public:
  virtual ~IToolEvents() = default;
  virtual void Activated() = 0;
  virtual void Deactivated() = 0;
};

class IToolMouseEvents {
 public:
  virtual ~IToolMouseEvents() = default;
  virtual void MouseEnter(int32_t DocumentID) = 0;
  virtual void MouseLeave(int32_t DocumentID) = 0;
  virtual void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  // Leaves Cursor as given when the tool has no wish.
  virtual void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) = 0;
};

class IToolKeyboardEvents {
 public:
  virtual ~IToolKeyboardEvents() = default;
  virtual void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
  virtual void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
};

class IToolViewerEvents {
 public:
  virtual ~IToolViewerEvents() = default;
  virtual void ViewerResized(int32_t DocumentID) = 0;
  virtual void ViewerScrolled(int32_t DocumentID) = 0;
  virtual void ViewerScaled(int32_t DocumentID) = 0;
  virtual void ViewerRotated(int32_t DocumentID) = 0;
};

class IToolDocumentEvents {
 public:
  virtual ~IToolDocumentEvents() = default;
  // CanClose comes in as the window set it; a busy tool sets it to False.
  virtual void DocumentClose(int32_t DocumentID, bool& CanClose) = 0;
  virtual void DocumentChanged(int32_t PrevDocumentID, int32_t NewDocumentID) = 0;
  virtual void DocumentUpdated(int32_t DocumentID) = 0;
};

class IToolLayerEvents {
 public:
  virtual ~IToolLayerEvents() = default;
  virtual void LayerChanged(int32_t DocumentID, int32_t OldIndex, int32_t NewIndex) = 0;
};

class IToolReset {
 public:
  virtual ~IToolReset() = default;
  // Back to the tool's defaults; the tool's option panel hears TToolsResetMessage.
  virtual void Reset() = 0;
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
  // Nothing for the active tool's own name, Unknown or a name no tool has.
  virtual void SetActive(TToolName /*Name*/) {}
  // Null for Unknown or a name no tool has.
  virtual std::shared_ptr<ITool> GetTool(TToolName Name) {
    for (const auto& tool : GetTools())
      if (tool && tool->Name() == Name) return tool;
    return nullptr;
  }
};

// Old and new active tool.
class TToolsActiveChangedMessage : public TPairMessage<TToolName, TToolName> {
 public:
  using TPairMessage::TPairMessage;
};
// The tool's option panel pops up the tool's menu at the pointer.
class TToolsShowPopupMessage : public TValueMessage<TToolName> {
 public:
  using TValueMessage::TValueMessage;
};
// A one-shot operation of the tool failed.
class TToolsShowErrorMessage : public TPairMessage<TToolName, TToolError> {
 public:
  using TPairMessage::TPairMessage;
};
// The tool's settings went back to their defaults.
class TToolsResetMessage : public TValueMessage<TToolName> {
 public:
  using TValueMessage::TValueMessage;
};
// A tool has finished what it was doing (a gesture ended, or a painting tool's last
// queued stroke was painted): services that wait for an idle tool try again.
class TToolsIdleMessage : public TValueMessage<TToolName> {
 public:
  using TValueMessage::TValueMessage;
};

// A tool that keeps settings in the session section Tools.
class IToolSession {
 public:
  virtual ~IToolSession() = default;
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
};

}  // namespace velvorin
