#include "ui/controls/Edit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "ui/base/Common.h"

namespace velvorin {

TQDLEdit::TQDLEdit(QWidget* Parent) : QLineEdit(Parent) { InitializeFramework(); }

void TQDLEdit::contextMenuEvent(QContextMenuEvent* Event) {
  // Qt builds a fresh menu each time, so each one passes the hook.
  QMenu* menu = createStandardContextMenu();
  InvokePopupMenuHook(menu);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(Event->globalPos());
}

}  // namespace velvorin
