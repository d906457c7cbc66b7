#pragma once
// The one service through which non-visual code asks the user something. It runs
// every box on the main thread whatever thread asks, gives the box a translation
// callback for its own fixed texts, and keeps the switch-off state of warnings in the
// preference the caller names.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

// Maps a fixed text of a box (its caption, button captions, "Do not show again") to
// the text shown.
using TTranslateProc = std::function<std::string(const std::string&)>;

// The boxes themselves, built by the user interface, which registers them. Called on
// the main thread only.
class IDialogBoxes {
 public:
  virtual ~IDialogBoxes() = default;
  // A message box with the buttons given, an optional details text (empty: none) and,
  // when buttons hold DoNotShowAgain, the check box starting in *doNotShowAgain's
  // state, which receives its final state. Returns the modal result of the button
  // pressed, 2 (Cancel) when the box was closed otherwise.
  virtual TModalResult MessageDlg(const std::string& Message, const std::string& Details,
                                  TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                                  const TTranslateProc& Translate, bool* DoNotShowAgain) = 0;
  // One-field input box; true and value updated when confirmed.
  virtual bool InputQuery(const std::string& Caption, const std::string& Prompt,
                          const TTranslateProc& Translate, std::string& Value) = 0;
  // Folder chooser starting at value; true and value updated when a folder was chosen.
  virtual bool SelectDirectory(const std::string& Caption, std::string& Value) = 0;
};

class TDialogs : public IDialogs {
 public:
  using TInject = velvorin::TInject<IPreferences, ILocalization, IDialogBoxes>;
  TDialogs(std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ILocalization> Localization,
           std::shared_ptr<IDialogBoxes> Boxes);
  ~TDialogs() override;

  TModalResult MessageBox(const std::string& Message, TMsgDlgType DialogType,
                          TMsgDlgButtons Buttons) override;
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType DialogType,
                          TQDLMsgDlgButtons Buttons) override;
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType DialogType,
                          TQDLMsgDlgButtons Buttons, TPreferencesEntry Preference) override;
  TModalResult NotificationBox(const std::string& Message, const std::string& Details,
                               TMsgDlgType DialogType, TMsgDlgButtons Buttons) override;
  TModalResult NotificationBox(const std::string& Message, const std::string& Details,
                               TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons) override;
  TModalResult NotificationBox(const std::string& Message, const std::string& Details,
                               TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                               TPreferencesEntry Preference) override;
  TModalResult NotificationBox(const std::string& Message, const std::string& Details,
                               TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                               bool& DoNotShowAgain) override;
  bool InputQuery(const std::string& Caption, const std::string& Prompt,
                  std::string& Value) override;
  bool SelectDirectory(const std::string& Caption, std::string& Value) override;

  // The standard vocabulary in the control set's terms.
  static TQDLMsgDlgType ToQDL(TMsgDlgType DialogType);
  static TQDLMsgDlgButtons ToQDL(TMsgDlgButtons Buttons);
  // Results that confirm a box: OK, Ignore, Yes, Continue, All, Yes to all.
  static bool IsConfirming(TModalResult Result);
  // The translation of the living service, or the text itself.
  static std::string Translate(const std::string& Text);

 private:
  TModalResult Show(const std::string& Message, const std::string& Details,
                    TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons, bool* DoNotShowAgain);
  TModalResult ShowSwitchable(const std::string& Message, const std::string& Details,
                              TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                              TPreferencesEntry Preference);

  static std::atomic<TDialogs*> GInstance;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDialogBoxes> FBoxes;
};

}  // namespace velvorin
