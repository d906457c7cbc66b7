/*
 * Hosts each floating dock in a tool window with a title strip on its left, and runs the drag and
 * drop that moves bars between docks. The window sizes itself to the dock's open panels through
 * the dock's OnUpdateLayout hook, and moves to the dock's Location through OnLocationChanged. Its
 * own moves are written back with StoreLocation, which does not call the hook again. A drag starts
 * either at a panel grip, which first moves the panel into a new floating dock, or at a press on a
 * title bar. The drag-drop object then highlights the hovered dock, and on the drop moves every
 * panel of the source dock into that dock at the drop index.
 */
#include "ui/docking/PropertyBarWindows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/Scope.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"

namespace velvorin {

// --- title bar ---

TQDLPropertyBarDockTitleBar::TQDLPropertyBarDockTitleBar(QWidget* Owner, TQDLPropertyBarDock* Dock)
    : QWidget(Owner), FDock(Dock) {
  setObjectName(QStringLiteral("PropertyBarDockTitleBar"));
  setCursor(Qt::SizeAllCursor);
}

void TQDLPropertyBarDockTitleBar::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLPropertyBarDockTitleBar", [this] {
    QPainter painter(this);
    painter.fillRect(rect(), GetStyleQColor(StyleColor::TitleBarBackground));
    painter.setPen(GetStyleQColor(StyleColor::TitleBarBorder));
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    // A column of dots says the window is moved from here.
    painter.setPen(Qt::NoPen);
    painter.setBrush(GetStyleQColor(StyleColor::TitleBarLine));
    // Centres the 2-pixel dots: a 12-wide title bar gives x 4.
    const int x = (width() - 1) / 2 - 1;
    // Dots every 4 pixels from y 8, ending 7 above the bottom. A 36-high bar gives y 8, 12, 16, 20
    // and 24, five dots.
    for (int y = 8; y + 2 <= height() - 7; y += 4) painter.drawRect(x, y, 2, 2);
  });
}

void TQDLPropertyBarDockTitleBar::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !FDock || !FDock->Area()) return;
  GuardFramework("TQDLPropertyBarDockTitleBar", [&] {
    TQDLPropertyBarDragDropObject& drag = FDock->Area()->DragDrop();
    auto* window = qobject_cast<TQDLPropertyBarDockWindow*>(this->window());
    // A press does nothing while a drag runs, outside a dock window, or while the layout is
    // locked. Otherwise the whole dock becomes the drag source.
    if (drag.Dragging() || !window || FDock->Area()->IsLayoutLocked()) return;
    drag.StartDrag(FDock);
    window->FollowPointer(Event->globalPosition().toPoint());
  });
}

// --- window ---

TQDLPropertyBarDockWindow::TQDLPropertyBarDockWindow(TQDLPropertyBarDock* Dock, QWidget* Owner)
    : TFireForm(Owner, true), FDock(Dock), FTitleBar(new TQDLPropertyBarDockTitleBar(this, Dock)) {
  setObjectName(QStringLiteral("PropertyBarDockWindow"));
  setWindowTitle(QStringLiteral("Property Bar"));
  const QRect main = Owner ? Owner->geometry() : QRect();
  // The first place is a third of the way into the owner window. StoreLocation does not move the
  // still hidden window. Without an owner, the empty rect gives (0,0).
  Dock->StoreLocation(QPoint(main.left() + main.width() / 3, main.top() + main.height() / 3));
  Dock->OnUpdateLayout = [this] { UpdateWindowSize(); };
  Dock->OnLocationChanged = [this] { MoveWindow(); };
  Dock->setParent(this);
  Dock->move(TQDLPropertyBarDockTitleBar::TitleWidth, 0);
  FTitleBar->setGeometry(0, 0, TQDLPropertyBarDockTitleBar::TitleWidth, TQDLPropertyBarDock::DockHeight);
  // The window watches its owner's Show event, so a window held back in UpdateWindowSize can
  // appear with the main window.
  if (Owner) Owner->installEventFilter(this);
  hide();
}

