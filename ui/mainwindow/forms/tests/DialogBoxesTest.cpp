// The dialogs service with its real boxes: every kind of box, answered by pressing
// one of its buttons, and the interaction blocking around a real modal window.
#include "testing/QuietInteraction.h"
#include "ui/mainwindow/forms/DialogBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QKeyEvent>
#include <atomic>
#include <functional>
#include <thread>

#include "platform/Thread.h"
#include "platform/ui/QtApplication.h"
#include "ui/mainwindow/forms/tests/FormsApplication.h"
#include "platform/ui/QtModalMonitor.h"
#include "services/Dialogs.h"
#include "services/Preferences.h"
#include "services/UserInteraction.h"
#include "ui/controls/Dialogs.h"

namespace velvorin {
namespace {

// Returns the shared forms application; SetUp calls it so an application exists before any box.
TQtApplication& Application() { return testing::FormsApplication(); }

// Boxes wait for the tests' own hand in this file.
class DialogBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    qputenv("VELVORIN_AUTO_DISMISS", "-1");
  }
  // The variable is removed after each test so the setting does not carry into other tests in the
  // same process.
  void TearDown() override { qunsetenv("VELVORIN_AUTO_DISMISS"); }
  // Runs act on the modal window as soon as it is up.
  void WhenShown(std::function<void(QWidget*)> Act) {
    // The poll holds a shared pointer to itself, so it survives each rescheduled timer shot.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [Act, poll] {
      if (QWidget* modal = QApplication::activeModalWidget())
        Act(modal);
      else
        QTimer::singleShot(5, *poll);
    };
    // A 0 ms shot runs once events are processed, which happens inside the box's modal loop after
    // the test calls the blocking box. Until a modal widget exists, the poll retries every 5 ms.
    QTimer::singleShot(0, *poll);
  }
  void Press(const QString& Button, bool Tick = false) {
    WhenShown([Button, Tick](QWidget* Box) {
      // With Tick set, the "DoNotShowAgain" box is ticked before the button named Button is
      // clicked; both are found by object name.
      if (Tick) Box->findChild<QCheckBox*>(QStringLiteral("DoNotShowAgain"))->setChecked(true);
      Box->findChild<QPushButton*>(Button)->click();
    });
  }
  std::shared_ptr<TPreferences> FPreferences = std::make_shared<TPreferences>();
  std::shared_ptr<TDialogs> FDialogs =
      std::make_shared<TDialogs>(FPreferences, nullptr, std::make_shared<TDialogBoxes>());
};

TEST_F(DialogBoxesTest, EveryButtonAnswersWithItsModalResult) {
  TDialogBoxes boxes;
  // The loop covers every button enumerator except the last, and Help is added to each box
  // alongside the button under test.
  for (size_t i = 0; i < EnumCount<TQDLMsgDlgBtn>() - 1; ++i) {
    const auto button = static_cast<TQDLMsgDlgBtn>(i);
    if (button == TQDLMsgDlgBtn::Help) continue;  // does not close the box
    // Press is queued before MessageDlg, which blocks until the box closes.
    Press(QString::fromLatin1(MsgDlgButtonName(button)));
    const TModalResult result = boxes.MessageDlg("Question", {}, TQDLMsgDlgType::Confirmation,
                                                 TQDLMsgDlgButtons{button, TQDLMsgDlgBtn::Help},
                                                 [](const std::string& S) { return S; }, nullptr);
    EXPECT_EQ(result, MsgDlgButtonResult(button)) << EnumName(button);
  }
  EXPECT_EQ(MsgDlgButtonResult(TQDLMsgDlgBtn::GroupAndContents), 102);
}

