/*
 * Draws an HSV picker as one cached bitmap and turns pointer positions into hue, saturation and
 * value. BuildColorBitmap fixes the radius and offset from the widget size, renders the colours
 * into a scratch image, keeps only the pixels in the ring and triangle, then draws the outlines;
 * markers and hit tests read that radius and offset. Pointer handlers pick the ring or the inner
 * disc on press and route positions through PickAt, which commits while pressed and previews
 * otherwise.
 */
#include "ui/controls/ColorWheel.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/controls/ColorConversions.h"

namespace velvorin {

namespace {
// pi/2, -pi/6 and 7pi/6 as single-precision numbers, in double precision.
constexpr double AngleA = 1.5707963705062866;
constexpr double AngleB = -0.5235987318869086;
constexpr double AngleC = 3.665191472899482;
constexpr double Pi = 3.14159265358979323846;
constexpr int RingWidth = 18;

struct TCorner {
  double X, Y;
};
// X comes from the sine and Y from the cosine, both truncated toward zero, so angle pi/2 with r =
// 100 gives the right-hand corner (100, 0).
TCorner Corner(double Angle, double R) { return {std::trunc(std::sin(Angle) * R), std::trunc(std::cos(Angle) * R)}; }

int Sign(double V) { return V > 0 ? 1 : (V < 0 ? -1 : 0); }
}  // namespace

TQDLColorWheel::TQDLColorWheel(QWidget* Parent) : TQDLColorQuad(Parent) {}

TAlphaColor TQDLColorWheel::ComponentsToColor(float H, float S, float L) const { return HSVToAlphaColor(H, S, L); }

void TQDLColorWheel::SetColor(TAlphaColor Value) {
  float h, s, v;
  AlphaColorToHSV(Value, h, s, v);
  if (h == FHue && s == FSat && v == FLum) return;
  SetHSL(h, v, s);
}

void TQDLColorWheel::SetFrameColor(TAlphaColor Value) {
  if (Value == FFrameColor) return;
  FFrameColor = Value;
  DiscardBitmap();
  update();
}

QImage TQDLColorWheel::BuildWheelBrush(int W, int H) const {
  QImage image(W, H, QImage::Format_ARGB32);
  image.fill(0);
  const double r = FRadius - RingWidth;
  const TCorner A = Corner(AngleA, r), B = Corner(AngleB, r), C = Corner(AngleC, r);
  const double denominator = (C.X - B.X) * (A.Y - C.Y) - (C.Y - B.Y) * (A.X - C.X);
  for (int y = 0; y < H; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int px = 0; px < W; ++px) {
      // dx and dy put the origin at the image centre with y growing upwards; for W = 200 the
      // centre column is px 99.
      const int k = W - 1 - px;
      const int dx = W / 2 - k, dy = H - y - H / 2 - 1;
      const double d2 = double(dx) * dx + double(dy) * dy;
      // The ring band is painted a little wider inwards than RingWidth; ComposeWheel later trims
      // it to the exact band.
      if (r * r - 2 * r <= d2 && d2 <= double(FRadius) * FRadius) {
        // atan2(dx, dy) measures hue in degrees from the top and clockwise: straight up gives 0,
        // straight right 90.
        row[px] = HSVToRGB(std::atan2(double(dx), double(dy)) / Pi * 180, 1, 1);
        continue;
      }
      // The triangle uses y growing downwards, which puts corner B, the black one, lower left.
      const double Px = dx, Py = y - H / 2;
      // The denominator is zero when the corners collapse, as at r = 0, leaving no triangle.
      if (denominator == 0) continue;
      // t is the value: 0 at B and 1 along the edge from C (white) to A (pure hue); requiring t >
      // 0 also keeps the division below finite.
      const double t = ((Px - B.X) * (A.Y - C.Y) - (Py - B.Y) * (A.X - C.X)) / denominator;
      if (!(t > 0 && t <= 1)) continue;
      // u is the saturation along the line of constant value, 0 at C and 1 at A.
      const double u = ((Py - B.Y) - t * (C.Y - B.Y)) / (t * (A.Y - C.Y));
      if (u >= 0 && u <= 1) row[px] = HSVToAlphaColor(FHue, float(u), float(t));
    }
  }
  return image;
}

QPolygonF TQDLColorWheel::TrianglePath() const {
  const double r = FRadius - 22;
  QPolygonF path;
  for (double a : {AngleA, AngleB, AngleC})
    path << QPointF(std::trunc(std::sin(a) * r + FRadius) + FOffset.x(),
                    std::trunc(std::cos(a) * -r + FRadius) + FOffset.y());
  path << path.first();
  return path;
}

