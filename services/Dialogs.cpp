#include "services/Dialogs.h"

#include "platform/Thread.h"
#include "services/Preferences.h"

namespace velvorin {

std::atomic<TDialogs*> TDialogs::GInstance{nullptr};

TDialogs::TDialogs(std::shared_ptr<IPreferences> preferences,
                   std::shared_ptr<ILocalization> localization, std::shared_ptr<IDialogBoxes> boxes)
    : FPreferences(std::move(preferences)),
      FLocalization(std::move(localization)),
      FBoxes(std::move(boxes)) {
  GInstance.store(this);
}

TDialogs::~TDialogs() {
  TDialogs* self = this;
  GInstance.compare_exchange_strong(self, nullptr);
}

std::string TDialogs::Translate(const std::string& text) {
  const TDialogs* dialogs = GInstance.load();
  return dialogs && dialogs->FLocalization ? dialogs->FLocalization->TranslateText(text) : text;
}

TQDLMsgDlgType TDialogs::ToQDL(TMsgDlgType dialogType) {
  switch (dialogType) {
    case TMsgDlgType::Warning:
      return TQDLMsgDlgType::Warning;
    case TMsgDlgType::Error:
      return TQDLMsgDlgType::Error;
    case TMsgDlgType::Confirmation:
      return TQDLMsgDlgType::Confirmation;
    default:
      return TQDLMsgDlgType::Information;
  }
}

TQDLMsgDlgButtons TDialogs::ToQDL(TMsgDlgButtons buttons) {
  static constexpr std::pair<TMsgDlgBtn, TQDLMsgDlgBtn> Map[] = {
      {TMsgDlgBtn::Yes, TQDLMsgDlgBtn::Yes},           {TMsgDlgBtn::No, TQDLMsgDlgBtn::No},
      {TMsgDlgBtn::OK, TQDLMsgDlgBtn::OK},             {TMsgDlgBtn::Cancel, TQDLMsgDlgBtn::Cancel},
      {TMsgDlgBtn::Abort, TQDLMsgDlgBtn::Abort},       {TMsgDlgBtn::Retry, TQDLMsgDlgBtn::Retry},
      {TMsgDlgBtn::Ignore, TQDLMsgDlgBtn::Ignore},     {TMsgDlgBtn::All, TQDLMsgDlgBtn::All},
      {TMsgDlgBtn::NoToAll, TQDLMsgDlgBtn::NoToAll},   {TMsgDlgBtn::YesToAll, TQDLMsgDlgBtn::YesToAll},
      {TMsgDlgBtn::Help, TQDLMsgDlgBtn::Help},         {TMsgDlgBtn::Close, TQDLMsgDlgBtn::Close}};
  TQDLMsgDlgButtons result;
  for (const auto& [standard, own] : Map)
    if (buttons.Contains(standard)) result.Include(own);
  return result;
}

bool TDialogs::IsConfirming(TModalResult result) {
  return result == mrOk || result == mrIgnore || result == mrYes || result == mrContinue ||
         result == mrAll || result == mrYesToAll;
}

// Runs on the main thread; a caller on another thread waits until the box is closed.
TModalResult TDialogs::Show(const std::string& message, const std::string& details,
                            TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons,
                            bool* doNotShowAgain) {
  TModalResult result = mrNone;
  bool checked = doNotShowAgain && *doNotShowAgain;
  Synchronize([&] {
    result = FBoxes->MessageDlg(message, details, dialogType, buttons, &TDialogs::Translate,
                                &checked);
  });
  if (doNotShowAgain) *doNotShowAgain = checked;
  return result;
}

TModalResult TDialogs::ShowSwitchable(const std::string& message, const std::string& details,
                                      TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons,
                                      TPreferencesEntry preference) {
  if (!FPreferences) return Show(message, details, dialogType, buttons, nullptr);
  if (!TValueHelper::AsBooleanDef(FPreferences->GetValue(preference), true)) return mrNone;
  bool doNotShowAgain = false;
  buttons.Include(TQDLMsgDlgBtn::DoNotShowAgain);
  const TModalResult result = Show(message, details, dialogType, buttons, &doNotShowAgain);
  // Only an answer that goes ahead stores the check box; a cancelled box leaves the
  // warning as it was.
  if (IsConfirming(result)) FPreferences->SetValue(preference, !doNotShowAgain);
  return result;
}

TModalResult TDialogs::MessageBox(const std::string& message, TMsgDlgType dialogType,
                                  TMsgDlgButtons buttons) {
  return Show(message, {}, ToQDL(dialogType), ToQDL(buttons), nullptr);
}

TModalResult TDialogs::MessageBox(const std::string& message, TQDLMsgDlgType dialogType,
                                  TQDLMsgDlgButtons buttons) {
  return Show(message, {}, dialogType, buttons, nullptr);
}

TModalResult TDialogs::MessageBox(const std::string& message, TQDLMsgDlgType dialogType,
                                  TQDLMsgDlgButtons buttons, TPreferencesEntry preference) {
  return ShowSwitchable(message, {}, dialogType, buttons, preference);
}

TModalResult TDialogs::NotificationBox(const std::string& message, const std::string& details,
                                       TMsgDlgType dialogType, TMsgDlgButtons buttons) {
  return Show(message, details, ToQDL(dialogType), ToQDL(buttons), nullptr);
}

TModalResult TDialogs::NotificationBox(const std::string& message, const std::string& details,
                                       TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons) {
  return Show(message, details, dialogType, buttons, nullptr);
}

TModalResult TDialogs::NotificationBox(const std::string& message, const std::string& details,
                                       TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons,
                                       TPreferencesEntry preference) {
  return ShowSwitchable(message, details, dialogType, buttons, preference);
}

TModalResult TDialogs::NotificationBox(const std::string& message, const std::string& details,
                                       TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons,
                                       bool& doNotShowAgain) {
  buttons.Include(TQDLMsgDlgBtn::DoNotShowAgain);
  return Show(message, details, dialogType, buttons, &doNotShowAgain);
}

bool TDialogs::InputQuery(const std::string& caption, const std::string& prompt,
                          std::string& value) {
  bool result = false;
  std::string text = value;
  Synchronize([&] { result = FBoxes->InputQuery(caption, prompt, &TDialogs::Translate, text); });
  value = text;
  return result;
}

bool TDialogs::SelectDirectory(const std::string& caption, std::string& value) {
  bool result = false;
  std::string folder = value;
  Synchronize([&] { result = FBoxes->SelectDirectory(caption, folder); });
  if (result) value = folder;
  return result;
}

}  // namespace velvorin
