#include "ui/controls/ColorQuad.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/base/Common.h"
#include "ui/controls/ColorConversions.h"

namespace velvorin {

TQDLColorQuad::TQDLColorQuad(QWidget* parent) : QWidget(parent) {
  InitializeFramework();
  setMouseTracking(true);
}

TAlphaColor TQDLColorQuad::ComponentsToColor(float H, float S, float L) const { return HSLtoRGB(H, S, L); }

void TQDLColorQuad::ChangeComponent(float& field, float value, bool discard) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == field) return;
  field = value;
  if (discard) DiscardBitmap();
  if (!FDoSetColor && OnChange) OnChange(this);
  update();
}

void TQDLColorQuad::SetHue(float value) { ChangeComponent(FHue, value, true); }
void TQDLColorQuad::SetSat(float value) { ChangeComponent(FSat, value, false); }
void TQDLColorQuad::SetLum(float value) { ChangeComponent(FLum, value, false); }

void TQDLColorQuad::SetColor(TAlphaColor value) {
  float h, s, l;
  RGBtoHSL(value, h, s, l);
  if (h == FHue && s == FSat && l == FLum) return;
  SetHSL(h, l, s);
}

void TQDLColorQuad::SetHSL(float H, float L, float S) {
  if (FPendingChanges) return;
  FPendingChanges = true;
  FHue = std::clamp(H, 0.0f, 1.0f);
  FSat = std::clamp(S, 0.0f, 1.0f);
  FLum = std::clamp(L, 0.0f, 1.0f);
  DiscardBitmap();
  if (OnChange) OnChange(this);
  update();
  FPendingChanges = false;
}

void TQDLColorQuad::PreviewHSL(float H, float L, float S) {
  if (!OnColorPreview) return;
  H = std::clamp(H, 0.0f, 1.0f);
  L = std::clamp(L, 0.0f, 1.0f);
  S = std::clamp(S, 0.0f, 1.0f);
  if (H != FHue || S != FSat || L != FLum) OnColorPreview(this, ComponentsToColor(H, S, L));
}

void TQDLColorQuad::CancelPreview() {
  if (OnColorPreview) OnColorPreview(this, 0);
}

void TQDLColorQuad::BuildColorBitmap() {
  const int w = std::max(width(), 1), h = std::max(height(), 1);
  FColorBitmap = QImage(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(FColorBitmap.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = HSLtoRGB(FHue, float(x) / w, 1 - float(y) / h);
  }
}

const QImage& TQDLColorQuad::ColorBitmap() {
  if (FColorBitmap.isNull()) BuildColorBitmap();
  return FColorBitmap;
}

void TQDLColorQuad::PaintMarkers(QPainter& painter) {
  PaintColorMarker(painter, QPointF(FSat * width(), (1 - FLum) * height()), HSLtoRGB(FHue, FSat, FLum));
}

void TQDLColorQuad::paintEvent(QPaintEvent*) {
  GuardFramework(metaObject()->className(), [this] {
    QPainter painter(this);
    const QImage& bitmap = ColorBitmap();
    painter.drawImage(QRect(0, 0, bitmap.width(), bitmap.height()), bitmap);
    PaintMarkers(painter);
  });
}

void TQDLColorQuad::resizeEvent(QResizeEvent*) { DiscardBitmap(); }

void TQDLColorQuad::PointerDown(bool pressed, double, double) { FDoSetColor = pressed; }

void TQDLColorQuad::PointerMove(bool pressed, double X, double Y) {
  const float L = height() ? float(1 - Y / height()) : FLum;
  const float S = width() ? float(X / width()) : FSat;
  if (pressed)
    SetHSL(FHue, L, S);
  else
    PreviewHSL(FHue, L, S);
}

void TQDLColorQuad::PointerUp(double X, double Y) {
  if (FDoSetColor) {
    const float L = height() ? float(1 - Y / height()) : FLum;
    const float S = width() ? float(X / width()) : FSat;
    FDoSetColor = false;
    SetHSL(FHue, L, S);
  }
  FDoSetColor = false;
}

void TQDLColorQuad::mousePressEvent(QMouseEvent* event) {
  FPressed = event->button() == Qt::LeftButton;
  PointerDown(FPressed, event->position().x(), event->position().y());
}

void TQDLColorQuad::mouseMoveEvent(QMouseEvent* event) {
  PointerMove(FPressed && (event->buttons() & Qt::LeftButton), event->position().x(), event->position().y());
}

void TQDLColorQuad::mouseReleaseEvent(QMouseEvent* event) {
  FPressed = false;
  PointerUp(event->position().x(), event->position().y());
}

void TQDLColorQuad::leaveEvent(QEvent*) { CancelPreview(); }

}  // namespace velvorin
