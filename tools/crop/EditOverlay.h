#pragma once
// The crop frame while a crop is edited: the frame in document pixels drawn with eight
// handles in inverted pixels, optionally a shield darkening the canvas outside it,
// and presses and drags in viewport pixels turned into moves and resizes of the
// frame. It knows nothing of the tool; the tool passes it the pointer events and
// reads its location. Main thread.
#include <cstdint>

#include "platform/EnumNames.h"
#include "tools/Overlay.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TEditOverlayDragState : uint8_t { None, Move, SizeL, SizeT, SizeR, SizeB, SizeTL, SizeTR, SizeBL, SizeBR };
VELVORIN_ENUM_NAMES(TEditOverlayDragState, "None", "Move", "SizeL", "SizeT", "SizeR", "SizeB", "SizeTL", "SizeTR",
                    "SizeBL", "SizeBR");

class TCropToolEditOverlay : public TBaseToolOverlay {
 public:
  // Black at a quarter opacity (ARGB).
  static constexpr uint32_t ShieldColor = 0x40000000;
  // Half the side of a handle square, in viewport pixels.
  static constexpr int32_t HandleSize = 3;

  explicit TCropToolEditOverlay(TTesselOverlayCollection* Collection) : TBaseToolOverlay(Collection) {}
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TCropToolEditOverlay>; }

  const TRect& Location() const { return FLocation; }
  void SetLocation(const TRect& Value) { FLocation = Value; }
  bool Shield() const { return FShield; }
  void SetShield(bool Value) { FShield = Value; }
  bool IsDragging() const { return FIsDragging; }
  TEditOverlayDragState DragState() const { return FDragState; }

  // The frame in viewport pixels, never thinner than one pixel.
  TRect GetViewportLocation();
  TEditOverlayDragState GetDragState(int32_t X, int32_t Y);
  void Repaint();

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;

 private:
  void Drag(TShiftState Shift, int32_t X, int32_t Y);
  void PaintShield(TTesselBackBuffer& Buffer, const TRect& Frame);

  TRect FLocation{};
  bool FIsDragging = false;
  TEditOverlayDragState FDragState = TEditOverlayDragState::None;
  TRect FOldLocation{};
  TRect FLastALoc{};
  TPoint FMouseShift{0, 0};
  bool FShield = false;
};

}  // namespace velvorin
