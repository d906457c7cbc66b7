/*
 * Draws a bar of HSL hues and lets the pointer pick one. The picked value is kept inverted in
 * FValue, so FValue is the fraction along the bar where the marker sits; Value() undoes the
 * inversion. The gradient image is cached and dropped on resize, orientation change or value
 * change, then rebuilt lazily by Bitmap() during painting. A left press arms dragging: while it is
 * armed, moves set the value and fire OnChanged. Other moves only report a preview, and leaving
 * the bar sends -1.
 */
#include "ui/controls/ColorHueBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/base/Common.h"
#include "ui/controls/ColorConversions.h"

namespace velvorin {

TQDLColorHueBar::TQDLColorHueBar(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setMouseTracking(true);
}

void TQDLColorHueBar::SetValue(float Value) {
  if (Value == this->Value()) return;
  // Example: Value 0.25 gives FValue 0.75, so on a 200-pixel bar the marker is drawn at 150, where
  // the gradient also shows hue 0.25.
  FValue = 1 - std::clamp(Value, 0.0f, 1.0f);
  if (OnChanged) OnChanged(this);
  FBitmap = QImage();
  update();
}

void TQDLColorHueBar::SetColor(TAlphaColor Color) {
  float h, s, l;
  RGBtoHSL(Color, h, s, l);
  SetValue(h);
}

void TQDLColorHueBar::SetOrientation(Qt::Orientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  FBitmap = QImage();
  update();
}

float TQDLColorHueBar::ValueAt(double Position) const {
  const double length = Length();
  if (length <= 0) return 0;
  // Position 150 on a 200-pixel bar gives 1 - 0.75 = 0.25; positions outside the bar clamp to its
  // ends.
  return float(1 - std::clamp(Position / length, 0.0, 1.0));
}

const QImage& TQDLColorHueBar::Bitmap() {
  const int w = width(), h = height();
  if (FBitmap.isNull() || FBitmap.size() != QSize(w, h)) {
    FBitmap = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
    for (int y = 0; y < FBitmap.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(FBitmap.scanLine(y));
      for (int x = 0; x < FBitmap.width(); ++x) {
        const float t = FOrientation == Qt::Horizontal ? float(x) / FBitmap.width() : float(y) / FBitmap.height();
        row[x] = HSLtoRGB(1 - t, 0.9f, 0.5f);
      }
    }
  }
  return FBitmap;
}

void TQDLColorHueBar::resizeEvent(QResizeEvent*) { FBitmap = QImage(); }

void TQDLColorHueBar::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLColorHueBar", [this] {
    QPainter painter(this);
    painter.drawImage(rect(), Bitmap());
    const double at = Length() * FValue;
    const QPointF centre = FOrientation == Qt::Horizontal ? QPointF(at, height() / 2.0) : QPointF(width() / 2.0, at);
    PaintColorMarker(painter, centre, HSLtoRGB(1 - FValue, 0.9f, 0.5f));
  });
}

void TQDLColorHueBar::mousePressEvent(QMouseEvent* Event) {
  // Only a press with the left button arms dragging; any other press disarms it.
  FDoSetValue = Event->button() == Qt::LeftButton;
}

void TQDLColorHueBar::mouseMoveEvent(QMouseEvent* Event) {
  const float v = ValueAt(PositionOf(Event->position()));
  if (FDoSetValue && (Event->buttons() & Qt::LeftButton))
    SetValue(v);
  else if (OnPreview)
    OnPreview(this, v);
}

void TQDLColorHueBar::mouseReleaseEvent(QMouseEvent* Event) {
  if (FDoSetValue) SetValue(ValueAt(PositionOf(Event->position())));
  FDoSetValue = false;
}

void TQDLColorHueBar::leaveEvent(QEvent*) {
  if (OnPreview) OnPreview(this, -1.0f);
}

}  // namespace velvorin