TQDLPropertyBarDockWindow::~TQDLPropertyBarDockWindow() {
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  hide();
  if (FDock) {
    // The hooks capture this window, so they are cleared before it goes.
    FDock->OnUpdateLayout = nullptr;
    FDock->OnLocationChanged = nullptr;
  }
}

TFireFormHitArea TQDLPropertyBarDockWindow::HitTest(const QPoint&) const { return TFireFormHitArea::None; }

void TQDLPropertyBarDockWindow::UpdateWindowSize() {
  if (!FDock || FDock->OpenCount() == 0) {
    hide();
    return;
  }
  // Example with spacing 4: open panels 210 and 150 wide give 4+214+154 = 372 for the dock. The
  // window adds the title width to that.
  int w = TQDLPropertyBarDock::PanelSpacing;
  for (const TQDLPropertyBarPanel* panel : FDock->Panels())
    if (!panel->IsClosed()) w += panel->width() + TQDLPropertyBarDock::PanelSpacing;
  FDock->resize(w, TQDLPropertyBarDock::DockHeight);
  const QSize size(TQDLPropertyBarDockTitleBar::TitleWidth + w, TQDLPropertyBarDock::DockHeight);
  setFixedSize(size);
  // Only a hidden window is moved into place. A visible one keeps the spot the user dragged it to.
  if (isHidden()) {
    MoveWindow();
    // Shown before its main window, it would stand under it where no window manager
    // keeps tool windows above: it waits for the main window to show.
    if (parentWidget() && !parentWidget()->isVisible()) return;
    show();
    raise();
    UpdateFrame();
  }
}

bool TQDLPropertyBarDockWindow::eventFilter(QObject* Watched, QEvent* Event) {
  // A window that waited for its owner appears when the owner is shown, provided its dock still
  // has an open panel.
  if (Watched == parentWidget() && Event->type() == QEvent::Show && FDock && FDock->OpenCount() > 0 && isHidden()) {
    MoveWindow();
    show();
    raise();
  }
  return TFireForm::eventFilter(Watched, Event);
}

void TQDLPropertyBarDockWindow::MoveWindow() {
  if (!FDock) return;
  // A place on no screen (a layout saved with another monitor) would leave the bar out
  // of reach: it comes back a third of the way into the main window.
  const QPoint title = FDock->Location() + QPoint(TQDLPropertyBarDockTitleBar::TitleWidth / 2, TQDLPropertyBarDock::DockHeight / 2);
  if (!QGuiApplication::screenAt(title) && parentWidget()) {
    const QRect main = parentWidget()->geometry();
    FDock->StoreLocation(QPoint(main.left() + main.width() / 3, main.top() + main.height() / 3));
  }
  move(FDock->Location());
}

void TQDLPropertyBarDockWindow::closeEvent(QCloseEvent* Event) {
  // Closed by the window system: its bars close, so the menus offer to show them again.
  Event->accept();
  GuardFramework("TQDLPropertyBarDockWindow", [this] {
    // A copy is walked. Each close relays out the dock, and the last one hides this window through
    // the layout hook.
    if (FDock && FDock->Area())
      for (TQDLPropertyBarPanel* panel : std::vector(FDock->Panels())) FDock->Area()->ClosePanel(panel);
  });
}

void TQDLPropertyBarDockWindow::FollowPointer(const QPoint& Pointer) {
  // Guarded pointers, because the end callback may run after the window or the area is gone; the
  // drop point then falls back to the start point.
  QPointer<TQDLPropertyBarDockWindow> self(this);
  QPointer<TQDLPropertyBarArea> area = FDock ? FDock->Area() : nullptr;
  FLastPointer = Pointer;
  StartDrag(this, Pointer, [area, self, Pointer] {
    // The drop point is where the pointer was last seen.
    if (area) area->DragDrop().StopDrag(self ? self->FLastPointer : Pointer);
  });
}

void TQDLPropertyBarDockWindow::DragMoved(const QPoint& Pointer, Qt::KeyboardModifiers) {
  FLastPointer = Pointer;
  if (FDock && FDock->Area()) FDock->Area()->DragDrop().MoveDrag(Pointer);
}

