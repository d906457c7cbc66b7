#pragma once
// A multi-line text on a plug-in dialog that the user can select and copy.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/Memo.h"

namespace velvorin {

class TPluginMemo : public TPluginWidgetControl<IPluginMemo, TQDLMemo> {
 public:
  TPluginMemo();
  void SetReadonly(bool Value) override { W()->setReadOnly(Value); }
  void SetWordwrap(bool Value) override;
  void AddLine(const std::string& Value) override;
  void ClearLines() override { W()->clear(); }
  void CopyToClipboard() override { W()->copy(); }
  void SelectAllLines() override { W()->selectAll(); }
  std::string GetAllLines() override { return W()->toPlainText().toStdString(); }
  void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) override;

 private:
  std::shared_ptr<IPluginPopupMenu> FPopupMenu;
};

}  // namespace velvorin
