/*
 * Paints a shaded disc with a two-ring marker at the stored light position and lets the mouse move
 * that marker. Positions map between the -1..1 range and pixels through ToPixels and FromPixels.
 * The disc is drawn once into FBuffer and reused until a resize drops it. A press inside the disc
 * starts a drag, and each press or move inside goes through MoveTo to SetValue, which repaints and
 * fires OnPositionChange.
 */
#include "ui/controls/LightSourceEdit.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/base/Common.h"

namespace velvorin {

TQDLLightSourceEdit::TQDLLightSourceEdit(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
  resize(76, 76);
}

void TQDLLightSourceEdit::SetValue(QPointF Value) {
  // An equal value returns here, so a repeated value neither repaints nor fires OnPositionChange.
  if (Value == FValue) return;
  FValue = Value;
  update();
  if (OnPositionChange) OnPositionChange(this);
}

// Maps -1..1 onto 0..Size. Example: Size 76 and V 0.25 give 76 * 1.25 / 2 = 47.5, which nearbyint
// rounds to 48 under the default rounding mode.
int TQDLLightSourceEdit::ToPixels(double Size, double V) { return int(std::nearbyint(Size * (V + 1) / 2)); }

bool TQDLLightSourceEdit::Inside(double X, double Y) const {
  const double cx = width() / 2.0, cy = height() / 2.0;
  // The squared distance is compared with cx * cy, which gives the inscribed circle on a square
  // widget. On a 76x76 widget the point (38, 0) gives 1444, which is not below 1444, so the rim
  // counts as outside.
  return (X - cx) * (X - cx) + (Y - cy) * (Y - cy) < cx * cy;
}

QPoint TQDLLightSourceEdit::MarkerCentre() const {
  return QPoint(ToPixels(width(), FValue.x()), ToPixels(height(), FValue.y()));
}

void TQDLLightSourceEdit::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLLightSourceEdit", [this] {
    // The buffer is null on the first paint and after each resize.
    if (FBuffer.isNull()) {
      // The max(..., 1) keeps the image non-empty when the widget has zero width or height.
      FBuffer = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_ARGB32_Premultiplied);
      FBuffer.fill(Qt::transparent);
      QPainter disc(&FBuffer);
      disc.setRenderHint(QPainter::Antialiasing);
      // A one-pixel inset keeps the outline inside the image.
      const QRectF r = QRectF(FBuffer.rect()).adjusted(1, 1, -1, -1);
      // Lit from the upper left: white there, black at the far edge.
      QLinearGradient gradient(r.topLeft(), r.bottomRight());
      gradient.setColorAt(0, Qt::white);
      gradient.setColorAt(1, Qt::black);
      disc.setBrush(gradient);
      disc.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.5));
      disc.drawEllipse(r);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(rect(), FBuffer);
    // A 10x10 marker centred on the position. At the default (0.25, 0.25) on 76x76 it is centred
    // at (48, 48).
    QRectF marker(QPointF(MarkerCentre()) - QPointF(5, 5), QSizeF(10, 10));
    painter.setBrush(Qt::NoBrush);
    // A black ring with a white ring one pixel inside it keeps the marker visible on both the
    // light and the dark side.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(marker);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(marker.adjusted(1, 1, -1, -1));
  });
}

void TQDLLightSourceEdit::resizeEvent(QResizeEvent*) { FBuffer = QImage(); }

// Inverse of ToPixels. Example: x 57 on width 76 gives 57 / 76 * 2 - 1 = 0.5.
void TQDLLightSourceEdit::MoveTo(const QPointF& P) {
  SetValue(QPointF(FromPixels(width(), P.x()), FromPixels(height(), P.y())));
}

void TQDLLightSourceEdit::mousePressEvent(QMouseEvent* Event) {
  // Reset first, so a press outside the disc starts no drag.
  FDoMove = false;
  if (!Inside(Event->position().x(), Event->position().y())) return;
  FDoMove = true;
  MoveTo(Event->position());
}

void TQDLLightSourceEdit::mouseMoveEvent(QMouseEvent* Event) {
  // Moves outside the disc are ignored, but the drag stays armed until release.
  if (FDoMove && Inside(Event->position().x(), Event->position().y())) MoveTo(Event->position());
}

void TQDLLightSourceEdit::mouseReleaseEvent(QMouseEvent*) { FDoMove = false; }

}  // namespace velvorin
