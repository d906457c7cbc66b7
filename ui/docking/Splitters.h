#pragma once
// The bars between neighbouring panels of a split and between a slid-out auto-hide
// panel and the main window. Dragging one with the left button changes the stored
// sizes on either side within their limits, and the layout follows at once.
#include <QPointF>
#include <QRectF>

#include "ui/base/FireGraphics.h"
#include "ui/docking/DockTypes.h"

namespace velvorin {

class TFireDockLayoutPanel;
class TFireDockPanelBase;
class TFireDockSplitLayoutPanel;
class TFireDockAutoHideLayoutPanel;

class TFireDockSplitterBase : public TFireCustomStyledControl {
  Q_OBJECT
 public:
  explicit TFireDockSplitterBase(TFireDockLayoutPanel* Panel);

  bool IsPressed() const { return FPressedPos != QPointF(InvalidPressPos); }
  void UpdateCursor();
  // The control whose coordinates the drag uses.
  virtual QWidget* GetLayoutOwner() const;
  // Turns the moved splitter rectangle into stored sizes.
  virtual void ApplyGeometry(const QRectF& NewRect, const QRectF& UnitedRect) = 0;
  // The range the splitter's top-left corner may take; false when it cannot move.
  virtual bool CalcAllowedRect(QRectF& AllowedRect, QRectF& UnitedRect) = 0;
  // A horizontal bar separates panels stacked top to bottom and moves vertically.
  virtual bool IsHorizontal() const = 0;
  // The splitter's rectangle in the owner's coordinates.
  QRectF GetOwnerGeometry() const;
  QRectF AllowedRect() const { return FAllowedRect; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  TFireDockPanelManager* Manager() const;
  QPointF OwnerPoint(const QPointF& ScreenPoint) const;

  TFireDockLayoutPanel* FLayoutPanel;
  QRectF FAllowedRect;
  QRectF FUnitedRect;
  QPointF FPressedPos = QPointF(InvalidPressPos);
  QRectF FPressedGeometry;
};

class TFireDockPanelSplitter : public TFireDockSplitterBase {
  Q_OBJECT
 public:
  TFireDockPanelSplitter(TFireDockSplitLayoutPanel* Panel, TFireDockPanelBase* First, TFireDockPanelBase* Second);
  void ApplyGeometry(const QRectF& NewRect, const QRectF& UnitedRect) override;
  bool CalcAllowedRect(QRectF& AllowedRect, QRectF& UnitedRect) override;
  bool IsHorizontal() const override;
  TFireDockPanelBase* First() const { return FFirst; }
  TFireDockPanelBase* Second() const { return FSecond; }

 private:
  TFireDockPanelBase* FFirst;
  TFireDockPanelBase* FSecond;
};

class TFireDockAutoHidePanelSplitter : public TFireDockSplitterBase {
  Q_OBJECT
 public:
  explicit TFireDockAutoHidePanelSplitter(TFireDockAutoHideLayoutPanel* Panel);
  QWidget* GetLayoutOwner() const override;
  void ApplyGeometry(const QRectF& NewRect, const QRectF& UnitedRect) override;
  bool CalcAllowedRect(QRectF& AllowedRect, QRectF& UnitedRect) override;
  bool IsHorizontal() const override;
};

}  // namespace velvorin
