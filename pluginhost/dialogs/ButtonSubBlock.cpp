/*
 * Fills the C function table for push buttons. Creation takes a caption, and the modal-result and
 * key-handler entries convert the plug-in's values first; the other entries come from
 * TControlSlots.
 */
#include "pluginhost/dialogs/ButtonSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrButtonBlockFactory;
using S = TControlSlots<F, IPluginButton>;

int32_t New(TDMHandle* Button, TDMHandle Form, const char16_t* Caption) noexcept {
  return S::New(Button, Form, [&](F& Factory, IPluginForm& Parent) {
    auto button = Factory.PluginFormFactory().CreateButton();
    Parent.AddControl(button);
    // The caption arrives as UTF-16 from the plug-in, is converted by PluginText, and is set after
    // the button joins its form.
    button->SetCaption(PluginText(Caption));
    return button;
  });
}

int32_t SetModalResult(TDMHandle Button, uint8_t Result) noexcept {
  return DlgMgrCall<F>("SetModalResult", PLG_FALSE, [&](F& Factory) {
    // After conversion, any result other than mrNone makes a click close the dialog with that
    // result, once the click handler has run.
    S::Get(Factory, Button)->SetModalResult(DMModalResultToModalResult(Result));
    return PLG_TRUE;
  });
}

int32_t SetKeyHandler(TDMHandle Button, TDlgMgrKeyEventProc Proc) noexcept {
  return DlgMgrCall<F>("SetKeyHandler", PLG_FALSE, [&](F& Factory) {
    // KeyWrapper adapts the C callback; the button reports both key-down and key-up and skips
    // auto-repeats.
    S::Get(Factory, Button)->SetKeyHandler(KeyWrapper(Proc));
    return PLG_TRUE;
  });
}

}  // namespace

TPluginDlgMgrButtonBlockFactory::TPluginDlgMgrButtonBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.SetModalResult = &SetModalResult;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.GetWidth = &S::GetWidth<0>;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVisible = &S::SetVisible;
  FBlock.GetCaption = &S::GetCaption;
  FBlock.SetCaption = &S::SetCaption;
  FBlock.SetClickHandler = &S::SetClickHandler;
  FBlock.SetKeyHandler = &SetKeyHandler;
  MakeCurrent(this);
}

}  // namespace velvorin
