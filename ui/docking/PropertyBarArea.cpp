/*
 * Implements the property-bar strip. Grips start drags, panels wrap one dock frame and size
 * themselves from it, and docks keep an ordered panel list and lay out the open panels left to
 * right. The area owns the top dock and the floating docks, and routes each panel operation to
 * whichever dock holds the panel, found by searching FDocks. After each panel operation the area
 * recomputes its own height with UpdateBarHeight. BeginUpdate/EndUpdate counters on the area and
 * on the docks nest, and layout or height changes wait for the outermost EndUpdate. A floating
 * dock emptied by a removal is handed back to the area, which drops it from FDocks and passes its
 * window to the release timer.
 */
#include "ui/docking/PropertyBarArea.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/Scope.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/docking/PropertyBarWindows.h"

namespace velvorin {

namespace {

// The translucent blue laid over a dock that takes the dragged bars.
class THighlight : public QWidget {
 public:
  // Clicks and hover pass through to the bars beneath, so the overlay never takes the pointer from
  // the widgets it covers.
  explicit THighlight(QWidget* Parent) : QWidget(Parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Alpha 128 of 255 lets the dock's bars show through at about half strength.
    painter.fillRect(rect(), QColor(0x33, 0x99, 0xFF, 128));
  }
};

}  // namespace

// --- grip ---

TQDLPropertyBarGrip::TQDLPropertyBarGrip(TQDLPropertyBarPanel* Panel) : TQDLDragGrip(Panel), FPanel(Panel) {
  setObjectName(QStringLiteral("PropertyBarGrip"));
  SetOrientation(TQDLDragGripOrientation::Horizontal);
  setCursor(Qt::SizeAllCursor);
}

// Only a left press arms the grip. The point is kept in screen coordinates because the panel may
// be reparented once the drag starts.
void TQDLPropertyBarGrip::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  FPressedPos = Event->globalPosition().toPoint();
  FPressed = true;
}

void TQDLPropertyBarGrip::mouseMoveEvent(QMouseEvent* Event) {
  if (!FPressed) return;
  const QPoint pointer = Event->globalPosition().toPoint();
  const QPoint d = pointer - FPressedPos;
  const double scale = devicePixelRatioF();
  // The threshold grows with the device pixel ratio. At ratio 2 it is 8: a move of (5,6) gives
  // about 7.8 and is ignored, while (6,6) gives about 8.5 and starts the drag.
  if (std::hypot(d.x(), d.y()) <= DragDistance * scale) return;
  // Cleared before the drag starts, so further moves of the same press cannot start a second
  // tear-off.
  FPressed = false;
  GuardFramework("TQDLPropertyBarGrip", [&] {
    TQDLPropertyBarDock* dock = FPanel->Dock();
    // A panel outside any dock, or a dock without an area, cannot be torn off. The drag-drop
    // object also refuses while a drag runs or the layout is locked.
    if (dock && dock->Area()) dock->Area()->DragDrop().StartDrag(FPanel, pointer);
  });
}

// A release of any button disarms the grip, so the next move without a fresh left press does
// nothing.
void TQDLPropertyBarGrip::mouseReleaseEvent(QMouseEvent*) { FPressed = false; }

// --- panel ---

TQDLPropertyBarPanel::TQDLPropertyBarPanel(QWidget* Parent) : QWidget(Parent), FGrip(new TQDLPropertyBarGrip(this)) {
  setObjectName(QStringLiteral("PropertyBarPanel"));
  // With no frame, the panel and grip are zero-sized, so the panel adds only its spacing in a dock
  // layout.
  resize(0, 0);
  FGrip->setGeometry(0, 0, 0, 0);
}

TQDLPropertyBarPanel::~TQDLPropertyBarPanel() {
  // The frame belongs to its palette: it outlives the panel.
  if (FFrame && FFrame->parentWidget() == this) {
    FFrame->hide();
    FFrame->setParent(nullptr);
  }
}

