/*
 * Plug-in entry points for one-line text fields. The factory constructor fills them into the edit
 * record together with the shared TControlSlots helpers. Each noexcept function runs its work
 * through DlgMgrCall. S::Get turns the handle into the edit. Caption calls map onto the edit's
 * text.
 */
#include "pluginhost/dialogs/EditSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrEditBlockFactory;
using S = TControlSlots<F, IPluginEdit>;

int32_t New(TDMHandle* Edit, TDMHandle Form, const char16_t* Text) noexcept {
  // The edit is attached to its form before its first text is set.
  return S::New(Edit, Form, [&](F& Factory, IPluginForm& Parent) {
    auto edit = Factory.PluginFormFactory().CreateEdit();
    Parent.AddControl(edit);
    edit->SetText(PluginText(Text));
    return edit;
  });
}

const char16_t* GetCaption(TDMHandle Edit) noexcept {
  return DlgMgrCall<F>("GetCaption", static_cast<const char16_t*>(nullptr),
                       [&](F& Factory) { return Factory.StringBuffer().New(S::Get(Factory, Edit)->GetText()); });
}

int32_t SetCaption(TDMHandle Edit, const char16_t* Text) noexcept {
  return DlgMgrCall<F>("SetCaption", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Edit)->SetText(PluginText(Text));
    return PLG_TRUE;
  });
}

int32_t SetReadOnly(TDMHandle Edit, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetReadOnly", PLG_FALSE, [&](F& Factory) {
    // Any nonzero TPLGBool counts as true.
    S::Get(Factory, Edit)->SetReadOnly(Value != 0);
    return PLG_TRUE;
  });
}

int32_t SetPasswordChar(TDMHandle Edit, const char16_t* Mask) noexcept {
  return DlgMgrCall<F>("SetPasswordChar", PLG_FALSE, [&](F& Factory) {
    // Only whether the mask is empty matters to the edit: empty shows plain text, anything else
    // masks it.
    S::Get(Factory, Edit)->SetPasswordChar(PluginText(Mask));
    return PLG_TRUE;
  });
}

int32_t SetInputMode(TDMHandle Edit, int32_t Mode) noexcept {
  return DlgMgrCall<F>("SetInputMode", PLG_FALSE, [&](F& Factory) {
    // 1 means letters only, 2 digits only; any other value removes the filter.
    S::Get(Factory, Edit)->SetInputMode(DMInputModeToInputMode(Mode));
    return PLG_TRUE;
  });
}

int32_t SetMaxLength(TDMHandle Edit, int32_t Length) noexcept {
  return DlgMgrCall<F>("SetMaxLength", PLG_FALSE, [&](F& Factory) {
    // The raw length is passed on; zero or less lifts the limit in the edit.
    S::Get(Factory, Edit)->SetMaxLength(Length);
    return PLG_TRUE;
  });
}

}  // namespace

// Slots not assigned here, such as the size getters, keep the null of the value-initialised
// FBlock{}.
TPluginDlgMgrEditBlockFactory::TPluginDlgMgrEditBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVisible = &S::SetVisible;
  FBlock.GetCaption = &GetCaption;
  FBlock.SetCaption = &SetCaption;
  FBlock.SetReadOnly = &SetReadOnly;
  FBlock.SetChangedHandler = &S::SetChangedHandler;
  FBlock.SetPopupMenu = &S::SetPopupMenu;
  FBlock.SetPasswordChar = &SetPasswordChar;
  FBlock.SetInputMode = &SetInputMode;
  FBlock.SetMaxLength = &SetMaxLength;
  MakeCurrent(this);
}

}  // namespace velvorin
