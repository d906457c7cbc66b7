// The feedback window: Send only with text and the user's agreement, the text sent
// trimmed, the reason, the length cap and the privacy link.
#include "ui/dialogs/SendFeedbackForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>

#include "commands/DialogCommands.h"
#include "commands/SendFeedbackCommand.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Memo.h"
#include "ui/controls/RadioButton.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// Records the name, options and parameter of each named command in three parallel vectors, so a
// test can inspect what the form asked for.
class TRecordingFactory : public ICommandFactory {
 public:
  void Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter> Parameter,
               TCommandOptions Options) override {
    FNames.push_back(CommandName);
    FOptions.push_back(Options);
    FParameters.push_back(std::move(Parameter));
  }
  // Action commands are neither run nor recorded.
  void Execute(bool, TCommandAction, TCommandOptions) override {}
  std::vector<std::string> GetExecuting() override { return {}; }
  std::vector<std::string> FNames;
  std::vector<TCommandOptions> FOptions;
  std::vector<std::unique_ptr<TCommandParameter>> FParameters;
};

class SendFeedbackFormTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::Application(); }
  // Hands every form in these tests the same recording factory.
  std::shared_ptr<TRecordingFactory> FFactory = std::make_shared<TRecordingFactory>();
};

TEST_F(SendFeedbackFormTest, SendNeedsTextAndAgreement) {
  TSendFeedbackForm form(nullptr, FFactory);
  EXPECT_EQ(form.SendBtn()->text(), QStringLiteral("Send"));
  // Send starts disabled because the memo is empty and agreement has not been given.
  EXPECT_FALSE(form.SendBtn()->isEnabled());
  EXPECT_TRUE(form.FeedbackBtn()->isChecked());
  form.Edit()->setPlainText(QStringLiteral("  \n\t "));
  form.AgreeBox()->setChecked(true);
  // Text made only of spaces, newlines and tabs counts as empty.
  EXPECT_FALSE(form.SendBtn()->isEnabled()) << "blanks are no message";
  // Sending a focus-out event directly mimics the user leaving the memo.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(form.Edit(), &out);
  EXPECT_FALSE(form.Placeholder()->isHidden()) << "leaving a blank memo shows the placeholder";
  form.Edit()->setPlainText(QStringLiteral("  The brush  lags \n"));
  // Non-blank text together with agreement enables Send.
  EXPECT_TRUE(form.SendBtn()->isEnabled());
  form.AgreeBox()->setChecked(false);
  EXPECT_FALSE(form.SendBtn()->isEnabled()) << "nothing goes out without the user's agreement";
  form.AgreeBox()->setChecked(true);
  form.ReportProblemBtn()->setChecked(true);
  const auto parameter = form.GetParameter();
  const auto& p = dynamic_cast<TSendFeedbackCommandParameter&>(*parameter);
  // Leading and trailing whitespace is trimmed, but the double space inside the text is kept.
  EXPECT_EQ(p.FContent, "The brush  lags");
  // The checked radio button decides the reason.
  EXPECT_EQ(p.FReason, TSendFeedbackReason::Problem);
  EXPECT_TRUE(p.FAgreed);
}

TEST_F(SendFeedbackFormTest, TheMemoHoldsAtMostItsLength) {
  TSendFeedbackForm form(nullptr, FFactory);
  // Text longer than MaxLength is cut back to exactly MaxLength characters.
  form.Edit()->setPlainText(QString(TSendFeedbackForm::MaxLength + 100, u'a'));
  EXPECT_EQ(form.Edit()->toPlainText().size(), TSendFeedbackForm::MaxLength);
}

TEST_F(SendFeedbackFormTest, ThePrivacyLinkOpensThePrivacyStatement) {
  TSendFeedbackForm form(nullptr, FFactory);
  form.Edit()->setPlainText(QStringLiteral("kept"));
  form.Label2LinkClick();
  ASSERT_EQ(FFactory->FNames.size(), 1u);
  EXPECT_EQ(FFactory->FNames[0], "ShowWebsite");
  // The website command is allowed to run even while user interaction is blocked, since the
  // feedback window itself may be modal.
  EXPECT_TRUE(FFactory->FOptions[0].Contains(TCommandOption::IgnoreBlockedUserInteraction));
  EXPECT_EQ(dynamic_cast<TShowWebsiteCommandParameter&>(*FFactory->FParameters[0]).FSite, TShowWebsiteSite::Privacy);
  // Opening the link leaves the typed text untouched.
  EXPECT_EQ(form.Edit()->toPlainText(), QStringLiteral("kept"));
}

}  // namespace
}  // namespace velvorin