void TQDLPropertyBarDockWindow::moveEvent(QMoveEvent* Event) {
  TFireForm::moveEvent(Event);
  // The dock's location tracks the window without calling OnLocationChanged, which would move the
  // window again.
  if (FDock) FDock->StoreLocation(pos());
}

void TQDLPropertyBarDockWindow::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLPropertyBarDockWindow", [this] {
    QPainter painter(this);
    painter.fillRect(rect(), GetStyleQColor(StyleColor::WindowBackground));
    painter.setPen(GetStyleQColor(StyleColor::TitleBarBorder));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  });
}

// --- drag and drop ---

void TQDLPropertyBarDragDropObject::StartDrag(TQDLPropertyBarPanel* Panel, const QPoint& Pointer) {
  if (FDragging || !Panel || !FArea->GetDock(Panel) || FArea->IsLayoutLocked()) return;
  // The closed state survives the move. Removing the panel can release its old floating dock if
  // the panel was its last.
  const bool closed = Panel->IsClosed();
  FArea->RemovePanel(Panel);
  // AddDock with Floating always returns a new TQDLPropertyBarFloatingDock, placed at the pointer
  // through the location hook.
  auto* dock = static_cast<TQDLPropertyBarFloatingDock*>(FArea->AddDock(TQDLPropertyBarZone::Floating));
  dock->SetLocation(Pointer);
  FArea->InsertPanel(Panel, closed, dock);
  StartDrag(dock);
  if (TQDLPropertyBarDockWindow* window = dock->Window()) window->FollowPointer(Pointer);
}

void TQDLPropertyBarDragDropObject::StartDrag(TQDLPropertyBarDock* Dock) {
  if (FDragging || !FArea->Owns(Dock)) return;
  FSrcDock = Dock;
  FDragging = true;
}

void TQDLPropertyBarDragDropObject::ClearHover() {
  if (FHoverDock) FHoverDock->SetHighlight(false);
  FHoverDock = nullptr;
}

void TQDLPropertyBarDragDropObject::MoveDrag(const QPoint& Point) {
  if (!FDragging) return;
  // The top dock is first in FDocks, so it wins where it overlaps a floating window. The source
  // dock is never highlighted.
  TQDLPropertyBarDock* target = FArea->GetDockAt(Point);
  if (target == FHoverDock) return;
  ClearHover();
  if (target && target != FSrcDock) {
    target->SetHighlight(true);
    FHoverDock = target;
  }
}

namespace {

// The list position a drop at the screen point takes: before the first open panel
// whose middle lies right of the point.
int DropIndex(const TQDLPropertyBarDock* Dock, const QPoint& Point) {
  const int x = Dock->mapFromGlobal(Point).x();
  const auto& panels = Dock->Panels();
  for (size_t i = 0; i < panels.size(); ++i)
    if (!panels[i]->IsClosed() && panels[i]->x() + panels[i]->width() / 2 > x) return int(i);
  return int(panels.size());
}

}  // namespace

void TQDLPropertyBarDragDropObject::StopDrag(const QPoint& Point) {
  if (!FDragging) return;
  // The drag state is cleared before any early return, so a drop over no dock ends the drag and
  // leaves the bars in their own window where it was let go.
  QPointer<TQDLPropertyBarDock> target = FHoverDock;
  ClearHover();
  TQDLPropertyBarDock* source = FSrcDock;
  FDragging = false;
  FSrcDock = nullptr;
  if (!target || !source || !FArea->Owns(target)) return;
  int at = DropIndex(target, Point);
  TUpdateScope update(target.data());
  // Panels keep their order at consecutive indexes. Dropping [X,Y] at index 1 into [A,B] gives
  // [A,X,Y,B]. Removing the last panel releases the source floating dock.
  for (TQDLPropertyBarPanel* panel : std::vector(source->Panels())) {
    const bool closed = panel->IsClosed();
    FArea->RemovePanel(panel);
    FArea->InsertPanel(panel, closed, target);
    target->MovePanel(panel, at++);
  }
  FArea->UpdateBarHeight();
}

}  // namespace velvorin
