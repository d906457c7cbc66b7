#pragma once
// A label on a plug-in dialog: font colour, size and styles, alignment, word wrap,
// auto size (the label fits its text) and a see-through or filled background.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/Labl.h"

namespace velvorin {

class TPluginLabel : public TPluginWidgetControl<IPluginLabel, TQDLLabel> {
 public:
  TPluginLabel();

  void SetCaption(const std::string& Value) override;
  std::string GetCaption() override;
  void SetFontColor(TAlphaColor Value) override;
  void SetFontSize(int32_t Value) override;
  void SetFontStyles(TPluginFontStyles Value) override;
  TPluginFontStyles GetFontStyles() override;
  void SetAutoSize(bool Value) override;
  void SetWordWrap(bool Value) override;
  void SetAlignment(TPluginTextAlign Value) override;
  void SetTransparent(bool Value) override;
  TSize GetCaptionSize() override;

 private:
  void Fit();
  bool FAutoSize = false;
};

}  // namespace velvorin
