/*
 * Runs a docking drag from start to drop. ExecDrag gives the dragged panel a floating window, or
 * reuses the floating window when its split tree is what is dragged. InitDrag records the start
 * state and which docking features the dragged panels allow. Each pointer step goes through
 * MoveDrag, which looks for a target and refreshes a translucent preview window. The target is
 * either a tab group to join or an edge to dock beside, searched in visible floating windows first
 * and then the manager's main layout. On release AcceptDrag docks at the target from the last
 * step, and StopDrag clears the shared drag fields and frees the preview.
 */
#include "ui/docking/DragDrop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/base/Common.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/DocumentPanels.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/LayoutPanel.h"
#include "ui/docking/TabbedLayoutPanel.h"
#include "ui/docking/ThemeManager.h"

namespace velvorin {

namespace {

// Name handed to every GuardFramework call in this file.
constexpr const char* DragDropClassName = "TFireDockDragDropObject";

// Exclusive right and bottom edges (left plus width), one past QRect::right() and QRect::bottom();
// a 10-pixel-wide rect at x 0 gives 10 here, not 9, and the edge tests and drawing below rely on
// that.
int RectRight(const QRect& R) { return R.left() + R.width(); }
int RectBottom(const QRect& R) { return R.top() + R.height(); }

}  // namespace

// --- TFireDockHighlightWindow ---

TFireDockHighlightWindow::TFireDockHighlightWindow(TFireDockDragDropObject* DragDropObject, bool FrameVisible,
                                                   QWidget* Owner)
    : TFireForm(Owner, false, Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
      FDragDropObject(DragDropObject),
      FFrameVisible(FrameVisible) {
  // The preview never activates and lets mouse events through, so it can sit under the pointer
  // without taking focus or events from the drag.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TFireDockHighlightWindow::paintEvent(QPaintEvent*) {
  TFirePainter painter(this);
  painter.SetOpacity(0.5);
  // Fallback fill, used when no manager or theme can be reached through the drag object's parent.
  TAlphaColor color = 0xFF3399FF;
  if (auto* manager = FDragDropObject ? qobject_cast<TFireDockPanelManager*>(FDragDropObject->parent()) : nullptr)
    if (manager->Theme()) color = manager->Theme()->Palette().GetHighlight();
  // Paints in device pixels: the widget size is multiplied by ScaleFactor and rounded, and the
  // painter scale is reset to 1, so a 100 by 40 preview at scale 1.5 fills a 150 by 60 rect.
  const qreal scale = ScaleFactor();
  const QRect r(0, 0, int(std::lround(width() * scale)), int(std::lround(height() * scale)));
  painter.SetScale(1, 1);
  // With HighlightFrameWidth at 0, the outline step in DrawHighlight returns early and only the
  // fills are drawn.
  DrawHighlight(painter, r, FFrameVisible, TFireDockDragDropObject::HighlightFrameWidth, FTabPosition, FTabRect, color,
                color);
}

void DrawHighlight(TFirePainter& Painter, const QRect& Rect, bool FrameVisible, int Thickness,
                   TFireDockTabPosition TabPosition, const QRect& TabRect, TAlphaColor FillColor, TAlphaColor PenColor) {
  const int t = Thickness;
  const int tabW = TabRect.width(), tabH = TabRect.height();
  const bool tab = !TabRect.isEmpty();
  // The body is Rect inset by the thickness on each side, less a strip of the tab's height at the
  // top or bottom when a tab is shown; the -1 on the far corner is needed because a QRect built
  // from two points includes both of them.
  QRect body = Rect;
  if (TabPosition == TFireDockTabPosition::TopTabPosition && tab)
    body = QRect(QPoint(Rect.left() + t, Rect.top() + tabH + t), QPoint(RectRight(Rect) - t - 1, RectBottom(Rect) - t - 1));
  else if (TabPosition == TFireDockTabPosition::BottomTabPosition && tab)
    body = QRect(QPoint(Rect.left() + t, Rect.top() + t), QPoint(RectRight(Rect) - t - 1, RectBottom(Rect) - tabH - 1));
  else
    body = Rect.adjusted(t, t, -t, -t);
  if (tab) {
    // A top tab is filled in the strip above the body, starting at the body's left edge; a bottom
    // tab is filled in the strip below it, shrunk by t in width and height.
    if (TabPosition == TFireDockTabPosition::TopTabPosition)
      Painter.FillRect(MakeBoundsRect(body.left(), Rect.top() + t, tabW, tabH), FillColor);
    else if (TabPosition == TFireDockTabPosition::BottomTabPosition)
      Painter.FillRect(MakeBoundsRect(body.left(), RectBottom(Rect) - tabH, tabW - t, tabH - t), FillColor);
  }
  Painter.FillRect(body, FillColor);
  if (FrameVisible || t <= 0) return;
  Painter.SetPenThickness(t);
  Painter.SetPenColor(PenColor);
  // The outline runs half the pen width inside Rect so the pen stays within the window; e.g. t 3
  // gives h 2, the lround of 1.5.
  const int h = int(std::lround(t / 2.0));
  const QRect o(QPoint(Rect.left() + h, Rect.top() + h), QPoint(RectRight(Rect) - h - 1, RectBottom(Rect) - h - 1));
  const int l = o.left(), tp = o.top(), r = o.left() + o.width(), b = o.top() + o.height();
  std::vector<QPoint> points;
  // With a tab, the polygon goes round the tab's outer edges and then round the body, ending where
  // it started.
  if (tab && TabPosition == TFireDockTabPosition::TopTabPosition)
    points = {{l, tp}, {l + tabW + t, tp}, {l + tabW + t, tp + tabH}, {r, tp + tabH}, {r, b}, {l, b}, {l, tp}};
  else if (tab && TabPosition == TFireDockTabPosition::BottomTabPosition)
    points = {{l, tp}, {l, b}, {l + tabW, b}, {l + tabW, b - tabH + t}, {r, b - tabH + t}, {r, tp}, {l, tp}};
  else
    points = {{l, tp}, {l, b}, {r, b}, {r, tp}, {l, tp}};
  Painter.DrawPolygon(points);
}

TFireDockPanelBase* PanelAtPoint(TFireDockPanelBase* Panel, const QPoint& Point) {
  // Depth-first search: a hidden panel, or one whose screen rect misses the point, cuts off its
  // whole subtree; children are tried in list order and the first hit wins, and Panel itself is
  // returned when no child claims the point.
  if (!Panel || !Panel->isVisible() || !Panel->ScreenRect().contains(Point)) return nullptr;
  if (auto* layout = dynamic_cast<TFireDockLayoutPanel*>(Panel))
    for (TFireDockPanelBase* child : layout->Children())
      if (TFireDockPanelBase* found = PanelAtPoint(child, Point)) return found;
  return Panel;
}

// --- TFireDockDragDropObject ---

TFireDockDragDropObject::TFireDockDragDropObject(TFireDockPanelManager* Manager) : QObject(Manager), FManager(Manager) {}

TFireDockDragDropObject::~TFireDockDragDropObject() { FreePhantom(); }

void TFireDockDragDropObject::FreePhantom() {
  // Hides the window at once and defers its deletion; the member is cleared, so the next
  // UpdatePhantom builds a new window.
  if (!FPhantomControl) return;
  FPhantomControl->hide();
  DeleteLater(FPhantomControl);
  FPhantomControl = nullptr;
}

TFireDockPanelBase* TFireDockDragDropObject::GetCentralPanel() const {
  return FManager && FManager->LayoutEngine() ? FManager->LayoutEngine()->GetCentralPanel() : nullptr;
}

void TFireDockDragDropObject::ExecDrag(TFireDockPanelBase* Panel, const QPoint& Pointer) {
  GuardFramework(DragDropClassName, [&] {
    if (!Panel || !FManager) return;
    FUseAlphaDragDrop = FManager->IsDockPanelTransparentWhileDragging();
    auto* window = dynamic_cast<TFireDockWindow*>(Panel->GetDockWindow());
    const QRect rect = Panel->ScreenRect();
    {
      TDockUpdate update(FManager);
      // When Panel is a split layout inside a floating window, that window itself is dragged;
      // otherwise AddDockWindow makes a new floating window at Panel's current screen rect.
      const bool wholeWindow = window && IsLayoutPanelType(Panel, TFireDockLayoutPanel::Kind::Split);
      if (!wholeWindow) {
        window = FManager->AddDockWindow(Panel, rect);
        if (!window) {
          // No window means nothing to drag, so the drag state is cleared before leaving.
          StopDrag();
          return;
        }
      }
      // From here on, the dragged panel is the window's root layout, so InitDrag's feature checks
      // and the later docking cover the whole floating tree.
      Panel = window->GetLayoutPanel();
    }
    // The frame starts at the window's screen geometry and FSnapPoint at the pointer; FSnapPoint
    // keeps that value until the first MoveDrag, which lets AcceptDrag tell a bare click from a
    // drag.
    InitDrag(Panel, Pointer, window->GetScreenGeometry());
    // The program moves the window with the pointer until the button is released; the
    // desktop's own settings are left as they are.
    // The drag may outlive this object (the manager goes while the button is down).
    QPointer<TFireDockDragDropObject> self(this);
    // Runs at release: AcceptDrag only while the drag is still armed, then StopDrag whether or not
    // it was armed.
    TFireCustomForm::StartDrag(window->GetForm(), Pointer, [self] {
      if (!self) return;
      GuardFramework(DragDropClassName, [&] {
        if (self->IsDragStart()) self->AcceptDrag();
      });
      self->StopDrag();
    });
  });
}

void TFireDockDragDropObject::InitDrag(TFireDockPanelBase* Panel, const QPoint& Point, const QRect& Rect) {
  FDockPanel = Panel;
  FSnapPoint = Point;
  FLastPos = Point;
  FDragFrameRect = Rect;
  FTargetPanel = nullptr;
  FAttach = false;
  FAttachLast = false;
  FFloatable = true;
  FDockable = true;
  if (!Panel) return;
  // Every control panel in the dragged tree must allow floating and docking. One panel that lacks
  // a feature, or has no allowed areas at all, clears the flag for the whole drag; a tree with no
  // control panels keeps both flags true.
  for (TFireDockPanelBase* p : Panel->FindPanels(DockClassName::ControlPanel)) {
    auto* panel = static_cast<TFireDockControlPanel*>(p);
    const TFireDockPanelFeatures features = panel->GetFeatures();
    if (!features.Contains(TFireDockPanelFeature::DockPanelFloatable)) FFloatable = false;
    if (!features.Contains(TFireDockPanelFeature::DockPanelDockable)) FDockable = false;
    if (TFireDockLayoutPanel::GetAllowedAreas(panel, DockClassName::ControlPanel).Empty()) FDockable = false;
  }
}

void TFireDockDragDropObject::MoveDrag(const QPoint& Point, Qt::KeyboardModifiers Shift) {
  GuardFramework(DragDropClassName, [&] {
    if (!FDockPanel) return;
    // The frame moves by the pointer's change since the last step; e.g. from (100,100) to (130,90)
    // it shifts by (30,-10).
    FDragFrameRect.translate(Point - FLastPos);
    // The target is reset at each step. Holding Ctrl, or a drag that is not dockable, therefore
    // leaves no target, and UpdatePhantom hides the preview.
    FTargetPanel = nullptr;
    FAttach = false;
    if (!(Shift & Qt::ControlModifier) && FDockable) FindDockTarget(Point);
    FLastPos = Point;
    UpdatePhantom();
    // Cleared after the first step; AcceptDrag docks only while this is (0,0).
    FSnapPoint = QPoint(0, 0);
  });
}

void TFireDockDragDropObject::FindDockTarget(const QPoint& Point) {
  TFireDockLayoutEngine* engine = FManager ? FManager->LayoutEngine() : nullptr;
  if (!engine) return;
  // The dragged panel's own floating window is skipped, so it cannot be its own target.
  TFireDockWindowBase* own = FDockPanel->TopDockWindow();
  // Walks a copy of the window list in order, and the first window that yields a target wins; the
  // main layout is tried only when no floating window gives one.
  for (TFireDockWindow* window : std::vector<TFireDockWindow*>(engine->GetWindowList())) {
    if (!window || !window->IsVisible() || window == own || !window->GetLayoutPanel()) continue;
    if (TryDockTarget(window->GetLayoutPanel(), Point)) return;
  }
  TryDockTarget(FManager->GetLayoutPanel(), Point);
}

bool TFireDockDragDropObject::TryDockTarget(TFireDockPanelBase* Root, const QPoint& Point) {
  if (!Root) return false;
  TFireDockPanelBase* p = PanelAtPoint(Root, Point);
  // Climbs from the deepest panel under the pointer to the nearest layout panel or central
  // control, so a control panel is never a target itself; when the point misses the tree, Root is
  // used.
  while (p && !dynamic_cast<TFireDockLayoutPanel*>(p) && !dynamic_cast<TFireDockCentralControl*>(p))
    p = p->GetParentPanel();
  if (!p) p = Root;
  const QRect r = p->ScreenRect();
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(p);
  // Joining a tab group as a new tab is checked before edge docking, and the preview then covers
  // the whole group.
  if (group && group->CanDockInRect(r, Point) && CanDockInside(group)) {
    FAttach = true;
    FTargetPanel = p;
    FContainerRect = r;
    return true;
  }
  // Nested panels are tested for an edge from the inside; the root is tested from the outside,
  // with a 20-pixel margin around it.
  if (FindEdgeArea(r, Point, p, p != Root)) {
    FTargetPanel = p;
    FContainerRect = GetDockPreviewRect(FDockPanel, FTargetArea, p);
    return true;
  }
  return false;
}

bool TFireDockDragDropObject::FindEdgeArea(const QRect& Rect, const QPoint& Point, TFireDockPanelBase* Panel, bool Inner) {
  double ratio = 1;
  double limit = 20;
  const int margin = 20;
  // When the drag cannot float, an inner test takes the nearest edge at any distance. Left and
  // right distances are then scaled by height over width; e.g. a 400 by 100 panel gives a ratio of
  // 0.25.
  if (Inner && !FFloatable) {
    if (Rect.width() > 1 && Rect.height() > 1) ratio = double(Rect.height()) / Rect.width();
    limit = 32000;
  }
  // A rect with zero width or height never yields an edge.
  if (Rect.height() == 0 || Rect.width() == 0) return false;
  if (Inner) {
    if (!Rect.contains(Point)) return false;
  } else if (!Rect.adjusted(-margin, -margin, margin, margin).contains(Point)) {
    return false;
  }
  // Inside a panel, the distance to an edge must be zero or more; outside, it must be zero or
  // less, so only edges the pointer has crossed count.
  const int sign = Inner ? 1 : -1;
  const struct {
    TFireDockPanelArea Area;
    int Signed;
    bool Scaled;
  } candidates[] = {
      {TFireDockPanelArea::TopDockPanelArea, Point.y() - Rect.top(), false},
      {TFireDockPanelArea::BottomDockPanelArea, RectBottom(Rect) - Point.y(), false},
      {TFireDockPanelArea::LeftDockPanelArea, Point.x() - Rect.left(), true},
      {TFireDockPanelArea::RightDockPanelArea, RectRight(Rect) - Point.x(), true},
  };
  // Each closer edge lowers the limit, so the nearest edge under the limit wins, and on a tie the
  // earlier of top, bottom, left, right keeps it. E.g. for rect (100,100) 200 by 100 and inner
  // point (110,150), the distances are top 50, bottom 50, left 10 and right 190, giving Left.
  bool taken = false;
  for (const auto& c : candidates) {
    const double d = std::abs(c.Signed) * (c.Scaled ? ratio : 1.0);
    if (d < limit && sign * c.Signed >= 0) {
      FTargetArea = c.Area;
      limit = d;
      taken = true;
    }
  }
  return taken && CanDockAt(Panel, Inner, FTargetArea, false);
}

bool TFireDockDragDropObject::CanDockAt(TFireDockPanelBase* Panel, bool Inner, TFireDockPanelArea Area, bool Center) {
  const TFireDockPanelAreas allowed = TFireDockLayoutPanel::GetAllowedAreas(FDockPanel, DockClassName::ControlPanel);
  // The dragged tree's allowed areas must include this edge or the inside area.
  if (!allowed.Contains(Area) && !allowed.Contains(TFireDockPanelArea::InsideDockPanelArea)) return false;
  const TFireDockInsideDockAreas inside = TFireDockLayoutPanel::GetAllowedInsideAreas(FDockPanel, DockClassName::ControlPanel);
  const bool vertical = Area == TFireDockPanelArea::TopDockPanelArea || Area == TFireDockPanelArea::BottomDockPanelArea;
  auto* layout = dynamic_cast<TFireDockLayoutPanel*>(Panel);
  // The only non-layout target accepted is the central panel, checked against the vertical or
  // horizontal central inside area.
  if (!layout) {
    if (Panel != GetCentralPanel()) return false;
    if (vertical) return inside.Contains(TFireDockInsideDockArea::VerticalCentralPanelArea);
    return inside.Contains(TFireDockInsideDockArea::HorizontalCentralPanelArea);
  }
  if (!layout->CanDock(Area, FDockPanel, Center)) return false;
  // Outer top or bottom docking needs VerticalDockPanelArea, and inner side docking needs
  // HorizontalDockPanelArea; an inner edge of a split layout is never accepted.
  if (!inside.Contains(TFireDockInsideDockArea::VerticalDockPanelArea) && vertical && !Inner) return false;
  if (!inside.Contains(TFireDockInsideDockArea::HorizontalDockPanelArea) && IsHorizontalArea(Area) && Inner) return false;
  if (Inner && layout->GetLayoutType() == TFireDockLayoutPanel::Kind::Split) return false;
  return true;
}

// A panel that is not a layout puts no limit on docking inside it.
bool TFireDockDragDropObject::CanDockInside(TFireDockPanelBase* Panel) {
  if (auto* layout = dynamic_cast<TFireDockLayoutPanel*>(Panel))
    return layout->CanDock(TFireDockPanelArea::InsideDockPanelArea, FDockPanel, false);
  return true;
}

QRect TFireDockDragDropObject::GetDockPreviewRect(TFireDockPanelBase* Panel, TFireDockPanelArea Area,
                                                  TFireDockPanelBase* Target) {
  if (!Target) Target = FManager ? FManager->GetLayoutPanel() : nullptr;
  if (!Target) return QRect();
  // For the main layout, or a panel in a floating window, the preview is computed as a new child
  // of Target at Area.
  if (Target == FManager->GetLayoutPanel() || dynamic_cast<TFireDockWindow*>(Target->GetDockWindow()))
    return TFireDockSplitLayoutPanel::CalculatePanelsRectChild(Target, Panel, Area);
  // A panel inside a tab group is measured as the group.
  if (dynamic_cast<TFireDockTabbedLayoutPanel*>(Target->GetParentPanel())) Target = Target->GetParentPanel();
  auto* parent = dynamic_cast<TFireDockSplitLayoutPanel*>(Target->GetParentPanel());
  if (!parent) return QRect();
  // When Area runs along the parent split's direction, the parent computes the rect; across that
  // direction it is computed from Target alone. With no split parent the rect is empty and no
  // preview shows.
  if (IsHorizontalArea(Area) == parent->GetHorizontal()) return parent->CalculatePanelsRect(Panel, Area, Target);
  return TFireDockSplitLayoutPanel::CalculatePanelsRectChild(Target, Panel, Area);
}

void TFireDockDragDropObject::UpdatePhantom() {
  QRect r = FTargetPanel ? FContainerRect : QRect();
  // Switching between tab preview and edge preview rebuilds the window, so tab settings from the
  // other kind do not carry over.
  if (FAttach != FAttachLast) {
    FAttachLast = FAttach;
    FreePhantom();
  }
  QRect tabRect;
  TFireDockTabPosition tabPos = FManager && FManager->GetDefaultFeatures().Contains(TFireDockPanelFeature::DockPanelTabsOnTop)
                                    ? TFireDockTabPosition::TopTabPosition
                                    : TFireDockTabPosition::BottomTabPosition;
  if (FAttach) {
    // The tab is at most the default width while leaving PreviewTabIndent on its left, and at most
    // half the target's height; e.g. a target 60 pixels wide gives tabW 50.
    const int tabW = std::min(FTabDefaultSize.width(), r.width() - PreviewTabIndent);
    const int tabH = std::min(FTabDefaultSize.height(), int(std::lround(r.height() / 2.0)));
    auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(FTargetPanel);
    if (tabPos == TFireDockTabPosition::TopTabPosition && group) {
      // Over a tab group with tabs on top, the preview's top moves down by 26 when the group's
      // title is visible.
      if (group->IsTitleVisible()) r.setTop(r.top() + 26);
      tabRect = QRect(QPoint(r.left() + PreviewTabIndent, r.top() - tabH),
                      QPoint(r.left() + PreviewTabIndent + tabW - 1, r.top() - 2));
    } else if (tabPos == TFireDockTabPosition::TopTabPosition) {
      // Anywhere else with tabs on top, the tab strip takes tabH from the top of the preview; with
      // tabs at the bottom, the tab rect lies just below the preview.
      r.setTop(r.top() + tabH);
      tabRect = QRect(QPoint(r.left() + PreviewTabIndent, r.top() - tabH),
                      QPoint(r.left() + PreviewTabIndent + tabW - 1, r.top() - 1));
    } else {
      tabRect = QRect(QPoint(r.left() + PreviewTabIndent, RectBottom(r) + 1),
                      QPoint(r.left() + PreviewTabIndent + tabW - 1, RectBottom(r) + tabH - 1));
    }
  }
  // With no target, or an empty rect, the preview is hidden but not freed.
  if (r.isEmpty()) {
    if (FPhantomControl) FPhantomControl->hide();
    return;
  }
  if (!FPhantomControl) FPhantomControl = new TFireDockHighlightWindow(this, false, FManager ? FManager->OwnerWindow() : nullptr);
  // The tab position and rect are passed on only when the size changes.
  if (FPhantomControl->size() != r.size()) {
    FPhantomControl->SetTabPosition(tabPos);
    if (FAttach) {
      FPhantomControl->SetTabVisible(true);
      FPhantomControl->SetTabRect(tabRect);
    }
  }
  FPhantomControl->SetScreenGeometry(r);
  FPhantomControl->show();
  FPhantomControl->raise();
  FPhantomControl->update();
}

void TFireDockDragDropObject::AcceptDrag() {
  if (!FManager) return;
  TDockUpdate update(FManager);
  GuardFramework(DragDropClassName, [this] {
    // A release before any MoveDrag (snap point still set), or after the dragged panel was
    // destroyed, docks nothing; with no target, the panel stays in its floating window.
    if (FSnapPoint != QPoint(0, 0) || !FDockPanel) return;
    if (FAttach && FTargetPanel) {
      FManager->DockPanelAsTab(FDockPanel, FTargetPanel);
    } else if (FTargetPanel) {
      FManager->MoveDockPanel(FDockPanel, FTargetArea, FTargetPanel);
      // Docking at an edge also brings the target panel to the front.
      FManager->BringDockPanelToFront(FTargetPanel);
    }
  });
  // The layout is recalculated in its own guarded call after the docking step, and also when
  // nothing was docked.
  GuardFramework(DragDropClassName, [this] { FManager->RecalcLayout(); });
}

void TFireDockDragDropObject::StopDrag() {
  FDockPanel = nullptr;
  FTargetPanel = nullptr;
  FStartDrag = false;
  FDragFrameRect = QRect();
  FreePhantom();
}

void TFireDockDragDropObject::PanelDestroyed(TFireDockPanelBase* Panel) {
  // Clearing FDockPanel makes IsDragging false and turns later MoveDrag calls into no-ops.
  if (Panel == FTargetPanel) FTargetPanel = nullptr;
  if (Panel == FDockPanel) FDockPanel = nullptr;
}

}  // namespace velvorin
