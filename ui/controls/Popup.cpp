/*
 * A frameless popup frame holding a drag grip that stays hidden until SetSizeGrip shows it. The
 * popup filters the grip's mouse events itself. A left press records the start size and the global
 * mouse point, each move resizes by the mouse delta, clamped per side to FMinSize, and release
 * ends the drag. resizeEvent keeps the grip in the lower-right corner.
 */
#include "ui/controls/Popup.h"

#include <QCursor>
#include <QMouseEvent>

#include "ui/base/Common.h"
#include "ui/controls/DragGrip.h"

namespace velvorin {

TQDLPopup::TQDLPopup(QWidget* Parent) : QFrame(Parent, Qt::Popup | Qt::FramelessWindowHint) {
  InitializeFramework();
  setFrameShape(QFrame::Box);
  FSizeGrip = new TQDLDragGrip(this);
  FSizeGrip->setObjectName(QStringLiteral("SizeGrip"));
  FSizeGrip->resize(10, 10);
  FSizeGrip->SetSpacing(3);
  FSizeGrip->setCursor(Qt::SizeFDiagCursor);
  FSizeGrip->hide();
  FSizeGrip->installEventFilter(this);
}

bool TQDLPopup::SizeGrip() const { return !FSizeGrip->isHidden(); }
void TQDLPopup::SetSizeGrip(bool Visible) { FSizeGrip->setVisible(Visible); }

void TQDLPopup::Popup(QWidget* Anchor) {
  // With an anchor, the popup opens at the anchor's bottom-left corner in global coordinates;
  // without one, at the cursor.
  move(Anchor ? Anchor->mapToGlobal(QPoint(0, Anchor->height())) : QCursor::pos());
  show();
}

void TQDLPopup::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  const int border = frameWidth();
  // Example: a 240x160 popup with a 1-pixel frame and a 10x10 grip places the grip at (228, 148).
  FSizeGrip->move(width() - border - 1 - FSizeGrip->width(), height() - border - 3 - FSizeGrip->height() + 2);
}

bool TQDLPopup::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FSizeGrip) return false;
  auto* mouse = static_cast<QMouseEvent*>(Event);
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
      // Only a press of the left button alone starts a drag, and only while the grip is visible
      // and no drag is running.
      if (mouse->button() == Qt::LeftButton && mouse->buttons() == Qt::LeftButton && SizeGrip() && !FResizeBusy) {
        FStartSize = size();
        FStartMouse = mouse->globalPosition().toPoint();
        FResizeBusy = true;
      }
      // Presses, moves and releases on the grip all return true, so the grip itself never receives
      // them.
      return true;
    case QEvent::MouseMove:
      if (FResizeBusy) {
        const QPoint delta = mouse->globalPosition().toPoint() - FStartMouse;
        // Example: a start size of 220x200, a delta of (-60, -100) and a minimum of 180x120 give
        // 180x120 rather than 160x100.
        resize(std::max(FStartSize.width() + delta.x(), FMinSize.width()),
               std::max(FStartSize.height() + delta.y(), FMinSize.height()));
      }
      return true;
    case QEvent::MouseButtonRelease:
      FResizeBusy = false;
      return true;
    default:
      return false;
  }
}

}  // namespace velvorin