// Example: a hint of 120 with min 150 and max 400 gives 150, and a hint of 500 gives 400. If max
// is below min (min 200, max 100), the upper bound is raised to min, which keeps clamp's
// low-not-above-high precondition and gives 200. A hint of zero or less falls back to the frame's
// current width.
int TQDLPropertyBarPanel::FrameWidth(const QWidget* Frame) {
  const int hint = Frame->sizeHint().width();
  if (hint <= 0) return Frame->width();
  return std::clamp(hint, Frame->minimumWidth(), std::max(Frame->minimumWidth(), Frame->maximumWidth()));
}

void TQDLPropertyBarPanel::SetFrame(TQDLDockFrame* Value) {
  // The same frame is a no-op, and a frame of another style is ignored, so the current frame
  // stays.
  if (Value == FFrame) return;
  if (Value && Value->Style() != TQDLDockFrameStyle::PropertyBar) return;
  if (FFrame) {
    // The old frame is detached only while it is still this panel's child. A frame already
    // reparented elsewhere is left where it is.
    if (FFrame->parentWidget() == this) {
      FFrame->hide();
      FFrame->setParent(nullptr);
    }
  }
  FFrame = Value;
  if (!Value) {
    FGrip->setGeometry(0, 0, 0, 0);
    resize(0, 0);
    return;
  }
  // Reparenting hides a widget in Qt, so the frame must be shown again after it moves in.
  Value->setParent(this);
  Value->show();
  UpdateSize();
}

void TQDLPropertyBarPanel::UpdateSize() {
  if (!FFrame) return;
  const int w = FrameWidth(FFrame), h = FFrame->height();
  // The grip is 3 wide at the left edge, with 2 pixels left free at top and bottom. A 30-high
  // frame gives a grip at (0,2) sized 3x26. The max keeps frames under 4 high from giving a
  // negative height.
  FGrip->setGeometry(0, 2, 3, std::max(0, h - 4));
  FFrame->setGeometry(FrameLeft, 0, w, h);
  // The panel is the frame plus its left inset. A 200-wide frame gives a 210-wide panel, and the
  // frame starts at x 10.
  resize(w + FrameLeft, h);
}

bool TQDLPropertyBarPanel::event(QEvent* Event) {
  // A frame whose natural width changed (another tool's options) takes its new room.
  if (Event->type() == QEvent::LayoutRequest && FFrame) {
    // Comparing widths means a request that leaves the width as it was does not relayout the dock,
    // which would move every later panel.
    const int before = width();
    UpdateSize();
    if (width() != before && FDock) FDock->UpdateLayout();
  }
  return QWidget::event(Event);
}

void TQDLPropertyBarPanel::SetClosed(bool Value) {
  FClosed = Value;
  // A panel is visible only while it is open and its dock is visible. A panel without a dock stays
  // hidden whatever the flag, until a dock layout shows it.
  setVisible(!Value && FDock && FDock->isVisible());
}

void TQDLPropertyBarPanel::ShowPanel() {
  // Routed through the area rather than the dock, so the area's bar height is recomputed after the
  // change.
  if (FDock && FDock->Area()) FDock->Area()->ShowPanel(this);
}

void TQDLPropertyBarPanel::ClosePanel() {
  if (FDock && FDock->Area()) FDock->Area()->ClosePanel(this);
}

// --- dock ---

TQDLPropertyBarDock::TQDLPropertyBarDock(TQDLPropertyBarArea* Area, QWidget* Parent) : QWidget(Parent), FArea(Area) {
  setObjectName(QStringLiteral("PropertyBarDock"));
  // A dock starts hidden at full height; UpdateLayout shows it once it holds an open panel.
  resize(0, DockHeight);
  hide();
}

TQDLPropertyBarDock::~TQDLPropertyBarDock() {
  // Set first, so any EndUpdate or RemovePanel reached during teardown neither lays out nor asks
  // the area to release this dock.
  FDestroying = true;
  // The highlight may belong to another host (the top dock puts it on the area's parent), so it is
  // freed explicitly rather than left to the child list.
  SetHighlight(false);
  // The remaining panels go with the dock; their frames are handed back detached.
  for (TQDLPropertyBarPanel* panel : std::vector(FPanels)) delete panel;
  FPanels.clear();
}

