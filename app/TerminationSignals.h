#pragma once
// SIGTERM and SIGINT reach the program's event loop: the handler only writes the
// signal's number into a pipe (all a signal handler may safely do), and the loop reads
// it and calls back on the main thread, where the program ends as when its window is
// closed. The previous handlers come back when the object goes.
//
// The request is also a deadline: a program whose main thread is stuck, or whose
// shut-down does not finish, ends GracePeriod after the first signal without
// finishing; a second signal ends it at once. Either way the exit code is 128 plus the
// signal's number.
#include <semaphore.h>

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

class QSocketNotifier;

namespace velvorin {

class TTerminationSignals : public QObject {
 public:
  static constexpr std::chrono::seconds GracePeriod{4};

  // OnSignal runs on the main thread with the signal's number. One object at a time.
  explicit TTerminationSignals(std::function<void(int)> OnSignal, std::chrono::milliseconds Grace = GracePeriod);
  ~TTerminationSignals() override;
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

 private:
  static void Handler(int Signal);
  void Read();
  // The watchdog thread: waits for the first signal, then for the grace period.
  void Watch();

  std::function<void(int)> FOnSignal;
  std::chrono::milliseconds FGrace;
  int FPipe[2] = {-1, -1};
  sem_t FSignalled{};
  std::mutex FLock;
  std::condition_variable FStop;
  bool FStopping = false;
  std::thread FWatchdog;
  QSocketNotifier* FNotifier = nullptr;
  struct sigaction FPreviousTerm {};
  struct sigaction FPreviousInt {};
};

}  // namespace velvorin
