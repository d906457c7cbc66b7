#pragma once
// The message, input and folder boxes behind the dialogs service: the control set's
// message box (symbol, message, framed details, "Do not show again", the requested
// buttons) and input box, plus the folder chooser. Closes itself in unattended runs
// (platform/ui/ModalPolicy.h).
#include "services/Dialogs.h"

namespace velvorin {

class TDialogBoxes : public IDialogBoxes {
 public:
  // Escape answers the box's cancelling button (Cancel, else No, else OK); closing
  // the window otherwise answers Cancel.
  TModalResult MessageDlg(const std::string& Message, const std::string& Details,
                          TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                          const TTranslateProc& Translate, bool* DoNotShowAgain) override;
  bool InputQuery(const std::string& Caption, const std::string& Prompt,
                  const TTranslateProc& Translate, std::string& Value) override;
  bool SelectDirectory(const std::string& Caption, std::string& Value) override;
};

}  // namespace velvorin
