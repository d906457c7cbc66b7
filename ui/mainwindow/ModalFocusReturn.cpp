/*
 * Watches hide events of the whole application. When a modal top-level window other than the main
 * one hides, it queues one call to Return. FPending makes several such hides that come before the
 * queued call runs queue it only once.
 */
#include "ui/mainwindow/ModalFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace velvorin {

TModalFocusReturn::TModalFocusReturn(QWidget* Window, std::function<QWidget*()> View, QObject* Parent)
    : QObject(Parent), FWindow(Window), FView(std::move(View)) {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

TModalFocusReturn::~TModalFocusReturn() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool TModalFocusReturn::eventFilter(QObject* Watched, QEvent* Event) {
  // Hides of non-widgets are ignored.
  if (Event->type() == QEvent::Hide && Watched->isWidgetType() && !FPending) {
    auto* widget = static_cast<QWidget*>(Watched);
    if (widget != FWindow && widget->isWindow() && widget->isModal()) {
      // After the hide has run through: a window manager may have chosen by then.
      FPending = true;
      QTimer::singleShot(0, this, [this] {
        FPending = false;
        Return();
      });
    }
  }
  // Returning false lets every event reach its target unchanged.
  return false;
}

void TModalFocusReturn::Return() {
  if (!FWindow || !FWindow->isVisible()) return;
  const QWindow* focus = QGuiApplication::focusWindow();
  // A visible focus window means the keyboard already has a home, so nothing moves.
  if (focus && focus->isVisible()) return;
  QWidget* modal = QApplication::activeModalWidget();
  QWidget* target = modal && modal->isVisible() ? modal : FWindow.data();
  target->activateWindow();
  if (target != FWindow) return;
  const QWidget* current = FWindow->focusWidget();
  // A visible control that still holds the focus keeps it. The named view is taken only when it
  // lies inside the main window.
  if (current && current->isVisible()) return;
  if (QWidget* view = FView ? FView() : nullptr; view && view->isVisible() && FWindow->isAncestorOf(view))
    view->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace velvorin
