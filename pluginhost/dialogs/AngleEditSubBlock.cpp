/*
 * Fills the C function table through which plug-ins create and drive angle dials. Shared slot
 * entries come from TControlSlots for this factory and IPluginAngleEdit; only creation and the
 * value accessors are written here.
 */
#include "pluginhost/dialogs/AngleEditSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrAngleEditBlockFactory;
using S = TControlSlots<F, IPluginAngleEdit>;

// Min and Max are applied to the new dial before it joins the parent form, and the lambda returns
// the dial to S::New.
int32_t New(TDMHandle* Angle, TDMHandle Form, int32_t Min, int32_t Max) noexcept {
  return S::New(Angle, Form, [&](F& Factory, IPluginForm& Parent) {
    auto angle = Factory.PluginFormFactory().CreateAngleEdit();
    angle->SetMin(Min);
    angle->SetMax(Max);
    Parent.AddControl(angle);
    return angle;
  });
}

int32_t GetValue(TDMHandle Angle) noexcept {
  return DlgMgrCall<F>("GetValue", 0, [&](F& Factory) { return S::Get(Factory, Angle)->GetValue(); });
}

int32_t SetValue(TDMHandle Angle, int32_t Value) noexcept {
  return DlgMgrCall<F>("SetValue", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Angle)->SetValue(Value);
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrAngleEditBlockFactory::TPluginDlgMgrAngleEditBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVisible = &S::SetVisible;
  FBlock.GetValue = &GetValue;
  FBlock.SetValue = &SetValue;
  FBlock.SetChangedHandler = &S::SetChangedHandler;
  // Called only after every entry is set; entries not assigned here stay null from the FBlock{}
  // initializer.
  MakeCurrent(this);
}

}  // namespace velvorin
