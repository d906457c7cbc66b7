/*
 * Fills the panel slot table with functions that resolve the plug-in's handle through S::Get and
 * forward to IPluginPanel inside DlgMgrCall. Caption, geometry, state and popup menu use the
 * shared TControlSlots slots.
 */
#include "pluginhost/dialogs/PanelSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrPanelBlockFactory;
using S = TControlSlots<F, IPluginPanel>;

int32_t New(TDMHandle* Panel, TDMHandle Form) noexcept {
  return S::New(Panel, Form, [&](F& Factory, IPluginForm& Parent) {
    auto panel = Factory.PluginFormFactory().CreatePanel();
    Parent.AddControl(panel);
    return panel;
  });
}

int32_t SetBorderStyle(TDMHandle Panel, int32_t Value) noexcept {
  return DlgMgrCall<F>("SetBorderStyle", PLG_FALSE, [&](F& Factory) {
    // Any nonzero style draws the border, and 0 removes it.
    S::Get(Factory, Panel)->SetBorder(Value != 0);
    return PLG_TRUE;
  });
}

TDMColor GetColor(TDMHandle Panel) noexcept {
  // Black, {0, 0, 0}, is the value given for a failed call.
  return DlgMgrCall<F>("GetColor", TDMColor{0, 0, 0},
                       [&](F& Factory) { return ColorToDMColor(S::Get(Factory, Panel)->GetColor()); });
}

int32_t SetColor(TDMHandle Panel, const TDMColor* Color) noexcept {
  return DlgMgrCall<F>("SetColor", PLG_FALSE, [&](F& Factory) {
    // A null colour pointer is refused with EDlgMgrError before the panel is looked up.
    if (!Color) throw EDlgMgrError("No colour");
    S::Get(Factory, Panel)->SetColor(DMColorToColor(*Color));
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrPanelBlockFactory::TPluginDlgMgrPanelBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  // MakeCurrent is called only after every slot is in place.
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.SetHeight = &S::SetHeight;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVisible = &S::SetVisible;
  FBlock.SetCaption = &S::SetCaption;
  FBlock.SetBorderStyle = &SetBorderStyle;
  FBlock.GetColor = &GetColor;
  FBlock.SetColor = &SetColor;
  FBlock.SetPopupMenu = &S::SetPopupMenu;
  MakeCurrent(this);
}

}  // namespace velvorin
