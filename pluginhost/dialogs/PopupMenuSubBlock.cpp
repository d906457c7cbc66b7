/*
 * Fills the dialog manager's popup-menu function block. Each entry point is noexcept and runs its
 * body through DlgMgrCall, passing the call's name and a result of -1, 0 or PLG_FALSE depending on
 * the call. Inside, S::Get turns the menu handle into the plug-in menu. New makes the menu with
 * the form factory and adds it to the parent form. The constructor fills the block and makes this
 * factory current.
 */
#include "pluginhost/dialogs/PopupMenuSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrPopupMenuBlockFactory;
using S = TControlSlots<F, IPluginPopupMenu>;

// The menu handle comes by reference; it is only read.
const void* Read(TDMHandle* Menu) { return Menu ? *Menu : nullptr; }

// The menu goes to the parent form's AddControl before S::New receives it.
int32_t New(TDMHandle* Menu, TDMHandle Form) noexcept {
  return S::New(Menu, Form, [&](F& Factory, IPluginForm& Parent) {
    auto menu = Factory.PluginFormFactory().CreatePopupMenu();
    Parent.AddControl(menu);
    return menu;
  });
}

// A null Proc gives an entry with no click handler. The returned index counts separators as well.
int32_t AddMenuItem(TDMHandle* Menu, const char16_t* Caption, TDlgMgrEventProc Proc) noexcept {
  return DlgMgrCall<F>("AddMenuItem", -1, [&](F& Factory) {
    return S::Get(Factory, Read(Menu))->AddEntry(PluginText(Caption), Proc ? EventWrapper(Proc) : TClickHandler{});
  });
}

int32_t AddMenuSeparator(TDMHandle* Menu) noexcept {
  return DlgMgrCall<F>("AddMenuSeparator", -1, [&](F& Factory) { return S::Get(Factory, Read(Menu))->AddSeparator(); });
}

int32_t GetMenuItemCount(TDMHandle* Menu) noexcept {
  return DlgMgrCall<F>("GetMenuItemCount", 0, [&](F& Factory) { return S::Get(Factory, Read(Menu))->GetCount(); });
}

int32_t GetMenuItemEnabled(TDMHandle* Menu, int32_t Index) noexcept {
  return DlgMgrCall<F>("GetMenuItemEnabled", PLG_FALSE,
                       [&](F& Factory) { return Bool(S::Get(Factory, Read(Menu))->GetEnabled(Index)); });
}

// Any non-zero Value counts as true. PLG_TRUE is returned once the setter has returned.
int32_t SetMenuItemEnabled(TDMHandle* Menu, int32_t Index, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetMenuItemEnabled", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Read(Menu))->SetEnabled(Index, Value != 0);
    return PLG_TRUE;
  });
}

int32_t GetMenuItemVisible(TDMHandle* Menu, int32_t Index) noexcept {
  return DlgMgrCall<F>("GetMenuItemVisible", PLG_FALSE,
                       [&](F& Factory) { return Bool(S::Get(Factory, Read(Menu))->GetVisible(Index)); });
}

int32_t SetMenuItemVisible(TDMHandle* Menu, int32_t Index, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetMenuItemVisible", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Read(Menu))->SetVisible(Index, Value != 0);
    return PLG_TRUE;
  });
}

// Unlike the item calls, this takes the handle by value, so it goes straight to S::Get without
// Read.
int32_t SetPopupHandler(TDMHandle Menu, TDlgMgrEventProc Proc) noexcept {
  return DlgMgrCall<F>("SetPopupHandler", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Menu)->SetPopupHandler(EventWrapper(Proc));
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrPopupMenuBlockFactory::TPluginDlgMgrPopupMenuBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  // Block version 1. Every function above is stored before MakeCurrent(this) runs.
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  // Free uses the shared S::Free instead of a function specific to menus.
  FBlock.Free = &S::Free;
  FBlock.AddMenuItem = &AddMenuItem;
  FBlock.AddMenuSeparator = &AddMenuSeparator;
  FBlock.GetMenuItemCount = &GetMenuItemCount;
  FBlock.GetMenuItemEnabled = &GetMenuItemEnabled;
  FBlock.SetMenuItemEnabled = &SetMenuItemEnabled;
  FBlock.GetMenuItemVisible = &GetMenuItemVisible;
  FBlock.SetMenuItemVisible = &SetMenuItemVisible;
  FBlock.SetPopupHandler = &SetPopupHandler;
  MakeCurrent(this);
}

}  // namespace velvorin
