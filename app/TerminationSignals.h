#pragma once
// SIGTERM and SIGINT reach the program's event loop: the handler only writes the
// signal's number into a pipe (all a signal handler may safely do), and the loop reads
// it and calls back on the main thread, where the program ends as when its window is
// closed. The previous handlers come back when the object goes.
#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace velvorin {

class TTerminationSignals : public QObject {
 public:
  // OnSignal runs on the main thread with the signal's number. One object at a time.
  explicit TTerminationSignals(std::function<void(int)> OnSignal);
  ~TTerminationSignals() override;
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

 private:
  static void Handler(int Signal);
  void Read();

  std::function<void(int)> FOnSignal;
  int FPipe[2] = {-1, -1};
  QSocketNotifier* FNotifier = nullptr;
  struct sigaction FPreviousTerm {};
  struct sigaction FPreviousInt {};
};

}  // namespace velvorin
