// What the main window keeps between runs: its placement and the documents it had
// open, written when it closes and restored when the next one starts.
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "services/interfaces/StartupWelcome.h"
#include "ui/controls/Dialogs.h"
#include "ui/mainwindow/interfaces/CommandLineProcessor.h"
#include "ui/mainwindow/tests/MainWindowFixture.h"

namespace velvorin {
namespace {

class MainWindowSessionTest : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    TMainFormSession::Placement() = {};
    TOpenDocumentsSession::Files().clear();
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    TMainFormSession::Placement() = {};
    TOpenDocumentsSession::Files().clear();
    MainWindowTest::TearDown();
    for (const auto& file : FFiles) std::filesystem::remove(file);
  }
  // Waits for the window's start task, after which it may close.
  static bool WaitReady(const TMainForm& Window) {
    QElapsedTimer clock;
    clock.start();
    while (!Window.IsReady() && clock.elapsed() < 5000) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
    return Window.IsReady();
  }
  // The window closes within a few seconds (a close waiting for a question retries on a timer).
  static bool WaitClosed(const TMainForm& Window) {
    QElapsedTimer clock;
    clock.start();
    while (Window.isVisible() && clock.elapsed() < 5000) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
    return !Window.isVisible();
  }
  // A main window as the next start makes it, with what the session store loaded.
  void Restart(const TSessionValues& Windows) {
    Form.reset();
    TMainFormSession().LoadValues(&Windows);
    TOpenDocumentsSession().LoadValues(&Windows);
    Form = std::make_unique<TMainForm>(Container);
    Form->show();
    Settle();
  }
  // The section as the session store collects it at shut-down.
  static TSessionValues Saved() {
    TSessionValues values;
    TMainFormSession().SaveValues(&values);
    TOpenDocumentsSession().SaveValues(&values);
    return values;
  }
  std::string File(const std::string& Name) {
    const std::string path = QDir::tempPath().toStdString() + "/" + Name;
    std::ofstream(path) << "picture";
    FFiles.push_back(path);
    return path;
  }

  std::vector<std::string> FFiles;
};

TEST_F(MainWindowSessionTest, PlacementIsWrittenAtCloseAndAppliedAtTheNextStart) {
  ASSERT_TRUE(WaitReady(*Form));
  Form->setGeometry(60, 40, 820, 600);
  Settle();
  const QRect placed = Form->geometry();
  Form->close();
  const TSessionValues values = Saved();
  EXPECT_EQ(values.at("Main.Maximized"), "0");
  EXPECT_EQ(values.at("Main.Left"), std::to_string(placed.left()));
  EXPECT_EQ(values.at("Main.Top"), std::to_string(placed.top()));
  EXPECT_EQ(values.at("Main.Width"), "820");
  EXPECT_EQ(values.at("Main.Height"), "600");

  TMainFormSession::Placement() = {};
  Restart(values);
  EXPECT_FALSE(Form->isMaximized());
  EXPECT_EQ(Form->geometry(), placed);
}

TEST_F(MainWindowSessionTest, AMaximizedWindowOpensMaximizedAndDamagedValuesAreIgnored) {
  Restart({{"Main.Maximized", "-1"}, {"Main.Width", "not a number"}, {"Main.Top", "99999999999999"}});
  EXPECT_TRUE(Form->windowState().testFlag(Qt::WindowMaximized));
  EXPECT_EQ(TMainFormSession::Placement().Width, TMainFormSession::Unset);
  EXPECT_EQ(TMainFormSession::Placement().Top, TMainFormSession::Unset);
}

