#pragma once
// The feedback window: free text, feedback or a problem report, handed to the
// command that sends it. Nothing goes out unless the user agrees here that the text,
// the program's version and the system name are sent.
#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/DialogForm.h"

namespace velvorin {

class TQDLCheckBox;
class TQDLHtmlLabel;
class TQDLLabel;
class TQDLMemo;
class TQDLRadioButton;

class TSendFeedbackForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 461, ClientHeight = 365;
  static constexpr int MaxLength = 32768;
  using TInject = velvorin::TInject<ILocalization, ICommandFactory>;
  TSendFeedbackForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<ICommandFactory> CommandFactory);

  std::unique_ptr<TCommandParameter> GetParameter() override;
  void UpdateSendButton();
  void Label2LinkClick();

  TQDLButton* SendBtn() const { return OKBtn(); }
  TQDLRadioButton* FeedbackBtn() const { return FFeedbackBtn; }
  TQDLRadioButton* ReportProblemBtn() const { return FReportProblemBtn; }
  TQDLMemo* Edit() const { return FEdit; }
  TQDLLabel* Placeholder() const { return FLabel3; }
  TQDLCheckBox* AgreeBox() const { return FAgreeBox; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::shared_ptr<ICommandFactory> FCommandFactory;
  TQDLRadioButton* FFeedbackBtn;
  TQDLRadioButton* FReportProblemBtn;
  TQDLMemo* FEdit;
  TQDLLabel* FLabel3;
  TQDLHtmlLabel* FLabel2;
  TQDLCheckBox* FAgreeBox;
};

}  // namespace velvorin
