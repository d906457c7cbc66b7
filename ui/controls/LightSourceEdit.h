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
  explicit TQDLLightSourceEdit(QWidget* parent = nullptr);
  QPointF Value() const { return FValue; }
  void SetValue(QPointF value);
  bool Inside(double X, double Y) const;
  // Position to pixel and back.
  static int ToPixels(double size, double v);
  double FromPixels(double size, double p) const { return p * (1 / size) * 2 - 1; }
  QPoint MarkerCentre() const;

  std::function<void(TQDLLightSourceEdit*)> OnPositionChange;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  QSize sizeHint() const override { return {76, 76}; }

 private:
  void MoveTo(const QPointF& p);
  QImage FBuffer;
  QPointF FValue{0.25, 0.25};
  bool FDoMove = false;
};

}  // namespace velvorin
