/*
 * Implements the notification dialog block's functions. CreateNew makes a host object through the
 * registered factory, AddText and AddCheckBox fill it, ShowModal shows it through the host's
 * dialogs, and IsCheckBoxChecked reads back the check box as the user left it. The factory stores
 * itself in a process-wide pointer when constructed, because the plain C function pointers get no
 * context and need it to reach the factory. Each object lives in the factory's list, and the
 * plug-in gets a registry handle that names it. Clear drops both, so handles from an earlier call
 * no longer resolve.
 */
#include "pluginhost/blocks/NotificationDialogBlock.h"

#include <atomic>
#include <stdexcept>

#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginHandles.h"
#include "pluginhost/core/PluginText.h"
#include "services/interfaces/Dialogs.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

namespace {

// Set by the factory's constructor; its destructor clears it only if it still points at that
// factory.
std::atomic<TPluginNotificationDialogBlockFactory*> NotificationBlockFactory{nullptr};

// Throws when no factory is registered; inside Call the exception becomes the function's failure
// value.
TPluginNotificationDialogBlockFactory& Factory() {
  TPluginNotificationDialogBlockFactory* factory = NotificationBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No notification dialog block");
  return *factory;
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Unsupported = PLG_RESULT_UNSUPPORTED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;

// Handles are checked like every other object a plug-in holds: a wrong one is refused.
TPluginNotificationDialogObject* Notification(void* Handle) {
  return ResolvePluginHandle<TPluginNotificationDialogObject>(Handle, TPluginHandleKind::Notification);
}

// Runs Body in the host's floating-point state and turns any exception into Failure, logged under
// the block record's name.
template <class TResult, class TBody>
TResult Call(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginNotificationDialogBlock>(Name, Failure, std::forward<TBody>(Body));
}

// The first argument is not read; a null return tells the plug-in no dialog was made.
void* CreateNew(const char16_t*, int32_t DlgIcon) {
  return Call("CreateNew", static_cast<void*>(nullptr), [&] { return Factory().NewNotification(DlgIcon); });
}

int32_t AddCheckBox(void* Handle, const char16_t*, TPLGBool, TPLGBool Checked) {
  return Call("AddCheckBox", Exception, [&] {
    TPluginNotificationDialogObject* dialog = Notification(Handle);
    if (dialog == nullptr) return Unsupported;
    // The flag makes ShowModal offer the do-not-show-again button; Checked gives that button's
    // initial state.
    dialog->DoNotShowAgain = true;
    dialog->Checked = Checked != 0;
    return Ok;
  });
}

int32_t AddText(void* Handle, const char16_t* Text) {
  return Call("AddText", Exception, [&] {
    TPluginNotificationDialogObject* dialog = Notification(Handle);
    if (dialog == nullptr) return Unsupported;
    // Each CR LF pair and each lone CR becomes one space, so the text joins into one line; a lone
    // LF is kept. Example: "  Hello\r\nworld\r " becomes "  Hello world  ", which is trimmed below
    // to "Hello world".
    std::string paragraph;
    const std::string text = PluginText(Text);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        paragraph += ' ';
        ++i;
      } else {
        paragraph += text[i] == '\r' ? ' ' : text[i];
      }
    }
    // Trims bytes up to 32 (space and control characters) at both ends; the unsigned cast keeps
    // UTF-8 bytes above 127 from reading as negative and being trimmed.
    size_t first = 0, last = paragraph.size();
    while (first < last && static_cast<unsigned char>(paragraph[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(paragraph[last - 1]) <= 32) --last;
    // Paragraphs after the first are separated by a blank line.
    if (!dialog->Text.empty()) dialog->Text += "\r\n\r\n";
    dialog->Text += paragraph.substr(first, last - first);
    return Ok;
  });
}

// An unknown handle reads as unchecked.
TPLGBool IsCheckBoxChecked(void* Handle) {
  TPluginNotificationDialogObject* dialog = Notification(Handle);
  return dialog && dialog->Checked ? TPLGBool{PLG_TRUE} : TPLGBool{PLG_FALSE};
}

int32_t ShowModal(void* Handle) {
  return Call("ShowModal", Exception, [&] {
    TPluginNotificationDialogObject* dialog = Notification(Handle);
    if (dialog == nullptr) return Unsupported;
    // A visible progress window is hidden before the box opens and is not shown again here.
    if (IProgress* progress = Factory().Progress(); progress && progress->Visible()) progress->Hide();
    // Icons 0 and 1 map to information, 2 to warning and 3 to error.
    static constexpr TQDLMsgDlgType Kinds[] = {TQDLMsgDlgType::Information, TQDLMsgDlgType::Information,
                                               TQDLMsgDlgType::Warning, TQDLMsgDlgType::Error};
    // Icons outside the four are shown as information.
    const TQDLMsgDlgType kind = dialog->Icon >= 0 && dialog->Icon <= 3 ? Kinds[dialog->Icon] : TQDLMsgDlgType::Information;
    TModalResult result;
    if (dialog->DoNotShowAgain) {
      // The box can change the local flag; writing it back is what IsCheckBoxChecked later
      // reports.
      bool checked = dialog->Checked;
      result = Factory().Dialogs().NotificationBox(
          "", dialog->Text, kind, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK, TQDLMsgDlgBtn::DoNotShowAgain}, checked);
      dialog->Checked = checked;
    } else {
      result = Factory().Dialogs().NotificationBox("", dialog->Text, kind, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
    }
    // Only an OK result counts as success; closing the box any other way returns Unsupported.
    return result == mrOk ? Ok : Unsupported;
  });
}

}  // namespace

TPluginNotificationDialogBlockFactory::TPluginNotificationDialogBlockFactory(std::shared_ptr<IDialogs> Dialogs,
                                                                             std::shared_ptr<IProgress> Progress)
    : FDialogs(std::move(Dialogs)), FProgress(std::move(Progress)) {
  NotificationBlockFactory.store(this);
}

// The exchange clears the global only while it still names this factory, so a newer registered
// factory stays in place.
TPluginNotificationDialogBlockFactory::~TPluginNotificationDialogBlockFactory() {
  Clear();
  TPluginNotificationDialogBlockFactory* self = this;
  NotificationBlockFactory.compare_exchange_strong(self, nullptr);
}

// Only fills the function table; the session is not used.
void TPluginNotificationDialogBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.CreateNew = CreateNew;
  FBlock.AddCheckBox = AddCheckBox;
  FBlock.AddText = AddText;
  FBlock.IsCheckBoxChecked = IsCheckBoxChecked;
  FBlock.ShowModal = ShowModal;
}

// Handles are released before the objects are destroyed, so no live record resolves to a freed
// object.
void TPluginNotificationDialogBlockFactory::Clear() {
  TPluginHandles::Instance().Release(TPluginHandleKind::Notification);
  std::lock_guard lock(FLock);
  FObjects.clear();
}

// The factory owns the object until Clear; the plug-in only ever sees the handle.
void* TPluginNotificationDialogBlockFactory::NewNotification(int32_t Icon) {
  auto object = std::make_unique<TPluginNotificationDialogObject>();
  object->Icon = Icon;
  TPluginNotificationDialogObject* host = object.get();
  {
    std::lock_guard lock(FLock);
    FObjects.push_back(std::move(object));
  }
  // The plug-in's handle is a small record of its own that names the object.
  return TPluginHandles::Instance().Issue(TPluginHandleKind::Notification, 8, host, nullptr);
}

}  // namespace velvorin
