/*
 * Declares the swatch grid widget: the owner sets how many swatches there are and how big they
 * are, and the view maps between indices and positions, exposes its scroll bar and image buffer,
 * and reports picks and hovers by index through its callbacks.
 */
#pragma once
// The scrolling grid of swatches of a colour set. The view holds no colours: its owner
// answers OnGetSwatch for each index.
#include <QImage>
#include <QWidget>
#include <functional>

#include "ui/base/Styles.h"

class QScrollBar;

namespace velvorin {

enum class TQDLColorSetViewSwatchSize { Tiny, Small, Large };

class TQDLColorSetView : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLColorSetView(QWidget* Parent = nullptr);

  TQDLColorSetViewSwatchSize SwatchSize() const { return FSwatchSize; }
  void SetSwatchSize(TQDLColorSetViewSwatchSize Value);
  // The edge length in pixels that goes with the chosen size; the defaults pair Small with 13.
  int SwatchSizePx() const { return FSwatchSizePx; }
  int SwatchCount() const { return FSwatchCount; }
  void SetSwatchCount(int Value);
  void ScrollToTop();
  void ScrollToBottom();

  // The swatch under a point of the control; -1 over none.
  int SwatchAt(double X, double Y) const;
  // IgnoreScrollBar asks for the figure without the scroll bar taken into account.
  int Columns(bool IgnoreScrollBar = false) const;
  int ContentHeight(bool IgnoreScrollBar = false) const;
  QRect SwatchArea() const;
  QScrollBar* ScrollBar() const { return FScrollBar; }
  const QImage& Buffer() const { return FBuffer; }

  // Each callback receives the view itself and a swatch index, so one handler can serve several
  // views.
  std::function<TAlphaColor(TQDLColorSetView*, int)> OnGetSwatch;
  std::function<void(TQDLColorSetView*, int)> OnSelectSwatch;
  std::function<void(TQDLColorSetView*, int)> OnSwatchHover;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  // A fixed preferred size of 117 by 131 pixels, whatever the swatch count.
  QSize sizeHint() const override { return {117, 131}; }

 private:
  void Relayout();
  void Render();
  QRect CellRect(int Index) const;

  TQDLColorSetViewSwatchSize FSwatchSize = TQDLColorSetViewSwatchSize::Small;
  int FSwatchSizePx = 13;
  int FSwatchCount = 0;
  QScrollBar* FScrollBar;
  int FUpdateCount = 0;
  QImage FBuffer;
};

}  // namespace velvorin
