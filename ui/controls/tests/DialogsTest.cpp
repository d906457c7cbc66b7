/*
 * Tests the message and input dialogs. It checks the button order, default and cancel buttons a
 * form derives from its button set, the captions passed through the translation function, the
 * modal result of each way of closing, the do-not-show-again check box, the width limits and the
 * input query form. MessageDlg and InputQuery block in a modal loop, so each call is answered by a
 * callback queued beforehand with OnNextBox.
 */
#include "ui/controls/Dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/tests/Input.h"

namespace velvorin {
namespace {

using B = TQDLMsgDlgBtn;

// Translation function that returns its text unchanged, so the asserted strings are the source
// strings.
std::string Identity(const std::string& S) { return S; }

class DialogsTest : public ::testing::Test {
 protected:
  // The boxes wait for the test's own keys and clicks; the delay only ends a box that
  // a failed step left open.
  void SetUp() override {
    testing::TestApplication();
    qputenv("VELVORIN_AUTO_DISMISS", "3000");
  }
  void TearDown() override { qunsetenv("VELVORIN_AUTO_DISMISS"); }

  // Collects the object names of the form's buttons, in the order Buttons returns them.
  static std::vector<QString> Names(const TMessageForm& Form) {
    std::vector<QString> names;
    for (QPushButton* b : Form.Buttons()) names.push_back(b->objectName());
    return names;
  }
  // Runs fn on the box that opens next, before it would close itself.
  static void OnNextBox(std::function<void(QDialog*)> Fn) {
    // A zero-delay single shot runs once the modal loop processes events, after the box is shown,
    // so activeModalWidget is the new box. If no dialog is modal at that moment, Fn is not called.
    QTimer::singleShot(0, [Fn] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) Fn(d);
    });
  }
};

TEST_F(DialogsTest, ButtonOrderDefaultAndCancel) {
  const struct {
    TQDLMsgDlgButtons Buttons;
    std::vector<QString> Order;
    const char* Default;
    const char* Cancel;
  } cases[] = {
      {{B::Yes, B::No, B::Cancel}, {"Yes", "No", "Cancel"}, "Yes", "Cancel"},
      {{B::Cancel, B::OK}, {"OK", "Cancel"}, "OK", "Cancel"},
      {{B::No, B::Yes}, {"Yes", "No"}, "Yes", "No"},
      {{B::Help}, {"Help"}, nullptr, nullptr},
      {{B::Abort, B::Retry, B::Ignore}, {"Abort", "Retry", "Ignore"}, "Retry", nullptr},
      {{B::Group, B::GroupAndContents, B::Cancel}, {"Group", "GroupAndContents", "Cancel"}, nullptr, "Cancel"},
  };
  // Whatever order the set lists its buttons in, they show in a fixed order: OK before Cancel, Yes
  // before No. In these cases DefaultButtonOf picks Yes, OK or Retry. The cancel button is Cancel,
  // or No when there is no Cancel. Help alone and the group choices have no default.
  for (const auto& c : cases) {
    std::unique_ptr<TMessageForm> form(CreateMessageDialog("Save changes?", {}, TQDLMsgDlgType::Confirmation, c.Buttons,
                                                           DefaultButtonOf(c.Buttons), Identity, false));
    form->show();
    EXPECT_EQ(Names(*form), c.Order);
    EXPECT_EQ(form->DefaultButton ? form->DefaultButton->objectName() : QString(), QString::fromLatin1(c.Default));
    EXPECT_EQ(form->CancelButton ? form->CancelButton->objectName() : QString(), QString::fromLatin1(c.Cancel));
  }
}

