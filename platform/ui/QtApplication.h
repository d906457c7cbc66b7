#pragma once
// The program's application object. Nothing throws through Qt's event loop: an
// exception that leaves an event handler is handed to the application exception
// event (TExceptionHooks) and the event counts as handled. Creating it makes the
// calling thread the main thread and serves Synchronize hand-overs from its loop.
#include <QApplication>
#include <memory>

class QSocketNotifier;

namespace velvorin {

class TQtApplication : public QApplication {
  Q_OBJECT
 public:
  TQtApplication(int& Argc, char** Argv);
  ~TQtApplication() override;

  bool notify(QObject* Receiver, QEvent* Event) override;

 private:
  // Other threads wake the loop through this eventfd counter; they never call into
  // Qt. Shared with the wake function, so it is closed only after the last caller.
  std::shared_ptr<int> FWakeFd;
  QSocketNotifier* FWakeNotifier = nullptr;
};

}  // namespace velvorin
