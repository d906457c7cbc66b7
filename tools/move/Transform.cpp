/*
 * Draws the move tool's frame and eight handles around a layer by inverting viewport pixels. Maps
 * pointer positions to drag states, using a grab distance converted from screen pixels into layer
 * pixels. Picks cursors for those states. TMoveToolTransformOverlay converts layer points to
 * viewport points through the layer's place, and Repaint unions the new frame area with the last
 * painted one. TurnedHandleDirection turns a resize handle's direction by the layer's angle, and
 * TLayerTransformToolCursor looks up the cursor in DirectionCursors by that direction and by the
 * kind of state.
 */
#include "tools/move/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"

namespace velvorin {

namespace {

using S = TTransformOverlayDragState;
using D = TTransformOverlayDirection;

// Both tests rely on SizeN .. SizeNW and SheerN .. SheerW being contiguous in the enum.
bool IsSize(S State) { return State >= S::SizeN && State <= S::SizeNW; }
bool IsSheer(S State) { return State >= S::SheerN && State <= S::SheerW; }

// Rows: directions North .. NorthWest; columns: resize, skew, rotate.
constexpr TCustomCursor DirectionCursors[8][3] = {
    {TCustomCursor::TransformToolMoveTop, TCustomCursor::TransformToolSheerLeft,
     TCustomCursor::TransformToolRotateLeftRight},
    {TCustomCursor::TransformToolMoveTopRight, TCustomCursor::No, TCustomCursor::TransformToolRotateLeftBottom},
    {TCustomCursor::TransformToolMoveLeft, TCustomCursor::TransformToolSheerTop,
     TCustomCursor::TransformToolRotateTopBottom},
    {TCustomCursor::TransformToolMoveTopLeft, TCustomCursor::No, TCustomCursor::TransformToolRotateTopLeft},
    {TCustomCursor::TransformToolMoveTop, TCustomCursor::TransformToolSheerLeft,
     TCustomCursor::TransformToolRotateRightLeft},
    {TCustomCursor::TransformToolMoveTopRight, TCustomCursor::No, TCustomCursor::TransformToolRotateRightTop},
    {TCustomCursor::TransformToolMoveLeft, TCustomCursor::TransformToolSheerTop,
     TCustomCursor::TransformToolRotateBottomTop},
    {TCustomCursor::TransformToolMoveTopLeft, TCustomCursor::No, TCustomCursor::TransformToolRotateBottomRight},
};

TRect Intersect(const TRect& A, const TRect& B) {
  const TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom)};
  // The result is an empty TRect when the rectangles do not overlap. Example: {0,0,10,10} and
  // {5,5,20,20} give {5,5,10,10}.
  return r.Right < r.Left || r.Bottom < r.Top ? TRect{} : r;
}

// The axis-aligned segment from A towards B without B itself, clipped to Box, drawn
// with inverted pixels.
void InvertSegment(TTesselBackBuffer& Buffer, TPoint A, TPoint B, const TRect& Box) {
  // Only horizontal and vertical segments draw; a diagonal pair falls through both branches.
  if (A.Y == B.Y) {
    if (A.Y < Box.Top || A.Y >= Box.Bottom || A.X == B.X) return;
    // B is excluded in both directions: from X 3 to 7 inverts 3..6, and from 7 to 3 inverts 4..7.
    // Box.Right and Box.Bottom are exclusive.
    int32_t x1 = A.X < B.X ? A.X : B.X + 1, x2 = A.X < B.X ? B.X - 1 : A.X;
    x1 = std::max(x1, Box.Left);
    x2 = std::min(x2, Box.Right - 1);
    if (x1 <= x2) TTesselBackBufferHelper::HorzLine(Buffer, x1, A.Y, x2, 0, TTesselDrawMode::Invert);
  } else if (A.X == B.X) {
    if (A.X < Box.Left || A.X >= Box.Right) return;
    int32_t y1 = A.Y < B.Y ? A.Y : B.Y + 1, y2 = A.Y < B.Y ? B.Y - 1 : A.Y;
    y1 = std::max(y1, Box.Top);
    y2 = std::min(y2, Box.Bottom - 1);
    if (y1 <= y2) TTesselBackBufferHelper::VertLine(Buffer, A.X, y1, y2, 0, TTesselDrawMode::Invert);
  }
}

// Directions North .. NorthWest are 1 .. 8; Steps > 0 turn clockwise.
D Turn(D Direction, int32_t Steps) {
  const int32_t index = static_cast<int32_t>(Direction) - 1;
  // The double modulo keeps negative steps in range. Example: North (1) with -1 step gives index
  // -1, then (-1 % 8 + 8) % 8 = 7, which is NorthWest (8).
  return static_cast<D>(((index + Steps) % 8 + 8) % 8 + 1);
}

}  // namespace

