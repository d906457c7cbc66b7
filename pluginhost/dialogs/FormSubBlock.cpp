/*
 * Entry points of the form sub-block. Each noexcept function converts the plug-in's arguments,
 * resolves the handle with TControlSlots::Get and calls IPluginForm inside DlgMgrCall, whose
 * second argument is returned on failure. Retired entries only call LogRetired and return a fixed
 * value. The constructor fills the block, taking the geometry, enabled and popup-menu slots from
 * shared TControlSlots templates.
 */
#include "pluginhost/dialogs/FormSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrFormBlockFactory;
using S = TControlSlots<F, IPluginForm>;

// A null result from CreateForm, given while another form window is current, becomes an error, so
// New returns PLG_FALSE and leaves *Form unchanged.
int32_t New(TDMHandle* Form, const char16_t* Caption) noexcept {
  bool done = false;
  void* handle = DlgMgrCall<F>("New", static_cast<void*>(nullptr), [&](F& Factory) -> void* {
    if (!Form) throw EDlgMgrError("No handle variable");
    const std::string caption = PluginText(Caption);
    auto form = Factory.PluginFormFactory().CreateForm();
    if (!form) throw EDlgMgrError("No form was created");
    try {
      form->SetTitle(caption);
      void* result = TPluginDlgMgrSession::HandleOf(Factory.Session().AddControl(form));
      done = true;
      return result;
    } catch (...) {
      // The form was never registered with the session, so it is released here before the error
      // propagates.
      form->Release();
      throw;
    }
  });
  if (!done) return PLG_FALSE;
  *Form = handle;
  return PLG_TRUE;
}

int32_t Show(TDMHandle Form) noexcept {
  // The plug-in receives ShowModal's result as a PLG boolean.
  return DlgMgrCall<F>("Show", PLG_FALSE, [&](F& Factory) { return Bool(S::Get(Factory, Form)->ShowModal()); });
}

int32_t ShowEx(TDMHandle, int32_t) noexcept {
  LogRetired<F>("ShowEx", true);
  // ShowEx and GetHandle return -1 while the other retired entries return PLG_FALSE.
  return -1;
}

int32_t Hide(TDMHandle* Form) noexcept {
  // Unlike the other entries, Hide takes a pointer to the handle; a null pointer is passed on as a
  // null handle for Get to resolve.
  const void* handle = Form ? *Form : nullptr;
  return DlgMgrCall<F>("Hide", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, handle)->Hide();
    return PLG_TRUE;
  });
}

int32_t SetCentered(TDMHandle Form) noexcept {
  return DlgMgrCall<F>("SetCentered", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Form)->Center();
    return PLG_TRUE;
  });
}

int32_t SetCaption(TDMHandle Form, const char16_t* Caption) noexcept {
  return DlgMgrCall<F>("SetCaption", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Form)->SetTitle(PluginText(Caption));
    return PLG_TRUE;
  });
}

int32_t GetKeyInquiry(TDMHandle) noexcept {
  LogRetired<F>("GetKeyInquiry", true);
  return PLG_FALSE;
}

int32_t SetKeyInquiry(TDMHandle, TPLGBool) noexcept {
  LogRetired<F>("SetKeyInquiry", true);
  return PLG_FALSE;
}

int32_t GetHandle(TDMHandle) noexcept {
  LogRetired<F>("GetHandle", true);
  return -1;
}

int32_t SetKeyHandler(TDMHandle Form, TDlgMgrKeyEventProc Proc) noexcept {
  return DlgMgrCall<F>("SetKeyHandler", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Form)->SetKeyHandler(KeyWrapper(Proc));
    return PLG_TRUE;
  });
}

TDMColor GetColor(TDMHandle Form) noexcept {
  // Failure yields black, {0,0,0}.
  return DlgMgrCall<F>("GetColor", TDMColor{0, 0, 0},
                       [&](F& Factory) { return ColorToDMColor(S::Get(Factory, Form)->GetColor()); });
}

int32_t SetColor(TDMHandle Form, const TDMColor* Color) noexcept {
  return DlgMgrCall<F>("SetColor", PLG_FALSE, [&](F& Factory) {
    if (!Color) throw EDlgMgrError("No colour");
    S::Get(Factory, Form)->SetColor(DMColorToColor(*Color));
    return PLG_TRUE;
  });
}