TEST_F(DialogsTest, CaptionsAndResults) {
  std::unique_ptr<TMessageForm> form(CreateMessageDialog("m", {}, TQDLMsgDlgType::Warning, {B::YesToAll, B::NoToAll, B::Close},
                                                         std::nullopt, [](const std::string& S) { return "[" + S + "]"; }, false));
  // The translator wraps every text in brackets, which shows that the title and the button
  // captions, accelerator included, pass through it.
  EXPECT_EQ(form->windowTitle(), QStringLiteral("[Warning]"));
  EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("YesToAll"))->text(), QStringLiteral("[Yes to &All]"));
  const struct {
    B Button;
    TModalResult Result;
  } results[] = {{B::Yes, 6}, {B::No, 7}, {B::OK, 1}, {B::Abort, 3}, {B::Retry, 4}, {B::Ignore, 5}, {B::All, 12},
                 {B::NoToAll, 13}, {B::YesToAll, 14}, {B::Help, 0}, {B::Close, 8}, {B::Append, 100}, {B::Group, 101},
                 {B::GroupAndContents, 102}, {B::Cancel, 2}};
  // Help answers 0, and the custom Append, Group and GroupAndContents buttons answer 100, 101 and
  // 102.
  for (const auto& r : results) EXPECT_EQ(MsgDlgButtonResult(r.Button), r.Result) << MsgDlgButtonName(r.Button);
}

// Escape and the title bar's close button cancel, or answer No on a question without
// Cancel; neither answers 0, which callers read as a warning switched off.
TEST_F(DialogsTest, EscapeEnterCloseAndClicks) {
  const std::function<void(QDialog*)> escape = [](QDialog* D) { testing::SendKey(D, Qt::Key_Escape); };
  const std::function<void(QDialog*)> enter = [](QDialog* D) { testing::SendKey(D, Qt::Key_Return); };
  const std::function<void(QDialog*)> close = [](QDialog* D) { D->close(); };
  const std::function<void(QDialog*)> clickNo = [](QDialog* D) {
    D->findChild<QPushButton*>(QStringLiteral("No"))->click();
  };
  const struct {
    const char* Name;
    std::function<void(QDialog*)> Answer;
    TQDLMsgDlgButtons Buttons;
    TModalResult Result;
  } cases[] = {
      {"Escape", escape, {B::Yes, B::No, B::Cancel}, mrCancel},
      {"Enter", enter, {B::Yes, B::No, B::Cancel}, mrYes},
      {"close button", close, {B::Yes, B::No, B::Cancel}, mrCancel},
      {"No", clickNo, {B::Yes, B::No}, mrNo},
      {"Escape without Cancel", escape, {B::Yes, B::No}, mrNo},
      {"close button without Cancel", close, {B::Yes, B::No}, mrNo},
      {"close button on OK", close, {B::OK}, mrCancel},
  };
  for (const auto& c : cases) {
    // The answer is queued before MessageDlg so that it runs inside that call's modal loop.
    OnNextBox(c.Answer);
    EXPECT_EQ(MessageDlg("Replace?", TQDLMsgDlgType::Confirmation, c.Buttons, Identity), c.Result) << c.Name;
  }
  // Help does not close the box; Escape then does.
  OnNextBox([](QDialog* D) {
    D->findChild<QPushButton*>(QStringLiteral("Help"))->click();
    EXPECT_TRUE(D->isVisible());
    testing::SendKey(D, Qt::Key_Escape);
  });
  // With only Help offered, Escape still yields mrCancel rather than 0.
  EXPECT_EQ(MessageDlg("Help?", TQDLMsgDlgType::Information, {B::Help}, Identity), mrCancel);
}

TEST_F(DialogsTest, DoNotShowAgainIsReturnedEvenWhenCancelled) {
  bool doNotShow = false;
  OnNextBox([](QDialog* D) {
    auto* check = D->findChild<QCheckBox*>(QStringLiteral("DoNotShowAgain"));
    ASSERT_NE(check, nullptr);
    check->setChecked(true);
    testing::SendKey(D, Qt::Key_Escape);
  });
  EXPECT_EQ(MessageDlgCheck("Layer is locked", TQDLMsgDlgType::Warning, {B::OK, B::DoNotShowAgain}, Identity, doNotShow),
            mrCancel);
  EXPECT_TRUE(doNotShow);
  // Passing true as the last argument starts the box checked. The check box sits to the left of
  // the first button.
  std::unique_ptr<TMessageForm> form(CreateMessageDialog("m", {}, TQDLMsgDlgType::Warning, {B::OK, B::DoNotShowAgain},
                                                         B::OK, Identity, true));
  form->show();
  EXPECT_TRUE(form->DoNotShowAgain->isChecked());
  EXPECT_LT(form->DoNotShowAgain->x(), form->Buttons().front()->x());
}