void TQDLColorWheel::ComposeWheel(const QImage& Source, const QRectF& Rect2) {
  const QPolygonF path = TrianglePath();
  if (Source.width() < FColorBitmap.width() || Source.height() < FColorBitmap.height() || path.size() != 4) return;
  // Pixel-centre coordinates of the middle of Rect2, which is inset by half the ring width, so ri
  // to ro spans exactly the ring band.
  const double cx = std::nearbyint(Rect2.left() + Rect2.width() / 2) - 0.5;
  const double cy = std::nearbyint(Rect2.top() + Rect2.height() / 2) - 0.5;
  const double ri = std::min(Rect2.width(), Rect2.height()) / 2 - RingWidth / 2.0, ro = ri + RingWidth;
  QPointF e[3];
  for (int i = 0; i < 3; ++i) e[i] = path[i] - QPointF(0.5, 0.5);
  for (int i = 0; i < FColorBitmap.height(); ++i) {
    const auto* src = reinterpret_cast<const uint32_t*>(Source.constScanLine(i));
    auto* dst = reinterpret_cast<uint32_t*>(FColorBitmap.scanLine(i));
    for (int j = 0; j < FColorBitmap.width(); ++j) {
      const double d2 = (j - cx) * (j - cx) + (i - cy) * (i - cy);
      bool copy = ri * ri <= d2 && d2 < ro * ro;
      if (!copy) {
        int signs[3], zeros = 0;
        for (int k = 0; k < 3; ++k) {
          const QPointF& a = e[k];
          const QPointF& b = e[(k + 1) % 3];
          signs[k] = Sign((b.x() - a.x()) * (i - a.y()) - (b.y() - a.y()) * (j - a.x()));
          zeros += signs[k] == 0;
        }
        // Equal signs on all three edges means inside whatever the winding; two zeros mark a
        // corner, while a pixel on just one edge is not copied.
        copy = (signs[0] == signs[1] && signs[1] == signs[2]) || zeros >= 2;
      }
      if (copy) dst[j] = src[j];
    }
  }
}

void TQDLColorWheel::BuildColorBitmap() {
  // A square 2 pixels smaller than the shorter side, centred: a 200 by 150 widget gets (26, 1,
  // 148, 148), FRadius 74 and FOffset (26, 1).
  const double s = std::min(width(), height()) - 2;
  const QRectF rect(width() / 2.0 - s / 2, height() / 2.0 - s / 2, s, s);
  FRadius = int(std::trunc(std::min(rect.width(), rect.height()))) / 2;
  FOffset = rect.topLeft();
  const int W = std::max(width(), 1), H = std::max(height(), 1);
  FColorBitmap = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
  FColorBitmap.fill(0);
  const QRectF rect2 = rect.adjusted(9, 9, -9, -9);
  ComposeWheel(BuildWheelBrush(W, H), rect2);
  QPainter painter(&FColorBitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ToQColor(FFrameColor), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(rect);
  painter.drawEllipse(rect.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth));
  painter.drawPolygon(TrianglePath());
}

void TQDLColorWheel::PaintMarkers(QPainter& Painter) {
  const double R = FRadius;
  const double t = FHue * 1130.9733552923256 / 180;
  // The hue marker sits mid-ring, R - 9 from the centre, with the cosine negated because screen y
  // grows downwards.
  const QPointF hueCentre(std::trunc(std::sin(t) * (R - 9)) + R + FOffset.x(),
                          std::trunc(std::cos(t) * -(R - 9)) + R + FOffset.y());
  PaintColorMarker(Painter, hueCentre, HSVToAlphaColor(FHue, 1, 1));
  const QPolygonF p = TrianglePath();
  const double V = FLum, S = FSat;
  const double x = std::trunc(p[1].x() + (p[2].x() - p[1].x()) * V + (p[0].x() - p[2].x()) * S * V);
  const double y0 = std::trunc(p[1].y() + (p[2].y() - p[1].y()) * V + (p[0].y() - p[2].y()) * S * V);
  // TrianglePath has black above the centre while the brush has it below, so the point is mirrored
  // about the centre row, on which the repeated right corner p[3] lies.
  const double y = std::trunc(2 * p[3].y() - y0);
  PaintColorMarker(Painter, QPointF(x, y), HSVToAlphaColor(FHue, FSat, FLum));
}

