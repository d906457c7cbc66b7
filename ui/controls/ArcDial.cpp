/*
 * A round dial whose angle is kept as a fraction of a turn in FRelative. It is drawn as a circle
 * with a tick and, optionally, the value as text. A left press records the value in FSaveValue.
 * Each move sets the value from the pointer angle. OnChange fires on every change while FTracking
 * is set. Without tracking, it fires once on release, and only if the value differs from the one
 * saved at the press.
 */
#include "ui/controls/ArcDial.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"

namespace velvorin {

namespace {
constexpr double Pi = 3.14159265358979323846;
}

TQDLArcDial::TQDLArcDial(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
}

void TQDLArcDial::SetValue(double Degrees) {
  // Wraps any angle into the range (0, 1] of a turn. 90 gives 0.25. -90 gives -0.25 - 0 + 1 =
  // 0.75. Both 0 and 360 give 1.
  const double r = Degrees / 360 - std::ceil(Degrees / 360) + 1;
  if (r == FRelative) return;
  FRelative = r;
  update();
  // While the button is held without tracking, the notification waits for the release.
  if (OnChange && (FTracking || !FPressing)) OnChange(this);
}

void TQDLArcDial::SetShowValue(bool Value) {
  if (Value == FShowValue) return;
  FShowValue = Value;
  update();
}

QString TQDLArcDial::ValueText() const {
  // Rounds to the nearest whole degree and adds a degree sign.
  return QString::number(int(std::nearbyint(Value()))) + QChar(0x00B0);
}

double TQDLArcDial::AngleAt(double X, double Y) const {
  const double vx = X - width() / 2.0, vy = Y - height() / 2.0;
  // Above the centre is positive: screen y grows downwards.
  return std::atan2(-vy, vx) * 180 / Pi;
}

void TQDLArcDial::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLArcDial", [this] {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 1;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    const QColor stroke = ToQColor(StyleElementColor("arcdialstyle.background.stroke", 0xFF808080));
    painter.setPen(QPen(stroke, 1));
    painter.drawEllipse(circle);
    const double a = Value() * Pi / 180;
    // The tick sits 2 px inside the circle, plus its own 2.5 px radius.
    const double r = side / 2 - 2 - 2.5;
    // Sine is negated so positive angles draw above the centre.
    const QPointF tick = circle.center() + QPointF(std::cos(a) * r, -std::sin(a) * r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(StyleElementColor("arcdialstyle.tick.fill", 0xFF808080)));
    painter.drawEllipse(tick, 2.5, 2.5);
    // Without tracking, the value text is shown during a drag even when ShowValue is off.
    const bool showTrack = FPressing && !FTracking;
    if (FShowValue || showTrack) {
      QFont font = painter.font();
      font.setPointSizeF(7);
      painter.setFont(font);
      painter.setPen(ToQColor(StyleElementColor("arcdialstyle.text", GetStyleColor(StyleColor::Foreground))));
      painter.drawText(rect(), Qt::AlignCenter, ValueText());
    }
  });
}

void TQDLArcDial::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  FPressing = true;
  FSaveValue = Value();
  update();
}

void TQDLArcDial::mouseMoveEvent(QMouseEvent* Event) {
  if (!FPressing || !(Event->buttons() & Qt::LeftButton)) return;
  const double angle = AngleAt(Event->position().x(), Event->position().y());
  // Skips moves whose angle matches the current value within 0.0001 degrees.
  if (std::fabs(angle - Value()) < 0.0001) return;
  SetValue(angle);
}

void TQDLArcDial::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !FPressing) return;
  FPressing = false;
  update();
  // Fires only if the value differs from the one saved at the press.
  if (!FTracking && Value() != FSaveValue && OnChange) OnChange(this);
}

}  // namespace velvorin
