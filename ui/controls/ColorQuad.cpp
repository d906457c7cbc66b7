/*
 * Lets the pointer pick saturation and lightness for a fixed hue, keeping the colour as three
 * clamped HSL components. The gradient image depends only on the hue and the size. It is discarded
 * on a hue change, SetHSL or resize, and rebuilt lazily when painted; saturation and lightness
 * only move the marker. Mouse events are reduced to PointerDown, PointerMove and PointerUp in
 * control coordinates. A left press arms dragging, moves while the button is held set the colour,
 * other moves preview it, and release commits the final position.
 */
#include "ui/controls/ColorQuad.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/base/Common.h"
#include "ui/controls/ColorConversions.h"

namespace velvorin {

TQDLColorQuad::TQDLColorQuad(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setMouseTracking(true);
}

TAlphaColor TQDLColorQuad::ComponentsToColor(float H, float S, float L) const { return HSLtoRGB(H, S, L); }

void TQDLColorQuad::ChangeComponent(float& Field, float Value, bool Discard) {
  Value = std::clamp(Value, 0.0f, 1.0f);
  if (Value == Field) return;
  Field = Value;
  if (Discard) DiscardBitmap();
  // While a left-button drag is armed, the component setters change the colour without firing
  // OnChange.
  if (!FDoSetColor && OnChange) OnChange(this);
  update();
}

void TQDLColorQuad::SetHue(float Value) { ChangeComponent(FHue, Value, true); }
void TQDLColorQuad::SetSat(float Value) { ChangeComponent(FSat, Value, false); }
void TQDLColorQuad::SetLum(float Value) { ChangeComponent(FLum, Value, false); }

void TQDLColorQuad::SetColor(TAlphaColor Value) {
  float h, s, l;
  RGBtoHSL(Value, h, s, l);
  if (h == FHue && s == FSat && l == FLum) return;
  SetHSL(h, l, s);
}

void TQDLColorQuad::SetHSL(float H, float L, float S) {
  // This guards against reentry: if an OnChange handler calls back into SetColor or SetHSL, the
  // nested call is dropped.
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
  // No preview is sent when the hovered point gives the current colour.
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
    // Pixel (50, 25) of a 100 by 100 quad has saturation 0.5 and lightness 0.75; PaintMarkers maps
    // the marker back the same way.
    for (int x = 0; x < w; ++x) row[x] = HSLtoRGB(FHue, float(x) / w, 1 - float(y) / h);
  }
}

const QImage& TQDLColorQuad::ColorBitmap() {
  if (FColorBitmap.isNull()) BuildColorBitmap();
  return FColorBitmap;
}

void TQDLColorQuad::PaintMarkers(QPainter& Painter) {
  PaintColorMarker(Painter, QPointF(FSat * width(), (1 - FLum) * height()), HSLtoRGB(FHue, FSat, FLum));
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

void TQDLColorQuad::PointerDown(bool Pressed, double, double) { FDoSetColor = Pressed; }

void TQDLColorQuad::PointerMove(bool Pressed, double X, double Y) {
  // A zero height or width keeps the current component instead of dividing by zero. SetHSL or
  // PreviewHSL then clamps positions outside the square to its edges.
  const float L = height() ? float(1 - Y / height()) : FLum;
  const float S = width() ? float(X / width()) : FSat;
  if (Pressed)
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

void TQDLColorQuad::mousePressEvent(QMouseEvent* Event) {
  FPressed = Event->button() == Qt::LeftButton;
  PointerDown(FPressed, Event->position().x(), Event->position().y());
}

void TQDLColorQuad::mouseMoveEvent(QMouseEvent* Event) {
  PointerMove(FPressed && (Event->buttons() & Qt::LeftButton), Event->position().x(), Event->position().y());
}

void TQDLColorQuad::mouseReleaseEvent(QMouseEvent* Event) {
  FPressed = false;
  PointerUp(Event->position().x(), Event->position().y());
}

void TQDLColorQuad::leaveEvent(QEvent*) { CancelPreview(); }

}  // namespace velvorin
