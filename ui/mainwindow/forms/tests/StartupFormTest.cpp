/*
 * Tests the splash window's start-up path and the error box. Each fixture fills a container with a
 * messenger, a recording error handler and localization, and tests add a scripted start-up driver,
 * a fake main-window maker and a single-instance service as they need them. Status messages sent
 * through the messenger set the splash's status text. Showing the splash begins start-up from the
 * event loop, after which the main window is made and the splash hides and frees itself.
 * RunUntilCreated and ServeEventsFor drive the event loop until the fake main window exists, or
 * for a fixed time.
 */
#include "ui/mainwindow/forms/StartupForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QThread>
#include <QPointer>
#include <QLabel>
#include <QTimer>
#include <chrono>

#include "platform/Thread.h"
#include "platform/ui/QtApplication.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/SingleInstance.h"
#include "services/errors/ErrorHandler.h"
#include "ui/controls/Dialogs.h"
#include "ui/mainwindow/forms/ErrorBox.h"
#include "ui/mainwindow/forms/tests/FormsApplication.h"

namespace velvorin {
namespace {

// Every test goes through this to make sure the one shared application exists before any widget is
// built.
TQtApplication& Application() { return testing::FormsApplication(); }

// One recorded call; Close stays false for the overloads that take no such flag.
struct TErrorCall {
  TErrorCode Code;
  bool Close;
};

class TRecordingErrorHandler : public IErrorHandler {
 public:
  // Every overload appends to Calls in call order, so tests can check both the count and the
  // codes.
  void ShowError(TErrorCode Code) override { Calls.push_back({Code, false}); }
  void ShowError(TErrorCode Code, bool Close) override { Calls.push_back({Code, Close}); }
  void ShowError(TErrorCode Code, const TErrorArgs&) override { Calls.push_back({Code, false}); }
  std::vector<TErrorCall> Calls;
};

// Start-up that sends the status messages a run of steps would send.
class TScriptedStartup : public IStartupShutdown {
 public:
  // The statuses are sent in the order given, each with its own dot flag.
  TScriptedStartup(std::shared_ptr<IMessenger> Messenger, std::vector<std::pair<std::string, bool>> Statuses)
      : FMessenger(std::move(Messenger)), FStatuses(std::move(Statuses)) {}
  void Startup() override {
    for (const auto& [text, dot] : FStatuses)
      FMessenger->Send<TStartupShutdownStatusChangedMessage>(this, text, dot);
    // Ran is set only after every status has been sent.
    Ran = true;
  }
  void Shutdown() override {}
  bool Ran = false;

 private:
  std::shared_ptr<IMessenger> FMessenger;
  std::vector<std::pair<std::string, bool>> FStatuses;
};

class TFakeMainFormCreator : public IMainFormCreator {
 public:
  explicit TFakeMainFormCreator(std::function<void()> OnCreate) : FOnCreate(std::move(OnCreate)) {}
  // OnCreate runs before the widget is made, so it sees the state at the moment the main window is
  // asked for.
  QWidget* CreateMainForm() override {
    FOnCreate();
    auto* form = new QWidget();
    form->setObjectName("MainForm");
    // The window deletes itself when closed; Created, as a QPointer, then turns null.
    form->setAttribute(Qt::WA_DeleteOnClose);
    Created = form;
    return form;
  }
  QPointer<QWidget> Created;

 private:
  std::function<void()> FOnCreate;
};

// Runs the event loop until the main window is made: 0, or 9 after 30 s without it.
int RunUntilCreated(const TFakeMainFormCreator& Creator) {
  // Timers of this call only: none fires into a later test's loop.
  QTimer limit;
  // Both timers are locals, so they stop when this call returns; the 30 s limit ends the loop with
  // 9 if no main window appears.
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(9); });
  limit.start(30000);
  QTimer poll;
  // Every 10 ms the loop checks whether the main window exists and ends with 0 once it does.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (Creator.Created) QCoreApplication::exit(0);
  });
  poll.start(10);
  return QCoreApplication::exec();
}

