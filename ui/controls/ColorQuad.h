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
  explicit TQDLColorQuad(QWidget* Parent = nullptr);

  TAlphaColor Color() const { return ComponentsToColor(FHue, FSat, FLum); }
  virtual void SetColor(TAlphaColor Value);
  float Hue() const { return FHue; }
  float Sat() const { return FSat; }
  float Lum() const { return FLum; }
  void SetHue(float Value);
  void SetSat(float Value);
  void SetLum(float Value);
  bool Pressed() const { return FPressed; }

  virtual TAlphaColor ComponentsToColor(float H, float S, float L) const;
  // The colour image as painted (built when missing).
  const QImage& ColorBitmap();

  // Pointer handling in control coordinates; pressed tells whether the left button is held.
  virtual void PointerDown(bool Pressed, double X, double Y);
  virtual void PointerMove(bool Pressed, double X, double Y);
  virtual void PointerUp(double X, double Y);
  void CancelPreview();

  std::function<void(TQDLColorQuad*)> OnChange;
  std::function<void(TQDLColorQuad*, TAlphaColor)> OnColorPreview;

 protected:
  virtual void BuildColorBitmap();
  virtual void PaintMarkers(QPainter& Painter);
  void SetHSL(float H, float L, float S);
  void PreviewHSL(float H, float L, float S);
  void DiscardBitmap() { FColorBitmap = QImage(); }

  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  QSize sizeHint() const override { return {100, 100}; }

  QImage FColorBitmap;
  float FHue = 0, FSat = 0, FLum = 0;
  bool FPendingChanges = false;
  bool FDoSetColor = false;
  bool FPressed = false;

 private:
  void ChangeComponent(float& Field, float Value, bool Discard);
};

}  // namespace velvorin
