#pragma once
// A number box on a plug-in dialog (with a slider that drops down), for whole numbers
// or numbers with two decimals; every change of the value calls the changed handler.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/ComboTrackBar.h"

namespace velvorin {

class TPluginSpinEdit : public TPluginWidgetControl<IPluginSpinEdit, TQDLComboTrackBar> {
 public:
  TPluginSpinEdit();
  void SetValueType(TPluginNumValueType Value) override;
  void SetValue(float Value) override { W()->SetValue(Value); }
  float GetValue() override { return float(W()->Value()); }
  void SetMin(float Value) override { W()->SetRange(Value, std::max<double>(Value, W()->Max())); }
  void SetMax(float Value) override { W()->SetRange(std::min<double>(W()->Min(), Value), Value); }
  void SetChangedHandler(TChangedHandler Handler) override { FChangedHandler = std::move(Handler); }

 private:
  TChangedHandler FChangedHandler;
};

}  // namespace velvorin