class TNoChannel : public IInstanceChannel {
 public:
  // The handler is kept so a test can call it directly, as if another instance had handed over an
  // argument.
  void SetArgumentHandler(std::function<void(const std::string&)> Handler) override { this->Handler = Handler; }
  // Always claims the first instance, so IsFirst succeeds.
  TInstanceClaim Claim() override { return TInstanceClaim::First; }
  bool HandOver(const std::vector<std::string>&) override { return true; }
  std::string LastProblem() const override { return {}; }
  std::function<void(const std::string&)> Handler;
};

void ServeEventsFor(int Milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The splash, counting its paints.
struct TCountingForm : TStartupForm {
  using TStartupForm::TStartupForm;
  void paintEvent(QPaintEvent* Event) override {
    // Every paint is counted before the splash draws itself.
    ++Paints;
    TStartupForm::paintEvent(Event);
  }
  int Paints = 0;
};

class StartupFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    // Each test gets a fresh fixture, so every test starts with its own container, messenger and
    // error record.
    FContainer->RegisterInstance<IMessenger>(FMessenger);
    FContainer->RegisterInstance<IErrorHandler>(FErrors);
    FContainer->RegisterInstance<ILocalization>(std::make_shared<TLocalization>(nullptr));
  }
  std::shared_ptr<TContainer> FContainer = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> FMessenger = std::make_shared<TMessenger>();
  std::shared_ptr<TRecordingErrorHandler> FErrors = std::make_shared<TRecordingErrorHandler>();
};

TEST_F(StartupFormTest, DottedStatusesCountUpAndUndottedOnesDoNot) {
  TStartupForm form(FContainer);
  // Before any message arrives, the splash shows its initial status.
  EXPECT_EQ(form.StatusText(), "Initializing Application");
  const std::pair<const char*, bool> steps[] = {{"A", true}, {"B", false}, {"C", true}};
  // Dots count only dotted statuses and are not reset by undotted ones: A (the first dotted) gets
  // one dot, B none, and C (the second dotted) two.
  const char* expected[] = {"A.", "B", "C.."};
  for (size_t i = 0; i < 3; ++i) {
    FMessenger->Send<TStartupShutdownStatusChangedMessage>(nullptr, std::string(steps[i].first),
                                                           steps[i].second);
    EXPECT_EQ(form.StatusText(), expected[i]);
  }
}

TEST_F(StartupFormTest, StatusFromAnotherThreadIsShownOnTheMainThread) {
  TStartupForm form(FContainer);
  // The status is sent from a worker task; the text check after Wait shows that the update reached
  // the form on the main thread.
  auto task = RunTask([this] {
    FMessenger->Send<TStartupShutdownStatusChangedMessage>(nullptr, std::string("Loading Fonts"), true);
  });
  task->Wait();  // serves the hand-over while waiting
  EXPECT_EQ(form.StatusText(), "Loading Fonts.");
}

