/*
 * Routes SIGTERM and SIGINT into the Qt event loop through a pipe and arms a watchdog thread. The
 * handler records the first signal in a global, writes its number into the pipe and posts a
 * semaphore. A socket notifier on the pipe's read end calls Read on the main thread, and Read
 * passes each number to the callback. Once the semaphore wakes it, the watchdog waits for the
 * grace period and ends the process with 128 plus the signal unless the destructor stops it first.
 */
#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

#include "services/Log.h"

namespace velvorin {

namespace {
// The pipe's write end for the handler; -1 while no object listens.
std::atomic<int> GWriteEnd{-1};
// The watchdog's wake-up for the handler, and the first signal's number (0: none yet).
std::atomic<sem_t*> GSignalled{nullptr};
std::atomic<int> GFirstSignal{0};
}  // namespace

TTerminationSignals::TTerminationSignals(std::function<void(int)> OnSignal, std::chrono::milliseconds Grace)
    : FOnSignal(std::move(OnSignal)), FGrace(Grace) {
  if (::pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    TLog<TTerminationSignals>::Warning("Termination signals stay unhandled: no pipe");
    return;
  }
  sem_init(&FSignalled, 0, 0);
  GFirstSignal = 0;
  GSignalled = &FSignalled;
  FWatchdog = std::thread([this] { Watch(); });
  // The write end is published after the semaphore, the globals and the watchdog are ready, and
  // the handlers are installed last of all.
  GWriteEnd = FPipe[1];
  FNotifier = new QSocketNotifier(FPipe[0], QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, [this] { Read(); });
  struct sigaction action {};
  action.sa_handler = &TTerminationSignals::Handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &FPreviousTerm);
  sigaction(SIGINT, &action, &FPreviousInt);
}

TTerminationSignals::~TTerminationSignals() {
  if (FPipe[0] < 0) return;
  sigaction(SIGTERM, &FPreviousTerm, nullptr);
  sigaction(SIGINT, &FPreviousInt, nullptr);
  GWriteEnd = -1;
  GSignalled = nullptr;
  {
    std::lock_guard lock(FLock);
    FStopping = true;
  }
  FStop.notify_all();
  // The post wakes a watchdog still waiting for a first signal; it then finds FStopping set and
  // returns at once.
  sem_post(&FSignalled);
  FWatchdog.join();
  sem_destroy(&FSignalled);
  delete FNotifier;
  ::close(FPipe[0]);
  ::close(FPipe[1]);
}

void TTerminationSignals::Handler(int Signal) {
  const int saved = errno;
  // The second request is not asked twice.
  int none = 0;
  // Another signal after the first finds GFirstSignal already set and exits at once: SIGINT (2)
  // gives exit code 130.
  if (!GFirstSignal.compare_exchange_strong(none, Signal)) ::_exit(128 + Signal);
  const int end = GWriteEnd.load();
  const unsigned char number = static_cast<unsigned char>(Signal);
  // A full pipe already holds a request: the extra one may go.
  if (end >= 0) {
    const ssize_t written = ::write(end, &number, 1);
    static_cast<void>(written);
  }
  if (sem_t* signalled = GSignalled.load()) sem_post(signalled);
  errno = saved;
}

void TTerminationSignals::Watch() {
  // sem_wait is retried only when a signal interrupted it.
  while (sem_wait(&FSignalled) != 0 && errno == EINTR) {
  }
  std::unique_lock lock(FLock);
  if (FStop.wait_for(lock, FGrace, [this] { return FStopping; })) return;
  const int signal = GFirstSignal.load();
  TLog<TTerminationSignals>::Error("Signal %d: the program did not end within %d ms; ending now", signal,
                                   int(FGrace.count()));
  ::_exit(128 + signal);
}

void TTerminationSignals::Read() {
  unsigned char numbers[16];
  // The pipe is non-blocking, so on an empty pipe read returns -1 and the loop does nothing.
  const ssize_t count = ::read(FPipe[0], numbers, sizeof numbers);
  for (ssize_t i = 0; i < count; ++i) {
    TLog<TTerminationSignals>::Info("Signal %d received: closing", int(numbers[i]));
    try {
      if (FOnSignal) FOnSignal(numbers[i]);
    } catch (const std::exception& e) {
      TLog<TTerminationSignals>::Error(e, "Handling a termination signal failed");
    }
  }
}

}  // namespace velvorin
