/*
 * Plug-in entry points for pick lists, filled into the combobox record's function slots by the
 * factory constructor. Each entry is noexcept and runs its work through DlgMgrCall with the call's
 * name and a default result. Inside, S::Get turns the plug-in's handle into the combobox, and the
 * lambda calls one method on it. Sizing, visibility and the changed handler come straight from the
 * shared TControlSlots helpers. Only the item calls are written here.
 */
#include "pluginhost/dialogs/ComboboxSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrComboboxBlockFactory;
using S = TControlSlots<F, IPluginCombobox>;

int32_t New(TDMHandle* Combo, TDMHandle Form) noexcept {
  // The new combobox is attached to the parent form before it is returned.
  return S::New(Combo, Form, [&](F& Factory, IPluginForm& Parent) {
    auto combo = Factory.PluginFormFactory().CreateCombobox();
    Parent.AddControl(combo);
    return combo;
  });
}

int32_t GetItemIndex(TDMHandle Combo) noexcept {
  // -1 is the default result handed to DlgMgrCall, besides the control's own index.
  return DlgMgrCall<F>("GetItemIndex", -1, [&](F& Factory) { return S::Get(Factory, Combo)->GetItemIndex(); });
}

int32_t SetItemIndex(TDMHandle Combo, int32_t Value) noexcept {
  return DlgMgrCall<F>("SetItemIndex", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Combo)->SetItemIndex(Value);
    return PLG_TRUE;
  });
}

// The returned pointer comes from the factory's string buffer, not from a temporary string that
// ends with the lambda.
const char16_t* GetItem(TDMHandle Combo, int32_t Index) noexcept {
  return DlgMgrCall<F>("GetItem", static_cast<const char16_t*>(nullptr),
                       [&](F& Factory) { return Factory.StringBuffer().New(S::Get(Factory, Combo)->GetItem(Index)); });
}

// Text goes to the combobox's AddItem. No index is taken, so each call hands one more item over.
int32_t SetItem(TDMHandle Combo, const char16_t* Text) noexcept {
  return DlgMgrCall<F>("SetItem", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Combo)->AddItem(PluginText(Text));
    return PLG_TRUE;
  });
}

int32_t GetItemCount(TDMHandle Combo) noexcept {
  // As in GetItemIndex, -1 is the default result here.
  return DlgMgrCall<F>("GetItemCount", -1, [&](F& Factory) { return S::Get(Factory, Combo)->GetItemCount(); });
}

}  // namespace

// Slots not assigned here keep the null they got from the value-initialised FBlock{}.
TPluginDlgMgrComboboxBlockFactory::TPluginDlgMgrComboboxBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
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
  FBlock.SetVisible = &S::SetVisible;
  FBlock.GetItemIndex = &GetItemIndex;
  FBlock.SetItemIndex = &SetItemIndex;
  FBlock.GetItem = &GetItem;
  FBlock.SetItem = &SetItem;
  FBlock.GetItemCount = &GetItemCount;
  FBlock.SetChangedHandler = &S::SetChangedHandler;
  // MakeCurrent runs last, after every slot is set.
  MakeCurrent(this);
}

}  // namespace velvorin
