#pragma once
// How callers read the answers of Yes/No boxes.
#include <string>

#include "services/interfaces/Dialogs.h"

namespace velvorin {

// A Yes/No question agrees only on Yes: No, Escape and the window's close button keep
// things as they are.
inline bool AskYesNo(IDialogs& Dialogs, const std::string& Question) {
  return Dialogs.MessageBox(Question, TQDLMsgDlgType::Confirmation,
                            TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) == mrYes;
}

// The answer to a Yes/No warning the user can switch off agrees on Yes, and when the
// warning is switched off (no box is shown and the answer is mrNone).
inline bool AgreedToWarning(TModalResult Answer) { return Answer == mrYes || Answer == mrNone; }

}  // namespace velvorin
