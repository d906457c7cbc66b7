#include "platform/ui/BlockOverlay.h"

#include <QEvent>
#include <QTimer>

namespace velvorin {

namespace {

// Covers its parent and keeps every input event from reaching what lies below.
class TOverlayWidget : public QWidget {
 public:
  explicit TOverlayWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
      setGeometry(parentWidget()->rect());
    return false;
  }
  bool event(QEvent* event) override {
    switch (event->type()) {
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
        event->accept();
        return true;
      default:
        return QWidget::event(event);
    }
  }
};

}  // namespace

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
  QTimer::singleShot(FreeDelay, old, [old] { delete old; });
}

void TBlockOverlay::SetCursor(int cursor) {
  if (FOverlay) FOverlay->setCursor(cursor == 0 ? Qt::WaitCursor : static_cast<Qt::CursorShape>(cursor));
}

}  // namespace velvorin
