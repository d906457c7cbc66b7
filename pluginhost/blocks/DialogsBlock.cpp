/*
 * Gives plug-ins the host's message, input, confirmation and folder dialogs, and the file
 * open/save block that reports the session's file name. Each entry point reaches its factory
 * through a global pointer set by that factory's constructor and cleared by its destructor, and
 * runs inside PluginBlockCall with a failure value. Strings the dialogs return are copied into the
 * host's string buffer before they go to the plug-in, and error and confirmation texts are
 * translated when they match a known key.
 */
#include "pluginhost/blocks/DialogsBlock.h"

#include <atomic>
#include <stdexcept>

#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/PluginText.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"

namespace velvorin {

namespace {

std::atomic<TPluginDialogsBlockFactory*> DialogsBlockFactory{nullptr};
std::atomic<TPluginHostFileOpenSaveBlockFactory*> FileBlockFactory{nullptr};

// Throws when no dialogs factory exists, which the surrounding Call wrapper turns into its failure
// value.
TPluginDialogsBlockFactory& Factory() {
  TPluginDialogsBlockFactory* factory = DialogsBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No dialogs block");
  return *factory;
}

template <class TResult, class TBody>
TResult Call(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginDialogsBlock>(Name, Failure, std::forward<TBody>(Body));
}

int32_t AboutDialog(const char16_t* Title, const char16_t* Copyright, const char16_t* Misc) {
  return Call("AboutDialog", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    // A registered about form is preferred; without one, the three texts are joined into one
    // information box.
    if (IPluginAboutForm* form = Factory().AboutForm()) {
      form->Show(PluginText(Title), PluginText(Copyright), PluginText(Misc));
      return int32_t{PLG_RESULT_OK};
    }
    std::string text = PluginText(Title);
    for (const std::string& line : {PluginText(Copyright), PluginText(Misc)})
      if (!line.empty()) text += "\n\n" + line;
    Factory().Dialogs().MessageBox(text, TQDLMsgDlgType::Information, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
    return int32_t{PLG_RESULT_OK};
  });
}

int32_t ErrorDialog(const char16_t* Msg) {
  return Call("ErrorDialog", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    Factory().Dialogs().MessageBox(PluginMessageText(Factory().Localization(), PluginText(Msg)), TQDLMsgDlgType::Error,
                                   TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
    return int32_t{PLG_RESULT_OK};
  });
}

const char16_t* InputDialog(const char16_t* Caption, const char16_t* Prompt, const char16_t* Default) {
  return Call("InputDialog", static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    std::string value = PluginText(Default);
    // Cancelling gives null, so a plug-in can tell cancelling apart from accepting an empty value.
    if (!Factory().Dialogs().InputQuery(PluginText(Caption), PluginText(Prompt), value)) return nullptr;
    // The value is copied into the host's string buffer, so the pointer does not refer to the
    // local string.
    return Factory().StringBuffer().New(value);
  });
}

int32_t ConfirmationDialog(const char16_t* Msg) {
  return Call("ConfirmationDialog", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    const TModalResult answer =
        Factory().Dialogs().MessageBox(PluginMessageText(Factory().Localization(), PluginText(Msg)),
                                       TQDLMsgDlgType::Confirmation, TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No});
    // Only Yes counts as OK; No or any other way of closing the box gives CANCELLED.
    return answer == mrYes ? int32_t{PLG_RESULT_OK} : int32_t{PLG_RESULT_CANCELLED};
  });
}

const char16_t* SelectFolderDialog(const char16_t* Default) {
  return Call("SelectFolderDialog", static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    std::string folder = PluginText(Default);
    if (!Factory().Dialogs().SelectDirectory("", folder)) return nullptr;
    return Factory().StringBuffer().New(folder);
  });
}

const char16_t* GetFileName() {
  return PluginBlockCall<TPluginFileOpenSaveBlock>("GetFileName", static_cast<const char16_t*>(nullptr),
                                                   []() -> const char16_t* {
                                                     // The file block has its own factory pointer, so a
                                                     // null factory gives null rather than throwing.
                                                     TPluginHostFileOpenSaveBlockFactory* factory = FileBlockFactory.load();
                                                     if (factory == nullptr) return nullptr;
                                                     return factory->StringBuffer().New(factory->Session().GetFileName());
                                                   });
}

// No options are ever reported.
int32_t GetOptions() { return 0; }

}  // namespace

// Only the three keys, matched exactly, are replaced by their translated English text; any other
// message is shown as given.
std::string PluginMessageText(ILocalization& Localization, const std::string& Message) {
  static const std::pair<const char*, const char*> Keys[] = {
      {"ERRORMESSAGE_UNKNOWNERROR", "An unknown error has occurred while performing the current command."},
      {"ERRORMESSAGE_READERROR", "An unknown error has occurred while reading data."},
      {"ERRORMESSAGE_WRITEERROR", "An unknown error has occurred while writing data."}};
  for (const auto& [key, text] : Keys)
    if (Message == key) return Localization.TranslateText(text);
  return Message;
}

TPluginDialogsBlockFactory::TPluginDialogsBlockFactory(std::shared_ptr<IDialogs> Dialogs,
                                                       std::shared_ptr<ILocalization> Localization,
                                                       std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                                       std::vector<std::shared_ptr<IPluginAboutForm>> AboutForm)
    : FDialogs(std::move(Dialogs)),
      FLocalization(std::move(Localization)),
      FStringBuffer(std::move(StringBuffer)),
      FAboutForm(AboutForm.empty() ? nullptr : std::move(AboutForm.front())) {
  DialogsBlockFactory.store(this);
}

// Clears the global only if it still points here, so a factory made later stays registered.
TPluginDialogsBlockFactory::~TPluginDialogsBlockFactory() {
  TPluginDialogsBlockFactory* self = this;
  DialogsBlockFactory.compare_exchange_strong(self, nullptr);
}

void TPluginDialogsBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>& Session) {
  FBlock.BlockVersion = 4;
  FBlock.AboutDialog = AboutDialog;
  FBlock.ErrorDialog = ErrorDialog;
  FBlock.InputDialog = InputDialog;
  FBlock.ConfirmationDialog = ConfirmationDialog;
  FBlock.SelectFolderDialog = SelectFolderDialog;
  // The main block names the dialogs block directly.
  if (TPluginInterface* pluginInterface = Session ? Session->GetInterface() : nullptr)
    pluginInterface->MainBlock().Block().DialogsBlock = &FBlock;
}

TPluginHostFileOpenSaveBlockFactory::TPluginHostFileOpenSaveBlockFactory(
    std::shared_ptr<IPluginHostStringBuffer> StringBuffer, std::shared_ptr<IPluginHostSession> Session)
    : FStringBuffer(std::move(StringBuffer)), FSession(std::move(Session)) {
  FileBlockFactory.store(this);
}

TPluginHostFileOpenSaveBlockFactory::~TPluginHostFileOpenSaveBlockFactory() {
  TPluginHostFileOpenSaveBlockFactory* self = this;
  // As with the dialogs factory, a factory made later keeps its registration.
  FileBlockFactory.compare_exchange_strong(self, nullptr);
}

void TPluginHostFileOpenSaveBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.GetFileName = GetFileName;
  FBlock.GetOptions = GetOptions;
}

}  // namespace velvorin
