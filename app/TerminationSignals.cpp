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
}  // namespace

TTerminationSignals::TTerminationSignals(std::function<void(int)> OnSignal) : FOnSignal(std::move(OnSignal)) {
  if (::pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    TLog<TTerminationSignals>::Warning("Termination signals stay unhandled: no pipe");
    return;
  }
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
  delete FNotifier;
  ::close(FPipe[0]);
  ::close(FPipe[1]);
}

void TTerminationSignals::Handler(int Signal) {
  const int saved = errno;
  const int end = GWriteEnd.load();
  const unsigned char number = static_cast<unsigned char>(Signal);
  // A full pipe already holds a request: the extra one may go.
  if (end >= 0) {
    const ssize_t written = ::write(end, &number, 1);
    static_cast<void>(written);
  }
  errno = saved;
}

void TTerminationSignals::Read() {
  unsigned char numbers[16];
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