TEST_F(MainWindowSessionTest, TheOpenDocumentsOpenAgainWithTheActiveOneLast) {
  const std::string first = File("session-first.vld"), second = File("session-second.vld");
  const auto a = Open("session-first.vld");
  const auto b = Open("session-second.vld");
  Open("never-saved.vld");  // no file on disk: nothing to open again
  Documents->SetActive(a->ID());
  Settle();
  ASSERT_TRUE(WaitReady(*Form));
  Form->close();
  Settle();
  EXPECT_EQ(Area().FrameCount(), 0) << "closing the window closed the documents";
  TSessionValues values = Saved();
  EXPECT_EQ(values.at("Documents.Count"), "2");
  EXPECT_EQ(values.at("Documents.0"), second);
  EXPECT_EQ(values.at("Documents.1"), first) << "the active one last";

  CommandLine->Opened.clear();
  Restart(values);
  ASSERT_TRUE(WaitReady(*Form));
  ASSERT_EQ(CommandLine->Opened.size(), 1u);
  EXPECT_EQ(CommandLine->Opened[0], (std::vector<std::string>{second, first}));

  // A file gone since is left out; a damaged count reads only what is there.
  std::filesystem::remove(second);
  values["Documents.Count"] = "2147483647";
  CommandLine->Opened.clear();
  Restart(values);
  ASSERT_TRUE(WaitReady(*Form));
  ASSERT_EQ(CommandLine->Opened.size(), 1u);
  EXPECT_EQ(CommandLine->Opened[0], (std::vector<std::string>{first}));
}

TEST_F(MainWindowSessionTest, ACloseAskedForFromOutsideWaitsForTheWindowAndItsQuestions) {
  // Asked before the window is ready: it closes once it is.
  TMainForm::RequestClose();
  EXPECT_TRUE(Form->isVisible());
  ASSERT_TRUE(WaitReady(*Form));
  Settle();
  EXPECT_FALSE(Form->isVisible());

  // A changed document still gets its question; Cancel keeps the program open.
  Restart({});
  ASSERT_TRUE(WaitReady(*Form));
  Open("unsaved.vld")->Data()->SetModified(true);
  Dialogs->Answers = {mrCancel};
  TMainForm::RequestClose();
  Settle();
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_EQ(Area().FrameCount(), 1);
}

// A terminal's Ctrl+C or the session's SIGTERM ends the program also while a dialog is
// open: the dialog is cancelled as Escape would, then the window closes. A question of
// the program's own stays until it is answered.
TEST_F(MainWindowSessionTest, ACloseAskedForFromOutsideCancelsAnOpenDialog) {
  ASSERT_TRUE(WaitReady(*Form));
  {
    QDialog dialog;
    QTimer::singleShot(0, [&] { TMainForm::RequestClose(); });
    QTimer::singleShot(5000, &dialog, [&] { dialog.done(QDialog::Accepted); });  // a guard, never the path
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  }
  EXPECT_TRUE(WaitClosed(*Form));

  Restart({});
  ASSERT_TRUE(WaitReady(*Form));
  std::unique_ptr<TMessageForm> question(CreateMessageDialog("Keep going?", {}, TQDLMsgDlgType::Confirmation,
                                                             {TQDLMsgDlgBtn::Yes}, TQDLMsgDlgBtn::Yes, nullptr, false));
  QTimer::singleShot(0, [&] { TMainForm::RequestClose(); });
  QTimer::singleShot(600, question.get(), [&] {
    EXPECT_TRUE(question->isVisible()) << "a question is answered first";
    question->done(mrYes);
  });
  question->exec();
  EXPECT_TRUE(WaitClosed(*Form)) << "and the close follows";
}

// The welcome window of the start task holds the window's readiness: a close asked for
// from outside while it is open cancels it, and the window closes.
TEST_F(MainWindowSessionTest, ACloseAskedForFromOutsideCancelsTheWelcomeWindow) {
  int result = -1;
  Welcome->OnShow = [&result] {
    QDialog dialog;
    QTimer::singleShot(0, [] { TMainForm::RequestClose(); });
    QTimer::singleShot(4000, &dialog, [&] { dialog.done(QDialog::Accepted); });  // a guard, never the path
    result = dialog.exec();
  };
  Restart({});
  EXPECT_TRUE(WaitClosed(*Form));
  EXPECT_EQ(result, QDialog::Rejected) << "cancelled, not left for the user";
}

}  // namespace
}  // namespace velvorin
