/*
 * Fills the C function table for check boxes: creation with a caption, the checked state, and the
 * placement, size, caption and handler entries from TControlSlots. Each entry runs through
 * DlgMgrCall or S::New with this factory type.
 */
#include "pluginhost/dialogs/CheckboxSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrCheckboxBlockFactory;
using S = TControlSlots<F, IPluginCheckbox>;

int32_t New(TDMHandle* Checkbox, TDMHandle Form, const char16_t* Caption) noexcept {
  return S::New(Checkbox, Form, [&](F& Factory, IPluginForm& Parent) {
    auto box = Factory.PluginFormFactory().CreateCheckbox();
    Parent.AddControl(box);
    box->SetCaption(PluginText(Caption));
    return box;
  });
}

int32_t GetChecked(TDMHandle Checkbox) noexcept {
  // Bool turns the checked state into the plug-in's boolean; PLG_FALSE is the value handed to
  // DlgMgrCall next to the call's name.
  return DlgMgrCall<F>("GetChecked", PLG_FALSE, [&](F& Factory) { return Bool(S::Get(Factory, Checkbox)->GetChecked()); });
}

int32_t SetChecked(TDMHandle Checkbox, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetChecked", PLG_FALSE, [&](F& Factory) {
    // Any nonzero Value checks the box, so 1 and 2 both do; setting the state here does not call
    // the click handler.
    S::Get(Factory, Checkbox)->SetChecked(Value != 0);
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrCheckboxBlockFactory::TPluginDlgMgrCheckboxBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.GetWidth = &S::GetWidth<0>;
  FBlock.GetHeight = &S::GetHeight<0>;
  FBlock.GetChecked = &GetChecked;
  FBlock.SetChecked = &SetChecked;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVisible = &S::SetVisible;
  FBlock.SetClickHandler = &S::SetClickHandler;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.SetHeight = &S::SetHeight;
  FBlock.GetCaption = &S::GetCaption;
  FBlock.SetCaption = &S::SetCaption;
  MakeCurrent(this);
}

}  // namespace velvorin
