/*
 * Fills the C function table for bevels: creation, placement, size, enabled state and style, with
 * all but creation and style taken from TControlSlots.
 */
#include "pluginhost/dialogs/BevelSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrBevelBlockFactory;
using S = TControlSlots<F, IPluginBevel>;

// A bevel gets no setup beyond joining its parent form.
int32_t New(TDMHandle* Bevel, TDMHandle Form) noexcept {
  return S::New(Bevel, Form, [&](F& Factory, IPluginForm& Parent) {
    auto bevel = Factory.PluginFormFactory().CreateBevel();
    Parent.AddControl(bevel);
    return bevel;
  });
}

// The plug-in's style number is turned into sides by DMStyleToSides and set on the bevel; success
// is reported as PLG_TRUE.
int32_t SetStyle(TDMHandle Bevel, int32_t Style) noexcept {
  return DlgMgrCall<F>("SetStyle", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Bevel)->SetSides(DMStyleToSides(Style));
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrBevelBlockFactory::TPluginDlgMgrBevelBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.SetHeight = &S::SetHeight;
  FBlock.SetStyle = &SetStyle;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  MakeCurrent(this);
}

}  // namespace velvorin