TEST_F(StartupFormTest, MainWindowComesAfterStartupWithTheSplashHidden) {
  auto startup = std::make_shared<TScriptedStartup>(
      FMessenger, std::vector<std::pair<std::string, bool>>{{"Initializing Application", true}});
  FContainer->RegisterInstance<IStartupShutdown>(startup);
  auto channel = std::make_shared<TNoChannel>();
  auto single = std::make_shared<TSingleInstance>(channel, FMessenger);
  // TNoChannel always answers First, so this claim must succeed.
  ASSERT_TRUE(single->IsFirst(true));
  channel->Handler("early.vld");  // arrives while start-up runs
  FContainer->RegisterInstance<ISingleInstance>(single);
  std::vector<std::string> delivered;
  // Collects, in order, every argument the single-instance service delivers through the messenger.
  FMessenger->Subscribe<TSingleInstanceCmdLineArgMessage>(MakeListener<TSingleInstanceCmdLineArgMessage>(
      [&](const void*, const auto& M) { delivered.push_back(M.Value()); }));

  QPointer<TStartupForm> form = new TStartupForm(FContainer);
  form->setAttribute(Qt::WA_DeleteOnClose);
  bool splashVisibleAtCreation = true;
  auto creator = std::make_shared<TFakeMainFormCreator>([&] {
    // Recorded at the moment the main window is asked for: the splash must already be hidden,
    // start-up must have run, and the state must be Running.
    splashVisibleAtCreation = form && form->isVisible();
    EXPECT_TRUE(startup->Ran);
    EXPECT_EQ(TApplicationHelper::GetState(), TApplicationState::Running);
  });
  FContainer->RegisterInstance<IMainFormCreator>(creator);
  // Start-up moves the state from Starting to Running before the main window is made, as the
  // callback checks.
  TApplicationHelper::SetState(TApplicationState::Starting);

  form->show();  // start-up begins once the splash is painted, from the event loop
  ASSERT_EQ(RunUntilCreated(*creator), 0);
  // Deferred deletions are flushed so that the splash, which freed itself, is gone before form is
  // checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_FALSE(splashVisibleAtCreation);
  EXPECT_TRUE(creator->Created->isVisible());
  EXPECT_TRUE(form.isNull());  // the splash freed itself
  EXPECT_TRUE(FErrors->Calls.empty());
  // The argument that arrived during start-up is delivered once, after it.
  EXPECT_EQ(delivered, std::vector<std::string>{"early.vld"});
  channel->Handler("late.vld");
  // A later argument is delivered at once, with no loop run in between.
  EXPECT_EQ(delivered, (std::vector<std::string>{"early.vld", "late.vld"}));
  // The fake main window was never closed, so it is deleted here.
  delete creator->Created;
}

// Start-up serves the event loop while its steps run; neither a later paint of the
// splash nor the fallback delay may begin it a second time.
TEST_F(StartupFormTest, StartupBeginsAfterTheSplashIsPaintedAndOnlyOnce) {
  class TSlowStartup : public IStartupShutdown {
   public:
    // Runs counts every entry; PaintedFirst records whether the splash was painted before the
    // steps began.
    void Startup() override {
      ++Runs;
      PaintedFirst = Form && Form->Paints > 0;
      // Asks for another paint and then serves events past the start-up delay, so both a repaint
      // and the fallback delay get the chance to begin start-up again.
      Form->update();
      ServeEventsFor(TStartupForm::StartupDelayMilliseconds + 100);
    }
    void Shutdown() override {}
    TCountingForm* Form = nullptr;
    int Runs = 0;
    bool PaintedFirst = false;
  };
  auto startup = std::make_shared<TSlowStartup>();
  FContainer->RegisterInstance<IStartupShutdown>(startup);
  auto creator = std::make_shared<TFakeMainFormCreator>([] {});
  FContainer->RegisterInstance<IMainFormCreator>(creator);
  auto single = std::make_shared<TSingleInstance>(std::make_shared<TNoChannel>(), FMessenger);
  ASSERT_TRUE(single->IsFirst(true));
  FContainer->RegisterInstance<ISingleInstance>(single);
  // The splash frees itself once the main window is up.
  QPointer<TCountingForm> form = new TCountingForm(FContainer);
  // The QPointer converts to a raw pointer that the driver uses during start-up.
  startup->Form = form;
  form->show();
  ASSERT_EQ(RunUntilCreated(*creator), 0);
  // Past the fallback delay once more: nothing begins again.
  ServeEventsFor(TStartupForm::StartupDelayMilliseconds + 50);
  // Start-up began exactly once, even after the extra wait past the delay.
  EXPECT_EQ(startup->Runs, 1);
  EXPECT_TRUE(startup->PaintedFirst) << "the splash is painted before the steps take the main thread";
  EXPECT_TRUE(form.isNull());
  delete creator->Created;
}

