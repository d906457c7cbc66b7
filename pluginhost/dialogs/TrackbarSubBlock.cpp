/*
 * Fills the plug-in's slider function table. New and the position getter and setter are written
 * here; placement, state, freeing and the handler setter come from the shared control-slot
 * templates. New builds a slider through the form factory, gives it the plug-in's range and adds
 * it to the parent form.
 */
#include "pluginhost/dialogs/TrackbarSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrTrackbarBlockFactory;
using S = TControlSlots<F, IPluginTrackbar>;

int32_t New(TDMHandle* Slider, TDMHandle Form, int32_t Min, int32_t Max) noexcept {
  return S::New(Slider, Form, [&](F& Factory, IPluginForm& Parent) {
    auto slider = Factory.PluginFormFactory().CreateTrackbar();
    SetTrackbarRange(*slider, Min, Max);
    Parent.AddControl(slider);
    return slider;
  });
}

int32_t GetPosition(TDMHandle Slider) noexcept {
  // -2147483647 is what the plug-in gets when the call cannot be carried out, for example outside
  // a plug-in call.
  return DlgMgrCall<F>("GetPosition", -2147483647, [&](F& Factory) { return S::Get(Factory, Slider)->GetValue(); });
}

int32_t SetPosition(TDMHandle Slider, int32_t Value) noexcept {
  return DlgMgrCall<F>("SetPosition", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Slider)->SetValue(Value);
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrTrackbarBlockFactory::TPluginDlgMgrTrackbarBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  // Version 1 is what the block test expects as the first int32 of every sub-block record.
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.GetTop = &S::GetTop<0>;
  FBlock.SetTop = &S::SetTop;
  FBlock.GetLeft = &S::GetLeft<0>;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.GetWidth = &S::GetWidth<0>;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.GetHeight = &S::GetHeight<0>;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVislble = &S::SetVisible;
  FBlock.GetPosition = &GetPosition;
  FBlock.SetPosition = &SetPosition;
  FBlock.SetChangedHandler = &S::SetChangedHandler;
  MakeCurrent(this);
}

}  // namespace velvorin
