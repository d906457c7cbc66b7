/*
 * A tool button that opens its menu at once on press, is drawn auto-raised, and swallows
 * context-menu events.
 */
#include "ui/controls/PopupMenuButton.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>

#include "ui/base/Common.h"

namespace velvorin {

TQDLPopupMenuButton::TQDLPopupMenuButton(QWidget* Parent) : QToolButton(Parent) {
  InitializeFramework();
  setPopupMode(QToolButton::InstantPopup);
  setAutoRaise(true);
}

QPoint TQDLPopupMenuButton::PopupPoint() const {
  return window() ? mapToGlobal(QPoint(0, height())) : QCursor::pos();
}

// Accepting the event stops it from reaching the parent, so no context menu opens over the button.
void TQDLPopupMenuButton::contextMenuEvent(QContextMenuEvent* Event) { Event->accept(); }

}  // namespace velvorin
