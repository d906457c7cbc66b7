/*
 * Builds the feedback dialog and turns its state into the parameter for the send command. Two
 * exclusive radio buttons pick feedback or a problem report, a memo holds the text, and a checkbox
 * records the user's agreement. A grey placeholder label sits inside the memo and is hidden while
 * the memo has focus. The Send button is enabled only when the trimmed text is non-empty and the
 * agreement is checked. The privacy link runs the show-website command through the command
 * factory.
 */
#include "ui/dialogs/SendFeedbackForm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>

#include "commands/SendFeedbackCommand.h"
#include "commands/DialogCommands.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Memo.h"
#include "ui/controls/RadioButton.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {
constexpr const char* PrivacyText =
    "Your feedback should not contain any personal information (name, address, etc.). You acknowledge that any "
    "personal data collected here will be processed in accordance with our <a href=\"\">Privacy Statement</a>.";
}  // namespace

TSendFeedbackForm::TSendFeedbackForm(std::shared_ptr<ILocalization> Localization,
                                     std::shared_ptr<ICommandFactory> CommandFactory)
    : TCommandDialogForm("SendFeedbackForm", "Send Feedback", ClientWidth, ClientHeight, std::move(Localization)),
      FCommandFactory(std::move(CommandFactory)) {
  OKBtn()->setObjectName(QStringLiteral("SendBtn"));
  OKBtn()->setText(QStringLiteral("Send"));
  // The content column runs from the left margin to a margin short of the button column, and every
  // row below uses this width.
  const int width = ButtonLeft(ClientWidth) - 2 * Margin;
  auto* label1 = Place(new TQDLLabel(QStringLiteral("Let us know what we can do to improve."), this), "Label1", Margin,
                       Margin, width);
  FFeedbackBtn = Place(new TQDLRadioButton(QStringLiteral("Give feedback"), this), "FeedbackBtn", Margin, 34, 140);
  FReportProblemBtn =
      Place(new TQDLRadioButton(QStringLiteral("Report a problem"), this), "ReportProblemBtn", Margin + 150, 34, 160);
  // The group is parented to the form and makes the two radio buttons exclusive, so exactly one
  // reason stays checked once a default is set.
  auto* reasons = new QButtonGroup(this);
  reasons->addButton(FFeedbackBtn);
  reasons->addButton(FReportProblemBtn);
  FFeedbackBtn->setChecked(true);
  (void)label1;

  FLabel2 = new TQDLHtmlLabel(this);
  FLabel2->setObjectName(QStringLiteral("Label2"));
  FLabel2->SetWordWrap(true);
  FLabel2->SetText(QString::fromLatin1(PrivacyText));
  FLabel2->SetOnLinkClick([this](TQDLHtmlLabel*, const QString&) { Label2LinkClick(); });
  FAgreeBox = new TQDLCheckBox(QStringLiteral("I agree to send it with the version and system name"), this);
  FAgreeBox->setObjectName(QStringLiteral("AgreeBox"));
  FEdit = new TQDLMemo(this);
  FEdit->setObjectName(QStringLiteral("Edit"));
  // Parenting the label to the memo's viewport draws it inside the text area at (4,4). Disabling
  // it greys it, and mouse transparency lets clicks pass through to the memo underneath.
  FLabel3 = new TQDLLabel(QStringLiteral("Describe your problem or feedback"), FEdit->viewport());
  FLabel3->setObjectName(QStringLiteral("Label3"));
  FLabel3->move(4, 4);
  FLabel3->SetAutoWidth(true);
  FLabel3->setEnabled(false);
  FLabel3->setAttribute(Qt::WA_TransparentForMouseEvents);
  FinishSetup();

  // The privacy text takes the height its words need at the label's width.
  const QRect needed = FLabel2->fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap,
                                                          FLabel2->StrippedText());
  // Four pixels of slack are added to the measured height.
  const int privacyHeight = needed.height() + 4;
  // The layout is stacked from the bottom up: the privacy text is anchored to the bottom margin,
  // the agreement box sits 6 px above it, and the memo fills from y 62 down to 8 px above the box.
  FLabel2->setGeometry(Margin, ClientHeight - Margin - privacyHeight, width, privacyHeight);
  FAgreeBox->setGeometry(Margin, FLabel2->y() - RowHeight - 6, width, RowHeight);
  FEdit->setGeometry(Margin, 62, width, FAgreeBox->y() - 8 - 62);

  // The filter on the memo drives the placeholder; see eventFilter.
  FEdit->installEventFilter(this);
  connect(FEdit, &QPlainTextEdit::textChanged, this, [this] {
    // The memo holds at most MaxLength characters, however the text arrived.
    if (FEdit->toPlainText().size() > MaxLength) {
      // setPlainText resets the cursor, so a copy is taken first and then moved to the end of the
      // cut text. The nested textChanged fired by setPlainText finds at most MaxLength characters
      // and does not cut again. For example, pasting 32770 characters leaves 32768.
      QTextCursor cursor = FEdit->textCursor();
      FEdit->setPlainText(FEdit->toPlainText().left(MaxLength));
      cursor.setPosition(MaxLength);
      FEdit->setTextCursor(cursor);
    }
    UpdateSendButton();
  });
  connect(FAgreeBox, &QCheckBox::toggled, this, [this] { UpdateSendButton(); });
  // This sets the initial state; with an empty memo, Send starts disabled.
  UpdateSendButton();
}

// Focus-in hides the placeholder. On focus-out it comes back only if the text trims to nothing.
// The base filter's result is returned, so events are never swallowed here.
bool TSendFeedbackForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FEdit) {
    if (Event->type() == QEvent::FocusIn) FLabel3->hide();
    if (Event->type() == QEvent::FocusOut) {
      UpdateSendButton();
      FLabel3->setVisible(TrimmedFeedback(FEdit->toPlainText().toStdString()).empty());
    }
  }
  return TCommandDialogForm::eventFilter(Watched, Event);
}

void TSendFeedbackForm::UpdateSendButton() {
  // Sent only with text and the user's agreement.
  OKBtn()->setEnabled(!TrimmedFeedback(FEdit->toPlainText().toStdString()).empty() && FAgreeBox->isChecked());
}

void TSendFeedbackForm::Label2LinkClick() {
  // Without a command factory, clicking the link does nothing.
  if (!FCommandFactory) return;
  FCommandFactory->Execute(CommandNameText(TCommandName::ShowWebsite),
                           std::make_unique<TShowWebsiteCommandParameter>(TShowWebsiteSite::Privacy),
                           TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction});
}

std::unique_ptr<TCommandParameter> TSendFeedbackForm::GetParameter() {
  // When the feedback button is not checked, the reason is Problem. The text goes through the same
  // trimming that enables Send.
  return std::make_unique<TSendFeedbackCommandParameter>(
      FFeedbackBtn->isChecked() ? TSendFeedbackReason::Feedback : TSendFeedbackReason::Problem,
      TrimmedFeedback(FEdit->toPlainText().toStdString()), FAgreeBox->isChecked());
}

}  // namespace velvorin
