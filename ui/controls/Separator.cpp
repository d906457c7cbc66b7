#include "ui/controls/Separator.h"

#include <QPainter>

#include "ui/base/Common.h"
#include "ui/base/Styles.h"

namespace velvorin {

TQDLSeparator::TQDLSeparator(QWidget* parent) : QWidget(parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
}

void TQDLSeparator::SetLineType(TLineType value) {
  if (value == FLineType) return;
  FLineType = value;
  update();
}

int TQDLSeparator::ColorIndex() const { return StyleColor::Bevel; }

QLineF TQDLSeparator::LineFor(TLineType type, const QRectF& shape, double thickness) {
  const double h = thickness / 2;
  switch (type) {
    case TLineType::Top: return {shape.left(), shape.top() + h, shape.right(), shape.top() + h};
    case TLineType::Bottom: return {shape.left(), shape.bottom() - h, shape.right(), shape.bottom() - h};
    case TLineType::Left: return {shape.left() + h, shape.top(), shape.left() + h, shape.bottom()};
    case TLineType::Right: return {shape.right() - h, shape.top(), shape.right() - h, shape.bottom()};
    case TLineType::Diagonal: break;
  }
  return {shape.topLeft(), shape.bottomRight()};
}

void TQDLSeparator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(GetStyleQColor(ColorIndex()), 1));
  painter.drawLine(LineFor(FLineType, QRectF(contentsRect()), 1));
}

TQDLToolbarSeparator::TQDLToolbarSeparator(QWidget* parent) : TQDLSeparator(parent) {
  SetLineType(TLineType::Left);
  setContentsMargins(6, 3, 6, 3);
  setFixedWidth(13);
}

int TQDLToolbarSeparator::ColorIndex() const { return StyleColor::PanelBorder; }

}  // namespace velvorin
