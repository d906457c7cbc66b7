/*
 * Drags the bars between split panels and between a slid-out auto-hide panel and the main tree.
 * The base class records the press in the layout owner's coordinates. On each move it asks the
 * subclass for the range the bar's top-left corner may take (CalcAllowedRect), clamps the
 * pointer-shifted starting rectangle into that range along the bar's one axis, and hands the
 * result to ApplyGeometry, which writes stored dock sizes. A press stays live from mousePressEvent
 * until mouseReleaseEvent resets FPressedPos to InvalidPressPos, and a locked layout refuses the
 * press.
 */
#include "ui/docking/Splitters.h"

#include <QMouseEvent>
#include <algorithm>

#include "ui/base/Common.h"
#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/LayoutPanel.h"

namespace velvorin {

// --- TFireDockSplitterBase ---

TFireDockSplitterBase::TFireDockSplitterBase(TFireDockLayoutPanel* Panel)
    : TFireCustomStyledControl(Panel), FLayoutPanel(Panel) {
  hide();
}

// Null when the splitter has no layout panel.
TFireDockPanelManager* TFireDockSplitterBase::Manager() const {
  return FLayoutPanel ? FLayoutPanel->DockManager() : nullptr;
}

// A horizontal bar moves up and down, so it gets the vertical split cursor, and a vertical bar
// gets the horizontal one; resizeEvent calls this again so the cursor follows a change of
// direction.
void TFireDockSplitterBase::UpdateCursor() { setCursor(IsHorizontal() ? Qt::SplitVCursor : Qt::SplitHCursor); }

QWidget* TFireDockSplitterBase::GetLayoutOwner() const { return FLayoutPanel; }

// Without an owner the screen point comes back unchanged; a drag never needs that case, because
// press and move both require an owner.
QPointF TFireDockSplitterBase::OwnerPoint(const QPointF& ScreenPoint) const {
  QWidget* owner = GetLayoutOwner();
  return owner ? owner->mapFromGlobal(ScreenPoint) : ScreenPoint;
}

QRectF TFireDockSplitterBase::GetOwnerGeometry() const {
  QWidget* owner = GetLayoutOwner();
  if (!owner) return QRectF();
  // In the owner's local coordinates, offset by the owner's position: the space of
  // the owner's and the panels' geometries.
  const QPointF topLeft = owner->mapFromGlobal(mapToGlobal(QPointF(0, 0))) + QPointF(owner->pos());
  return QRectF(topLeft, QSizeF(width(), height()));
}

void TFireDockSplitterBase::resizeEvent(QResizeEvent* Event) {
  TFireCustomStyledControl::resizeEvent(Event);
  UpdateCursor();
}

void TFireDockSplitterBase::paintEvent(QPaintEvent*) {
  TFirePainter painter(this);
  painter.FillRect(rect(), GetStyleColor(StyleColor::TitleBarBackground));
}

void TFireDockSplitterBase::mousePressEvent(QMouseEvent* Event) {
  TFireCustomStyledControl::mousePressEvent(Event);
  // Only a left press with an owner starts a drag; while the layout is locked the splitter ignores
  // presses.
  if (Event->button() != Qt::LeftButton || !GetLayoutOwner()) return;
  if (Manager() && Manager()->IsLayoutLocked()) return;
  // The cached ranges are cleared so that the first move computes them again. Recording
  // FPressedPos makes IsPressed true until the release.
  FAllowedRect = QRectF();
  FUnitedRect = QRectF();
  FPressedPos = OwnerPoint(Event->globalPosition());
  FPressedGeometry = GetOwnerGeometry();
  // A split owner gets AdjustSize before the first move reads its children's sizes.
  if (auto* split = dynamic_cast<TFireDockSplitLayoutPanel*>(FLayoutPanel)) split->AdjustSize();
  Event->accept();
}

void TFireDockSplitterBase::mouseMoveEvent(QMouseEvent* Event) {
  if (!IsPressed() || !GetLayoutOwner()) return;
  // The offset is measured from the press, not from the last move, so the rectangle is always
  // FPressedGeometry shifted by the total delta and errors do not add up.
  const QPointF delta = OwnerPoint(Event->globalPosition()) - FPressedPos;
  if (delta.isNull()) return;
  TUpdateScope update(Manager());
  GuardFramework("TFireDockSplitterBase", [&] {
    // The range is recomputed on every move, because the previous ApplyGeometry changed the panels
    // it is built from; false leaves the layout untouched.
    if (!CalcAllowedRect(FAllowedRect, FUnitedRect)) return;
    QRectF cur = GetOwnerGeometry();
    QPointF target = FPressedGeometry.topLeft() + delta;
    // Each coordinate is clamped into the range: with x allowed from 50 to 300, a pressed left of
    // 120 and a delta of −100 give 20, which is clamped to 50.
    target.setX(std::max(FAllowedRect.left(), std::min(target.x(), FAllowedRect.right())));
    target.setY(std::max(FAllowedRect.top(), std::min(target.y(), FAllowedRect.bottom())));
    // Only the coordinate along the bar's axis is used, and an unchanged value skips
    // ApplyGeometry.
    if (IsHorizontal()) {
      if (cur.top() == target.y()) return;
      cur.moveTop(target.y());
    } else {
      if (cur.left() == target.x()) return;
      cur.moveLeft(target.x());
    }
    ApplyGeometry(cur, FUnitedRect);
  });
}

void TFireDockSplitterBase::mouseReleaseEvent(QMouseEvent* Event) {
  TFireCustomStyledControl::mouseReleaseEvent(Event);
  // Resetting the press point ends the drag, so later moves return at once.
  if (IsPressed()) FPressedPos = QPointF(InvalidPressPos);
}

// --- TFireDockPanelSplitter ---

TFireDockPanelSplitter::TFireDockPanelSplitter(TFireDockSplitLayoutPanel* Panel, TFireDockPanelBase* First,
                                               TFireDockPanelBase* Second)
    : TFireDockSplitterBase(Panel), FFirst(First), FSecond(Second) {
  // Called here rather than in the base constructor, where IsHorizontal is still pure virtual.
  UpdateCursor();
}

bool TFireDockPanelSplitter::IsHorizontal() const {
  // Panels laid side by side (GetHorizontal true) are divided by a vertical bar; an owner that is
  // not a split gives false.
  auto* split = dynamic_cast<TFireDockSplitLayoutPanel*>(FLayoutPanel);
  return split && !split->GetHorizontal();
}

bool TFireDockPanelSplitter::CalcAllowedRect(QRectF& AllowedRect, QRectF& UnitedRect) {
  // The panels' geometries are in the split's own space; the splitter's owner
  // geometry is in the space around the split.
  const QPointF offset = FLayoutPanel->pos();
  const QRectF g1 = FFirst->GetGeometry().translated(offset), g2 = FSecond->GetGeometry().translated(offset);
  TFireDockMinMaxSize m1, m2;
  FFirst->GetMinMaxData(m1);
  FSecond->GetMinMaxData(m2);
  // For a vertical bar, x runs from the first panel's minimum (at least p) past the united left to
  // the second panel's minimum plus the bar width (at least p) before the united right; e.g.
  // united 0..400, minima 60 and 80 give x in 60..400−(80+s) when those values exceed p.
  const qreal s = SplitterSize, p = SplitterMinPaneSize;
  UnitedRect = g1.united(g2);
  AllowedRect = UnitedRect;
  if (!IsHorizontal()) {
    AllowedRect.setLeft(AllowedRect.left() + std::max(m1.MinSize.width(), p));
    AllowedRect.setRight(AllowedRect.right() - std::max(m2.MinSize.width() + s, p));
    // Maxima bind only when the united span exceeds them: the first width x−left stays within its
    // maximum, which lowers the upper bound, and the second width right−x−s stays within its own,
    // which raises the lower bound.
    if (UnitedRect.width() > m1.MaxSize.width())
      AllowedRect.setRight(std::min(AllowedRect.right(), UnitedRect.left() + m1.MaxSize.width()));
    if (UnitedRect.width() > m2.MaxSize.width())
      AllowedRect.setLeft(std::max(AllowedRect.left(), UnitedRect.right() - m2.MaxSize.width() - s));
    // An empty or inverted range means the pair cannot be resized, and the move is skipped.
    return AllowedRect.left() < AllowedRect.right();
  }
  // The same limits for a horizontal bar, with heights and y in place of widths and x.
  AllowedRect.setTop(AllowedRect.top() + std::max(m1.MinSize.height(), p));
  AllowedRect.setBottom(AllowedRect.bottom() - std::max(m2.MinSize.height() + s, p));
  if (UnitedRect.height() > m1.MaxSize.height())
    AllowedRect.setBottom(std::min(AllowedRect.bottom(), UnitedRect.top() + m1.MaxSize.height()));
  if (UnitedRect.height() > m2.MaxSize.height())
    AllowedRect.setTop(std::max(AllowedRect.top(), UnitedRect.bottom() - m2.MaxSize.height() - s));
  return AllowedRect.top() < AllowedRect.bottom();
}

void TFireDockPanelSplitter::ApplyGeometry(const QRectF& NewRect, const QRectF& UnitedRect) {
  const bool horizontal = IsHorizontal();
  const double length = horizontal ? UnitedRect.height() : UnitedRect.width();
  // A span of zero would divide by zero.
  if (length <= 0) return;
  // The bar's position in the united span, as a fraction, carries over to the stored sizes, which
  // need not match the pixels on screen. A bar 100 into a 400 span gives 0.25, so stored sizes 300
  // and 200 become first = 0.25·T and second = T − first − SplitterSize, with T = 500 +
  // SplitterSize. Their sum with the bar stays T.
  const double ratio = horizontal ? (NewRect.top() - UnitedRect.top()) / length : (NewRect.left() - UnitedRect.left()) / length;
  QSizeF first = FFirst->DockSize(), second = FSecond->DockSize();
  if (horizontal) {
    const double total = first.height() + second.height() + SplitterSize;
    first.setHeight(float(ratio * total));
    second.setHeight(float(total - first.height() - SplitterSize));
  } else {
    const double total = first.width() + second.width() + SplitterSize;
    first.setWidth(float(ratio * total));
    second.setWidth(float(total - first.width() - SplitterSize));
  }
  FFirst->SetDockSize(first);
  FSecond->SetDockSize(second);
}

// --- TFireDockAutoHidePanelSplitter ---

TFireDockAutoHidePanelSplitter::TFireDockAutoHidePanelSplitter(TFireDockAutoHideLayoutPanel* Panel)
    : TFireDockSplitterBase(Panel) {}

// Top and bottom sides get a horizontal bar; a layout panel that is not an auto-hide side gives
// NoDockPanelArea and so false.
bool TFireDockAutoHidePanelSplitter::IsHorizontal() const {
  auto* side = dynamic_cast<TFireDockAutoHideLayoutPanel*>(FLayoutPanel);
  const TFireDockPanelArea area = side ? side->GetDockArea() : NoDockPanelArea;
  return area == TFireDockPanelArea::TopDockPanelArea || area == TFireDockPanelArea::BottomDockPanelArea;
}

QWidget* TFireDockAutoHidePanelSplitter::GetLayoutOwner() const {
  // The slid-out panel floats over the main tree, whose coordinates the drag uses.
  TFireDockPanelManager* manager = Manager();
  // Null without a manager, which stops both press and move.
  return manager ? static_cast<QWidget*>(manager->GetLayoutPanel()) : nullptr;
}

bool TFireDockAutoHidePanelSplitter::CalcAllowedRect(QRectF& AllowedRect, QRectF& UnitedRect) {
  auto* side = dynamic_cast<TFireDockAutoHideLayoutPanel*>(FLayoutPanel);
  TFireDockPanelManager* manager = Manager();
  // The range is taken from the main tree's geometry, so nothing can be computed without it.
  if (!side || !manager || !manager->GetLayoutPanel()) return false;
  const QRectF g = manager->GetLayoutPanel()->GetGeometry();
  const TFireDockPanelArea area = side->GetDockArea();
  // f keeps a minimal pane plus the bar clear of the opposite edge, and it is also the smallest
  // size the slid-out panel can get.
  const qreal f = SplitterMinPaneSize + SplitterSize;
  // The edge the slid-out panel hangs from; its new size is measured from there.
  UnitedRect = g;
  AllowedRect = g;
  TFireDockMinMaxSize m;
  // The side's limits; CalcMinMaxInfo is told whether this is the right or the bottom side.
  side->CalcMinMaxInfo(m, area == TFireDockPanelArea::RightDockPanelArea || area == TFireDockPanelArea::BottomDockPanelArea);
  switch (area) {
    case TFireDockPanelArea::LeftDockPanelArea:
      // Left side: x is the panel's width from g.left. It runs from the larger of the panel
      // minimum and f up to f before the right edge, and the panel maximum lowers that cap.
      AllowedRect.setLeft(AllowedRect.left() + std::max(m.MinSize.width(), f));
      AllowedRect.setRight(AllowedRect.right() - f);
      if (AllowedRect.right() - g.left() > m.MaxSize.width()) AllowedRect.setRight(g.left() + m.MaxSize.width());
      return AllowedRect.left() < AllowedRect.right();
    case TFireDockPanelArea::RightDockPanelArea:
      // Right side, the mirror case: the panel's width is g.right − x, so its maximum raises the
      // lower bound.
      AllowedRect.setLeft(AllowedRect.left() + f);
      AllowedRect.setRight(AllowedRect.right() - std::max(m.MinSize.width(), f));
      if (g.right() - AllowedRect.left() > m.MaxSize.width()) AllowedRect.setLeft(g.right() - m.MaxSize.width());
      return AllowedRect.left() < AllowedRect.right();
    case TFireDockPanelArea::TopDockPanelArea:
      // Top and bottom sides repeat the left and right cases with heights and y.
      AllowedRect.setTop(AllowedRect.top() + std::max(m.MinSize.height(), f));
      AllowedRect.setBottom(AllowedRect.bottom() - f);
      if (AllowedRect.bottom() - g.top() > m.MaxSize.height()) AllowedRect.setBottom(g.top() + m.MaxSize.height());
      return AllowedRect.top() < AllowedRect.bottom();
    case TFireDockPanelArea::BottomDockPanelArea:
      AllowedRect.setTop(AllowedRect.top() + f);
      AllowedRect.setBottom(AllowedRect.bottom() - std::max(m.MinSize.height(), f));
      if (g.bottom() - AllowedRect.top() > m.MaxSize.height()) AllowedRect.setTop(g.bottom() - m.MaxSize.height());
      return AllowedRect.top() < AllowedRect.bottom();
    default: return false;
  }
}

void TFireDockAutoHidePanelSplitter::ApplyGeometry(const QRectF& NewRect, const QRectF& UnitedRect) {
  auto* side = dynamic_cast<TFireDockAutoHideLayoutPanel*>(FLayoutPanel);
  // There is nothing to size without a slid-out panel.
  if (!side || !side->ActivePanel()) return;
  // The panel reaches from the side's edge to the splitter, so the allowed range of the
  // splitter is the panel's own range of sizes.
  qreal length = 0;
  const TFireDockPanelArea area = side->GetDockArea();
  switch (area) {
    // Left and top measure from the side's edge to the bar's near corner; right and bottom measure
    // from the bar's far edge to the side's edge.
    case TFireDockPanelArea::LeftDockPanelArea:
      length = NewRect.left() - UnitedRect.left();
      break;
    case TFireDockPanelArea::RightDockPanelArea:
      length = UnitedRect.right() - NewRect.right();
      break;
    case TFireDockPanelArea::TopDockPanelArea:
      length = NewRect.top() - UnitedRect.top();
      break;
    case TFireDockPanelArea::BottomDockPanelArea:
      length = UnitedRect.bottom() - NewRect.bottom();
      break;
    default: return;
  }
  TFireDockControlPanel* panel = side->ActivePanel();
  QSizeF size = panel->DockSize();
  // Areas for which IsHorizontalArea holds take the length as width and the others as height; the
  // other dimension keeps its stored value.
  if (IsHorizontalArea(area))
    size.setWidth(float(length));
  else
    size.setHeight(float(length));
  panel->SetDockSize(size);
}

}  // namespace velvorin
