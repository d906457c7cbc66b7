#include "tools/crop/EditOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"
#include "tessel/display/ImageBox.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

using S = TEditOverlayDragState;

constexpr uint32_t HandleColor = 0xFFFFFFFF;

bool Near(int32_t A, int32_t B) { return std::abs(A - B) <= TCropToolEditOverlay::HandleSize + 1; }

}  // namespace

TRect TCropToolEditOverlay::GetViewportLocation() {
  TTesselCustomImage* image = Image();
  if (!image) return FLocation;
  const TPoint a = image->BitmapToControl(TPoint{FLocation.Left, FLocation.Top}, TRectRounding::Inside);
  const TPoint b = image->BitmapToControl(TPoint{FLocation.Right, FLocation.Bottom}, TRectRounding::Inside);
  TRect v = NormalizedToolRect(a, b);
  if (v.Width() == 0) ++v.Right;
  if (v.Height() == 0) ++v.Bottom;
  return v;
}

TEditOverlayDragState TCropToolEditOverlay::GetDragState(int32_t X, int32_t Y) {
  const TRect v = GetViewportLocation();
  const int32_t right = v.Right - 1, bottom = v.Bottom - 1;
  const int32_t mx = (v.Left + right) / 2, my = (v.Top + bottom) / 2;
  const bool nearL = Near(v.Left, X), nearR = Near(right, X), nearT = Near(v.Top, Y), nearB = Near(bottom, Y);
  const bool nearMX = Near(mx, X), nearMY = Near(my, Y);
  // Corners win over edge midpoints where a small frame makes them overlap.
  if (nearB && nearR) return S::SizeBR;
  if (nearB && nearL) return S::SizeBL;
  if (nearT && nearR) return S::SizeTR;
  if (nearT && nearL) return S::SizeTL;
  if (nearMY && nearR) return S::SizeR;
  if (nearMX && nearB) return S::SizeB;
  if (nearMY && nearL) return S::SizeL;
  if (nearMX && nearT) return S::SizeT;
  return X >= v.Left && X < right && Y >= v.Top && Y < bottom ? S::Move : S::None;
}

void TCropToolEditOverlay::Repaint() {
  TTesselCustomImage* image = Image();
  if (!image) return;
  auto* box = dynamic_cast<TTesselImageBox*>(image);
  const TRect area = FShield && box ? box->GetViewportRect() : InflateToolRect(GetViewportLocation(), 2 * HandleSize);
  RepaintViewport(area);
}

void TCropToolEditOverlay::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (FIsDragging) return;
  FDragState = GetDragState(X, Y);
  if (FDragState == S::None || Button != TMouseButton::mbLeft) return;
  FIsDragging = true;
  FOldLocation = FLocation;
  FLastALoc = TRect{};
  const TRect v = GetViewportLocation();
  FMouseShift = FDragState == S::Move ? TPoint{X - v.Left, Y - v.Top} : TPoint{0, 0};
}

void TCropToolEditOverlay::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (FIsDragging)
    Drag(Shift, X, Y);
  else
    FDragState = GetDragState(X, Y);
}

void TCropToolEditOverlay::MouseUp(TMouseButton, TShiftState, int32_t, int32_t) { FIsDragging = false; }

void TCropToolEditOverlay::Drag(TShiftState Shift, int32_t X, int32_t Y) {
  const TRect v = GetViewportLocation();
  if (v.Width() == 0 || v.Height() == 0) return;
  const TRect& l = FLocation;
  const double px = X - FMouseShift.X, py = Y - FMouseShift.Y;
  // Back to document pixels through the current frame's own mapping.
  const int32_t dx = int32_t(std::trunc((px - v.Left) / v.Width() * l.Width() + l.Left));
  const int32_t dy = int32_t(std::trunc((py - v.Top) / v.Height() * l.Height() + l.Top));
  const TRect o = FOldLocation;
  TRect n = o;
  const S s = FDragState;
  if (s == S::Move) {
    n = TRect{dx, dy, dx + o.Width(), dy + o.Height()};
  } else {
    // Never a zero width or height: an edge dragged onto its opposite stops short of
    // it (left, top) or lands beyond it (right, bottom, swapped below).
    if (s == S::SizeL || s == S::SizeTL || s == S::SizeBL) n.Left = dx == n.Right ? dx - 1 : dx;
    if (s == S::SizeR || s == S::SizeTR || s == S::SizeBR) n.Right = dx == n.Left ? n.Left - 1 : dx;
    if (s == S::SizeT || s == S::SizeTL || s == S::SizeTR) n.Top = dy == n.Bottom ? dy - 1 : dy;
    if (s == S::SizeB || s == S::SizeBL || s == S::SizeBR) n.Bottom = dy == n.Top ? n.Top - 1 : dy;
    if (Shift.Contains(TShiftStateItem::ssShift)) {
      // A corner changes the width by as much as the height.
      if (s == S::SizeBR || s == S::SizeBL) {
        const int32_t d = n.Bottom - o.Bottom;
        if (s == S::SizeBR) {
          n.Right = o.Right + d;
          if (n.Right == n.Left) n.Right = n.Left - 1;
        } else {
          n.Left = o.Left - d;
          if (n.Right == n.Left) n.Left -= 1;
        }
      } else if (s == S::SizeTL || s == S::SizeTR) {
        const int32_t d = n.Top - o.Top;
        if (s == S::SizeTL) {
          n.Left = o.Left + d;
          if (n.Right == n.Left) n.Left -= 1;
        } else {
          n.Right = o.Right - d;
          if (n.Right == n.Left) n.Right = n.Left - 1;
        }
      }
    }
    if (n.Left > n.Right) std::swap(n.Left, n.Right);
    if (n.Top > n.Bottom) std::swap(n.Top, n.Bottom);
  }
  if (n == FLocation) return;
  FLocation = n;
  // The shield shades the whole canvas outside the frame: all of it changes. Without
  // it the old frame, the new one and every area painted during the drag are redrawn.
  const TRect area =
      InflateToolRect(UnionToolRect(UnionToolRect(v, GetViewportLocation()), FLastALoc), 2 * HandleSize);
  if (FShield)
    Repaint();
  else
    RepaintViewport(area);
  FLastALoc = area;
}