bool TQDLPropertyBarDock::Holds(const TQDLPropertyBarPanel* Panel) const {
  return std::find(FPanels.begin(), FPanels.end(), Panel) != FPanels.end();
}

int TQDLPropertyBarDock::OpenCount() const {
  // Counts the flag only, not visibility. Dock visibility, the quick-access placement and the
  // area's bar height all depend on this count.
  return int(std::count_if(FPanels.begin(), FPanels.end(), [](const auto* p) { return !p->IsClosed(); }));
}

void TQDLPropertyBarDock::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored. Layout runs only when the outermost
  // pair ends, and never during destruction.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && !FDestroying) UpdateLayout();
}

TQDLPropertyBarPanel* TQDLPropertyBarDock::InsertPanel(TQDLPropertyBarPanel* Panel, bool Closed) {
  // A null panel, or one this dock already holds, comes back unchanged, and Closed is then not
  // applied.
  if (!Panel || Holds(Panel)) return Panel;
  TUpdateScope update(this);
  FPanels.push_back(Panel);
  // The dock is set before SetClosed, because SetClosed reads the dock's visibility. SetClosed
  // also comes after setParent, which would otherwise hide the panel again.
  Panel->SetDock(this);
  Panel->setParent(this);
  Panel->SetClosed(Closed);
  return Panel;
}

void TQDLPropertyBarDock::RemovePanel(TQDLPropertyBarPanel* Panel) {
  // Panels of other docks are left alone. The top dock is never released by the area, so it stays
  // even when emptied.
  if (!Holds(Panel)) return;
  {
    TUpdateScope update(this);
    Panel->hide();
    Panel->setParent(nullptr);
    Panel->SetDock(nullptr);
    std::erase(FPanels, Panel);
  }
  if (FPanels.empty() && FArea && !FDestroying) FArea->ReleaseDock(this);
}

std::vector<TQDLPropertyBarPanel*> TQDLPropertyBarDock::RemovePanels() {
  // The copy is walked last to first, while the returned list keeps the original order. Removing
  // the last panel of a floating dock releases the dock during the loop.
  std::vector<TQDLPropertyBarPanel*> panels = FPanels;
  TUpdateScope update(this);
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) RemovePanel(*it);
  return panels;
}

TQDLDockFrame* TQDLPropertyBarDock::DeletePanel(TQDLPropertyBarPanel* Panel) {
  if (!Holds(Panel)) return nullptr;
  // The frame is read before removal, and SetFrame(nullptr) detaches it (hidden, unparented)
  // before the delete, so the panel's destructor finds no frame to touch. The result is null if
  // the frame was already destroyed.
  TQDLDockFrame* frame = Panel->Frame();
  RemovePanel(Panel);
  Panel->SetFrame(nullptr);
  delete Panel;
  return frame;
}

std::vector<TQDLDockFrame*> TQDLPropertyBarDock::DeletePanels() {
  std::vector<TQDLDockFrame*> frames;
  // Frames are collected in list order before any panel is freed; the deletes then run from last
  // to first.
  for (TQDLPropertyBarPanel* panel : FPanels) frames.push_back(panel->Frame());
  const std::vector<TQDLPropertyBarPanel*> panels = FPanels;
  TUpdateScope update(this);
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) DeletePanel(*it);
  return frames;
}

void TQDLPropertyBarDock::MovePanel(TQDLPropertyBarPanel* Panel, int Index) {
  if (!Holds(Panel)) return;
  // Index counts positions after the panel is taken out. For [A,B,C], moving A to 2 erases it to
  // [B,C], clamps 2 to 2, and gives [B,C,A]. An index of -1 puts it first, and 99 puts it last.
  std::erase(FPanels, Panel);
  const auto at = FPanels.begin() + std::clamp(Index, 0, int(FPanels.size()));
  FPanels.insert(at, Panel);
  UpdateLayout();
}

