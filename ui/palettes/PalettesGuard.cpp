/*
 * An application-wide event filter that keeps floating palette windows below modal windows and
 * popups and raises them again afterwards. Show and WindowActivate events of top-level windows
 * other than the palette windows are examined. A modal window being shown, or a modal window or
 * popup becoming active, records the visible palette windows in FWindowChanged and raises the
 * modal window. Activation of any other window raises the recorded palette windows and clears the
 * list. FUpdateCount is raised around both steps so that events caused by the raising are ignored,
 * and Enable must be given the dock area whose windows are watched.
 */
#include "ui/palettes/PalettesGuard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "ui/docking/DockArea.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/LayoutEngine.h"

namespace velvorin {

namespace {

struct TCountScope {
  // Counts up for the scope's lifetime and counts down when the scope ends, including on a throw,
  // so the filter is not left switched off.
  explicit TCountScope(int& Count) : C(Count) { ++C; }
  ~TCountScope() { --C; }
  int& C;
};

}  // namespace

TPalettesGuard::~TPalettesGuard() { Disable(); }

void TPalettesGuard::Enable(TQDLDockArea* DockArea) {
  // A second Enable is ignored, even when it names another dock area.
  if (FEnabled) return;
  FDockArea = DockArea;
  if (qApp) qApp->installEventFilter(this);
  FEnabled = true;
}

void TPalettesGuard::Disable() {
  if (!FEnabled) return;
  if (qApp) qApp->removeEventFilter(this);
  FDockArea = nullptr;
  FEnabled = false;
}

// The forms of the layout engine's floating windows. The list is empty when the dock area or its
// engine is gone.
std::vector<QWidget*> TPalettesGuard::FloatingWindows() const {
  std::vector<QWidget*> windows;
  if (!FDockArea || !FDockArea->LayoutEngine()) return windows;
  for (TFireDockWindow* window : FDockArea->LayoutEngine()->GetWindowList())
    if (window && window->GetForm()) windows.push_back(window->GetForm());
  return windows;
}

bool TPalettesGuard::IsPaletteWindow(const QWidget* Window) const {
  for (QWidget* window : FloatingWindows())
    if (window == Window) return true;
  return false;
}

bool TPalettesGuard::IsModalOrPopup(const QWidget* Window) {
  // A non-modal window counts as a popup only when its object name is "CustomPopupForm".
  return Window && (Window->isModal() || Window->objectName() == QLatin1String("CustomPopupForm"));
}

std::vector<QWidget*> TPalettesGuard::ChangedWindows() const {
  std::vector<QWidget*> windows;
  for (const auto& window : FWindowChanged)
    if (window) windows.push_back(window);
  return windows;
}

void TPalettesGuard::SendToBack() {
  if (!FDockArea || !FDockArea->LayoutEngine()) return;
  TCountScope update(FUpdateCount);
  for (QWidget* window : FloatingWindows()) {
    if (!window->isVisible()) continue;
    bool listed = false;
    // Each palette window is recorded once, in the order it was first sent back.
    for (const auto& changed : FWindowChanged) listed = listed || changed == window;
    if (!listed) FWindowChanged.emplace_back(window);
  }
  // The modal window (or popup) in front goes above the palette windows.
  if (QWidget* modal = QApplication::activeModalWidget()) modal->raise();
}

void TPalettesGuard::BringToFront() {
  if (!FDockArea || !FDockArea->LayoutEngine()) return;
  TCountScope update(FUpdateCount);
  for (const auto& window : FWindowChanged)
    if (window && window->isVisible()) window->raise();  // raising does not activate
  FWindowChanged.clear();
}

bool TPalettesGuard::eventFilter(QObject* Watched, QEvent* Event) {
  // Events raised while SendToBack or BringToFront runs are ignored, as are those of non-widget
  // objects.
  if (FUpdateCount != 0 || !Watched->isWidgetType()) return false;
  const QEvent::Type type = Event->type();
  if (type != QEvent::WindowActivate && type != QEvent::Show) return false;
  auto* window = static_cast<QWidget*>(Watched);
  // Events of the palette windows themselves, and of child widgets, never move anything.
  if (!window->isWindow() || IsPaletteWindow(window)) return false;
  try {
    if (type == QEvent::Show) {
      // Showing a non-modal window does nothing; only its activation is handled.
      if (window->isModal()) SendToBack();
    } else if (IsModalOrPopup(window)) {
      SendToBack();
      window->raise();
    } else {
      BringToFront();
    }
  } catch (...) {
    // Nothing leaves an event filter; the z-order stays as it was.
  }
  // The event is never consumed; it always goes on to its target.
  return false;
}

}  // namespace velvorin
