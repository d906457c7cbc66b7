/*
 * Composes the five transform values into one affine map, hit-tests document points against the
 * mapped item to pick a drag state, turns a drag into new values and paints the frame and handles
 * by inverting back-buffer pixels. MouseDown stores the values in FOld and the press point in
 * FDragPos. Each MouseMove during a drag passes those and the current point through DragValues to
 * SetValues, so the result depends only on the start and current points. Without a drag, MouseMove
 * only refreshes FDragState for the cursor, and MouseUp ends the drag. View and document points go
 * through the owner's image when one exists and pass through unchanged otherwise.
 */
#include "tools/transform/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "tessel/LineClipping.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"

namespace velvorin {

namespace {

using S = TTransformOverlayDragState;
using D = TTransformOverlayDirection;
using O = TTransformOverlayOption;

// Relies on the eight size states lying contiguously from SizeN to SizeNW in the enum.
bool IsSize(S State) { return State >= S::SizeN && State <= S::SizeNW; }
bool IsCorner(S State) { return State == S::SizeNE || State == S::SizeSE || State == S::SizeSW || State == S::SizeNW; }

// The edge state turned into its shear state; others unchanged.
S ToSheer(S State) {
  switch (State) {
    case S::SizeN: return S::SheerN;
    case S::SizeE: return S::SheerE;
    case S::SizeS: return S::SheerS;
    case S::SizeW: return S::SheerW;
    // Corners and states other than sizing have no shear counterpart.
    default: return State;
  }
}

// 16.16 fixed point back to whole pixels, rounding as the frame's drawing does.
int32_t FixedToPixel(double Value) {
  // Exact halves round down: 10.5 becomes 688128, plus 0x7FFF is 720895, shifted by 16 gives 10;
  // 10.6 gives 11; and since the shift floors, -0.5 gives -1.
  const int64_t fixed = static_cast<int64_t>(std::nearbyint(Value * 65536.0));
  return static_cast<int32_t>((fixed + 0x7FFF) >> 16);
}

}  // namespace

// Uses the default round-to-nearest mode: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundTransform(double Value) { return static_cast<int32_t>(std::nearbyint(Value)); }

float WrapTransformAngle(float Angle) {
  // Only one turn is added or taken away: 190 gives -170 and -200 gives 160.
  if (Angle <= -180) return Angle + 360;
  if (Angle >= 180) return Angle - 360;
  return Angle;
}

void BuildTransformValues(TTesselAffineTransformation& T, const TTransformValues& Values, const TFloatPoint& Offset) {
  // Moving the pivot to the origin first makes scaling, skew and rotation act about it; with pivot
  // (50, 50), scale 2 and offset 0, the point (50, 50) maps to (0, 0) and back to (50, 50).
  T.Clear();
  T.Translate(-Values.PivotPoint.X, -Values.PivotPoint.Y);
  T.Scale(Values.Scaling.X, Values.Scaling.Y);
  T.Skew(Values.Skew.X, Values.Skew.Y);
  T.Rotate(0, 0, Values.Angle);
  T.Translate(float(double(Offset.X) + Values.PivotPoint.X), float(double(Offset.Y) + Values.PivotPoint.Y));
}

void BuildTransformFrame(TTesselAffineReverseTransformation& T, const TTransformValues& Values) {
  BuildTransformValues(T, Values, Values.Position);
  // Prepared after every build so the same object can map points both ways, as GetDragState does
  // with ReverseTransform.
  T.PrepareTransform();
}

TTransformOverlayDirection TransformFrameDirection(TTransformOverlayDragState State, float Angle,
                                                   int32_t AxisTolerance, const TPoint& Pointer, const TPoint& Pivot) {
  const int32_t t = AxisTolerance;
  // Size handles take their direction from the handle turned by Angle.
  if (IsSize(State)) return TurnedHandleDirection(State, Angle, AxisTolerance);
  switch (State) {
    case S::SheerN: return D::North;
    case S::SheerE: return D::East;
    case S::SheerS: return D::South;
    case S::SheerW: return D::West;
    // Only Rotate falls through to the pointer-angle test below.
    case S::Rotate: break;
    default: return D::Unknown;
  }
  const int32_t dx = Pointer.X - Pivot.X, dy = Pointer.Y - Pivot.Y;
  // Screen y grows downwards, so a pointer straight above the pivot (dy < 0) is North.
  if (dx == 0) return dy < 0 ? D::North : D::South;
  if (dy == 0) return dx > 0 ? D::East : D::West;
  // Degrees from atan2 in screen axes, where -90 points up; each axis owns a sector of width 2t.
  // With t = 10, -95 lies in [-100, -80) and gives North, while -50 lies in [-80, -10) and gives
  // NorthEast.
  const int32_t a = RoundTransform(std::atan2(double(dy), double(dx)) * 180.0 / std::numbers::pi);
  if ((a >= -180 && a < t - 180) || (a >= 180 - t && a < 180)) return D::West;
  if (a >= t - 180 && a < -90 - t) return D::NorthWest;
  if (a >= -90 - t && a < t - 90) return D::North;
  if (a >= t - 90 && a < -t) return D::NorthEast;
  if (a >= -t && a < t) return D::East;
  if (a >= t && a < 90 - t) return D::SouthEast;
  if (a >= 90 - t && a < 90 + t) return D::South;
  if (a >= 90 + t && a < 180 - t) return D::SouthWest;
  return D::Unknown;
}

// --- the overlay ---

void TTransformFrameOverlay::GetTransformation(TTesselAffineReverseTransformation& T) const {
  BuildTransformFrame(T, GetValues());
}

TPoint TTransformFrameOverlay::ToDocument(int32_t X, int32_t Y) const {
  TTesselCustomImage* image = Image();
  // Without an image the point passes through unchanged.
  return image ? image->ControlToBitmap(TPoint{X, Y}, TRectRounding::Inside) : TPoint{X, Y};
}

TPoint TTransformFrameOverlay::ToView(const TPoint& P) const {
  TTesselCustomImage* image = Image();
  return image ? image->BitmapToControl(P, TRectRounding::Inside) : P;
}

TTransformOverlayDragState TTransformFrameOverlay::GetDragState(int32_t X, int32_t Y, TShiftState Shift) {
  const TTransformValues v = GetValues();
  TTesselAffineReverseTransformation m;
  BuildTransformFrame(m, v);
  // The point is mapped back into item pixels, so the hit tests below compare against the unturned
  // rectangle 0..W × 0..H.
  const TFloatPoint local = m.ReverseTransform(TFloatPoint{float(X), float(Y)});
  const int32_t lx = RoundTransform(local.X), ly = RoundTransform(local.Y);
  const float scale = GetImageViewerScale();
  // k turns screen pixels into document pixels: at zoom 2 it is 0.5, and a zero scale counts as 1.
  const float k = 1.0f / (scale > 0 ? scale : 1.0f);
  // A mirrored item (negative factor) keeps its grab distance.
  auto tolerance = [&](float Factor) {
    // The threshold in screen pixels becomes item pixels: threshold 8, zoom 2 and scaling 0.5 give
    // 8 / 0.5 × 0.5 = 8; a zero factor gives zero tolerance instead of dividing by zero.
    return Factor == 0 ? 0 : RoundTransform(float(FThreshold) / std::fabs(Factor) * k);
  };
  const int32_t tx = tolerance(v.Scaling.X), ty = tolerance(v.Scaling.Y);
  const int32_t w = FSize.Width, h = FSize.Height;

  int32_t px = RoundTransform(lx - double(v.PivotPoint.X)), py = RoundTransform(ly - double(v.PivotPoint.Y));
  // Offsets from the pivot within tolerance count as zero, so a point near the pivot on both axes
  // grabs it when PivotMove is enabled, ahead of every other state.
  if (tx > std::abs(px)) px = 0;
  if (ty > std::abs(py)) py = 0;
  if (px == 0 && py == 0 && FOptions.Contains(O::PivotMove)) return S::PivotMove;

  // Outside the rectangle widened by the tolerance the pointer rotates when that is allowed and
  // grabs nothing otherwise.
  if (lx < -tx || lx > w + tx || ly < -ty || ly > h + ty) return FOptions.Contains(O::Rotate) ? S::Rotate : S::None;

  S state = S::Move;
  const bool left = std::abs(lx) <= tx, right = std::abs(w - lx) <= tx;
  const bool top = std::abs(ly) <= ty, bottom = std::abs(h - ly) <= ty;
  if (FOptions.Contains(O::CornerResize)) {
    if (top && right) state = S::SizeNE;
    else if (top && left) state = S::SizeNW;
    // Bottom corners are tried only away from the top, so on an item short enough for both edges
    // to be within tolerance a top corner wins.
    if (!top) {
      if (bottom && right) state = S::SizeSE;
      else if (bottom && left) state = S::SizeSW;
    }
  }
  // Edges are tried in the order top, bottom, right, left, so near a corner with corner resizing
  // off the top or bottom edge wins.
  auto edge = [&] { return top ? S::SizeN : bottom ? S::SizeS : right ? S::SizeE : left ? S::SizeW : S::Move; };
  if (state == S::Move && FOptions.Contains(O::EdgeResize)) state = edge();
  // Ctrl turns an edge state into its shear; corners and Move stay as they are.
  if (Shift.Contains(TShiftStateItem::ssCtrl) && FOptions.Contains(O::Skew)) state = ToSheer(state);
  // With Skew allowed but no edge resizing, edges grab as shear even without Ctrl.
  if (FOptions.Contains(O::Skew) && !FOptions.Contains(O::EdgeResize)) {
    const S e = edge();
    if (e != S::Move) state = ToSheer(e);
  }
  return state;
}

TTransformOverlayDirection TTransformFrameOverlay::GetDirection(int32_t X, int32_t Y, int32_t AxisTolerance,
                                                                TTransformOverlayDragState State) {
  const TTransformValues v = GetValues();
  TPoint pivot{0, 0};
  if (State == S::Rotate) {
    TTesselAffineReverseTransformation m;
    BuildTransformFrame(m, v);
    const TFloatPoint p = m.TransformPoint(v.PivotPoint);
    pivot = TPoint{RoundTransform(p.X), RoundTransform(p.Y)};
  }
  return TransformFrameDirection(State, v.Angle, AxisTolerance, TPoint{X, Y}, pivot);
}

void TTransformFrameOverlay::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // A second press during a drag is ignored.
  if (FIsDragging) return;
  const TPoint p = ToDocument(X, Y);
  FDragState = GetDragState(p.X, p.Y, Shift);
  // The state is stored even when no drag starts; only a left press over a live state with an item
  // begins dragging.
  if (FDragState == S::None || Button != TMouseButton::mbLeft || !HasItem()) return;
  FDragPos = p;
  // FOld and FDragPos are the fixed base of every DragValues call during this drag.
  FOld = GetValues();
  FIsDragging = true;
}

