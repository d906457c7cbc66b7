#pragma once
// A label on a plug-in dialog: font colour, size and styles, alignment, word wrap,
// a width that follows the caption, auto size (the height too) and a see-through or filled background.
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
  void ApplyStyleSheet();
  bool FAutoSize = false;
  TAlphaColor FFontColor = 0;  // 0: the style's text colour
  int32_t FFontSize = 0;       // 0: the style's size
};

}  // namespace velvorin
