/*
 * Draws a single one-pixel line in a style colour inside the widget's contents rectangle, along
 * one edge or corner to corner. The line type and the colour index are all that pick the look:
 * SetLineType repaints, and ColorIndex is virtual, so the tool bar separator changes only its
 * colour. The tool bar separator uses margins and a fixed width so that its vertical left-edge
 * line falls in the middle of the widget.
 */
#include "ui/controls/Separator.h"

#include <QPainter>

#include "ui/base/Common.h"
#include "ui/base/Styles.h"

namespace velvorin {

TQDLSeparator::TQDLSeparator(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  // The widget fills nothing behind the line, so the parent shows through on both sides of it.
  setAttribute(Qt::WA_TranslucentBackground);
}

void TQDLSeparator::SetLineType(TLineType Value) {
  // An unchanged type returns early, so no repaint is queued.
  if (Value == FLineType) return;
  FLineType = Value;
  update();
}

int TQDLSeparator::ColorIndex() const { return StyleColor::Bevel; }

QLineF TQDLSeparator::LineFor(TLineType Type, const QRectF& Shape, double Thickness) {
  // Half the thickness moves the line inward so a pen that wide stays inside the shape; for a Top
  // line in a rectangle whose top is 0, thickness 1 puts it at y = 0.5.
  const double h = Thickness / 2;
  switch (Type) {
    case TLineType::Top: return {Shape.left(), Shape.top() + h, Shape.right(), Shape.top() + h};
    case TLineType::Bottom: return {Shape.left(), Shape.bottom() - h, Shape.right(), Shape.bottom() - h};
    case TLineType::Left: return {Shape.left() + h, Shape.top(), Shape.left() + h, Shape.bottom()};
    case TLineType::Right: return {Shape.right() - h, Shape.top(), Shape.right() - h, Shape.bottom()};
    case TLineType::Diagonal: break;
  }
  // Diagonal, and any value the switch does not return for, runs from the top left to the bottom
  // right, and the thickness is not used.
  return {Shape.topLeft(), Shape.bottomRight()};
}

void TQDLSeparator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(GetStyleQColor(ColorIndex()), 1));
  painter.drawLine(LineFor(FLineType, QRectF(contentsRect()), 1));
}

TQDLToolbarSeparator::TQDLToolbarSeparator(QWidget* Parent) : TQDLSeparator(Parent) {
  SetLineType(TLineType::Left);
  // With a width of 13 and side margins of 6, the contents rectangle is 1 pixel wide from x = 6,
  // so the Left line lands at x = 6.5, the centre.
  setContentsMargins(6, 3, 6, 3);
  setFixedWidth(13);
}

int TQDLToolbarSeparator::ColorIndex() const { return StyleColor::PanelBorder; }

}  // namespace velvorin