TEST_F(DialogBoxesTest, ServiceShowsEachKindOfBox) {
  QString caption, details, checkText;
  bool symbol = false;
  std::vector<QString> buttons;
  // Records the caption, the details, the button names and whether a symbol widget exists, then
  // answers Yes.
  WhenShown([&](QWidget* Box) {
    caption = Box->windowTitle();
    details = Box->findChild<QLabel*>(QStringLiteral("Details"))->text();
    for (auto* b : static_cast<TMessageForm*>(Box)->Buttons()) buttons.push_back(b->objectName());
    symbol = Box->findChild<QWidget*>(QStringLiteral("Image")) != nullptr;
    Box->findChild<QPushButton*>(QStringLiteral("Yes"))->click();
  });
  EXPECT_EQ(FDialogs->NotificationBox("Replace?", "It exists.", TMsgDlgType::Confirmation,
                                      TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}),
            mrYes);
  // A Confirmation box takes "Confirm" as its caption.
  EXPECT_EQ(caption, QStringLiteral("Confirm"));
  EXPECT_EQ(details, QStringLiteral("It exists."));
  EXPECT_EQ(buttons, (std::vector<QString>{"Yes", "No", "Cancel"}));  // ascending order
  EXPECT_TRUE(symbol) << "the box shows its kind's symbol";

  Press(QStringLiteral("OK"));
  EXPECT_EQ(FDialogs->MessageBox("Done", TMsgDlgType::Information, TMsgDlgButtons{TMsgDlgBtn::OK}), mrOk);
  Press(QStringLiteral("Retry"));
  EXPECT_EQ(FDialogs->MessageBox("Again?", TQDLMsgDlgType::Error,
                                 TQDLMsgDlgButtons{TQDLMsgDlgBtn::Retry, TQDLMsgDlgBtn::Abort}),
            mrRetry);
  Press(QStringLiteral("Close"));
  EXPECT_EQ(FDialogs->NotificationBox("Note", "More", TQDLMsgDlgType::Information,
                                      TQDLMsgDlgButtons{TQDLMsgDlgBtn::Close}),
            mrClose);

  // Closing the window answers Cancel; Escape answers as the cancelling button does.
  WhenShown([](QWidget* Box) { static_cast<QDialog*>(Box)->reject(); });
  // reject answers mrCancel even though the box offers only OK.
  EXPECT_EQ(FDialogs->MessageBox("Close me", TQDLMsgDlgType::Warning, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK}),
            mrCancel);
  const auto escape = [](QWidget* Box) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Box, &key);
  };
  // Without a Cancel button, Escape answers No.
  WhenShown(escape);
  EXPECT_EQ(FDialogs->MessageBox("Keep it?", TQDLMsgDlgType::Confirmation,
                                 TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}),
            mrNo);
  // With Cancel present, Escape answers Cancel.
  WhenShown(escape);
  EXPECT_EQ(FDialogs->MessageBox("Save?", TQDLMsgDlgType::Confirmation,
                                 TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No, TQDLMsgDlgBtn::Cancel}),
            mrCancel);
}

TEST_F(DialogBoxesTest, TheCheckBoxSwitchesAWarningOff) {
  const auto warning = TPreferencesEntry::WarningPurgeAll;
  // The preference is set true so the warning is shown.
  FPreferences->SetValue(warning, true);
  Press(QStringLiteral("OK"), true);
  EXPECT_EQ(FDialogs->MessageBox("Purge?", TQDLMsgDlgType::Warning,
                                 TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK, TQDLMsgDlgBtn::Cancel}, warning),
            mrOk);
  // Ticking the box and pressing OK stores false under the warning's entry.
  EXPECT_FALSE(FPreferences->GetValueAs<bool>(warning, true));

  bool doNotShowAgain = true;
  bool startedTicked = false;
  WhenShown([&](QWidget* Box) {
    auto* check = Box->findChild<QCheckBox*>(QStringLiteral("DoNotShowAgain"));
    startedTicked = check->isChecked();
    check->setChecked(false);
    Box->findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
  });
  // The in-out flag starts true, so the box opens ticked; unticking it writes false back even
  // though Cancel closed the box.
  EXPECT_EQ(FDialogs->NotificationBox("m", "d", TQDLMsgDlgType::Warning,
                                      TQDLMsgDlgButtons{TQDLMsgDlgBtn::Cancel}, doNotShowAgain),
            mrCancel);
  EXPECT_TRUE(startedTicked);
  EXPECT_FALSE(doNotShowAgain);
}

