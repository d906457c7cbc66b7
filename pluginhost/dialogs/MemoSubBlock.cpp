/*
 * Fills the memo slot table with functions that resolve the plug-in's handle through S::Get and
 * forward to IPluginMemo inside DlgMgrCall. Action slots go through Act and return True, or False
 * when the lookup or the call throws. SetColor is refused with a warning. GetText copies the
 * memo's whole text into the factory's string buffer for the plug-in to read.
 */
#include "pluginhost/dialogs/MemoSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrMemoBlockFactory;
using S = TControlSlots<F, IPluginMemo>;

int32_t New(TDMHandle* Memo, TDMHandle Form) noexcept {
  return S::New(Memo, Form, [&](F& Factory, IPluginForm& Parent) {
    auto memo = Factory.PluginFormFactory().CreateMemo();
    Parent.AddControl(memo);
    return memo;
  });
}

// The memo's colour cannot be set.
int32_t SetColor(TDMHandle, uint32_t) noexcept {
  // The warning is wrapped because an exception escaping this noexcept function would end the
  // program through std::terminate.
  try {
    TLog<F>::Warning("SetColor");
  } catch (...) {
  }
  return PLG_FALSE;
}

template <class TBody>
int32_t Act(const char* Name, TDMHandle Memo, TBody&& Body) noexcept {
  return DlgMgrCall<F>(Name, PLG_FALSE, [&](F& Factory) {
    Body(*S::Get(Factory, Memo));
    return PLG_TRUE;
  });
}

int32_t SetReadOnly(TDMHandle Memo, TPLGBool Value) noexcept {
  // Any nonzero TPLGBool counts as true, not only 1.
  return Act("SetReadOnly", Memo, [&](IPluginMemo& M) { M.SetReadonly(Value != 0); });
}
int32_t SetWordWrap(TDMHandle Memo, TPLGBool Value) noexcept {
  return Act("SetWordWrap", Memo, [&](IPluginMemo& M) { M.SetWordwrap(Value != 0); });
}
int32_t AddLine(TDMHandle Memo, const char16_t* Text) noexcept {
  return Act("AddLine", Memo, [&](IPluginMemo& M) { M.AddLine(PluginText(Text)); });
}
int32_t ClearLines(TDMHandle Memo) noexcept {
  return Act("ClearLines", Memo, [](IPluginMemo& M) { M.ClearLines(); });
}
int32_t CopyLines(TDMHandle Memo) noexcept {
  return Act("CopyLines", Memo, [](IPluginMemo& M) { M.CopyToClipboard(); });
}
int32_t SelectAllLines(TDMHandle Memo) noexcept {
  return Act("SelectAllLines", Memo, [](IPluginMemo& M) { M.SelectAllLines(); });
}

// The text is handed to the factory's string buffer, and the pointer it returns goes back to the
// plug-in; nullptr is the value for a failed call.
const char16_t* GetText(TDMHandle Memo) noexcept {
  return DlgMgrCall<F>("GetText", static_cast<const char16_t*>(nullptr),
                       [&](F& Factory) { return Factory.StringBuffer().New(S::Get(Factory, Memo)->GetAllLines()); });
}

}  // namespace

// Only the geometry setters are filled here, not the getters; MakeCurrent comes last, after every
// slot is in place.
TPluginDlgMgrMemoBlockFactory::TPluginDlgMgrMemoBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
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
  FBlock.SetColor = &SetColor;
  FBlock.SetReadOnly = &SetReadOnly;
  FBlock.SetWordWrap = &SetWordWrap;
  FBlock.AddLine = &AddLine;
  FBlock.ClearLines = &ClearLines;
  FBlock.CopyLines = &CopyLines;
  FBlock.SelectAllLines = &SelectAllLines;
  FBlock.SetPopupMenu = &S::SetPopupMenu;
  FBlock.GetText = &GetText;
  MakeCurrent(this);
}

}  // namespace velvorin