TMouseDragTarget TQDLColorWheel::DragTargetAt(double X, double Y) const {
  const double R = FRadius;
  const double dx = X - (R + FOffset.x()), dy = Y - (R + FOffset.y());
  const double d2 = dx * dx + dy * dy;
  // With R = 74 the ring takes distances from 56 up to, but not including, 74; the whole inner
  // disc counts as the triangle, and TriangleToSV snaps points outside it to an edge.
  if ((R - RingWidth) * (R - RingWidth) <= d2 && d2 < R * R) return TMouseDragTarget::Wheel;
  if (d2 < (R - RingWidth) * (R - RingWidth)) return TMouseDragTarget::Triangle;
  return TMouseDragTarget::None;
}

void TQDLColorWheel::TriangleToSV(double Px, double Py, float& S, float& V) const {
  const double r = FRadius - RingWidth;
  const TCorner A = Corner(AngleA, r), B = Corner(AngleB, r), C = Corner(AngleC, r);
  auto dot = [](double Ax, double Ay, double Bx, double By) { return Ax * Bx + Ay * By; };
  auto clamp01 = [](double V) { return float(std::clamp(V, 0.0, 1.0)); };
  const double pbx = Px - B.X, pby = Py - B.Y;
  // Three half-plane tests against the corner vectors catch points beyond an edge and project them
  // onto it: B to A keeps saturation 1, B to C saturation 0, C to A value 1.
  if (dot(pbx, pby, C.X, C.Y) < 0) {
    S = 1;
    V = clamp01(dot(pbx, pby, A.X - B.X, A.Y - B.Y) / dot(A.X - B.X, A.Y - B.Y, A.X - B.X, A.Y - B.Y));
  } else if (dot(pbx, pby, A.X, A.Y) < 0) {
    S = 0;
    V = clamp01(dot(pbx, pby, C.X - B.X, C.Y - B.Y) / dot(C.X - B.X, C.Y - B.Y, C.X - B.X, C.Y - B.Y));
  } else if (dot(Px - A.X, Py - A.Y, B.X, B.Y) < 0) {
    V = 1;
    S = clamp01(dot(Px - C.X, Py - C.Y, A.X - C.X, A.Y - C.Y) / dot(A.X - C.X, A.Y - C.Y, A.X - C.X, A.Y - C.Y));
  } else {
    const double denominator = (C.X - B.X) * (A.Y - C.Y) - (C.Y - B.Y) * (A.X - C.X);
    double v = denominator != 0 ? ((Px - B.X) * (A.Y - C.Y) - (Py - B.Y) * (A.X - C.X)) / denominator : 0;
    if (v <= 0) {
      V = S = 0;
      return;
    }
    v = std::min(v, 1.0);
    V = float(v);
    S = clamp01(((Py - B.Y) - v * (C.Y - B.Y)) / (v * (A.Y - C.Y)));
  }
}

void TQDLColorWheel::PickAt(bool Pressed, double X, double Y) {
  const double R = FRadius;
  const double dx = std::trunc(X - FOffset.x() - R);
  const double dyUp = std::trunc(R - (Y - FOffset.y()));
  const double dyDown = std::trunc(Y - FOffset.y() - R);
  float hue = FHue, S = FSat, V = FLum;
  // Adding 360 before the integer modulo turns atan2's negative left half into 180 to 359 degrees;
  // a point straight left of centre gives 270, stored as 0.75.
  if (FMouseDragTarget == TMouseDragTarget::Wheel)
    hue = float(int(std::trunc(std::atan2(dx, dyUp) / Pi * 180 + 360)) % 360) / 360;
  else
    TriangleToSV(dx, dyDown, S, V);
  if (Pressed)
    SetHSL(hue, V, S);
  else
    PreviewHSL(hue, V, S);
}

void TQDLColorWheel::PointerDown(bool Pressed, double X, double Y) {
  FDoSetColor = Pressed;
  FMouseDragTarget = DragTargetAt(X, Y);
  if (Pressed && FMouseDragTarget != TMouseDragTarget::None) PickAt(true, X, Y);
}

void TQDLColorWheel::PointerMove(bool Pressed, double X, double Y) {
  // While pressed the target from PointerDown is kept, so a drag begun on the ring keeps setting
  // hue after leaving it.
  if (!Pressed) FMouseDragTarget = DragTargetAt(X, Y);
  if (FMouseDragTarget != TMouseDragTarget::None)
    PickAt(Pressed, X, Y);
  else
    CancelPreview();
}

void TQDLColorWheel::PointerUp(double X, double Y) {
  FDoSetColor = false;
  if (FMouseDragTarget != TMouseDragTarget::None) PickAt(false, X, Y);
  FMouseDragTarget = TMouseDragTarget::None;
}

}  // namespace velvorin
