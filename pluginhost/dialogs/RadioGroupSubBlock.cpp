/*
 * Fills the radio-group record of plain functions that plug-ins call with handles. New builds a
 * group through the form factory, adds it to the form and then sets its caption. The item slots go
 * through DlgMgrCall, so any exception they raise becomes the slot's failure value. The
 * constructor fills the record before it makes the factory current, which is how these functions
 * find it.
 */
#include "pluginhost/dialogs/RadioGroupSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrRadioGroupBlockFactory;
using S = TControlSlots<F, IPluginRadioGroup>;

int32_t New(TDMHandle* Group, TDMHandle Form, const char16_t* Caption) noexcept {
  return S::New(Group, Form, [&](F& Factory, IPluginForm& Parent) {
    auto group = Factory.PluginFormFactory().CreateRadioGroup();
    Parent.AddControl(group);
    group->SetCaption(PluginText(Caption));
    return group;
  });
}

int32_t GetItemIndex(TDMHandle Group) noexcept {
  // The failure value is kept apart from -1, which means that no item is checked.
  return DlgMgrCall<F>("GetItemIndex", -2147483647, [&](F& Factory) { return S::Get(Factory, Group)->GetItemIndex(); });
}

int32_t SetItemIndex(TDMHandle Group, int32_t Value) noexcept {
  return DlgMgrCall<F>("SetItemIndex", PLG_FALSE, [&](F& Factory) {
    // An out-of-range index throws in SetItemIndex, so the plug-in receives False.
    S::Get(Factory, Group)->SetItemIndex(Value);
    return PLG_TRUE;
  });
}

int32_t AddItem(TDMHandle Group, const char16_t* Caption) noexcept {
  return DlgMgrCall<F>("AddItem", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Group)->AddItem(PluginText(Caption));
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrRadioGroupBlockFactory::TPluginDlgMgrRadioGroupBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  // Slots not assigned here keep the zero that the record's value-initialization gave them.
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
  FBlock.GetItemIndex = &GetItemIndex;
  FBlock.SetItemIndex = &SetItemIndex;
  FBlock.SetCaption = &S::SetCaption;
  FBlock.AddItem = &AddItem;
  FBlock.SetClickHandler = &S::SetClickHandler;
  FBlock.SetPopupMenu = &S::SetPopupMenu;
  // Comes last, so the current factory's record is already complete.
  MakeCurrent(this);
}

}  // namespace velvorin
