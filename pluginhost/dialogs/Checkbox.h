#pragma once
// Check boxes and radio buttons on a plug-in dialog. A user's click calls the click
// handler; setting the state from the plug-in does not. Radio buttons placed directly
// on a dialog exclude each other.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/RadioButton.h"

namespace velvorin {

template <class TInterface, class TWidget>
class TPluginCheckableControl : public TPluginWidgetControl<TInterface, TWidget> {
 public:
  TPluginCheckableControl() : TPluginWidgetControl<TInterface, TWidget>(new TWidget()) {
    this->Widget()->resize(120, 19);
    QObject::connect(this->Widget(), &QAbstractButton::clicked, this->Widget(), [this] {
      if (FClickHandler) {
        auto handler = FClickHandler;
        handler();
      }
    });
  }
  void SetCaption(const std::string& Value) override { this->W()->setText(QString::fromStdString(Value)); }
  std::string GetCaption() override { return this->W()->text().toStdString(); }
  void SetChecked(bool Value) override { this->W()->setChecked(Value); }
  bool GetChecked() override { return this->W()->isChecked(); }
  void SetClickHandler(TClickHandler Handler) override { FClickHandler = std::move(Handler); }

 private:
  TClickHandler FClickHandler;
};

class TPluginCheckbox : public TPluginCheckableControl<IPluginCheckbox, TQDLCheckBox> {};
class TPluginRadioButton : public TPluginCheckableControl<IPluginRadioButton, TQDLRadioButton> {};

}  // namespace velvorin
