#pragma once
// A shaded disc on which the user places the light direction; the position runs from
// -1 to 1 on both axes, (0, 0) at the centre.
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <functional>

namespace velvorin {

class TQDLLightSourceEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLLightSourceEdit(QWidget* Parent = nullptr);
  QPointF Value() const { return FValue; }
  void SetValue(QPointF Value);
  bool Inside(double X, double Y) const;
  // Position to pixel and back.
  static int ToPixels(double Size, double V);
  double FromPixels(double Size, double P) const { return P * (1 / Size) * 2 - 1; }
  QPoint MarkerCentre() const;

  std::function<void(TQDLLightSourceEdit*)> OnPositionChange;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  QSize sizeHint() const override { return {76, 76}; }

 private:
  void MoveTo(const QPointF& P);
  QImage FBuffer;
  QPointF FValue{0.25, 0.25};
  bool FDoMove = false;
};

}  // namespace velvorin
