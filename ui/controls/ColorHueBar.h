#pragma once
// A strip of hues (HSL, saturation 0.9, lightness 0.5); the value 0..1 runs from the
// far end (red at 0) to the near end. Hovering previews a hue, leaving ends the preview.
#include <QImage>
#include <QWidget>
#include <functional>

#include "ui/base/Styles.h"

namespace velvorin {

class TQDLColorHueBar : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLColorHueBar(QWidget* Parent = nullptr);

  float Value() const { return 1 - FValue; }
  void SetValue(float Value);
  void SetColor(TAlphaColor Color);
  Qt::Orientation Orientation() const { return FOrientation; }
  void SetOrientation(Qt::Orientation Value);
  // The value under a position along the bar.
  float ValueAt(double Position) const;
  const QImage& Bitmap();

  std::function<void(TQDLColorHueBar*)> OnChanged;
  // -1 when no preview applies any more.
  std::function<void(TQDLColorHueBar*, float)> OnPreview;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  double Length() const { return FOrientation == Qt::Horizontal ? width() : height(); }
  double PositionOf(const QPointF& P) const { return FOrientation == Qt::Horizontal ? P.x() : P.y(); }

  QImage FBitmap;
  Qt::Orientation FOrientation = Qt::Vertical;
  float FValue = 0.5f;  // stored inverted
  bool FDoSetValue = false;
};

}  // namespace velvorin