TEST_F(DialogBoxesTest, InputAndFolderBoxesReturnTheUsersChoice) {
  WhenShown([](QWidget* Box) {
    Box->findChild<QLineEdit*>(QStringLiteral("Edit0"))->setText(QStringLiteral("Sky"));
    Box->findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  std::string name = "Layer 1";
  // Accepting writes the edited text back into name.
  EXPECT_TRUE(FDialogs->InputQuery("Rename", "Name:", name));
  EXPECT_EQ(name, "Sky");
  WhenShown([](QWidget* Box) { static_cast<QDialog*>(Box)->reject(); });
  // Rejecting returns false and leaves name as it was.
  EXPECT_FALSE(FDialogs->InputQuery("Rename", "Name:", name));
  EXPECT_EQ(name, "Sky");

  const std::string folder = QDir::tempPath().toStdString();
  WhenShown([folder](QWidget* Box) {
    auto* chooser = static_cast<QFileDialog*>(Box);
    chooser->selectFile(QString::fromStdString(folder));
    static_cast<QDialog*>(chooser)->accept();
  });
  std::string chosen = "/";
  EXPECT_TRUE(FDialogs->SelectDirectory("Folder", chosen));
  // The paths are compared canonically, because the chooser may return a differently spelled path
  // to the same folder.
  EXPECT_EQ(QDir(QString::fromStdString(chosen)).canonicalPath(),
            QDir(QString::fromStdString(folder)).canonicalPath());
}

TEST_F(DialogBoxesTest, BoxesAskedFromAWorkerRunOnTheMainThread) {
  Press(QStringLiteral("No"));
  // A value of -1 marks that no answer has arrived yet.
  std::atomic<TModalResult> result{-1};
  std::thread worker([&] {
    result = FDialogs->MessageBox("From the pool", TQDLMsgDlgType::Confirmation,
                                  TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No});
    NotifyWaiters();
  });
  // The main thread keeps serving events while it waits, so the box the worker asked for can open
  // and be pressed on the main thread; the worker calls NotifyWaiters after storing the answer.
  WaitServing([&] { return result.load() != -1; });
  worker.join();
  EXPECT_EQ(result.load(), mrNo);
}

// Records each block and unblock call by name, in call order, for both interfaces.
class TRecordingWindow : public IBlockableMainWindow, public IBlockableMainMenu {
 public:
  void BlockMainWindow() override { Calls.push_back("BlockMainWindow"); }
  void UnblockMainWindow() override { Calls.push_back("UnblockMainWindow"); }
  void BlockMainMenu(const TBlockExceptions&) override { Calls.push_back("BlockMainMenu"); }
  void UnblockMainMenu() override { Calls.push_back("UnblockMainMenu"); }
  std::vector<std::string> Calls;
};

TEST_F(DialogBoxesTest, AModalWindowBlocksTheApplicationWhileItIsOpen) {
  // The container gets the recorder for both window and menu, the real TModalMonitor, and a quiet
  // palettes guard.
  auto container = std::make_shared<TContainer>();
  auto window = std::make_shared<TRecordingWindow>();
  container->RegisterInstance<IBlockableMainWindow>(window);
  container->RegisterInstance<IBlockableMainMenu>(window);
  container->RegisterType<IModalMonitor, TModalMonitor>();
  container->RegisterInstance<IPalettesGuard>(std::make_shared<testing::TQuietPalettesGuard>());
  container->Build();
  auto interaction = std::make_shared<TUserInteraction>(container);

  std::vector<std::string> whileOpen;
  bool blockedWhileOpen = true;
  WhenShown([&](QWidget* Box) {
    whileOpen = window->Calls;
    blockedWhileOpen = interaction->IsBlocked(TInteraction::Application);
    Box->findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  FDialogs->MessageBox("Modal", TQDLMsgDlgType::Information, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
  // While the box is up, the window is blocked before the menu.
  EXPECT_EQ(whileOpen, (std::vector<std::string>{"BlockMainWindow", "BlockMainMenu"}));
  EXPECT_FALSE(blockedWhileOpen);  // a modal window's block is not a command's
  // When the box closes, unblocking runs in the reverse order.
  EXPECT_EQ(window->Calls, (std::vector<std::string>{"BlockMainWindow", "BlockMainMenu",
                                                     "UnblockMainMenu", "UnblockMainWindow"}));
}

}  // namespace
}  // namespace velvorin