void TCropToolEditOverlay::PaintShield(TTesselBackBuffer& Buffer, const TRect& Frame) {
  // The canvas mapped as the frame is, so that a turned view shades its own canvas.
  TTesselCustomImage* image = Image();
  const TSize size = image->GetBitmapSize();
  const TRect c = NormalizedToolRect(image->BitmapToControl(TPoint{0, 0}, TRectRounding::Inside),
                                     image->BitmapToControl(TPoint{size.Width, size.Height}, TRectRounding::Inside));
  const TRect i{std::max(Frame.Left, c.Left), std::max(Frame.Top, c.Top), std::min(Frame.Right, c.Right),
                std::min(Frame.Bottom, c.Bottom)};
  // Only the canvas is shaded, not the view's background around it.
  if (i.Left >= i.Right || i.Top >= i.Bottom) {
    TTesselBackBufferHelper::FillRect(Buffer, c.Left, c.Top, c.Right, c.Bottom, ShieldColor);
    return;
  }
  TTesselBackBufferHelper::FillRect(Buffer, c.Left, c.Top, c.Right, i.Top, ShieldColor);
  TTesselBackBufferHelper::FillRect(Buffer, c.Left, i.Top, i.Left, i.Bottom, ShieldColor);
  TTesselBackBufferHelper::FillRect(Buffer, i.Right, i.Top, c.Right, i.Bottom, ShieldColor);
  TTesselBackBufferHelper::FillRect(Buffer, c.Left, i.Bottom, c.Right, c.Bottom, ShieldColor);
}

void TCropToolEditOverlay::Paint(TTesselCustomImage*, const TRect& ClipRect) {
  if (!Visible()) return;
  TTesselBackBuffer* buffer = PaintBuffer();
  if (!buffer) return;
  const TRect v = GetViewportLocation();
  if (FShield) PaintShield(*buffer, v);
  if (FLocation.IsEmpty()) return;
  // Runs clipped to the area being painted: outside it the back buffer is not
  // redrawn, and inverting there would flip pixels already inverted.
  const TRect clip = IntersectRect(ClipRect, TRect{0, 0, buffer->Width(), buffer->Height()});
  const auto run = [&](int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {  // inclusive, one axis
    const int32_t l = std::max(std::min(X1, X2), clip.Left), r = std::min(std::max(X1, X2), clip.Right - 1);
    const int32_t t = std::max(std::min(Y1, Y2), clip.Top), b = std::min(std::max(Y1, Y2), clip.Bottom - 1);
    if (l > r || t > b) return;
    if (t == b)
      TTesselBackBufferHelper::HorzLine(*buffer, l, t, r, HandleColor, TTesselDrawMode::Invert);
    else
      TTesselBackBufferHelper::VertLine(*buffer, l, t, b, HandleColor, TTesselDrawMode::Invert);
  };
  const int32_t right = v.Right - 1, bottom = v.Bottom - 1;
  const int32_t mx = (v.Left + v.Right) / 2, my = (v.Top + v.Bottom) / 2;
  const TPoint handles[8] = {{v.Left, v.Top}, {right, v.Top}, {v.Left, bottom}, {right, bottom},
                             {mx, v.Top},     {v.Left, my},   {right, my},      {mx, bottom}};
  for (const TPoint& h : handles)
    for (int32_t y = h.Y - HandleSize; y <= h.Y + HandleSize; ++y) run(h.X - HandleSize, y, h.X + HandleSize, y);
  // Each edge without its end point, so every corner is inverted once.
  if (right > v.Left) run(v.Left, v.Top, right - 1, v.Top);
  if (bottom > v.Top) run(right, v.Top, right, bottom - 1);
  if (right > v.Left) run(right, bottom, v.Left + 1, bottom);
  if (bottom > v.Top) run(v.Left, bottom, v.Left, v.Top + 1);
  if (right == v.Left && bottom == v.Top) run(v.Left, v.Top, v.Left, v.Top);
}

}  // namespace velvorin
