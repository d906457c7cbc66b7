#pragma once
// The transform frame both transform tools share: the five transform values and the
// order they compose in, the hit test that turns a document point into a drag state,
// the compass direction a cursor is chosen by, the drag arithmetic that turns a
// pointer move into new values, and the frame and its eight handles drawn with
// inverted pixels. The item (a layer or a selection mask) occupies 0..W x 0..H in its
// own pixels; where its values live is the derived overlay's business. Main thread.
#include <array>
#include <cstdint>

#include "tessel/Transformation.h"
#include "tessel/Types.h"
#include "tools/move/Transform.h"

namespace velvorin {

class TTesselBackBuffer;

struct TTransformValues {
  TFloatPoint Position{0, 0};
  // Centre of scaling, shear and rotation, in item pixels.
  TFloatPoint PivotPoint{0, 0};
  TFloatPoint Scaling{1, 1};
  TFloatPoint Skew{0, 0};
  // Degrees, kept within (-180, 180).
  float Angle = 0;
  friend bool operator==(const TTransformValues&, const TTransformValues&) = default;
};

// T := translate by -Pivot, scale, shear, rotate about (0, 0), translate by Offset + Pivot.
void BuildTransformValues(TTesselAffineTransformation& T, const TTransformValues& Values, const TFloatPoint& Offset);
// The forward transformation M of the values (item pixels to document pixels), prepared.
void BuildTransformFrame(TTesselAffineReverseTransformation& T, const TTransformValues& Values);

// Round half to even, as everywhere in the frame's arithmetic.
int32_t RoundTransform(double Value);
// Angle moved into (-180, 180) by one turn at most.
float WrapTransformAngle(float Angle);
// The cursor direction of State with the item turned by Angle; Pointer and Pivot (document
// pixels) only serve Rotate.
TTransformOverlayDirection TransformFrameDirection(TTransformOverlayDragState State, float Angle,
                                                   int32_t AxisTolerance, const TPoint& Pointer, const TPoint& Pivot);

class TTransformFrameOverlay : public TTransformToolOverlayBase {
 public:
  explicit TTransformFrameOverlay(TTesselOverlayCollection* Collection) : TTransformToolOverlayBase(Collection) {}

  TTransformOverlayOptions Options() const { return FOptions; }
  virtual void SetOptions(TTransformOverlayOptions Value) { FOptions = Value; }
  int32_t HandleSize() const { return FHandleSize; }
  virtual void SetHandleSize(int32_t Value) { FHandleSize = Value; }
  int32_t Threshold() const { return FThreshold; }
  void SetThreshold(int32_t Value) { FThreshold = Value; }
  TTransformOverlayDragState DragState() const { return FDragState; }
  const TSize& ItemSize() const { return FSize; }

  // The values the frame shows and changes.
  virtual TTransformValues GetValues() const = 0;
  virtual void SetValues(const TTransformValues& Values) = 0;
  // A drag needs an item.
  virtual bool HasItem() const = 0;

  // Document point (X, Y).
  TTransformOverlayDragState GetDragState(int32_t X, int32_t Y, TShiftState Shift) override;
  TTransformOverlayDirection GetDirection(int32_t X, int32_t Y, int32_t AxisTolerance,
                                          TTransformOverlayDragState State) override;
  // View (control) coordinates, as the tools receive them.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

  // The frame's four corners in view pixels: (0, 0), (W, 0), (W, H), (0, H).
  std::array<TPoint, 4> FrameQuad() const;
  // Their bounding box.
  TRect TransformRect() const;
  // The frame's forward transformation of the current values.
  void GetTransformation(TTesselAffineReverseTransformation& T) const;

 protected:
  // The drag's new values from the document point (X, Y); the path does not matter.
  TTransformValues DragValues(TShiftState Shift, int32_t X, int32_t Y) const;
  // Handles and frame into the owner's back buffer, clipped to the painted area R.
  void PaintFrame(const TTesselAffineReverseTransformation& M, const TRect& R);
  TPoint ToDocument(int32_t X, int32_t Y) const;
  TPoint ToView(const TPoint& P) const;

  TTransformOverlayOptions FOptions;
  int32_t FHandleSize = 3;
  int32_t FThreshold = 8;
  TSize FSize{1, 1};
  TTransformOverlayDragState FDragState = TTransformOverlayDragState::None;
  TPoint FDragPos{0, 0};
  TTransformValues FOld;

 private:
  TPoint ItemToView(const TTesselAffineReverseTransformation& M, float X, float Y) const;
};

}  // namespace velvorin
