#pragma once
// A square of saturation (left to right) against lightness (bottom to top) for one
// hue, HSL model. Hovering previews a colour; leaving ends the preview (colour 0).
#include <QImage>
#include <QWidget>
#include <functional>

#include "ui/base/Styles.h"

namespace velvorin {

class TQDLColorQuad : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLColorQuad(QWidget* parent = nullptr);

  TAlphaColor Color() const { return ComponentsToColor(FHue, FSat, FLum); }
  virtual void SetColor(TAlphaColor value);
  float Hue() const { return FHue; }
  float Sat() const { return FSat; }
  float Lum() const { return FLum; }
  void SetHue(float value);
  void SetSat(float value);
  void SetLum(float value);
  bool Pressed() const { return FPressed; }

  virtual TAlphaColor ComponentsToColor(float H, float S, float L) const;
  // The colour image as painted (built when missing).
  const QImage& ColorBitmap();

  // Pointer handling in control coordinates; pressed tells whether the left button is held.
  virtual void PointerDown(bool pressed, double X, double Y);
  virtual void PointerMove(bool pressed, double X, double Y);
  virtual void PointerUp(double X, double Y);
  void CancelPreview();

  std::function<void(TQDLColorQuad*)> OnChange;
  std::function<void(TQDLColorQuad*, TAlphaColor)> OnColorPreview;

 protected:
  virtual void BuildColorBitmap();
  virtual void PaintMarkers(QPainter& painter);
  void SetHSL(float H, float L, float S);
  void PreviewHSL(float H, float L, float S);
  void DiscardBitmap() { FColorBitmap = QImage(); }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  QSize sizeHint() const override { return {100, 100}; }

  QImage FColorBitmap;
  float FHue = 0, FSat = 0, FLum = 0;
  bool FPendingChanges = false;
  bool FDoSetColor = false;
  bool FPressed = false;

 private:
  void ChangeComponent(float& field, float value, bool discard);
};

}  // namespace velvorin
