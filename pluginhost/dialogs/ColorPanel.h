#pragma once
// A colour swatch on a plug-in dialog; a click opens the program's colour picker, and
// an accepted colour calls the changed handler.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/ColorPanel.h"

namespace velvorin {

class IPluginHostUserInterface;

class TPluginColorPanel : public TPluginWidgetControl<IPluginColorPanel, TQDLColorPanel> {
 public:
  explicit TPluginColorPanel(std::shared_ptr<IPluginHostUserInterface> ColorDialog);

  void SetColor(TAlphaColor Value) override { W()->SetValue(Value); }
  TAlphaColor GetColor() override { return W()->Value(); }
  void SetChangedHandler(TChangedHandler Handler) override { FChangedHandler = std::move(Handler); }
  // What a click does: the picker, then the handler when the user accepted.
  void PickColor();

 private:
  std::shared_ptr<IPluginHostUserInterface> FColorDialog;
  TChangedHandler FChangedHandler;
};

}  // namespace velvorin
