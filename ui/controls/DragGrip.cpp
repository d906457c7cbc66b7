/*
 * Paints the grip's parallel lines: LinePositions turns the extent across the lines, a line
 * thickness of one pixel and the spacing into line offsets, and paintEvent draws one full-length
 * line at each offset in the style's line colour, or grey when the style has none. Setting
 * orientation or spacing repaints only when the value really changes.
 */
#include "ui/controls/DragGrip.h"

#include <QPainter>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"

namespace velvorin {

TQDLDragGrip::TQDLDragGrip(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
}

void TQDLDragGrip::SetOrientation(TQDLDragGripOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  update();
}

void TQDLDragGrip::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  update();
}

std::vector<double> TQDLDragGrip::LinePositions(double Extent, double Thickness, int Spacing) {
  std::vector<double> positions;
  // A spacing below 1 counts as 1; for example extent 7, thickness 1 and spacing 2 give lines at
  // 1, 3 and 5.
  const double step = Thickness * std::max(Spacing, 1);
  for (double p = 1; p < Extent; p += step) positions.push_back(p);
  return positions;
}

void TQDLDragGrip::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLDragGrip", [this] {
    QPainter painter(this);
    const double t = 1, h = t / 2;
    painter.setPen(QPen(ToQColor(StyleElementColor("draggripstyle.line", 0xFF808080)), t));
    const bool vertical = FOrientation == TQDLDragGripOrientation::Vertical;
    for (double p : LinePositions(vertical ? width() : height(), t, FSpacing)) {
      // The pen is centred half a width before each position and its ends are inset by half a
      // width, so each one-pixel line covers whole pixels inside the control.
      if (vertical)
        painter.drawLine(QPointF(p - h, h), QPointF(p - h, height() - h));
      else
        painter.drawLine(QPointF(h, p - h), QPointF(width() - h, p - h));
    }
  });
}

}  // namespace velvorin
