/*
 * Forwards the plug-in memo calls to the multi-line text widget, which starts at 185 by 89 pixels.
 */
#include "pluginhost/dialogs/Memo.h"

namespace velvorin {

TPluginMemo::TPluginMemo() : TPluginWidgetControl(new TQDLMemo()) { Widget()->resize(185, 89); }

void TPluginMemo::SetWordwrap(bool Value) {
  W()->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TPluginMemo::AddLine(const std::string& Value) { W()->appendPlainText(QString::fromStdString(Value)); }

void TPluginMemo::SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) {
  // The memo keeps its own reference, so the menu stays alive as long as the memo holds it.
  FPopupMenu = PopupMenu;
  AttachPopupMenu(W(), PopupMenu);
}

}  // namespace velvorin