TTransformOverlayDirection TurnedHandleDirection(TTransformOverlayDragState State, float Angle, int32_t AxisTolerance) {
  if (!IsSize(State)) return D::Unknown;
  // The handle's own direction comes from its offset from SizeN. This relies on SizeN .. SizeNW
  // following the same order as North .. NorthWest.
  const D own = static_cast<D>(static_cast<int>(State) - static_cast<int>(S::SizeN) + static_cast<int>(D::North));
  const int32_t t = AxisTolerance;
  // The C++ % keeps the sign, so c lies in -179 .. 179. Angles within the tolerance of 0 or ±180
  // leave the handle as it is.
  const int32_t c = static_cast<int32_t>(std::nearbyint(Angle)) % 180;
  int32_t steps = 0;
  // Example with tolerance 15: angle 45 gives -1 step, 90 gives -2, 170 gives 0, and -60 gives +1.
  // A half turn needs no steps because DirectionCursors rows four apart share the same resize
  // cursor.
  if (c > t) steps = c <= 90 - t ? -1 : c <= 90 + t ? -2 : c <= 180 - t ? -3 : 0;
  if (c < -t) steps = c >= t - 90 ? 1 : c >= -90 - t ? 2 : c >= t - 180 ? 3 : 0;
  return Turn(own, steps);
}

// --- The cursor ---

TCustomCursor TLayerTransformToolCursor::CursorFor(TTransformOverlayDragState State,
                                                   TTransformOverlayDirection Direction) {
  if (State == S::None) return TCustomCursor::No;
  if (State == S::Move || State == S::PivotMove) return TCustomCursor::MoveToolCross;
  if (Direction == D::Unknown) return TCustomCursor::No;
  // The row is the direction minus one. The column is 0 for resize, 1 for skew, and 2 for every
  // other state.
  const int column = IsSize(State) ? 0 : IsSheer(State) ? 1 : 2;
  return DirectionCursors[static_cast<int>(Direction) - 1][column];
}

TCustomCursor TLayerTransformToolCursor::Get(const TToolMouseEventData& Data, TTransformToolOverlayBase& Overlay) {
  // While dragging, the cursor stays fixed even when the pointer leaves the handle it grabbed.
  if (Overlay.Dragging()) return FLastCursor;
  const TTransformOverlayDragState state = Overlay.GetDragState(Data.DocumentPos.X, Data.DocumentPos.Y, Data.Shift);
  // The axis tolerance for turning handles is 15.
  FLastCursor = CursorFor(state, Overlay.GetDirection(Data.DocumentPos.X, Data.DocumentPos.Y, 15, state));
  return FLastCursor;
}

// --- The move tool's frame ---

TPoint TMoveToolTransformOverlay::ToViewport(int32_t X, int32_t Y) const {
  TTesselCustomImage* image = Image();
  // Without an image, the point comes back unconverted.
  return image ? image->BitmapToControl(TPoint{X, Y}, TRectRounding::Inside) : TPoint{X, Y};
}

// Layers move by translation only, so a layer point maps by the layer's place.
TPoint TMoveToolTransformOverlay::LayerToViewport(int32_t X, int32_t Y) const {
  const TFloatRect& at = FLayer->Location();
  // A layer point is offset by the layer's location and rounded to a whole document pixel before
  // the viewport conversion.
  return ToViewport(static_cast<int32_t>(std::nearbyint(at.Left + X)),
                    static_cast<int32_t>(std::nearbyint(at.Top + Y)));
}

