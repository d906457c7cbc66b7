#pragma once
// The program's message boxes and input boxes, built in code from the set's controls.
// Sizes follow the average character size of the box's font; every caption passes
// the caller's translate function.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/interfaces/Dialogs.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace velvorin {

class TSvgImageList;

using TTranslateProc = std::function<std::string(const std::string&)>;

// The message image list (Confirmation, Information, Warning, Error); null shows the
// built-in message glyphs.
TSvgImageList* MessageImageList();
void SetMessageImageList(TSvgImageList* Images);

struct TDialogUnits {
  int X = 0;  // average character width
  int Y = 0;  // character height
};
TDialogUnits GetDialogUnits(const QFont& Font);

// Button name, caption and modal result of each button value.
const char* MsgDlgButtonName(TQDLMsgDlgBtn Button);
const char* MsgDlgButtonCaption(TQDLMsgDlgBtn Button);
TModalResult MsgDlgButtonResult(TQDLMsgDlgBtn Button);
const char* MsgDlgCaption(TQDLMsgDlgType Type);
int MsgDlgImageIndex(TQDLMsgDlgType Type);
TQDLMsgDlgButtons MapStandardButtons(TMsgDlgButtons Buttons);

class TMessageForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMessageForm(QWidget* Parent = nullptr);
  QLabel* Message = nullptr;
  QWidget* Frame = nullptr;
  QLabel* Details = nullptr;
  QCheckBox* DoNotShowAgain = nullptr;
  QPushButton* DefaultButton = nullptr;
  QPushButton* CancelButton = nullptr;
  // The buttons from left to right.
  std::vector<QPushButton*> Buttons() const;

 public slots:
  void reject() override;
};

// Builds a message box without showing it (the caller owns it).
TMessageForm* CreateMessageDialog(const std::string& Msg, const std::string& Details, TQDLMsgDlgType DlgType,
                                  TQDLMsgDlgButtons Buttons, std::optional<TQDLMsgDlgBtn> DefaultButton,
                                  const TTranslateProc& Translate, bool DoNotShowAgain);
// The default button for a button set: OK, else Yes, else Retry (possibly absent).
TQDLMsgDlgBtn DefaultButtonOf(TQDLMsgDlgButtons Buttons);

int MessageDlg(const std::string& Msg, TQDLMsgDlgType DlgType, TQDLMsgDlgButtons Buttons,
               const TTranslateProc& Translate);
int MessageDlgCheck(const std::string& Msg, TQDLMsgDlgType DlgType, TQDLMsgDlgButtons Buttons,
                    const TTranslateProc& Translate, bool& DoNotShowAgain);
int MessageDlgDetails(const std::string& Msg, const std::string& Details, TQDLMsgDlgType DlgType,
                      TQDLMsgDlgButtons Buttons, const TTranslateProc& Translate);
int MessageDlgDetailsCheck(const std::string& Msg, const std::string& Details, TQDLMsgDlgType DlgType,
                           TQDLMsgDlgButtons Buttons, const TTranslateProc& Translate, bool& DoNotShowAgain);
int MessageDlgStd(const std::string& Msg, TQDLMsgDlgType DlgType, TMsgDlgButtons Buttons,
                  const TTranslateProc& Translate);
int MessageDlgDetailsStd(const std::string& Msg, const std::string& Details, TQDLMsgDlgType DlgType,
                         TMsgDlgButtons Buttons, const TTranslateProc& Translate);

class TInputQueryForm : public QDialog {
  Q_OBJECT
 public:
  explicit TInputQueryForm(QWidget* Parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

// Builds an input box (the caller owns it); throws std::logic_error for no prompts or
// fewer values than prompts.
TInputQueryForm* CreateInputQueryForm(const std::string& Caption, const std::vector<std::string>& Prompts,
                                      const TTranslateProc& Translate, const std::vector<std::string>& Values);
bool InputQueryMulti(const std::string& Caption, const std::vector<std::string>& Prompts,
                     const TTranslateProc& Translate, std::vector<std::string>& Values);
bool InputQuery(const std::string& Caption, const std::string& Prompt, const TTranslateProc& Translate,
                std::string& Value);

}  // namespace velvorin
