/*
 * Lays a wait-cursor widget over a parent and removes it again. Show builds a TOverlayWidget sized
 * to the parent, which follows the parent's resizes through an event filter and swallows its input
 * events. Hide clears FOverlay at once and deletes the widget FreeDelay milliseconds later. A null
 * FOverlay is what marks the overlay as hidden, so a Show after Hide builds a fresh widget.
 */
#include "platform/ui/BlockOverlay.h"

#include <QEvent>
#include <QTimer>

namespace velvorin {

namespace {

// Covers its parent and keeps every input event from reaching what lies below.
class TOverlayWidget : public QWidget {
 public:
  // Parent must not be null; Show checks FParent before constructing. StrongFocus lets the overlay
  // accept keyboard focus.
  explicit TOverlayWidget(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(Parent->rect());
    Parent->installEventFilter(this);
  }

 protected:
  // Only the parent's resizes are acted on; returning false lets every event go on to the parent
  // as usual.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == parentWidget() && Event->type() == QEvent::Resize)
      setGeometry(parentWidget()->rect());
    return false;
  }
  // Accepting and returning true ends these input events here, so they are not passed on to the
  // parent; all other events take the normal widget path.
  bool event(QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ContextMenu:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::TabletMove:
        Event->accept();
        return true;
      default:
        return QWidget::event(Event);
    }
  }
};

}  // namespace

// FOverlay is a QPointer, so this deletes nothing once the widget is already gone.
TBlockOverlay::~TBlockOverlay() { delete FOverlay.data(); }

void TBlockOverlay::Show() {
  if (FOverlay || !FParent) return;
  FOverlay = new TOverlayWidget(FParent);
  FOverlay->setCursor(Qt::WaitCursor);
  FOverlay->show();
  FOverlay->raise();
}

void TBlockOverlay::Hide() {
  if (!FOverlay) return;
  QWidget* old = FOverlay;
  FOverlay = nullptr;
  old->hide();
  // old is the timer's context object, so if it is destroyed first (for example with its parent)
  // the callback is dropped rather than deleting it twice.
  QTimer::singleShot(FreeDelay, old, [old] { delete old; });
}

void TBlockOverlay::SetCursor(int Cursor) {
  // Ignored while hidden; a later Show starts again with the hourglass.
  if (FOverlay) FOverlay->setCursor(Cursor == 0 ? Qt::WaitCursor : static_cast<Qt::CursorShape>(Cursor));
}

}  // namespace velvorin
