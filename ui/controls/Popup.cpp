#include "ui/controls/Popup.h"

#include <QCursor>
#include <QMouseEvent>

#include "ui/base/Common.h"
#include "ui/controls/DragGrip.h"

namespace velvorin {

TQDLPopup::TQDLPopup(QWidget* parent) : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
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
void TQDLPopup::SetSizeGrip(bool visible) { FSizeGrip->setVisible(visible); }

void TQDLPopup::Popup(QWidget* anchor) {
  move(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
  show();
}

void TQDLPopup::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const int border = frameWidth();
  FSizeGrip->move(width() - border - 1 - FSizeGrip->width(), height() - border - 3 - FSizeGrip->height() + 2);
}

bool TQDLPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FSizeGrip) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton && mouse->buttons() == Qt::LeftButton && SizeGrip() && !FResizeBusy) {
        FStartSize = size();
        FStartMouse = mouse->globalPosition().toPoint();
        FResizeBusy = true;
      }
      return true;
    case QEvent::MouseMove:
      if (FResizeBusy) {
        const QPoint delta = mouse->globalPosition().toPoint() - FStartMouse;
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
