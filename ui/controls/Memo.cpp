#include "ui/controls/Memo.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "ui/base/Common.h"

namespace velvorin {

TQDLMemo::TQDLMemo(QWidget* parent) : QPlainTextEdit(parent) { InitializeFramework(); }

void TQDLMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  InvokePopupMenuHook(menu);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace velvorin
