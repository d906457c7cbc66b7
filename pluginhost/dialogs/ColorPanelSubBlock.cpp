/*
 * Fills the C function table for colour swatches, converting between the plug-in's TDMColor and
 * the swatch's colour value with DMColorToColor and ColorToDMColor; placement, size, enabled state
 * and the changed handler come from TControlSlots.
 */
#include "pluginhost/dialogs/ColorPanelSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrColorPanelBlockFactory;
using S = TControlSlots<F, IPluginColorPanel>;

int32_t New(TDMHandle* Panel, TDMHandle Form, const TDMColor* Color) noexcept {
  return S::New(Panel, Form, [&](F& Factory, IPluginForm& Parent) {
    auto panel = Factory.PluginFormFactory().CreateColorPanel();
    Parent.AddControl(panel);
    // A null Color leaves the swatch's own starting colour.
    if (Color) panel->SetColor(DMColorToColor(*Color));
    return panel;
  });
}

TDMColor GetColor(TDMHandle Panel) noexcept {
  // The black TDMColor is the value handed to DlgMgrCall next to the call's name.
  return DlgMgrCall<F>("GetColor", TDMColor{0, 0, 0},
                       [&](F& Factory) { return ColorToDMColor(S::Get(Factory, Panel)->GetColor()); });
}

int32_t SetColor(TDMHandle Panel, const TDMColor* Color) noexcept {
  return DlgMgrCall<F>("SetColor", PLG_FALSE, [&](F& Factory) {
    // A null Color is refused by throwing inside the lambda, before the control is looked up.
    if (!Color) throw EDlgMgrError("No colour");
    S::Get(Factory, Panel)->SetColor(DMColorToColor(*Color));
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrColorPanelBlockFactory::TPluginDlgMgrColorPanelBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.SetHeight = &S::SetHeight;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetColor = &GetColor;
  FBlock.SetColor = &SetColor;
  FBlock.SetChangedHandler = &S::SetChangedHandler;
  MakeCurrent(this);
}

}  // namespace velvorin
