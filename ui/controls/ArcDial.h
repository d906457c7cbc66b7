#pragma once
// A circular dial for an angle in degrees: 0 at the right, counter-clockwise, every
// angle kept in (0, 360]. Dragging turns the tick; the value text shows on request.
#include <QWidget>
#include <functional>

#include "ui/controls/ScrubTarget.h"

namespace velvorin {

class TQDLArcDial : public QWidget, public IScrubTarget {
  Q_OBJECT
 public:
  explicit TQDLArcDial(QWidget* Parent = nullptr);

  double Value() const { return FRelative * 360; }
  void SetValue(double Degrees);
  bool ShowValue() const { return FShowValue; }
  void SetShowValue(bool Value);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool Value) { FTracking = Value; }
  bool Pressing() const { return FPressing; }
  // The angle of a point, as a drag there gives it.
  double AngleAt(double X, double Y) const;
  // The value as its texts show it.
  QString ValueText() const;

  double ScrubValue() const override { return Value(); }
  void SetScrubValue(double Value) override { SetValue(Value); }

  std::function<void(TQDLArcDial*)> OnChange;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  QSize sizeHint() const override { return {30, 30}; }

 private:
  double FRelative = 1;  // the range's relative value: Value / 360, in (0, 1]
  bool FPressing = false;
  double FSaveValue = 0;
  bool FTracking = true;
  bool FShowValue = false;
};

}  // namespace velvorin