TEST_F(StartupFormTest, MissingMainWindowIsReportedOnceAndEndsTheLoopWithAFailure) {
  TStartupForm form(FContainer);
  // Not shown: showing starts the start-up steps after a short delay, which a loaded
  // machine could let run before this call and report a second error.
  QTimer::singleShot(0, [&] { form.ShowMainForm(); });
  // No main-window maker is registered, so ShowMainForm fails and ends the loop with
  // ExitCodeClosedOnError.
  EXPECT_EQ(QCoreApplication::exec(), ExitCodeClosedOnError);
  EXPECT_FALSE(form.isVisible());
  // Exactly one error is reported, and it does not ask to close.
  ASSERT_EQ(FErrors->Calls.size(), 1u);
  EXPECT_EQ(FErrors->Calls[0].Code, TErrorCode::StartupShowMainForm);
  EXPECT_FALSE(FErrors->Calls[0].Close);
}

// Notes every error box that comes on screen, with its text and thread.
class TShownBoxes : public QObject {
 public:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // Only Show events of objects named ErrorBox that are message forms are recorded.
    if (Event->type() == QEvent::Show && Watched->objectName() == QStringLiteral("ErrorBox"))
      if (auto* box = qobject_cast<TMessageForm*>(Watched)) {
        Texts.push_back(box->Message->text().toStdString());
        // One box shown off the main thread is enough to make OnMainThread false for good.
        OnMainThread = OnMainThread && QThread::currentThread() == qApp->thread();
      }
    // Returning false lets every event go on to its object.
    return false;
  }
  std::vector<std::string> Texts;
  bool OnMainThread = true;
};

TEST(ErrorBoxTest, BoxFromAWorkerThreadIsShownOnTheMainThreadAndClosesItselfOffscreen) {
  Application();
  TShownBoxes shown;
  qApp->installEventFilter(&shown);
  TErrorBox box;
  bool returned = false;
  // The call from the worker must return, which it does only once the box has closed itself.
  auto task = RunTask([&] {
    box.ShowErrorMessage("Cannot read the file \"a.vld\".");
    returned = true;
  });
  task->Wait();
  box.ShowErrorMessage("From the main thread");
  // The filter is removed before the checks, so later tests' windows are not recorded.
  qApp->removeEventFilter(&shown);
  EXPECT_TRUE(returned);
  // Both boxes are recorded, in order, with their exact texts.
  EXPECT_EQ(shown.Texts, (std::vector<std::string>{"Cannot read the file \"a.vld\".", "From the main thread"}));
  EXPECT_TRUE(shown.OnMainThread);
}

TEST(StartupFormVersionTest, SplashShowsTheProgramsVersion) {
  // The splash shows only the major and minor parts of the version.
  EXPECT_EQ(TStartupForm::VersionText().toStdString(), GetMajorMinorVersion());
}

TEST_F(StartupFormTest, MissingStartupDriverEndsTheRunWithAFailure) {
  // The threadsafe style runs the death test in a fresh process, so the statement runs without the
  // windows and threads of earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No start-up driver is registered, so RunStartup must end the process with
  // ExitCodeClosedOnError and print text matching "Startup failed".
  EXPECT_EXIT(
      {
        auto container = std::make_shared<TContainer>();
        container->RegisterInstance<IMessenger>(FMessenger);
        container->RegisterInstance<IErrorHandler>(std::make_shared<TErrorHandler>(container));
        container->RegisterInstance<ILocalization>(std::make_shared<TLocalization>(nullptr));
        TStartupForm form(container);
        form.RunStartup();
      },
      ::testing::ExitedWithCode(ExitCodeClosedOnError), "Startup failed");
}

}  // namespace
}  // namespace velvorin
