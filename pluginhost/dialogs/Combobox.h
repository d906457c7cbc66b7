#pragma once
// A pick list on a plug-in dialog; every change of the chosen item calls the changed
// handler.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/ComboBox.h"

namespace velvorin {

class TPluginCombobox : public TPluginWidgetControl<IPluginCombobox, TQDLComboBox> {
 public:
  TPluginCombobox();

  void SetItemIndex(int32_t Value) override;
  int32_t GetItemIndex() override { return W()->currentIndex(); }
  void AddItem(const std::string& Value) override { W()->addItem(QString::fromStdString(Value)); }
  std::string GetItem(int32_t Index) override;
  int32_t GetItemCount() override { return W()->count(); }
  void SetChangedHandler(TChangedHandler Handler) override { FChangedHandler = std::move(Handler); }

 private:
  TChangedHandler FChangedHandler;
};

}  // namespace velvorin
