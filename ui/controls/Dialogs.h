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
void SetMessageImageList(TSvgImageList* images);

struct TDialogUnits {
  int X = 0;  // average character width
  int Y = 0;  // character height
};
TDialogUnits GetDialogUnits(const QFont& font);

// Button name, caption and modal result of each button value.
const char* MsgDlgButtonName(TQDLMsgDlgBtn button);
const char* MsgDlgButtonCaption(TQDLMsgDlgBtn button);
TModalResult MsgDlgButtonResult(TQDLMsgDlgBtn button);
const char* MsgDlgCaption(TQDLMsgDlgType type);
int MsgDlgImageIndex(TQDLMsgDlgType type);
TQDLMsgDlgButtons MapStandardButtons(TMsgDlgButtons buttons);

class TMessageForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMessageForm(QWidget* parent = nullptr);
  QLabel* Message = nullptr;
  QWidget* Frame = nullptr;
  QLabel* Details = nullptr;
  QCheckBox* DoNotShowAgain = nullptr;
  QPushButton* DefaultButton = nullptr;
  QPushButton* CancelButton = nullptr;
  // The buttons from left to right.
  std::vector<QPushButton*> Buttons() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Builds a message box without showing it (the caller owns it).
TMessageForm* CreateMessageDialog(const std::string& msg, const std::string& details, TQDLMsgDlgType dlgType,
                                  TQDLMsgDlgButtons buttons, std::optional<TQDLMsgDlgBtn> defaultButton,
                                  const TTranslateProc& translate, bool doNotShowAgain);
// The default button for a button set: OK, else Yes, else Retry (possibly absent).
TQDLMsgDlgBtn DefaultButtonOf(TQDLMsgDlgButtons buttons);

int MessageDlg(const std::string& msg, TQDLMsgDlgType dlgType, TQDLMsgDlgButtons buttons,
               const TTranslateProc& translate);
int MessageDlgCheck(const std::string& msg, TQDLMsgDlgType dlgType, TQDLMsgDlgButtons buttons,
                    const TTranslateProc& translate, bool& doNotShowAgain);
int MessageDlgDetails(const std::string& msg, const std::string& details, TQDLMsgDlgType dlgType,
                      TQDLMsgDlgButtons buttons, const TTranslateProc& translate);
int MessageDlgDetailsCheck(const std::string& msg, const std::string& details, TQDLMsgDlgType dlgType,
                           TQDLMsgDlgButtons buttons, const TTranslateProc& translate, bool& doNotShowAgain);
int MessageDlgStd(const std::string& msg, TQDLMsgDlgType dlgType, TMsgDlgButtons buttons,
                  const TTranslateProc& translate);
int MessageDlgDetailsStd(const std::string& msg, const std::string& details, TQDLMsgDlgType dlgType,
                         TMsgDlgButtons buttons, const TTranslateProc& translate);

class TInputQueryForm : public QDialog {
  Q_OBJECT
 public:
  explicit TInputQueryForm(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Builds an input box (the caller owns it); throws std::logic_error for no prompts or
// fewer values than prompts.
TInputQueryForm* CreateInputQueryForm(const std::string& caption, const std::vector<std::string>& prompts,
                                      const TTranslateProc& translate, const std::vector<std::string>& values);
bool InputQueryMulti(const std::string& caption, const std::vector<std::string>& prompts,
                     const TTranslateProc& translate, std::vector<std::string>& values);
bool InputQuery(const std::string& caption, const std::string& prompt, const TTranslateProc& translate,
                std::string& value);

}  // namespace velvorin
