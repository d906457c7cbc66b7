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
  explicit TQDLArcDial(QWidget* parent = nullptr);

  double Value() const { return FRelative * 360; }
  void SetValue(double degrees);
  bool ShowValue() const { return FShowValue; }
  void SetShowValue(bool value);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool value) { FTracking = value; }
  bool Pressing() const { return FPressing; }
  // The angle of a point, as a drag there gives it.
  double AngleAt(double X, double Y) const;
  // The value as its texts show it.
  QString ValueText() const;

  double ScrubValue() const override { return Value(); }
  void SetScrubValue(double value) override { SetValue(value); }

  std::function<void(TQDLArcDial*)> OnChange;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  QSize sizeHint() const override { return {30, 30}; }

 private:
  double FRelative = 1;  // the range's relative value: Value / 360, in (0, 1]
  bool FPressing = false;
  double FSaveValue = 0;
  bool FTracking = true;
  bool FShowValue = false;
};

}  // namespace velvorin