TDMRect GetBounds(TDMHandle Form) noexcept {
  return DlgMgrCall<F>("GetBounds", TDMRect{0, 0, 0, 0}, [&](F& Factory) {
    auto form = S::Get(Factory, Form);
    const TPoint p = form->GetLocation();
    const TSize s = form->GetSize();
    // Location (10,20) and size 300x200 give (10,20,310,220). Failure yields all zeros.
    return MakeDMRect(p.X, p.Y, p.X + s.Width, p.Y + s.Height);
  });
}

int32_t SetFullMouseCapture(TDMHandle Form, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetFullMouseCapture", PLG_FALSE, [&](F& Factory) {
    // Any nonzero value counts as true.
    S::Get(Factory, Form)->SetExtendedMouseCapture(Value != 0);
    return PLG_TRUE;
  });
}

// The template argument selects the form setter, so one body serves the down, move and up
// handlers.
template <void (IPluginForm::*Setter)(TMouseHandler)>
int32_t SetMouseHandler(const char* Name, TDMHandle Form, TDlgMgrMouseEventProc Proc) noexcept {
  return DlgMgrCall<F>(Name, PLG_FALSE, [&](F& Factory) {
    (S::Get(Factory, Form).get()->*Setter)(MouseWrapper(Proc));
    return PLG_TRUE;
  });
}

int32_t SetMouseDownHandler(TDMHandle Form, TDlgMgrMouseEventProc Proc) noexcept {
  return SetMouseHandler<&IPluginForm::SetMouseDownHandler>("SetMouseDownHandler", Form, Proc);
}
int32_t SetMouseMoveHandler(TDMHandle Form, TDlgMgrMouseEventProc Proc) noexcept {
  return SetMouseHandler<&IPluginForm::SetMouseMoveHandler>("SetMouseMoveHandler", Form, Proc);
}
int32_t SetMouseUpHandler(TDMHandle Form, TDlgMgrMouseEventProc Proc) noexcept {
  return SetMouseHandler<&IPluginForm::SetMouseUpHandler>("SetMouseUpHandler", Form, Proc);
}

int32_t SetCursor(TDMHandle Form, int32_t Cursor) noexcept {
  return DlgMgrCall<F>("SetCursor", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Form)->SetCursor(DMCursorToPluginCursor(Cursor));
    return PLG_TRUE;
  });
}

int32_t SetOutsideCursor(TDMHandle Form, int32_t Cursor) noexcept {
  return DlgMgrCall<F>("SetOutsideCursor", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Form)->SetOutsideCursor(DMCursorToPluginCursor(Cursor));
    return PLG_TRUE;
  });
}

int32_t Update(TDMHandle) noexcept {
  LogRetired<F>("Update", false);
  return PLG_FALSE;
}

}  // namespace

TPluginDlgMgrFormBlockFactory::TPluginDlgMgrFormBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  // BlockVersion is set to 1 before the entries are filled in.
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.Show = &Show;
  FBlock.ShowEx = &ShowEx;
  FBlock.Hide = &Hide;
  FBlock.SetCentered = &SetCentered;
  FBlock.SetCaption = &SetCaption;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetHeight = &S::SetHeight;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetKeyInquiry = &GetKeyInquiry;
  FBlock.SetKeyInquiry = &SetKeyInquiry;
  FBlock.SetPopupMenu = &S::SetPopupMenu;
  FBlock.GetHandle = &GetHandle;
  FBlock.SetKeyHandler = &SetKeyHandler;
  FBlock.GetColor = &GetColor;
  FBlock.SetColor = &SetColor;
  FBlock.GetHeight = &S::GetHeight<-1>;
  FBlock.GetWidth = &S::GetWidth<-1>;
  FBlock.GetLeft = &S::GetLeft<-1>;
  FBlock.GetTop = &S::GetTop<-1>;
  FBlock.GetBounds = &GetBounds;
  FBlock.SetFullMouseCapture = &SetFullMouseCapture;
  FBlock.SetMouseDownHandler = &SetMouseDownHandler;
  FBlock.SetMouseMoveHandler = &SetMouseMoveHandler;
  FBlock.SetMouseUpHandler = &SetMouseUpHandler;
  FBlock.SetCursor = &SetCursor;
  FBlock.SetOutsideCursor = &SetOutsideCursor;
  FBlock.Update = &Update;
  // MakeCurrent runs only after every entry of FBlock is set.
  MakeCurrent(this);
}

}  // namespace velvorin