void TQDLPropertyBarDock::ShowPanel(TQDLPropertyBarPanel* Panel) {
  // Not held, or already open, is a no-op; ClosePanel mirrors this for panels already closed.
  if (!Holds(Panel) || !Panel->IsClosed()) return;
  TUpdateScope update(this);
  Panel->SetClosed(false);
}

void TQDLPropertyBarDock::ClosePanel(TQDLPropertyBarPanel* Panel) {
  if (!Holds(Panel) || Panel->IsClosed()) return;
  TUpdateScope update(this);
  Panel->SetClosed(true);
}

void TQDLPropertyBarDock::ShowPanels() {
  TUpdateScope update(this);
  for (TQDLPropertyBarPanel* panel : FPanels) panel->SetClosed(false);
}

void TQDLPropertyBarDock::ClosePanels() {
  TUpdateScope update(this);
  for (TQDLPropertyBarPanel* panel : FPanels) panel->SetClosed(true);
}

TQDLPropertyBarPanel* TQDLPropertyBarDock::GetPanel(const QPoint& ScreenPoint) const {
  // Closed panels are skipped, and the first match in list order wins.
  for (TQDLPropertyBarPanel* panel : FPanels)
    if (!panel->IsClosed() && panel->rect().contains(panel->mapFromGlobal(ScreenPoint))) return panel;
  return nullptr;
}

bool TQDLPropertyBarDock::GetDockAt(const QPoint& ScreenPoint) const {
  // A hidden dock takes no drop; the top dock overrides this so an empty strip still accepts one.
  return isVisible() && rect().contains(mapFromGlobal(ScreenPoint));
}

void TQDLPropertyBarDock::SetHighlight(bool Visible) {
  if (!Visible) {
    // FHighlight is guarded, so a highlight already freed with its host reads as null here.
    // Deleting null is harmless.
    delete FHighlight.data();
    FHighlight = nullptr;
    return;
  }
  // The overlay is created once and then reused. Each call puts it back over the current rect and
  // above the host's other children.
  if (!FHighlight) FHighlight = new THighlight(HighlightHost());
  FHighlight->setGeometry(HighlightRect());
  FHighlight->show();
  FHighlight->raise();
}

QWidget* TQDLPropertyBarDock::HighlightHost() { return this; }
QRect TQDLPropertyBarDock::HighlightRect() const { return rect(); }

void TQDLPropertyBarDock::SetLocation(const QPoint& Value) {
  // Only a real change calls OnLocationChanged. StoreLocation sets the same field without calling
  // it.
  if (Value == FLocation) return;
  FLocation = Value;
  if (OnLocationChanged) OnLocationChanged();
}

void TQDLPropertyBarDock::UpdateLayout() {
  // Example with spacing 4: open panels 210 and 150 wide go to x 4 and x 218, and the row ends at
  // 372. Closed panels are hidden and take no room. With no open panel, the whole dock is hidden
  // and its panels are left as they are.
  const bool open = OpenCount() > 0;
  setVisible(open);
  if (open) {
    int x = PanelSpacing;
    for (TQDLPropertyBarPanel* panel : FPanels) {
      if (panel->IsClosed()) {
        panel->hide();
        continue;
      }
      panel->UpdateSize();
      panel->move(x, PanelTop);
      panel->show();
      x += panel->width() + PanelSpacing;
    }
  }
  // A visible highlight follows the new geometry and stays above the panels just shown.
  if (FHighlight) {
    FHighlight->setGeometry(HighlightRect());
    FHighlight->raise();
  }
  // The hook lets a floating dock's window resize to the new row.
  if (OnUpdateLayout) OnUpdateLayout();
}

// --- top dock ---

