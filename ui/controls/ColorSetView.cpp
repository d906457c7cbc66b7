/*
 * Shows a scrollable grid of colour swatches, asking for each colour by index through OnGetSwatch.
 * Render paints every visible cell into an off-screen buffer the size of the swatch area, and
 * paintEvent copies that buffer inside a one-pixel frame. Whenever the size, swatch size or count
 * changes, Relayout decides whether the scroll bar is needed and sets its range, then renders
 * again; scrolling also re-renders. Hit testing uses the same CellRect as rendering, so clicks and
 * hover report the index drawn under the pointer, or -1.
 */
#include "ui/controls/ColorSetView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <climits>
#include <cmath>

#include "ui/base/StyleResources.h"

namespace velvorin {

namespace {
constexpr int Padding = 1;
constexpr int StrokeThickness = 1;
constexpr int ScrollBarWidth = 15;
}  // namespace

TQDLColorSetView::TQDLColorSetView(QWidget* Parent) : QWidget(Parent) {
  resize(117, 131);
  setMouseTracking(true);
  FScrollBar = new QScrollBar(Qt::Vertical, this);
  FScrollBar->setObjectName(QStringLiteral("scrollbar"));
  FScrollBar->setSingleStep(FSwatchSizePx);
  FScrollBar->hide();
  connect(FScrollBar, &QScrollBar::valueChanged, this, [this] {
    if (FUpdateCount > 0) return;
    Render();
    update();
  });
  Relayout();
}

void TQDLColorSetView::SetSwatchSize(TQDLColorSetViewSwatchSize Value) {
  if (Value == FSwatchSize) return;
  FSwatchSize = Value;
  FSwatchSizePx = Value == TQDLColorSetViewSwatchSize::Tiny ? 10 : Value == TQDLColorSetViewSwatchSize::Small ? 13 : 16;
  Relayout();
  update();
}

void TQDLColorSetView::SetSwatchCount(int Value) {
  // Negative counts become 0. Calling this even with the current count re-renders, which picks up
  // changed swatch colours.
  FSwatchCount = std::max(Value, 0);
  Relayout();
  update();
}

void TQDLColorSetView::ScrollToTop() { FScrollBar->setValue(0); }
void TQDLColorSetView::ScrollToBottom() { FScrollBar->setValue(INT_MAX); }

QRect TQDLColorSetView::SwatchArea() const {
  const int right = int(std::nearbyint(width() - 2.0 * Padding));
  const int bottom = int(std::nearbyint(height() - 2.0 * Padding));
  // For a 117 by 131 view, the area starts at (1, 1) and is 114 by 128.
  return QRect(QPoint(Padding, Padding), QPoint(right - 1, bottom - 1));
}

int TQDLColorSetView::Columns(bool IgnoreScrollBar) const {
  if (FSwatchCount == 0) return 0;
  int w = width();
  if (FScrollBar->isVisibleTo(this) && !IgnoreScrollBar) w -= ScrollBarWidth;
  w -= 2 * StrokeThickness;
  // Example: a width of 117 with the scroll bar hidden leaves 115 pixels, which gives 8 columns of
  // 13-pixel swatches.
  return std::max(w, 0) / FSwatchSizePx;
}

int TQDLColorSetView::ContentHeight(bool IgnoreScrollBar) const {
  const int columns = Columns(IgnoreScrollBar);
  if (FSwatchCount == 0 || columns == 0) return 0;
  const int rows = (FSwatchCount + columns - 1) / columns;
  // 20 swatches in 8 columns need 3 rows, so the height is 3 * 13 + 1 = 40 pixels.
  return rows * FSwatchSizePx + 1;
}

void TQDLColorSetView::Relayout() {
  ++FUpdateCount;
  const QRect area = SwatchArea();
  FScrollBar->setGeometry(width() - ScrollBarWidth - Padding, Padding, ScrollBarWidth, height() - 2 * Padding);
  int offset = 0;
  // Visibility is decided with the columns of the full width. Once the bar is shown, the range is
  // taken from the narrower width, which may need more rows.
  if (area.height() < ContentHeight(true)) {
    offset = FScrollBar->value();
    FScrollBar->show();
    // Setting the range to 0 first also drops the value; the saved offset is restored below and
    // clamped to the new range.
    FScrollBar->setRange(0, 0);
    FScrollBar->setRange(0, std::max(ContentHeight() - area.height(), 0));
  } else {
    FScrollBar->hide();
    FScrollBar->setRange(0, 0);
  }
  FScrollBar->setValue(offset);
  // FUpdateCount kept the valueChanged handler from rendering during the steps above, so Render
  // runs just once here.
  --FUpdateCount;
  Render();
}

QRect TQDLColorSetView::CellRect(int Index) const {
  const int columns = Columns();
  if (columns == 0) return {};
  const int size = FSwatchSizePx;
  // Each cell is one pixel smaller than the step, which leaves a gap, and moves up by the scroll
  // value. The cell is clipped to the buffer, so scrolled-off cells come out empty and are
  // skipped.
  const QRect cell((Index % columns) * size, (Index / columns) * size - FScrollBar->value(), size - 1, size - 1);
  return cell.intersected(QRect(0, 0, FBuffer.width(), FBuffer.height()));
}

void TQDLColorSetView::Render() {
  const QRect area = SwatchArea();
  if (FBuffer.size() != area.size()) FBuffer = QImage(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
  FBuffer.fill(0);
  if (FSwatchCount == 0 || Columns() == 0) return;
  QPainter painter(&FBuffer);
  for (int i = 0; i < FSwatchCount; ++i) {
    const QRect cell = CellRect(i);
    if (cell.isEmpty()) continue;
    painter.fillRect(cell, ToQColor(OnGetSwatch ? OnGetSwatch(this, i) : 0xFF000000));
  }
}

int TQDLColorSetView::SwatchAt(double X, double Y) const {
  if (FSwatchCount == 0) return -1;
  const QPoint p(int(std::nearbyint(X - Padding)), int(std::nearbyint(Y - Padding)));
  for (int i = 0; i < FSwatchCount; ++i)
    if (CellRect(i).contains(p)) return i;
  return -1;
}

void TQDLColorSetView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(StyleElementColor("colorsetviewstyle.background.fill", GetStyleColor(StyleColor::PreviewBackground))));
  painter.setPen(ToQColor(StyleElementColor("colorsetviewstyle.background.stroke", GetStyleColor(StyleColor::PreviewBorder))));
  painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  if (FBuffer.size() != SwatchArea().size()) Render();
  painter.drawImage(SwatchArea().topLeft(), FBuffer);
}

void TQDLColorSetView::resizeEvent(QResizeEvent*) { Relayout(); }

void TQDLColorSetView::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !OnSelectSwatch) return;
  const int index = SwatchAt(Event->position().x(), Event->position().y());
  if (index >= 0) OnSelectSwatch(this, index);
}

void TQDLColorSetView::mouseMoveEvent(QMouseEvent* Event) {
  if (OnSwatchHover) OnSwatchHover(this, SwatchAt(Event->position().x(), Event->position().y()));
}

void TQDLColorSetView::leaveEvent(QEvent*) {
  if (OnSwatchHover) OnSwatchHover(this, -1);
}

void TQDLColorSetView::wheelEvent(QWheelEvent* Event) {
  Event->accept();
  if (FUpdateCount > 0) return;
  const int delta = Event->angleDelta().y();
  // Each notch scrolls by one swatch row in the wheel's direction, whatever the size of the delta.
  if (delta < 0) FScrollBar->setValue(FScrollBar->value() + FSwatchSizePx);
  if (delta > 0) FScrollBar->setValue(FScrollBar->value() - FSwatchSizePx);
}

}  // namespace velvorin
