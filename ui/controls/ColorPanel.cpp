/*
 * Paints a single colour swatch and the small reset glyph, and reports left clicks through
 * callbacks. The swatch draws a frame fill, then a one-pixel stroke, then the colour inset by one
 * or two pixels. It draws its selection stroke over the outer frame. Both widgets count a click
 * only when the release is inside their own rectangle, so pressing and dragging off cancels the
 * click.
 */
#include "ui/controls/ColorPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"

namespace velvorin {

TQDLColorPanel::TQDLColorPanel(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  resize(23, 22);
}

void TQDLColorPanel::SetValue(TAlphaColor Value) {
  if (Value == FValue) return;
  FValue = Value;
  update();
}

void TQDLColorPanel::SetSelected(bool Value) {
  if (Value == FSelected) return;
  FSelected = Value;
  update();
}

void TQDLColorPanel::SetSingleBorder(bool Value) {
  if (Value == FSingleBorder) return;
  FSingleBorder = Value;
  update();
}

QRect TQDLColorPanel::BackgroundRect() const {
  // With a double border the colour starts two pixels in, which leaves one pixel of frame fill
  // inside the stroke.
  const int m = FSingleBorder ? 1 : 2;
  return rect().adjusted(m, m, -m, -m);
}

void TQDLColorPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(StyleElementColor("colorpanelstyle.frame.fill", 0xFFFFFFFF)));
  painter.setPen(ToQColor(StyleElementColor("colorpanelstyle.frame.stroke", GetStyleColor(StyleColor::Bevel))));
  // The half-pixel offsets put the one-pixel pen exactly on the outermost row and column of
  // pixels.
  painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  painter.fillRect(BackgroundRect(), ToQColor(FValue));
  if (FSelected) {
    painter.setPen(ToQColor(StyleElementColor("colorpanelstyle.selection.stroke", GetStyleColor(StyleColor::SelectionFrame))));
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  }
}

void TQDLColorPanel::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick(this);
}

void TQDLColorPanel::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

TQDLColorResetButton::TQDLColorResetButton(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
  resize(20, 20);
}

QRect TQDLColorResetButton::ForegroundRect() const {
  // Each square is 70% of the shorter side, rounded. In a 20 by 20 button it is 14, so the squares
  // overlap by 8 pixels.
  const int a = int(std::nearbyint(std::min(width(), height()) * 0.7));
  return QRect(0, 0, a, a);
}

QRect TQDLColorResetButton::BackgroundRect() const {
  const int a = int(std::nearbyint(std::min(width(), height()) * 0.7));
  return QRect(width() - a, height() - a, a, a);
}

void TQDLColorResetButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(ToQColor(StyleElementColor("colorresetbuttonstyle.stroke", GetStyleColor(StyleColor::Foreground))));
  painter.setBrush(Qt::white);
  // The background square is drawn first so that the black foreground square covers the overlap.
  painter.drawRect(QRectF(BackgroundRect()).adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setBrush(Qt::black);
  painter.drawRect(QRectF(ForegroundRect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TQDLColorResetButton::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick(this);
}

}  // namespace velvorin