TQDLPropertyBarTopDock::TQDLPropertyBarTopDock(TQDLPropertyBarArea* Area, QWidget* Parent)
    : TQDLPropertyBarDock(Area, Parent) {
  setObjectName(QStringLiteral("PropertyBarTopDock"));
}

bool TQDLPropertyBarTopDock::GetDockAt(const QPoint& ScreenPoint) const {
  // The whole strip takes a drop, also while it is empty and hidden.
  const QWidget* area = parentWidget();
  if (!area || !area->isVisible()) return false;
  const QPoint p = area->mapFromGlobal(ScreenPoint);
  // The area may be 0 high, so the test uses a strip of dock height across the area's full width
  // in area coordinates.
  return QRect(0, 0, area->width(), DockHeight).contains(p);
}

// The strip may be empty (0 high): the highlight lies over what is below it.
QWidget* TQDLPropertyBarTopDock::HighlightHost() {
  return FArea && FArea->parentWidget() ? FArea->parentWidget() : this;
}

QRect TQDLPropertyBarTopDock::HighlightRect() const {
  if (!FArea || !FArea->parentWidget()) return rect();
  // The strip is given in the coordinates of the area's parent: it starts at the area's position,
  // spans the area's width, and is one dock high.
  return QRect(FArea->pos(), QSize(FArea->width(), DockHeight));
}

void TQDLPropertyBarTopDock::UpdateLayout() {
  TQDLPropertyBarDock::UpdateLayout();
  // The quick-access frame is adopted on first need, or again after it was detached. The bar
  // height is recomputed afterwards because the open count may have changed.
  if (QWidget* quick = FArea ? FArea->QuickAccess() : nullptr) {
    if (quick->parentWidget() != this) quick->setParent(this);
    PlaceQuickAccess();
  }
  if (FArea) FArea->UpdateBarHeight();
}

void TQDLPropertyBarTopDock::PlaceQuickAccess() {
  QWidget* quick = FArea ? FArea->QuickAccess() : nullptr;
  if (!quick || quick->parentWidget() != this) return;
  // Right-aligned with 1 pixel to spare and centred vertically. In an 800-wide dock, a 120x24
  // frame goes to (679,6).
  quick->move(width() - quick->width() - 1, (DockHeight - quick->height()) / 2);
  // Room is measured from the right end of the last open bar.
  int end = -1;
  for (const TQDLPropertyBarPanel* panel : FPanels)
    if (!panel->IsClosed()) end = panel->x() + panel->width();
  bool shown = end >= 0;
  // With the last open bar ending at 600 in an 800-wide dock, 200 is more than 120, so the frame
  // is shown; ending at 690 leaves 110 and hides it. With no open bar it is hidden in either mode.
  // Without auto-hide, it may overlap the bars, and the raise puts it on top.
  if (shown && FArea->AutoHideQuickAccess()) shown = width() - end > quick->width();
  quick->setVisible(shown);
  if (shown) quick->raise();
}

void TQDLPropertyBarTopDock::resizeEvent(QResizeEvent* Event) {
  TQDLPropertyBarDock::resizeEvent(Event);
  // A width change moves the right-aligned frame and may change whether it fits.
  PlaceQuickAccess();
}

// --- area ---

TQDLPropertyBarArea::TQDLPropertyBarArea(QWidget* Parent)
    : QWidget(Parent),
      FDragDrop(std::make_unique<TQDLPropertyBarDragDropObject>(this)),
      FReleaseTimer(std::make_unique<TQDLPropertyBarReleaseTimer>()) {
  InitializeFramework();
  setObjectName(QStringLiteral("PropertyBarArea"));
  setAutoFillBackground(false);
  // The strip stays 0 high until the top dock shows an open panel.
  setFixedHeight(0);
  // The top dock exists from construction onward and sits first in FDocks, so lookups and drop
  // tests try it before the floating docks.
  AddDock(TQDLPropertyBarZone::Top);
}

