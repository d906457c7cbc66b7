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
  explicit TQDLAngleEdit(QWidget* Parent = nullptr);
  float Value() const { return FValue; }
  void SetValue(float Value);
  bool OnRing(double X, double Y) const;
  int AngleAt(double X, double Y) const;
  // The knob's centre for the current value.
  QPoint KnobCentre() const;
  bool Dragging() const { return FDoMove; }

  std::function<void(TQDLAngleEdit*)> OnChanged;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  QSize sizeHint() const override { return {76, 76}; }

 private:
  int Side() const { return std::min(width(), height()); }
  QImage FBuffer;
  float FValue = 0;
  bool FDoMove = false;
};

}  // namespace velvorin
