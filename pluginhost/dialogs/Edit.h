#pragma once
// A one-line text field on a plug-in dialog: read-only, masked like a password,
// letters or digits only, a length limit; each change of the text calls the changed
// handler.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/Edit.h"

namespace velvorin {

class TPluginEdit : public TPluginWidgetControl<IPluginEdit, TQDLEdit> {
 public:
  TPluginEdit();

  void SetText(const std::string& Value) override { W()->setText(QString::fromStdString(Value)); }
  std::string GetText() override { return W()->text().toStdString(); }
  void SetReadOnly(bool Value) override { W()->setReadOnly(Value); }
  bool GetReadOnly() override { return W()->isReadOnly(); }
  void SetChangedHandler(TChangedHandler Handler) override { FChangedHandler = std::move(Handler); }
  void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) override;
  void SetPasswordChar(const std::string& Value) override;
  void SetInputMode(TPluginInputMode Value) override;
  void SetMaxLength(int32_t Value) override;

 private:
  TChangedHandler FChangedHandler;
  std::shared_ptr<IPluginPopupMenu> FPopupMenu;
};

}  // namespace velvorin