TQDLPropertyBarArea::~TQDLPropertyBarArea() {
  // The quick-access frame is detached, so it is not destroyed with the top dock.
  if (FQuickAccess && FQuickAccess->parentWidget() == FTopDock) {
    FQuickAccess->hide();
    FQuickAccess->setParent(nullptr);
  }
  // Floating docks go with their windows, the last first; the top dock with the area.
  for (auto it = FDocks.rbegin(); it != FDocks.rend(); ++it)
    if (auto* floating = dynamic_cast<TQDLPropertyBarFloatingDock*>(*it)) delete floating->Window();
  FDocks.clear();
  FReleaseTimer.reset();
  delete FTopDock;
  FTopDock = nullptr;
}

TQDLPropertyBarDock* TQDLPropertyBarArea::AddDock(TQDLPropertyBarZone Zone) {
  if (Zone == TQDLPropertyBarZone::Top) {
    // Top is idempotent and returns the single top dock. Every other zone creates a new floating
    // dock on each call.
    if (!FTopDock) {
      FTopDock = new TQDLPropertyBarTopDock(this, this);
      FTopDock->setGeometry(0, 0, width(), TQDLPropertyBarDock::DockHeight);
      FDocks.insert(FDocks.begin(), FTopDock);
    }
    return FTopDock;
  }
  auto* dock = new TQDLPropertyBarFloatingDock(this);
  dock->setObjectName(QStringLiteral("PropertyBarFloatingDock"));
  // The window is owned by the area's top-level window, and its constructor takes the dock as a
  // child.
  dock->SetWindow(new TQDLPropertyBarDockWindow(dock, window()));
  FDocks.push_back(dock);
  return dock;
}

void TQDLPropertyBarArea::ReleaseDock(TQDLPropertyBarDock* Dock) {
  auto* floating = dynamic_cast<TQDLPropertyBarFloatingDock*>(Dock);
  if (!floating || !Owns(Dock)) return;
  // The dock leaves the list at once, so lookups in the rest of the current handler no longer find
  // it.
  std::erase(FDocks, Dock);
  if (TQDLPropertyBarDockWindow* window = floating->Window()) {
    window->hide();
    FReleaseTimer->ReleaseObject(window);
  }
}

bool TQDLPropertyBarArea::Owns(const TQDLPropertyBarDock* Dock) const {
  return Dock && std::find(FDocks.begin(), FDocks.end(), Dock) != FDocks.end();
}

TQDLPropertyBarDock* TQDLPropertyBarArea::GetDock(TQDLPropertyBarZone Zone) const {
  for (TQDLPropertyBarDock* dock : FDocks)
    if (dock->GetZone() == Zone) return dock;
  return nullptr;
}

TQDLPropertyBarDock* TQDLPropertyBarArea::GetDockAt(const QPoint& ScreenPoint) const {
  for (TQDLPropertyBarDock* dock : FDocks)
    if (dock->GetDockAt(ScreenPoint)) return dock;
  return nullptr;
}

TQDLPropertyBarDock* TQDLPropertyBarArea::GetDock(const TQDLPropertyBarPanel* Panel) const {
  for (TQDLPropertyBarDock* dock : FDocks)
    if (dock->Holds(Panel)) return dock;
  return nullptr;
}

TQDLPropertyBarPanel* TQDLPropertyBarArea::AddPanel(TQDLDockFrame* Frame, bool Closed, TQDLPropertyBarZone Zone) {
  if (!Frame || Frame->Style() != TQDLDockFrameStyle::PropertyBar) return nullptr;
  // A frame already wrapped, matched by its Ident, reuses that panel. If a dock holds it, the
  // panel overload returns it unmoved with Closed ignored. Two frames sharing an Ident map to the
  // same panel.
  if (TQDLPropertyBarPanel* existing = GetPanel(Frame)) return AddPanel(existing, Closed, Zone);
  auto* panel = new TQDLPropertyBarPanel();
  panel->SetID(Frame->Ident());
  panel->SetFrame(Frame);
  return AddPanel(panel, Closed, Zone);
}