void TTransformFrameOverlay::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TPoint p = ToDocument(X, Y);
  if (!FIsDragging) {
    FDragState = GetDragState(p.X, p.Y, Shift);
    return;
  }
  SetValues(DragValues(Shift, p.X, p.Y));
}

// Releasing any button ends the drag.
void TTransformFrameOverlay::MouseUp(TMouseButton, TShiftState, int32_t, int32_t) { FIsDragging = false; }

TTransformValues TTransformFrameOverlay::DragValues(TShiftState Shift, int32_t X, int32_t Y) const {
  TTransformValues v = GetValues();
  const bool alt = Shift.Contains(TShiftStateItem::ssAlt), shift = Shift.Contains(TShiftStateItem::ssShift);
  const float w = float(FSize.Width), h = float(FSize.Height);
  // Pointer motion since the press, in document pixels.
  const float dx = float(X - FDragPos.X), dy = float(Y - FDragPos.Y);
  const float theta = float(double(v.Angle) * std::numbers::pi / 180.0);
  const float s = std::sin(-theta), c = std::cos(-theta);
  // The motion turned back by the item's angle into the item's own axes; at angle 90 a move of (0,
  // 10) gives u = -10 and vv = 0.
  float u = c * dx + s * dy, vv = -s * dx + c * dy;
  // The pivot as a fraction of the item size: pivot (25, 0) on a 100-wide item gives px = 0.25.
  float px = FOld.PivotPoint.X / w, py = FOld.PivotPoint.Y / h;
  // a and b are ±1 and give the sign with which motion along each item axis changes the size.
  float a = 1, b = 1;
  // With Alt held the position stays as it was before the drag, so sizing and shearing happen
  // about the pivot.
  if (alt) v.Position = FOld.Position;
  switch (FDragState) {
    case S::Move: v.Position = TFloatPoint{FOld.Position.X + dx, FOld.Position.Y + dy}; return v;
    case S::PivotMove: v.PivotPoint = TFloatPoint{FOld.PivotPoint.X + dx, FOld.PivotPoint.Y + dy}; return v;
    // Edge states zero the crosswise motion; handles on the left or top flip the sign and measure
    // the pivot from the far side.
    case S::SizeN: u = 0, b = -1, py = 1 - py; break;
    case S::SizeNE: b = -1, py = 1 - py; break;
    case S::SizeE: vv = 0; break;
    case S::SizeSE: break;
    case S::SizeS: u = 0; break;
    case S::SizeSW: a = -1, px = 1 - px; break;
    case S::SizeW: vv = 0, a = -1, px = 1 - px; break;
    case S::SizeNW: a = -1, b = -1, px = 1 - px, py = 1 - py; break;
    case S::SheerN:
    case S::SheerS:
      a = FDragState == S::SheerN ? -1 : 1;
      // Motion along the top or bottom edge adds u / w to the X skew, with the sign flipped for
      // the top; without Alt the position moves along the item's x axis by the pivot's share of u.
      v.Skew = TFloatPoint{FOld.Skew.X + a * u / w, v.Skew.Y};
      if (!alt) v.Position = TFloatPoint{FOld.Position.X + c * u * px, FOld.Position.Y + s * u * px};
      return v;
    case S::SheerE:
    case S::SheerW:
      b = FDragState == S::SheerW ? -1 : 1;
      // Motion along a side edge adds vv / h to the Y skew, with the sign flipped for the left;
      // without Alt the position moves along the item's y axis by the pivot's share of vv.
      v.Skew = TFloatPoint{v.Skew.X, FOld.Skew.Y + b * vv / h};
      if (!alt) v.Position = TFloatPoint{FOld.Position.X - s * vv * py, FOld.Position.Y + c * vv * py};
      return v;
    case S::Rotate: {
      TTesselAffineReverseTransformation m;
      BuildTransformFrame(m, v);
      const TFloatPoint pivot = m.TransformPoint(v.PivotPoint);
      const TPoint p{RoundTransform(pivot.X), RoundTransform(pivot.Y)};
      // The angle changes by the difference between the start and current pointer angles about the
      // pivot's document position, taken as a0 - a1.
      const double a0 = std::atan2(double(FDragPos.Y - p.Y), double(FDragPos.X - p.X));
      const double a1 = std::atan2(double(Y - p.Y), double(X - p.X));
      float angle = float(FOld.Angle + (a0 - a1) * 180.0 / std::numbers::pi);
      // Shift snaps to 15-degree steps: 52 / 15 = 3.47 rounds to 3, giving 45.
      if (shift) angle = float(RoundTransform(angle / 15.0) * 15);
      v.Angle = WrapTransformAngle(angle);
      return v;
    }
    default: return v;
  }
  if (shift && IsCorner(FDragState)) {
    // Shift on a corner projects the motion onto the item's diagonal (a·w, b·h), which keeps the
    // aspect ratio: w = 100, h = 50, a = b = 1, u = 20 and vv = 0 give k = 2000 / 12500 = 0.16, so
    // u = 16 and vv = 8.
    const float k = (a * u * w + b * vv * h) / (w * w + h * h);
    u = a * k * w;
    vv = b * k * h;
  }
  if (!alt) {
    // Scaling grows by the motion over the item size (u = 50 on w = 100 adds 0.5); the position
    // moves by the pivot's share of the motion, turned back into document axes.
    v.Position = TFloatPoint{FOld.Position.X + c * u * px - s * vv * py, FOld.Position.Y + s * u * px + c * vv * py};
    v.Scaling = TFloatPoint{FOld.Scaling.X + a * u / w, FOld.Scaling.Y + b * vv / h};
  } else {
    // With Alt the pivot holds its place, so the motion covers only (1 - px) of the width and the
    // gain is divided by it (px = 0.5, u = 50, w = 100 gives +1.0); when px is 1 the scaling is
    // left as it was.
    if (px < 1) v.Scaling = TFloatPoint{FOld.Scaling.X + a * u / w / (1 - px), v.Scaling.Y};
    if (py < 1) v.Scaling = TFloatPoint{v.Scaling.X, FOld.Scaling.Y + b * vv / h / (1 - py)};
  }
  return v;
}

