#pragma once
// The message, input and folder boxes behind the dialogs service, built in code: a
// symbol-less message with an optional framed details text, an optional "Do not show
// again" check box and a row of the requested buttons in ascending order. Closes
// itself in unattended runs (platform/ui/ModalPolicy.h).
#include "services/Dialogs.h"

namespace velvorin {

class TDialogBoxes : public IDialogBoxes {
 public:
  // Button name, caption and modal result of each button value (0 for Help, which
  // does not close the box; DoNotShowAgain is the check box).
  struct TButtonInfo {
    const char* Name;
    const char* Caption;
    TModalResult Result;
  };
  static const TButtonInfo& ButtonInfo(TQDLMsgDlgBtn button);
  static const char* Caption(TQDLMsgDlgType dialogType);

  TModalResult MessageDlg(const std::string& message, const std::string& details,
                          TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons,
                          const TTranslateProc& translate, bool* doNotShowAgain) override;
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  const TTranslateProc& translate, std::string& value) override;
  bool SelectDirectory(const std::string& caption, std::string& value) override;
};

}  // namespace velvorin
