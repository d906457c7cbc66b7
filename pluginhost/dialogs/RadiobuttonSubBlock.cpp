/*
 * Fills the radio-button record that plug-ins call with handles. New builds the button through the
 * form factory, adds it to the form and sets its caption. The checked-state slots pass through
 * DlgMgrCall. The shared slots come from TControlSlots, and the factory becomes current only after
 * the record is filled.
 */
#include "pluginhost/dialogs/RadiobuttonSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrRadiobuttonBlockFactory;
using S = TControlSlots<F, IPluginRadioButton>;

int32_t New(TDMHandle* Radio, TDMHandle Form, const char16_t* Caption) noexcept {
  return S::New(Radio, Form, [&](F& Factory, IPluginForm& Parent) {
    auto radio = Factory.PluginFormFactory().CreateRadioButton();
    Parent.AddControl(radio);
    radio->SetCaption(PluginText(Caption));
    return radio;
  });
}

int32_t GetChecked(TDMHandle Radio) noexcept {
  // A failed call answers False, the same as an unchecked button.
  return DlgMgrCall<F>("GetChecked", PLG_FALSE, [&](F& Factory) { return Bool(S::Get(Factory, Radio)->GetChecked()); });
}

int32_t SetChecked(TDMHandle Radio, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetChecked", PLG_FALSE, [&](F& Factory) {
    // Any nonzero value counts as checked.
    S::Get(Factory, Radio)->SetChecked(Value != 0);
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrRadiobuttonBlockFactory::TPluginDlgMgrRadiobuttonBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  // The template argument 0 is the answer these placement getters give when they fail.
  FBlock.GetTop = &S::GetTop<0>;
  FBlock.SetTop = &S::SetTop;
  FBlock.GetLeft = &S::GetLeft<0>;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.GetWidth = &S::GetWidth<0>;
  FBlock.GetHeight = &S::GetHeight<0>;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVisible = &S::SetVisible;
  FBlock.GetChecked = &GetChecked;
  FBlock.SetChecked = &SetChecked;
  FBlock.SetClickHandler = &S::SetClickHandler;
  MakeCurrent(this);
}

}  // namespace velvorin
