/*
 * Every public box call funnels into Show, which runs the injected IDialogBoxes through
 * Synchronize, or into ShowSwitchable, which checks a boolean preference before the box and
 * updates it afterwards. The newest instance registers itself in a static atomic pointer, so the
 * static Translate, handed to boxes as a plain callback, can reach its localization. Overloads
 * taking the standard dialog types map them to the control set's types first.
 */
#include "services/Dialogs.h"

#include "platform/Thread.h"
#include "services/Preferences.h"

namespace velvorin {

std::atomic<TDialogs*> TDialogs::GInstance{nullptr};

TDialogs::TDialogs(std::shared_ptr<IPreferences> Preferences,
                   std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDialogBoxes> Boxes)
    : FPreferences(std::move(Preferences)),
      FLocalization(std::move(Localization)),
      FBoxes(std::move(Boxes)) {
  // A later instance overwrites the pointer, so Translate follows the most recently built service.
  GInstance.store(this);
}

TDialogs::~TDialogs() {
  TDialogs* self = this;
  // Nulls the pointer only if it still holds this instance, so destroying an older instance after
  // a newer one was built leaves the newer one registered.
  GInstance.compare_exchange_strong(self, nullptr);
}

std::string TDialogs::Translate(const std::string& Text) {
  const TDialogs* dialogs = GInstance.load();
  // Falls back to the untranslated text when no instance is registered or it has no localization.
  return dialogs && dialogs->FLocalization ? dialogs->FLocalization->TranslateText(Text) : Text;
}

TQDLMsgDlgType TDialogs::ToQDL(TMsgDlgType DialogType) {
  switch (DialogType) {
    case TMsgDlgType::Warning:
      return TQDLMsgDlgType::Warning;
    case TMsgDlgType::Error:
      return TQDLMsgDlgType::Error;
    case TMsgDlgType::Confirmation:
      return TQDLMsgDlgType::Confirmation;
    // Every type not listed above shows as Information.
    default:
      return TQDLMsgDlgType::Information;
  }
}

TQDLMsgDlgButtons TDialogs::ToQDL(TMsgDlgButtons Buttons) {
  static constexpr std::pair<TMsgDlgBtn, TQDLMsgDlgBtn> Map[] = {
      {TMsgDlgBtn::Yes, TQDLMsgDlgBtn::Yes},           {TMsgDlgBtn::No, TQDLMsgDlgBtn::No},
      {TMsgDlgBtn::OK, TQDLMsgDlgBtn::OK},             {TMsgDlgBtn::Cancel, TQDLMsgDlgBtn::Cancel},
      {TMsgDlgBtn::Abort, TQDLMsgDlgBtn::Abort},       {TMsgDlgBtn::Retry, TQDLMsgDlgBtn::Retry},
      {TMsgDlgBtn::Ignore, TQDLMsgDlgBtn::Ignore},     {TMsgDlgBtn::All, TQDLMsgDlgBtn::All},
      {TMsgDlgBtn::NoToAll, TQDLMsgDlgBtn::NoToAll},   {TMsgDlgBtn::YesToAll, TQDLMsgDlgBtn::YesToAll},
      {TMsgDlgBtn::Help, TQDLMsgDlgBtn::Help},         {TMsgDlgBtn::Close, TQDLMsgDlgBtn::Close}};
  TQDLMsgDlgButtons result;
  // Each standard button present in the set adds its counterpart; a button not in the table is
  // left out, and an empty set stays empty.
  for (const auto& [standard, own] : Map)
    if (Buttons.Contains(standard)) result.Include(own);
  return result;
}

bool TDialogs::IsConfirming(TModalResult Result) {
  return Result == mrOk || Result == mrIgnore || Result == mrYes || Result == mrContinue ||
         Result == mrAll || Result == mrYesToAll;
}

// Runs on the main thread; a caller on another thread waits until the box is closed.
TModalResult TDialogs::Show(const std::string& Message, const std::string& Details,
                            TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                            bool* DoNotShowAgain) {
  TModalResult result = mrNone;
  // The box edits a local copy, so a null DoNotShowAgain needs no special case and the copy then
  // starts unchecked.
  bool checked = DoNotShowAgain && *DoNotShowAgain;
  // Result and checked can be captured by reference because the call waits until the lambda has
  // run.
  Synchronize([&] {
    result = FBoxes->MessageDlg(Message, Details, DialogType, Buttons, &TDialogs::Translate,
                                &checked);
  });
  if (DoNotShowAgain) *DoNotShowAgain = checked;
  return result;
}

TModalResult TDialogs::ShowSwitchable(const std::string& Message, const std::string& Details,
                                      TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                                      TPreferencesEntry Preference) {
  // Without preferences the warning cannot be switched off, so it shows without the check box.
  if (!FPreferences) return Show(Message, Details, DialogType, Buttons, nullptr);
  // A missing entry counts as true; false means the user switched the warning off, and mrNone
  // tells the caller that no box appeared.
  if (!FPreferences->GetValueAs<bool>(Preference, true)) return mrNone;
  bool doNotShowAgain = false;
  // Adds the check box even when the caller's buttons lack it.
  Buttons.Include(TQDLMsgDlgBtn::DoNotShowAgain);
  const TModalResult result = Show(Message, Details, DialogType, Buttons, &doNotShowAgain);
  // Only an answer that goes ahead stores the check box; a cancelled box leaves the
  // warning as it was.
  if (IsConfirming(result)) FPreferences->SetValue(Preference, !doNotShowAgain);
  return result;
}

TModalResult TDialogs::MessageBox(const std::string& Message, TMsgDlgType DialogType,
                                  TMsgDlgButtons Buttons) {
  return Show(Message, {}, ToQDL(DialogType), ToQDL(Buttons), nullptr);
}

TModalResult TDialogs::MessageBox(const std::string& Message, TQDLMsgDlgType DialogType,
                                  TQDLMsgDlgButtons Buttons) {
  return Show(Message, {}, DialogType, Buttons, nullptr);
}

TModalResult TDialogs::MessageBox(const std::string& Message, TQDLMsgDlgType DialogType,
                                  TQDLMsgDlgButtons Buttons, TPreferencesEntry Preference) {
  return ShowSwitchable(Message, {}, DialogType, Buttons, Preference);
}

TModalResult TDialogs::NotificationBox(const std::string& Message, const std::string& Details,
                                       TMsgDlgType DialogType, TMsgDlgButtons Buttons) {
  return Show(Message, Details, ToQDL(DialogType), ToQDL(Buttons), nullptr);
}

TModalResult TDialogs::NotificationBox(const std::string& Message, const std::string& Details,
                                       TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons) {
  return Show(Message, Details, DialogType, Buttons, nullptr);
}

TModalResult TDialogs::NotificationBox(const std::string& Message, const std::string& Details,
                                       TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                                       TPreferencesEntry Preference) {
  return ShowSwitchable(Message, Details, DialogType, Buttons, Preference);
}

TModalResult TDialogs::NotificationBox(const std::string& Message, const std::string& Details,
                                       TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                                       bool& DoNotShowAgain) {
  Buttons.Include(TQDLMsgDlgBtn::DoNotShowAgain);
  // The caller's flag seeds the check box and receives its final state; no preference is touched.
  return Show(Message, Details, DialogType, Buttons, &DoNotShowAgain);
}

bool TDialogs::InputQuery(const std::string& Caption, const std::string& Prompt,
                          std::string& Value) {
  bool result = false;
  std::string text = Value;
  Synchronize([&] { result = FBoxes->InputQuery(Caption, Prompt, &TDialogs::Translate, text); });
  // Value is copied back whatever the result, unlike SelectDirectory, which keeps the caller's
  // value when no folder is chosen.
  Value = text;
  return result;
}

bool TDialogs::SelectDirectory(const std::string& Caption, std::string& Value) {
  bool result = false;
  std::string folder = Value;
  Synchronize([&] { result = FBoxes->SelectDirectory(Caption, folder); });
  if (result) Value = folder;
  return result;
}

}  // namespace velvorin