TPoint TTransformFrameOverlay::ItemToView(const TTesselAffineReverseTransformation& M, float X, float Y) const {
  const TFloatPoint p = M.TransformPoint(TFloatPoint{X, Y});
  // Points are rounded with FixedToPixel, where halves go down, before they are converted to view
  // pixels.
  return ToView(TPoint{FixedToPixel(p.X), FixedToPixel(p.Y)});
}

std::array<TPoint, 4> TTransformFrameOverlay::FrameQuad() const {
  TTesselAffineReverseTransformation m;
  GetTransformation(m);
  const float w = float(FSize.Width), h = float(FSize.Height);
  return {ItemToView(m, 0, 0), ItemToView(m, w, 0), ItemToView(m, w, h), ItemToView(m, 0, h)};
}

TRect TTransformFrameOverlay::TransformRect() const {
  const std::array<TPoint, 4> q = FrameQuad();
  // Starting from the first corner and widening keeps the box right for any quad, mirrored or
  // turned.
  TRect r{q[0].X, q[0].Y, q[0].X, q[0].Y};
  for (const TPoint& p : q) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

void TTransformFrameOverlay::PaintFrame(const TTesselAffineReverseTransformation& M, const TRect& R) {
  TTesselCustomImage* image = Image();
  TTesselBackBuffer* buffer = image ? image->Buffer() : nullptr;
  // Nothing is painted without a non-empty back buffer.
  if (!buffer || buffer->Empty()) return;
  const float w = float(FSize.Width), h = float(FSize.Height);
  const std::array<TPoint, 4> q = {ItemToView(M, 0, 0), ItemToView(M, w, 0), ItemToView(M, w, h), ItemToView(M, 0, h)};
  TRect box{q[0].X, q[0].Y, q[0].X, q[0].Y};
  for (const TPoint& p : q)
    box = TRect{std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X), std::max(box.Bottom, p.Y)};
  // The frame's box is cut to the painted area R; if the result is empty, nothing is drawn.
  box = TRect{std::max(box.Left, R.Left), std::max(box.Top, R.Top), std::min(box.Right, R.Right),
              std::min(box.Bottom, R.Bottom)};
  if (box.Right < box.Left || box.Bottom < box.Top) return;
  const int32_t hs = FHandleSize;
  // Lines are clipped to the box grown by the handle size plus one, so handles on the frame's
  // corners are not cut off.
  const TRect clip{box.Left - hs - 1, box.Top - hs - 1, box.Right + hs + 1, box.Bottom + hs + 1};
  auto line = [&](int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    // ClipLine takes inclusive bounds, hence the -1; a line that lies wholly outside is skipped.
    if (!ClipLine(X1, Y1, X2, Y2, clip.Left, clip.Top, clip.Right - 1, clip.Bottom - 1)) return;
    TTesselBackBufferHelper::Line(*buffer, X1, Y1, X2, Y2, 0xFFFFFFFF, TTesselDrawMode::Invert, false);
  };
  if (FOptions.Contains(O::Handles)) {
    struct THandle {
      float X, Y;
      int32_t DX, DY;
    };
    // Four corners, then four edge midpoints; a DX or DY of 1 shifts a handle one view pixel right
    // or down.
    const THandle handles[8] = {{0, 0, 0, 0},     {w, 0, 1, 0},     {w, h, 1, 1},     {0, h, 0, 1},
                                {w / 2, 0, 0, 0}, {w, h / 2, 1, 0}, {w / 2, h, 0, 1}, {0, h / 2, 0, 0}};
    for (const THandle& handle : handles) {
      const TFloatPoint d = M.TransformPoint(TFloatPoint{handle.X, handle.Y});
      const TPoint centre = ToView(TPoint{RoundTransform(d.X), RoundTransform(d.Y)});
      const int32_t cx = centre.X + handle.DX, cy = centre.Y + handle.DY;
      // Each handle is filled with horizontal lines: with hs = 3 these are the rows cy - 4 to cy +
      // 2, each running from cx - 4 to cx + 3.
      for (int32_t y = cy - hs - 1; y <= cy + hs - 1; ++y) line(cx - hs - 1, y, cx + hs, y);
    }
  }
  if (FOptions.Contains(O::Frame)) {
    const TPoint &tl = q[0], &tr = q[1], &br = q[2], &bl = q[3];
    // The top and left sides are drawn one pixel above and left of the corner points.
    line(tl.X - 1, tl.Y - 1, tr.X, tr.Y - 1);
    line(tr.X, tr.Y - 1, br.X, br.Y);
    line(br.X, br.Y, bl.X - 1, bl.Y);
    line(bl.X - 1, bl.Y, tl.X - 1, tl.Y - 1);
  }
}

}  // namespace velvorin
