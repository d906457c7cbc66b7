#pragma once
// Message, notification, input and folder boxes that may be called from any thread
// and always run on the main thread.
//
// The control set's box vocabulary (TQDLMsgDlgType, TQDLMsgDlgBtn) is declared here,
// below the control set, so this service can name it; the control set uses these.
#include <string>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "platform/MsgDlg.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

enum class TQDLMsgDlgType { Warning, Error, Information, Confirmation };
VELVORIN_ENUM_NAMES(TQDLMsgDlgType, "Warning", "Error", "Information", "Confirmation");

enum class TQDLMsgDlgBtn {
  Yes,
  No,
  OK,
  Abort,
  Retry,
  Ignore,
  All,
  NoToAll,
  YesToAll,
  Help,
  Close,
  Append,
  Group,
  GroupAndContents,
  Cancel,
  DoNotShowAgain
};
VELVORIN_ENUM_NAMES(TQDLMsgDlgBtn, "Yes", "No", "OK", "Abort", "Retry", "Ignore", "All",
                    "NoToAll", "YesToAll", "Help", "Close", "Append", "Group",
                    "GroupAndContents", "Cancel", "DoNotShowAgain");
using TQDLMsgDlgButtons = TEnumSet<TQDLMsgDlgBtn>;

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  virtual TModalResult MessageBox(const std::string& Message, TMsgDlgType DialogType,
                                  TMsgDlgButtons Buttons) = 0;
  virtual TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType DialogType,
                                  TQDLMsgDlgButtons Buttons) = 0;
  // A warning the user can switch off through the Boolean preference.
  virtual TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType DialogType,
                                  TQDLMsgDlgButtons Buttons, TPreferencesEntry Preference) = 0;
  virtual TModalResult NotificationBox(const std::string& Message, const std::string& Details,
                                       TMsgDlgType DialogType, TMsgDlgButtons Buttons) = 0;
  virtual TModalResult NotificationBox(const std::string& Message, const std::string& Details,
                                       TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons) = 0;
  virtual TModalResult NotificationBox(const std::string& Message, const std::string& Details,
                                       TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                                       TPreferencesEntry Preference) = 0;
  virtual TModalResult NotificationBox(const std::string& Message, const std::string& Details,
                                       TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                                       bool& DoNotShowAgain) = 0;
  virtual bool InputQuery(const std::string& Caption, const std::string& Prompt,
                          std::string& Value) = 0;
  virtual bool SelectDirectory(const std::string& Caption, std::string& Value) = 0;
};

}  // namespace velvorin