TQDLPropertyBarPanel* TQDLPropertyBarArea::AddPanel(TQDLPropertyBarPanel* Panel, bool Closed, TQDLPropertyBarZone Zone) {
  if (!Panel) return nullptr;
  // An already docked panel stays where it is, and Closed is not applied.
  if (GetDock(Panel)) return Panel;
  TQDLPropertyBarDock* dock = AddDock(Zone);
  if (!dock) return nullptr;
  dock->InsertPanel(Panel, Closed);
  UpdateBarHeight();
  return Panel;
}

TQDLPropertyBarPanel* TQDLPropertyBarArea::InsertPanel(TQDLDockFrame* Frame, bool Closed, TQDLPropertyBarDock* Target) {
  if (!Frame || Frame->Style() != TQDLDockFrameStyle::PropertyBar || !Owns(Target)) return nullptr;
  // Unlike AddPanel, an existing panel found here is moved into Target.
  TQDLPropertyBarPanel* panel = GetPanel(Frame);
  if (!panel) {
    panel = new TQDLPropertyBarPanel();
    panel->SetID(Frame->Ident());
    panel->SetFrame(Frame);
  }
  return InsertPanel(panel, Closed, Target);
}

TQDLPropertyBarPanel* TQDLPropertyBarArea::InsertPanel(TQDLPropertyBarPanel* Panel, bool Closed, TQDLPropertyBarDock* Target) {
  if (!Panel || !Owns(Target)) return nullptr;
  // A panel stands in one dock: it leaves the one that holds it.
  if (TQDLPropertyBarDock* holder = GetDock(Panel); holder && holder != Target) holder->RemovePanel(Panel);
  Target->InsertPanel(Panel, Closed);
  UpdateBarHeight();
  return Panel;
}

// A frame that no panel wraps gives null.
TQDLDockFrame* TQDLPropertyBarArea::DeletePanel(TQDLDockFrame* Frame) { return DeletePanel(GetPanel(Frame)); }

TQDLDockFrame* TQDLPropertyBarArea::DeletePanel(TQDLPropertyBarPanel* Panel) {
  TQDLPropertyBarDock* dock = Panel ? GetDock(Panel) : nullptr;
  if (!dock) return nullptr;
  TQDLDockFrame* frame = dock->DeletePanel(Panel);
  UpdateBarHeight();
  return frame;
}

std::vector<TQDLDockFrame*> TQDLPropertyBarArea::DeletePanels() {
  std::vector<TQDLDockFrame*> frames;
  // A reversed copy is walked, because emptying a floating dock removes it from FDocks in the
  // middle of the loop. Frames come back last dock first, and in list order within each dock.
  for (TQDLPropertyBarDock* dock : std::vector(FDocks.rbegin(), FDocks.rend()))
    for (TQDLDockFrame* frame : dock->DeletePanels()) frames.push_back(frame);
  UpdateBarHeight();
  return frames;
}

TQDLPropertyBarPanel* TQDLPropertyBarArea::RemovePanel(TQDLPropertyBarPanel* Panel) {
  TQDLPropertyBarDock* dock = Panel ? GetDock(Panel) : nullptr;
  if (!dock) return nullptr;
  dock->RemovePanel(Panel);
  UpdateBarHeight();
  return Panel;
}

TQDLPropertyBarPanel* TQDLPropertyBarArea::GetPanel(const TQDLDockFrame* Frame) const {
  // The lookup is by Ident, not by pointer, so a different frame with the same Ident finds the
  // same panel.
  return Frame ? GetPanel(Frame->Ident()) : nullptr;
}

TQDLPropertyBarPanel* TQDLPropertyBarArea::GetPanel(const QString& ID) const {
  for (TQDLPropertyBarDock* dock : FDocks)
    for (TQDLPropertyBarPanel* panel : dock->Panels())
      if (panel->ID() == ID) return panel;
  return nullptr;
}

