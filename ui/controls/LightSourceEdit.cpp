#include "ui/controls/LightSourceEdit.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/base/Common.h"

namespace velvorin {

TQDLLightSourceEdit::TQDLLightSourceEdit(QWidget* parent) : QWidget(parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
  resize(76, 76);
}

void TQDLLightSourceEdit::SetValue(QPointF value) {
  if (value == FValue) return;
  FValue = value;
  update();
  if (OnPositionChange) OnPositionChange(this);
}

int TQDLLightSourceEdit::ToPixels(double size, double v) { return int(std::nearbyint(size * (v + 1) / 2)); }

bool TQDLLightSourceEdit::Inside(double X, double Y) const {
  const double cx = width() / 2.0, cy = height() / 2.0;
  return (X - cx) * (X - cx) + (Y - cy) * (Y - cy) < cx * cy;
}

QPoint TQDLLightSourceEdit::MarkerCentre() const {
  return QPoint(ToPixels(width(), FValue.x()), ToPixels(height(), FValue.y()));
}

void TQDLLightSourceEdit::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLLightSourceEdit", [this] {
    if (FBuffer.isNull()) {
      FBuffer = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_ARGB32_Premultiplied);
      FBuffer.fill(Qt::transparent);
      QPainter disc(&FBuffer);
      disc.setRenderHint(QPainter::Antialiasing);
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
    QRectF marker(QPointF(MarkerCentre()) - QPointF(5, 5), QSizeF(10, 10));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(marker);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(marker.adjusted(1, 1, -1, -1));
  });
}

void TQDLLightSourceEdit::resizeEvent(QResizeEvent*) { FBuffer = QImage(); }

void TQDLLightSourceEdit::MoveTo(const QPointF& p) {
  SetValue(QPointF(FromPixels(width(), p.x()), FromPixels(height(), p.y())));
}

void TQDLLightSourceEdit::mousePressEvent(QMouseEvent* event) {
  FDoMove = false;
  if (!Inside(event->position().x(), event->position().y())) return;
  FDoMove = true;
  MoveTo(event->position());
}

void TQDLLightSourceEdit::mouseMoveEvent(QMouseEvent* event) {
  if (FDoMove && Inside(event->position().x(), event->position().y())) MoveTo(event->position());
}

void TQDLLightSourceEdit::mouseReleaseEvent(QMouseEvent*) { FDoMove = false; }

}  // namespace velvorin
