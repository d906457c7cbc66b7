#pragma once
// A hue ring around a saturation/value triangle (HSV model): hue 0 (red) at the top,
// increasing clockwise; in the triangle the pure hue lies at the right corner, white
// at the upper left and black at the lower left.
#include <QPointF>
#include <QPolygonF>

#include "ui/controls/ColorQuad.h"

namespace velvorin {

enum class TMouseDragTarget { None, Wheel, Triangle };

class TQDLColorWheel : public TQDLColorQuad {
  Q_OBJECT
 public:
  explicit TQDLColorWheel(QWidget* Parent = nullptr);

  // Here Hue, Sat and Lum hold HSV hue, saturation and value.
  void SetColor(TAlphaColor Value) override;
  TAlphaColor ComponentsToColor(float H, float S, float L) const override;

  TAlphaColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TAlphaColor Value);
  int Radius() const { return FRadius; }
  QPointF Offset() const { return FOffset; }
  TMouseDragTarget DragTarget() const { return FMouseDragTarget; }

  TMouseDragTarget DragTargetAt(double X, double Y) const;
  // Saturation and value of a point relative to the centre (y down).
  void TriangleToSV(double Px, double Py, float& S, float& V) const;
  // The triangle outline (four points, the last equal to the first).
  QPolygonF TrianglePath() const;

  void PointerDown(bool Pressed, double X, double Y) override;
  void PointerMove(bool Pressed, double X, double Y) override;
  void PointerUp(double X, double Y) override;

 protected:
  void BuildColorBitmap() override;
  void PaintMarkers(QPainter& Painter) override;

 private:
  void PickAt(bool Pressed, double X, double Y);
  QImage BuildWheelBrush(int W, int H) const;
  void ComposeWheel(const QImage& Source, const QRectF& Rect2);

  TAlphaColor FFrameColor = 0xFF808080;
  TMouseDragTarget FMouseDragTarget = TMouseDragTarget::None;
  int FRadius = 0;
  QPointF FOffset;
};

}  // namespace velvorin
