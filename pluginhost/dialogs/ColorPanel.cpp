/*
 * A swatch whose click opens the colour picker held by the control.
 */
#include "pluginhost/dialogs/ColorPanel.h"

#include "pluginhost/interfaces/PluginHostUserInterface.h"

namespace velvorin {

TPluginColorPanel::TPluginColorPanel(std::shared_ptr<IPluginHostUserInterface> ColorDialog)
    : TPluginWidgetControl(new TQDLColorPanel()), FColorDialog(std::move(ColorDialog)) {
  Widget()->resize(40, 22);
  Widget()->OnClick = [this](TQDLColorPanel*) { PickColor(); };
}

void TPluginColorPanel::PickColor() {
  if (!FColorDialog) return;
  const TAlphaColor current = W()->Value();
  // The low, middle and high bytes of the colour fill the picker's record in that order, so
  // 0xFF336699 gives 0x99, 0x66, 0x33.
  TPluginHostColor color{uint8_t(current & 0xFF), uint8_t((current >> 8) & 0xFF), uint8_t((current >> 16) & 0xFF)};
  if (!FColorDialog->ShowColorDialog("Color", color)) return;
  if (!Widget()) return;
  // Alpha is forced opaque: R 0x12, G 0x34, B 0x56 gives 0xFF123456.
  Widget()->SetValue(0xFF000000u | (uint32_t(color.R) << 16) | (uint32_t(color.G) << 8) | color.B);
  if (FChangedHandler) {
    auto handler = FChangedHandler;
    handler();
  }
}

}  // namespace velvorin
