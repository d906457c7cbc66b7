#pragma once
// The splash window: the program's first window. Once on screen it runs the
// start-up steps on the main thread, shows their progress, then creates the main
// window and goes away.
#include <QWidget>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/Subscriptions.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StartupShutdown.h"

class QLabel;

namespace velvorin {

// Creates the main window; registered by the main window's folder. The window is
// shown by the caller and owned by the application (it deletes itself on close).
class IMainFormCreator {
 public:
  virtual ~IMainFormCreator() = default;
  virtual QWidget* CreateMainForm() = 0;
};

class TStartupForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 520;
  static constexpr int ClientHeight = 350;
  // Start-up begins as soon as the splash has been painted; should no paint come (a
  // window never exposed), it begins this long after the splash was shown.
  static constexpr int StartupDelayMilliseconds = 250;

  explicit TStartupForm(std::shared_ptr<TContainer> Container, QWidget* Parent = nullptr);
  ~TStartupForm() override;

  // Shows the translated text, with one more dot when addDot (the dots are never
  // reset), and lets the event loop repaint while the main thread is busy.
  void UpdateStatus(const std::string& Text, bool AddDot);
  QString StatusText() const;
  // The version the splash shows ("8.0"), taken from the program's version.
  static QString VersionText();

  // Runs the start-up steps and hands over to the main window (the second pool
  // task's main-thread part).
  void RunStartup();
  // Hides the splash, sets Running, creates and shows the main window and closes
  // the splash. A failure is shown as StartupShowMainForm and ends the event loop
  // with a failure code: without a main window the program has nothing to run.
  void ShowMainForm();

 protected:
  void showEvent(QShowEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

 private:
  void OnStatusChanged(const void* Sender, const TStartupShutdownStatusChangedMessage& Message);
  std::string Translate(const std::string& Text);

  std::shared_ptr<TContainer> FContainer;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  TMessengerSubscriptions FMessageSubscriptions;
  bool FStartingUp = false;
  // Set when the start-up steps begin: the paint and the delay both ask for them.
  bool FStartupBegun = false;
  // Set once the splash hands over (or fails to): a start-up still pending must not run.
  bool FFinished = false;
  int FDotCount = 0;
  QLabel* FStatusLabel = nullptr;
  // Lives as long as the form: hand-overs from pool threads hold it weakly and run
  // only while it is there (checked on the main thread, where the form dies).
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

}  // namespace velvorin
