#pragma once
// A ring with a knob for an angle in whole degrees: 0 at the top, clockwise. Only
// the ring itself takes the mouse.
#include <QImage>
#include <QWidget>
#include <functional>

namespace velvorin {

class TQDLAngleEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLAngleEdit(QWidget* parent = nullptr);
  float Value() const { return FValue; }
  void SetValue(float value);
  bool OnRing(double X, double Y) const;
  int AngleAt(double X, double Y) const;
  // The knob's centre for the current value.
  QPoint KnobCentre() const;
  bool Dragging() const { return FDoMove; }

  std::function<void(TQDLAngleEdit*)> OnChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  QSize sizeHint() const override { return {76, 76}; }

 private:
  int Side() const { return std::min(width(), height()); }
  QImage FBuffer;
  float FValue = 0;
  bool FDoMove = false;
};

}  // namespace velvorin
