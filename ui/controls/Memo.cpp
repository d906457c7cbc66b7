/*
 * A plain-text edit whose standard context menu passes through InvokePopupMenuHook before showing.
 */
#include "ui/controls/Memo.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "ui/base/Common.h"

namespace velvorin {

TQDLMemo::TQDLMemo(QWidget* Parent) : QPlainTextEdit(Parent) { InitializeFramework(); }

void TQDLMemo::contextMenuEvent(QContextMenuEvent* Event) {
  QMenu* menu = createStandardContextMenu();
  InvokePopupMenuHook(menu);
  // Each right-click builds a new menu, so WA_DeleteOnClose frees it on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(Event->globalPos());
}

}  // namespace velvorin
