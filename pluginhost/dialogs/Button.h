#pragma once
// A push button on a plug-in dialog: a click calls the plug-in's handler, then a
// button with a modal result closes its dialog with that result; key-down and key-up
// both reach the key handler.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/Button.h"

namespace velvorin {

class TPluginButton : public TPluginWidgetControl<IPluginButton, TQDLButton> {
 public:
  TPluginButton();

  void SetCaption(const std::string& Value) override;
  std::string GetCaption() override;
  void SetModalResult(TModalResult Value) override { FModalResult = Value; }
  TModalResult GetModalResult() override { return FModalResult; }
  void SetClickHandler(TClickHandler Handler) override { FClickHandler = std::move(Handler); }
  void SetKeyHandler(TKeyHandler Handler) override { FKeyHandler = std::move(Handler); }

 private:
  void Clicked();

  TClickHandler FClickHandler;
  TKeyHandler FKeyHandler;
  TModalResult FModalResult = mrNone;
  std::unique_ptr<QObject> FKeyFilter;
};

}  // namespace velvorin
