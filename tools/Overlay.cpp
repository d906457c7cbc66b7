/*
 * Draws tool shapes over a document view. Each Add call stores an item and widens FItemsRect, a
 * padded box in viewport pixels. Paint draws every item in Invert mode into the owner's back
 * buffer and widens FLastPaintRect by the box it drew. Repaint asks for the union of both boxes,
 * so the area covered before a Clear or a change is redrawn along with the new one.
 */
#include "tools/Overlay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Format.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"
#include "tessel/display/ImageRotatingViewer.h"

namespace velvorin {

namespace {

constexpr uint32_t InvertColor = 0;
constexpr auto Invert = TTesselDrawMode::Invert;

int32_t RoundHalfEven(double V) { return static_cast<int32_t>(std::nearbyint(V)); }

}  // namespace

// An empty side counts as absent: an empty rectangle joined with (10,10,20,20) gives
// (10,10,20,20), not a box grown to take in the empty one's corner.
TRect UnionToolRect(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

TRect InflateToolRect(const TRect& R, int32_t D) { return TRect{R.Left - D, R.Top - D, R.Right + D, R.Bottom + D}; }

TRect NormalizedToolRect(const TPoint& A, const TPoint& B) {
  return TRect{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

TTesselCustomImage* TBaseToolOverlay::Image() const {
  return OverlayCollection() ? OverlayCollection()->Owner() : nullptr;
}

float TBaseToolOverlay::GetImageViewerScale() const {
  const TTesselCustomImage* image = Image();
  return image ? image->Scale() : 1.0f;
}

int32_t TBaseToolOverlay::GetImageViewerAngle() const {
  const auto* viewer = dynamic_cast<const TTesselCustomImageRotatingViewer*>(Image());
  return viewer ? viewer->Angle() : 0;
}

TPoint TBaseToolOverlay::Rotated(const TPoint& P) const {
  TTesselCustomImage* image = Image();
  if (!FRotateWithViewer || !image || GetImageViewerAngle() == 0) return P;
  return image->RotateViewportPoint(P);
}

TTesselBackBuffer* TBaseToolOverlay::PaintBuffer() const {
  TTesselCustomImage* image = Image();
  TTesselBackBuffer* buffer = image ? image->Buffer() : nullptr;
  return buffer && !buffer->Empty() ? buffer : nullptr;
}

void TBaseToolOverlay::RepaintViewport(const TRect& R) const {
  if (TTesselCustomImage* image = Image()) image->Repaint(R, TTesselImageCoordinates::Viewport);
}

void TBaseToolShapeOverlay::AddLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  AddItem({TBaseToolShapeOverlayKind::Line, X1, Y1, X2, Y2});
}

void TBaseToolShapeOverlay::AddEllipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  AddItem({TBaseToolShapeOverlayKind::Ellipse, X1, Y1, X2, Y2});
}

void TBaseToolShapeOverlay::AddRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t RX, int32_t RY) {
  // The corners are normalised before they are stored, and the radii travel in X3 and Y3 to
  // PaintItem.
  const TRect r = NormalizedToolRect({X1, Y1}, {X2, Y2});
  if (RX > 0 || RY > 0) {
    AddItem({TBaseToolShapeOverlayKind::RoundRect, r.Left, r.Top, r.Right, r.Bottom, RX, RY});
  } else {
    AddItem({TBaseToolShapeOverlayKind::Rectangle, r.Left, r.Top, r.Right, r.Bottom});
  }
}

void TBaseToolShapeOverlay::AddPolygon(const std::vector<TPoint>& Points) {
  // One point adds a zero-length line to itself; two points add the segment twice, once each way.
  for (size_t i = 0; i < Points.size(); ++i) {
    const TPoint& a = Points[i];
    const TPoint& b = Points[(i + 1) % Points.size()];
    AddLine(a.X, a.Y, b.X, b.Y);
  }
}

void TBaseToolShapeOverlay::AddBezier(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3,
                                      int32_t X4, int32_t Y4) {
  AddItem({TBaseToolShapeOverlayKind::Bezier, X1, Y1, X2, Y2, X3, Y3, X4, Y4});
}

void TBaseToolShapeOverlay::AddItem(const TBaseToolShapeOverlayItem& Item) {
  // The item is stored before the bounds checks, so a shape skipped below is still painted.
  FItems.push_back(Item);
  TRect r = NormalizedToolRect({Item.X1, Item.Y1}, {Item.X2, Item.Y2});
  // A shape other than a line with no width or height adds nothing to the bounds; lines, level or
  // upright, go on.
  if (Item.Kind != TBaseToolShapeOverlayKind::Line && (r.Width() == 0 || r.Height() == 0)) return;
  if (FRotateWithViewer && GetImageViewerAngle() != 0)
    r = NormalizedToolRect(Rotated({r.Left, r.Top}), Rotated({r.Right, r.Bottom}));
  // A level or upright line gets one pixel on either side: (10,0)-(10,20) gives (9,0,11,20), and
  // the padding of 2 makes (7,-2,13,22).
  if (r.Width() == 0 && r.Height() != 0) r.Left -= 1, r.Right += 1;
  if (r.Height() == 0 && r.Width() != 0) r.Top -= 1, r.Bottom += 1;
  r = InflateToolRect(r, 2);
  FItemsRect = FItemsRect.IsEmpty() ? r : UnionToolRect(FItemsRect, r);
}

void TBaseToolShapeOverlay::Repaint() {
  if (FItemsRect.IsEmpty()) return;
  TRect r = FItemsRect;
  // The box is kept while items remain and cleared once they are gone, so after Clear one Repaint
  // erases the old area and later calls do nothing.
  if (FItems.empty()) FItemsRect = TRect{};
  r = UnionToolRect(r, FLastPaintRect);
  FLastPaintRect = TRect{};
  RepaintViewport(r);
}

void TBaseToolShapeOverlay::Paint(TTesselCustomImage* /*Image*/, const TRect& /*ClipRect*/) {
  if (!Visible() || FItems.empty()) return;
  TTesselBackBuffer* buffer = PaintBuffer();
  if (!buffer) return;
  for (const TBaseToolShapeOverlayItem& item : FItems) PaintItem(*buffer, item);
}

// Corners needs at least one point; callers pass 2 or 4. A box with no width or height, as from a
// level or upright line, is not recorded.
void TBaseToolShapeOverlay::RecordPainted(const TPoint* Corners, int Count) {
  TRect box{Corners[0].X, Corners[0].Y, Corners[0].X, Corners[0].Y};
  for (int i = 1; i < Count; ++i) {
    box.Left = std::min(box.Left, Corners[i].X);
    box.Top = std::min(box.Top, Corners[i].Y);
    box.Right = std::max(box.Right, Corners[i].X);
    box.Bottom = std::max(box.Bottom, Corners[i].Y);
  }
  if (box.Width() == 0 || box.Height() == 0) return;
  box = InflateToolRect(box, 2);
  FLastPaintRect = FLastPaintRect.IsEmpty() ? box : UnionToolRect(FLastPaintRect, box);
}

void TBaseToolShapeOverlay::PaintItem(TTesselBackBuffer& Buffer, const TBaseToolShapeOverlayItem& Item) {
  using K = TBaseToolShapeOverlayKind;
  const auto line = [&](const TPoint& A, const TPoint& B) {
    TTesselBackBufferHelper::Line(Buffer, A.X, A.Y, B.X, B.Y, InvertColor, Invert, false);
  };
  switch (Item.Kind) {
    case K::Line: {
      const TPoint p[2] = {Rotated({Item.X1, Item.Y1}), Rotated({Item.X2, Item.Y2})};
      line(p[0], p[1]);
      RecordPainted(p, 2);
      return;
    }
    case K::Rectangle: {
      const TPoint p[4] = {Rotated({Item.X1, Item.Y1}), Rotated({Item.X2, Item.Y1}), Rotated({Item.X2, Item.Y2}),
                           Rotated({Item.X1, Item.Y2})};
      for (int i = 0; i < 4; ++i) line(p[i], p[(i + 1) % 4]);
      RecordPainted(p, 4);
      return;
    }
    case K::Ellipse: {
      // The radii are halves of the stored extents, truncated, so a width of 21 gives rx = 10. The
      // segment count is the circumference for the larger radius: 2π·10 ≈ 62.8, which gives 63.
      const int32_t rx = (Item.X2 - Item.X1) / 2, ry = (Item.Y2 - Item.Y1) / 2;
      const int32_t n = std::abs(RoundHalfEven(std::max(rx, ry) * 2.0 * M_PI));
      // With both radii 0, no curve is drawn, but the corners are still recorded.
      if (n > 0) {
        TPoint previous{};
        for (int32_t i = 0; i <= n; ++i) {
          const float a = static_cast<float>(double(i) / n * 2.0 * M_PI);
          const TPoint p =
              Rotated({Item.X1 + RoundHalfEven(rx + rx * std::cos(a)), Item.Y1 + RoundHalfEven(ry + ry * std::sin(a))});
          if (i > 0) line(previous, p);
          previous = p;
        }
      }
      // The recorded box is the item's corners, not points of the drawn curve.
      const TPoint c[4] = {Rotated({Item.X1, Item.Y1}), Rotated({Item.X2, Item.Y1}), Rotated({Item.X2, Item.Y2}),
                           Rotated({Item.X1, Item.Y2})};
      RecordPainted(c, 4);
      return;
    }
    case K::RoundRect: {
      // Radii are capped at half the side: a 40 by 10 rectangle with RX = RY = 8 gets rx = 8 and
      // ry = 5.
      const int32_t rx = std::min(Item.X3, std::abs(Item.X2 - Item.X1) / 2);
      const int32_t ry = std::min(Item.Y3, std::abs(Item.Y2 - Item.Y1) / 2);
      const TPoint tl = Rotated({Item.X1, Item.Y1}), tr = Rotated({Item.X2, Item.Y1});
      const TPoint br = Rotated({Item.X2, Item.Y2}), bl = Rotated({Item.X1, Item.Y2});
      // Each straight edge stops short of its corners by the radius, measured along the screen
      // axes from the turned corners.
      line({tl.X + rx, tl.Y}, {tr.X - rx, tr.Y});
      line({tr.X, tr.Y + ry}, {br.X, br.Y - ry});
      line({br.X - rx, br.Y}, {bl.X + rx, bl.Y});
      line({bl.X, bl.Y - ry}, {tl.X, tl.Y + ry});
      const auto corner = [&](const TPoint& From, const TPoint& Corner, const TPoint& To) {
        TTesselBackBufferHelper::Bezier(Buffer, From.X, From.Y, Corner.X, Corner.Y, Corner.X, Corner.Y, To.X, To.Y,
                                        InvertColor, Invert, false);
      };
      // Each corner is a cubic curve with both control points on the corner itself.
      corner({tl.X, tl.Y + ry}, tl, {tl.X + rx, tl.Y});
      corner({tr.X, tr.Y + ry - 1}, tr, {tr.X - rx - 1, tr.Y});
      corner({br.X, br.Y - ry}, br, {br.X - rx, br.Y});
      corner({bl.X + rx, bl.Y}, bl, {bl.X, bl.Y - ry});
      const TPoint c[4] = {tl, tr, br, bl};
      RecordPainted(c, 4);
      return;
    }
    case K::Bezier: {
      const TPoint p0{Item.X1, Item.Y1}, p1{Item.X2, Item.Y2}, p2{Item.X3, Item.Y3}, p3{Item.X4, Item.Y4};
      TPoint previous{};
      bool first = true;
      // There are about 101 samples from t = 0 in steps of 0.01. A sample that rounds to the same
      // pixel as the one before draws no line.
      for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        const double u = 1.0 - t;
        const TPoint p = Rotated(
            {RoundHalfEven(p0.X * u * u * u + 3 * p1.X * u * u * t + 3 * p2.X * u * t * t + p3.X * double(t) * t * t),
             RoundHalfEven(p0.Y * u * u * u + 3 * p1.Y * u * u * t + 3 * p2.Y * u * t * t + p3.Y * double(t) * t * t)});
        if (!first && !(p == previous)) line(previous, p);
        previous = p;
        first = false;
      }
      const TPoint c[4] = {Rotated(p0), Rotated(p1), Rotated(p2), Rotated(p3)};
      RecordPainted(c, 4);
      return;
    }
  }
  throw std::logic_error(Format("Shape %s", EnumName(Item.Kind).c_str()));
}

}  // namespace velvorin