TEST_F(DialogsTest, WidthLimits) {
  QFont font;
  // Limits are in dialog units of the form's font, where 250 horizontal units is 250 * u.X / 4
  // pixels. A short message stays narrower than that, and a 600-character line is capped at it. A
  // form with details uses the 300-unit limit, shows the details text and gains an Image child.
  const TDialogUnits u = GetDialogUnits(TMessageForm().font());
  const std::string longText(600, 'w');
  std::unique_ptr<TMessageForm> plain(CreateMessageDialog("Short", {}, TQDLMsgDlgType::Information, {B::OK}, B::OK, Identity, false));
  std::unique_ptr<TMessageForm> wide(CreateMessageDialog(longText, {}, TQDLMsgDlgType::Information, {B::OK}, B::OK, Identity, false));
  std::unique_ptr<TMessageForm> details(CreateMessageDialog("Short", "Line 1\nLine 2", TQDLMsgDlgType::Error, {B::OK}, B::OK, Identity, false));
  EXPECT_LT(plain->width(), 250 * u.X / 4);
  EXPECT_EQ(wide->width(), 250 * u.X / 4);
  EXPECT_EQ(details->width(), 300 * u.X / 4);
  ASSERT_NE(details->Details, nullptr);
  EXPECT_EQ(details->Details->text(), QStringLiteral("Line 1\nLine 2"));
  EXPECT_NE(details->findChild<QWidget*>(QStringLiteral("Image")), nullptr);
  EXPECT_TRUE(plain->objectName().startsWith(QStringLiteral("TQDLMessageDialogForm")));
}

TEST_F(DialogsTest, InputQuery) {
  // Prompts and values must pair one to one, and at least one prompt is needed; otherwise a
  // logic_error is thrown. A prompt that begins with \x01 drops the marker and gets a password
  // field. A prompt of \x01 alone keeps its text and gets a normal field.
  EXPECT_THROW(CreateInputQueryForm("c", {"a", "b"}, Identity, {"x"}), std::logic_error);
  EXPECT_THROW(CreateInputQueryForm("c", {}, Identity, {}), std::logic_error);
  std::unique_ptr<TInputQueryForm> form(CreateInputQueryForm("Login", {"Name", "\x01Password", "\x01"}, Identity, {"me", "", ""}));
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Prompt1"))->text(), QStringLiteral("Password"));
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Edit1"))->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Prompt2"))->text(), QStringLiteral("\x01"));
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Edit2"))->echoMode(), QLineEdit::Normal);
  form->show();
  // OK sits to the right of Cancel and is the default button.
  EXPECT_GT(form->findChild<QPushButton*>(QStringLiteral("OK"))->x(),
            form->findChild<QPushButton*>(QStringLiteral("Cancel"))->x());
  EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("OK"))->isDefault());
  form.reset();
  std::string value = "Layer 1";
  // On OK, InputQuery writes the edited text back and returns true. On Escape it returns false and
  // leaves the value as it was.
  OnNextBox([](QDialog* D) {
    D->findChild<QLineEdit*>(QStringLiteral("Edit0"))->setText(QStringLiteral("Background"));
    D->findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  EXPECT_TRUE(InputQuery("Rename", "Name", Identity, value));
  EXPECT_EQ(value, "Background");
  OnNextBox([](QDialog* D) { testing::SendKey(D, Qt::Key_Escape); });
  EXPECT_FALSE(InputQuery("Rename", "Name", Identity, value));
  EXPECT_EQ(value, "Background");
}

}  // namespace
}  // namespace velvorin
