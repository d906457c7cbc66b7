/*
 * Builds the number box on a combo track bar, 45 by 22, with two decimals until SetValueType
 * switches to 0.
 */
#include "pluginhost/dialogs/SpinEdit.h"

namespace velvorin {

TPluginSpinEdit::TPluginSpinEdit() : TPluginWidgetControl(new TQDLComboTrackBar()) {
  Widget()->resize(45, 22);
  Widget()->SetDecimals(2);
  Widget()->OnChange = [this](TQDLComboTrackBar*) {
    if (FChangedHandler) {
      // Copied before the call, so the handler may replace itself while it runs.
      auto handler = FChangedHandler;
      handler();
    }
  };
}

void TPluginSpinEdit::SetValueType(TPluginNumValueType Value) {
  W()->SetDecimals(Value == TPluginNumValueType::Float ? 2 : 0);
}

}  // namespace velvorin
