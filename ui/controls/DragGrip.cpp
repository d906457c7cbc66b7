#include "ui/controls/DragGrip.h"

#include <QPainter>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"

namespace velvorin {

TQDLDragGrip::TQDLDragGrip(QWidget* parent) : QWidget(parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
}

void TQDLDragGrip::SetOrientation(TQDLDragGripOrientation value) {
  if (value == FOrientation) return;
  FOrientation = value;
  update();
}

void TQDLDragGrip::SetSpacing(int value) {
  if (value == FSpacing) return;
  FSpacing = value;
  update();
}

std::vector<double> TQDLDragGrip::LinePositions(double extent, double thickness, int spacing) {
  std::vector<double> positions;
  const double step = thickness * std::max(spacing, 1);
  for (double p = 1; p < extent; p += step) positions.push_back(p);
  return positions;
}

void TQDLDragGrip::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLDragGrip", [this] {
    QPainter painter(this);
    const double t = 1, h = t / 2;
    painter.setPen(QPen(ToQColor(StyleElementColor("draggripstyle.line", 0xFF808080)), t));
    const bool vertical = FOrientation == TQDLDragGripOrientation::Vertical;
    for (double p : LinePositions(vertical ? width() : height(), t, FSpacing)) {
      if (vertical)
        painter.drawLine(QPointF(p - h, h), QPointF(p - h, height() - h));
      else
        painter.drawLine(QPointF(h, p - h), QPointF(width() - h, p - h));
    }
  });
}

}  // namespace velvorin