TRect TMoveToolTransformOverlay::TransformRect() const {
  if (!FLayer) return TRect{};
  const TPoint a = LayerToViewport(0, 0);
  const TPoint b = LayerToViewport(FLayer->Pixel()->Width(), FLayer->Pixel()->Height());
  // The min/max order gives a normalized rectangle even if the conversion flips an axis.
  return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

void TMoveToolTransformOverlay::Repaint() {
  TRect r = TransformRect();
  const int32_t grow = 2 * FHandleSize;
  // The area grows by twice the handle size so handles that stick out are covered. The union with
  // the last painted area erases the old frame when the layer moves or shrinks.
  r = TRect{r.Left - grow, r.Top - grow, r.Right + grow, r.Bottom + grow};
  if (!FLastPaintedArea.IsEmpty())
    r = TRect{std::min(r.Left, FLastPaintedArea.Left), std::min(r.Top, FLastPaintedArea.Top),
              std::max(r.Right, FLastPaintedArea.Right), std::max(r.Bottom, FLastPaintedArea.Bottom)};
  RepaintViewport(r);
}

void TMoveToolTransformOverlay::Paint(TTesselCustomImage*, const TRect& ClipRect) {
  TTesselBackBuffer* buffer = PaintBuffer();
  // The area is cleared first, so a paint that draws nothing leaves no stale area for Repaint.
  FLastPaintedArea = TRect{};
  if (!FLayer || !Visible() || !buffer) return;
  TRect box = Intersect(TransformRect(), ClipRect);
  if (box.IsEmpty()) return;
  const int32_t s = FHandleSize;
  // The clipped box grows by the handle size plus one so handles and the outset frame line are not
  // cut off.
  box = TRect{box.Left - s - 1, box.Top - s - 1, box.Right + s + 1, box.Bottom + s + 1};
  FLastPaintedArea = box;
  const int32_t w = FLayer->Pixel()->Width(), h = FLayer->Pixel()->Height();
  if (FOptions.Contains(TTransformOverlayOption::Handles)) {
    struct THandle {
      int32_t X, Y, DX, DY;
    };
    // Corners come first, then edge midpoints. DX and DY push handles on the right or bottom edge
    // one pixel outward, matching the frame. Each handle is a square of (2s + 1) by (2s + 1)
    // pixels, 7 by 7 for s 3, because InvertSegment leaves out its end point.
    const THandle handles[8] = {{0, 0, 0, 0},     {w, 0, 1, 0},     {w, h, 1, 1}, {0, h, 0, 1},
                                {w / 2, 0, 0, 0}, {w, h / 2, 1, 0}, {w / 2, h, 0, 1}, {0, h / 2, 0, 0}};
    for (const THandle& handle : handles) {
      const TPoint p = LayerToViewport(handle.X, handle.Y);
      const int32_t px = p.X + handle.DX, py = p.Y + handle.DY;
      for (int32_t y = py - s - 1; y <= py + s - 1; ++y)
        InvertSegment(*buffer, TPoint{px - s - 1, y}, TPoint{px + s, y}, box);
    }
  }
  if (FOptions.Contains(TTransformOverlayOption::Frame)) {
    const TPoint tl = LayerToViewport(0, 0), tr = LayerToViewport(w, 0), br = LayerToViewport(w, h),
                 bl = LayerToViewport(0, h);
    // The frame runs one pixel outside the top and left edges. Each side leaves out its end point,
    // which is the next side's start, so no corner is inverted twice and cancelled.
    InvertSegment(*buffer, TPoint{tl.X - 1, tl.Y - 1}, TPoint{tr.X, tr.Y - 1}, box);
    InvertSegment(*buffer, TPoint{tr.X, tr.Y - 1}, TPoint{br.X, br.Y}, box);
    InvertSegment(*buffer, TPoint{br.X, br.Y}, TPoint{bl.X - 1, bl.Y}, box);
    InvertSegment(*buffer, TPoint{bl.X - 1, bl.Y}, TPoint{tl.X - 1, tl.Y - 1}, box);
  }
}

TTransformOverlayDragState TMoveToolTransformOverlay::GetDragState(int32_t X, int32_t Y, TShiftState) {
  if (!FLayer) return S::None;
  const TRect at = FLayer->Bounds();
  // u and v are the pointer's position relative to the layer's bounds in document pixels.
  const int32_t u = X - at.Left, v = Y - at.Top;
  const int32_t w = FLayer->Pixel()->Width(), h = FLayer->Pixel()->Height();
  const float scale = GetImageViewerScale();
  // s turns the screen threshold into document pixels: at scale 2, s is 0.5. A zero or negative
  // scale counts as 1.
  const float s = 1.0f / (scale > 0 ? scale : 1.0f);
  // Grab distances in layer pixels: the layer's own scaling counts (1 when untransformed).
  auto tolerance = [&](float Factor) {
    // Example: threshold 6, scale 2 and layer scaling 1 give 6 / 1 × 0.5 = 3 pixels. A scaling
    // factor of 0 gives a tolerance of 0.
    return Factor == 0 ? 0 : static_cast<int32_t>(std::nearbyint(float(FThreshold) / std::fabs(Factor) * s));
  };
  const int32_t tx = tolerance(FLayer->Scaling().X), ty = tolerance(FLayer->Scaling().Y);
  // A point outside the layer grown by the tolerance grabs nothing.
  if (u < -tx || u > w + tx || v < -ty || v > h + ty) return S::None;
  const bool l = std::abs(u) <= tx, r = std::abs(w - u) <= tx, t = std::abs(v) <= ty, b = std::abs(h - v) <= ty;
  // Corners are tested before edges, so a point near two edges resizes from the corner. Example: w
  // 100, tx 3, u 98 and v mid-height give SizeE.
  if (t && r) return S::SizeNE;
  if (t && l) return S::SizeNW;
  if (b && r) return S::SizeSE;
  if (b && l) return S::SizeSW;
  if (t) return S::SizeN;
  if (b) return S::SizeS;
  if (r) return S::SizeE;
  if (l) return S::SizeW;
  return S::Move;
}

// The handles turn with the layer's own transformation angle.
TTransformOverlayDirection TMoveToolTransformOverlay::GetDirection(int32_t, int32_t, int32_t AxisTolerance,
                                                                   TTransformOverlayDragState State) {
  // Without a layer the angle is 0, so the handles keep their own direction.
  return TurnedHandleDirection(State, FLayer ? FLayer->Angle() : 0.0f, AxisTolerance);
}

}  // namespace velvorin