TQDLPropertyBarPanel* TQDLPropertyBarArea::GetPanel(const QPoint& ScreenPoint) const {
  for (TQDLPropertyBarDock* dock : FDocks)
    if (TQDLPropertyBarPanel* panel = dock->GetPanel(ScreenPoint)) return panel;
  return nullptr;
}

void TQDLPropertyBarArea::ShowPanel(TQDLPropertyBarPanel* Panel) {
  if (TQDLPropertyBarDock* dock = GetDock(Panel)) dock->ShowPanel(Panel);
  // The height is recomputed even when no dock holds the panel.
  UpdateBarHeight();
}

void TQDLPropertyBarArea::ClosePanel(TQDLPropertyBarPanel* Panel) {
  if (TQDLPropertyBarDock* dock = GetDock(Panel)) dock->ClosePanel(Panel);
  UpdateBarHeight();
}

void TQDLPropertyBarArea::SetQuickAccess(TQDLDockFrame* Frame) {
  if (Frame == FQuickAccess) return;
  // The old frame is detached only while it still sits in the top dock.
  if (FQuickAccess && FQuickAccess->parentWidget() == FTopDock) {
    FQuickAccess->hide();
    FQuickAccess->setParent(nullptr);
  }
  // A frame of another style, or null, clears the quick access. The old frame is still let go.
  FQuickAccess = Frame && Frame->Style() == TQDLDockFrameStyle::PropertyBar ? Frame : nullptr;
  // The top dock's layout adopts and places the new frame.
  if (FTopDock) FTopDock->UpdateLayout();
}

void TQDLPropertyBarArea::SetAutoHideQuickAccess(bool Value) {
  FAutoHideQuickAccess = Value;
  // Only the quick-access placement depends on this flag, so no full layout is needed.
  if (FTopDock) FTopDock->PlaceQuickAccess();
}

std::vector<TQDLPropertyBarDockWindow*> TQDLPropertyBarArea::WindowList() const {
  std::vector<TQDLPropertyBarDockWindow*> windows;
  for (TQDLPropertyBarDock* dock : FDocks)
    if (auto* floating = dynamic_cast<TQDLPropertyBarFloatingDock*>(dock); floating && floating->Window())
      windows.push_back(floating->Window());
  return windows;
}

void TQDLPropertyBarArea::BeginUpdate() {
  ++FUpdateCount;
  // The top dock's counter nests with the area's, so its layout also waits; floating docks are not
  // included.
  if (FTopDock) FTopDock->BeginUpdate();
}

void TQDLPropertyBarArea::EndUpdate() {
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  if (FTopDock) FTopDock->EndUpdate();
  // The top dock's own EndUpdate has already laid it out; the area's height follows once the
  // outermost pair ends.
  if (FUpdateCount == 0) UpdateBarHeight();
}

int TQDLPropertyBarArea::BarHeight() const {
  // Only the top dock counts; floating docks never change the strip's height.
  return FTopDock && FTopDock->OpenCount() > 0 ? TQDLPropertyBarDock::DockHeight : 0;
}

void TQDLPropertyBarArea::UpdateBarHeight() {
  if (FUpdateCount > 0) return;
  const int h = BarHeight();
  // The fixed height is set only on a change, so the parent layout gets no needless requests.
  if (height() != h) setFixedHeight(h);
}

void TQDLPropertyBarArea::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The top dock keeps full dock height even while the area is 0 high.
  if (FTopDock) FTopDock->setGeometry(0, 0, width(), TQDLPropertyBarDock::DockHeight);
}

void TQDLPropertyBarArea::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLPropertyBarArea", [this] {
    // Nothing is drawn while the strip is collapsed. The border covers the left, right and bottom
    // edges only.
    if (height() <= 0) return;
    QPainter painter(this);
    painter.fillRect(rect(), GetStyleQColor(StyleColor::WindowBackground));
    painter.setPen(GetStyleQColor(StyleColor::TitleBarBorder));
    const int right = width() - 1, bottom = height() - 1;
    painter.drawLine(0, 0, 0, bottom);
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
  });
}

}  // namespace velvorin
