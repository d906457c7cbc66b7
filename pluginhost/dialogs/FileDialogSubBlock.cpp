/*
 * Fills the function tables that a plug-in calls for open and save dialogs. A single template,
 * TFileDialogSlots, is specialised by sub-block factory, dialog interface and a Save flag. It
 * supplies the noexcept entry points, each of which runs its work through DlgMgrCall; that call
 * provides the factory and returns the given fallback when the work throws. Dialog handles are
 * resolved with TControlSlots::Get. Each factory constructor fills its block and then calls
 * MakeCurrent(this).
 */
#include "pluginhost/dialogs/FileDialogSubBlock.h"

namespace velvorin {

namespace {

template <class F, class TDialog, bool Save>
struct TFileDialogSlots {
  using S = TControlSlots<F, TDialog>;

  // Act suits bodies with no result: success gives PLG_TRUE and any failure gives DlgMgrCall's
  // fallback, PLG_FALSE.
  template <class TBody>
  static int32_t Act(const char* Name, TDMHandle Dialog, TBody&& Body) noexcept {
    return DlgMgrCall<F>(Name, PLG_FALSE, [&](F& Factory) {
      Body(*S::Get(Factory, Dialog));
      return PLG_TRUE;
    });
  }

  // The dialog needs no form: a nil or unknown form leaves it on none.
  static int32_t New(TDMHandle* Dialog, TDMHandle Form, const char16_t* Caption) noexcept {
    // done tells a real handle apart from DlgMgrCall's null fallback. *Dialog is written only
    // after success, so a failed call leaves the plug-in's variable untouched.
    bool done = false;
    void* handle = DlgMgrCall<F>("New", static_cast<void*>(nullptr), [&](F& Factory) -> void* {
      if (!Dialog) throw EDlgMgrError("No handle variable");
      std::shared_ptr<TDialog> dialog;
      if constexpr (Save)
        dialog = Factory.PluginFormFactory().CreateSaveDialog();
      else
        dialog = Factory.PluginFormFactory().CreateOpenDialog();
      // If setting the title, attaching to the form or registering with the session throws, the
      // dialog is released before the error propagates, because the session never took it.
      try {
        dialog->SetTitle(PluginText(Caption));
        if (auto form = Factory.Session().template Lookup<IPluginForm>(Form)) form->AddControl(dialog);
        void* result = TPluginDlgMgrSession::HandleOf(Factory.Session().AddControl(dialog));
        done = true;
        return result;
      } catch (...) {
        dialog->Release();
        throw;
      }
    });
    if (!done) return PLG_FALSE;
    *Dialog = handle;
    return PLG_TRUE;
  }
  static const char16_t* GetFileName(TDMHandle Dialog) noexcept {
    // The file name is placed in the factory's StringBuffer, so the plug-in gets a pointer from
    // that buffer instead of one into a temporary std::string.
    return DlgMgrCall<F>("GetFileName", static_cast<const char16_t*>(nullptr),
                         [&](F& Factory) { return Factory.StringBuffer().New(S::Get(Factory, Dialog)->GetFileName()); });
  }
  static int32_t SetFileName(TDMHandle Dialog, const char16_t* Text) noexcept {
    return Act("SetFileName", Dialog, [&](TDialog& D) { D.SetFileName(PluginText(Text)); });
  }
  static int32_t SetInitialDir(TDMHandle Dialog, const char16_t* Text) noexcept {
    return Act("SetInitialDir", Dialog, [&](TDialog& D) { D.SetInitialDir(PluginText(Text)); });
  }
  static int32_t SetDefaultExt(TDMHandle Dialog, const char16_t* Text) noexcept {
    return Act("SetDefaultExt", Dialog, [&](TDialog& D) { D.SetDefaultExt(PluginText(Text)); });
  }
  static int32_t AddExt(TDMHandle Dialog, const char16_t* Caption, const char16_t* Ext) noexcept {
    return Act("AddExt", Dialog, [&](TDialog& D) { D.AddExt(PluginText(Caption), PluginText(Ext)); });
  }
  static int32_t Show(TDMHandle Dialog) noexcept {
    // True only when the dialog was accepted and at least one file was selected.
    return DlgMgrCall<F>("Show", PLG_FALSE, [&](F& Factory) { return Bool(S::Get(Factory, Dialog)->Show()); });
  }
  static void Fill(TDMFileDialogBlock& B) {
    // Free is the shared TControlSlots entry; every other entry comes from this template.
    B.BlockVersion = 1;
    B.New = &New;
    B.Free = &S::Free;
    B.GetFileName = &GetFileName;
    B.SetFileName = &SetFileName;
    B.SetInitialDir = &SetInitialDir;
    B.SetDefaultExt = &SetDefaultExt;
    B.AddExt = &AddExt;
    B.Show = &Show;
  }
};

}  // namespace

TPluginDlgMgrOpenDialogBlockFactory::TPluginDlgMgrOpenDialogBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  // Save is false here, so New calls CreateOpenDialog; the save factory below passes true.
  TFileDialogSlots<TPluginDlgMgrOpenDialogBlockFactory, IPluginOpenDialog, false>::Fill(FBlock);
  MakeCurrent(this);
}

TPluginDlgMgrSaveDialogBlockFactory::TPluginDlgMgrSaveDialogBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  TFileDialogSlots<TPluginDlgMgrSaveDialogBlockFactory, IPluginSaveDialog, true>::Fill(FBlock);
  MakeCurrent(this);
}

}  // namespace velvorin
