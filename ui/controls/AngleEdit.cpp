/*
 * A square widget that edits an angle through a ring drawn around its edge. The ring is rendered
 * once into FBuffer and reused on later paints. FBuffer is dropped on resize and on style or
 * palette changes so the next paint rebuilds it. The knob is drawn on every paint, in pressed
 * colours while FDoMove is set. A press inside the ring band sets FDoMove and takes the angle
 * under the pointer. Moves and the release then update the value through AngleAt and SetValue,
 * which clamps the value, repaints and calls OnChanged.
 */
#include "ui/controls/AngleEdit.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/base/Common.h"
#include "ui/base/Styles.h"

namespace velvorin {

namespace {
constexpr double Pi = 3.14159265358979323846;
}

TQDLAngleEdit::TQDLAngleEdit(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
  resize(76, 76);
}

void TQDLAngleEdit::SetValue(float Value) {
  if (Value == FValue) return;
  // Clamps to 0..360. The check above compares the unclamped value with the stored one.
  FValue = std::clamp(Value, 0.0f, 360.0f);
  update();
  if (OnChanged) OnChanged(this);
}

bool TQDLAngleEdit::OnRing(double X, double Y) const {
  const double r = Side() / 2.0;
  const double d2 = (X - r) * (X - r) + (Y - r) * (Y - r);
  // The ring band is the 15 px inside the outer circle: the inner edge counts, the outer edge does
  // not. At side 76, r = 38, so squared distances from 23² up to but not including 38² are
  // accepted.
  return (r - 15) * (r - 15) <= d2 && d2 < r * r;
}

int TQDLAngleEdit::AngleAt(double X, double Y) const {
  const int c = Side() / 2;
  const double dx = std::trunc(X - c), dy = std::trunc(c - Y);
  // atan2(dx, dy), with dy pointing up, puts 0 at the top and runs clockwise. The +360 then %360
  // folds negatives into 0..359. At side 76, c = 38: (66, 38) gives 90, and (10, 38) gives
  // atan2(-28, 0) = -90, which becomes 270.
  return int(std::trunc(std::atan2(dx, dy) * 180 / Pi + 360)) % 360;
}

QPoint TQDLAngleEdit::KnobCentre() const {
  const int c = Side() / 2;
  const double a = FValue * Pi / 180;
  // The knob runs on a circle of radius c - 7.5, 30.5 px at side 76. A value of 90 puts it at (38
  // + 30, 38).
  return QPoint(int(std::trunc(std::sin(a) * (c - 7.5))) + c, int(std::trunc(std::cos(a) * -(c - 7.5))) + c);
}

void TQDLAngleEdit::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLAngleEdit", [this] {
    if (FBuffer.isNull()) {
      // The ring is drawn with a 14 px pen on an ellipse inset by 8 px, and both are cached until
      // the buffer is cleared.
      FBuffer = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_ARGB32_Premultiplied);
      FBuffer.fill(Qt::transparent);
      QPainter ring(&FBuffer);
      ring.setRenderHint(QPainter::Antialiasing);
      const int s = std::min(FBuffer.width(), FBuffer.height());
      ring.setPen(QPen(GetStyleQColor(StyleColor::PanelBorder), 14));
      ring.drawEllipse(QRectF(0, 0, s, s).adjusted(8, 8, -8, -8));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(rect(), FBuffer);
    painter.setPen(QPen(GetStyleQColor(FDoMove ? StyleColor::HandleBorderPressed : StyleColor::HandleBorder), 1));
    painter.setBrush(GetStyleQColor(FDoMove ? StyleColor::HandleFillPressed : StyleColor::HandleFill));
    painter.drawEllipse(QPointF(KnobCentre()), 5.5, 5.5);
  });
}

void TQDLAngleEdit::resizeEvent(QResizeEvent*) { FBuffer = QImage(); }

void TQDLAngleEdit::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // The ring's colour comes from the style, so a style or palette change has to rebuild the cached
  // image.
  if (Event->type() == QEvent::StyleChange || Event->type() == QEvent::PaletteChange) FBuffer = QImage();
}

void TQDLAngleEdit::mousePressEvent(QMouseEvent* Event) {
  // FDoMove is cleared first. A press off the ring is ignored so the event can go on to the
  // parent.
  FDoMove = false;
  if (!OnRing(Event->position().x(), Event->position().y())) {
    Event->ignore();
    return;
  }
  FDoMove = true;
  SetValue(float(AngleAt(Event->position().x(), Event->position().y())));
}

void TQDLAngleEdit::mouseMoveEvent(QMouseEvent* Event) {
  if (FDoMove) SetValue(float(AngleAt(Event->position().x(), Event->position().y())));
}

void TQDLAngleEdit::mouseReleaseEvent(QMouseEvent* Event) {
  if (!FDoMove) return;
  FDoMove = false;
  SetValue(float(AngleAt(Event->position().x(), Event->position().y())));
  // Repaints even when the value did not change, so the knob goes back to its normal colours.
  update();
}

}  // namespace velvorin
