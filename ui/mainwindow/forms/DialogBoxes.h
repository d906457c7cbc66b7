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
  static const TButtonInfo& ButtonInfo(TQDLMsgDlgBtn Button);
  static const char* Caption(TQDLMsgDlgType DialogType);

  TModalResult MessageDlg(const std::string& Message, const std::string& Details,
                          TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                          const TTranslateProc& Translate, bool* DoNotShowAgain) override;
  bool InputQuery(const std::string& Caption, const std::string& Prompt,
                  const TTranslateProc& Translate, std::string& Value) override;
  bool SelectDirectory(const std::string& Caption, std::string& Value) override;
};

}  // namespace velvorin
