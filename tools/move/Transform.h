#pragma once
// The transform frame of the move tool and what every transform overlay shares: the
// drag states and handle directions, the base overlay that answers what a press would
// do, the cursor chosen from them, and the move tool's own frame with eight handles
// around the active layer, whose handles hand a press over to the layer-transform
// tool. Main thread.
#include <cstdint>

#include "document/Layer.h"
#include "platform/EnumSet.h"
#include "tools/Overlay.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TTransformOverlayOption : uint8_t {
  PivotMove,
  CornerResize,
  EdgeResize,
  Move,
  Rotate,
  Skew,
  Handles,
  Frame,
  LimitFPS
};
using TTransformOverlayOptions = TEnumSet<TTransformOverlayOption>;

enum class TTransformOverlayDragState : uint8_t {
  None,
  Move,
  PivotMove,
  SizeN,
  SizeNE,
  SizeE,
  SizeSE,
  SizeS,
  SizeSW,
  SizeW,
  SizeNW,
  SheerN,
  SheerE,
  SheerS,
  SheerW,
  Rotate
};

enum class TTransformOverlayDirection : uint8_t {
  Unknown,
  North,
  NorthEast,
  East,
  SouthEast,
  South,
  SouthWest,
  West,
  NorthWest
};

// A size handle's own compass direction turned by the item's angle (degrees) in
// eighths; Unknown for other states. Opposite directions share a cursor, so the angle
// counts modulo 180.
TTransformOverlayDirection TurnedHandleDirection(TTransformOverlayDragState State, float Angle, int32_t AxisTolerance);

class TTransformToolOverlayBase : public TBaseToolOverlay {
 public:
  explicit TTransformToolOverlayBase(TTesselOverlayCollection* Collection) : TBaseToolOverlay(Collection) {}
  // What a press at the document point (X, Y) would do.
  virtual TTransformOverlayDragState GetDragState(int32_t X, int32_t Y, TShiftState Shift) = 0;
  // The on-screen direction of State's handle; AxisTolerance in degrees.
  virtual TTransformOverlayDirection GetDirection(int32_t X, int32_t Y, int32_t AxisTolerance,
                                                  TTransformOverlayDragState State) = 0;
  bool Dragging() const { return FIsDragging; }

 protected:
  bool FIsDragging = false;
};

// The cursor over a transform overlay; it keeps the last one during a drag.
class TLayerTransformToolCursor {
 public:
  TCustomCursor Get(const TToolMouseEventData& Data, TTransformToolOverlayBase& Overlay);
  static TCustomCursor CursorFor(TTransformOverlayDragState State, TTransformOverlayDirection Direction);

 private:
  TCustomCursor FLastCursor = TCustomCursor::No;
};

// The frame and eight handles around a layer, in viewport pixels through the view's
// transform; presses within Threshold view pixels of an edge resize.
class TMoveToolTransformOverlay : public TTransformToolOverlayBase {
 public:
  explicit TMoveToolTransformOverlay(TTesselOverlayCollection* Collection) : TTransformToolOverlayBase(Collection) {}
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TMoveToolTransformOverlay>; }

  TPixelLayer* Layer() const { return FLayer; }
  void SetLayer(TPixelLayer* Value) { FLayer = Value; }
  TTransformOverlayOptions Options() const { return FOptions; }
  void SetOptions(TTransformOverlayOptions Value) { FOptions = Value; }
  int32_t HandleSize() const { return FHandleSize; }
  int32_t Threshold() const { return FThreshold; }

  TTransformOverlayDragState GetDragState(int32_t X, int32_t Y, TShiftState Shift) override;
  TTransformOverlayDirection GetDirection(int32_t X, int32_t Y, int32_t AxisTolerance,
                                          TTransformOverlayDragState State) override;
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;
  // The frame's viewport bounds, without handles.
  TRect TransformRect() const;
  // Repaints the frame's area and where it was painted last.
  void Repaint();

 private:
  TPoint ToViewport(int32_t X, int32_t Y) const;
  TPoint LayerToViewport(int32_t X, int32_t Y) const;

  TPixelLayer* FLayer = nullptr;
  TTransformOverlayOptions FOptions;
  int32_t FHandleSize = 3;
  int32_t FThreshold = 8;
  TRect FLastPaintedArea;
};

}  // namespace velvorin
