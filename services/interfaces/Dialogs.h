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
  virtual TModalResult MessageBox(const std::string& message, TMsgDlgType dialogType,
                                  TMsgDlgButtons buttons) = 0;
  virtual TModalResult MessageBox(const std::string& message, TQDLMsgDlgType dialogType,
                                  TQDLMsgDlgButtons buttons) = 0;
  // A warning the user can switch off through the Boolean preference.
  virtual TModalResult MessageBox(const std::string& message, TQDLMsgDlgType dialogType,
                                  TQDLMsgDlgButtons buttons, TPreferencesEntry preference) = 0;
  virtual TModalResult NotificationBox(const std::string& message, const std::string& details,
                                       TMsgDlgType dialogType, TMsgDlgButtons buttons) = 0;
  virtual TModalResult NotificationBox(const std::string& message, const std::string& details,
                                       TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons) = 0;
  virtual TModalResult NotificationBox(const std::string& message, const std::string& details,
                                       TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons,
                                       TPreferencesEntry preference) = 0;
  virtual TModalResult NotificationBox(const std::string& message, const std::string& details,
                                       TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons,
                                       bool& doNotShowAgain) = 0;
  virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                          std::string& value) = 0;
  virtual bool SelectDirectory(const std::string& caption, std::string& value) = 0;
};

}  // namespace velvorin
