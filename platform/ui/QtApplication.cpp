#include "platform/ui/QtApplication.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QDebug>
#include <QSocketNotifier>
#include <cstdint>
#include <exception>

#include "platform/Thread.h"
#include "platform/ExceptionHooks.h"

namespace velvorin {

TQtApplication::TQtApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
  SetMainThread();
  // Calls handed to the main thread are served from the event loop, also inside
  // modal windows' loops. The wake-up is a plain eventfd write, safe from any thread.
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) qFatal("Cannot create the main thread's wake-up counter");
  FWakeFd = std::shared_ptr<int>(new int(fd), [](int* P) {
    ::close(*P);
    delete P;
  });
  FWakeNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(FWakeNotifier, &QSocketNotifier::activated, this, [fd] {
    uint64_t count = 0;
    while (::read(fd, &count, sizeof count) == sizeof count) {
    }
    CheckSynchronize();
  });
  SetWakeMainThread([wakeFd = FWakeFd] {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(*wakeFd, &one, sizeof one);
  });
}

TQtApplication::~TQtApplication() {
  SetWakeMainThread({});
  CheckSynchronize();
  delete FWakeNotifier;
}

bool TQtApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    const std::string where = Receiver ? Receiver->metaObject()->className() : std::string();
    try {
      if (!TExceptionHooks::RaiseApplicationEvent(error, where))
        qWarning("Unhandled exception in %s: %s", where.c_str(),
                 TExceptionHooks::Describe(error).c_str());
    } catch (...) {
      // The handler itself failed; the event loop must go on.
      qWarning("The exception handler failed for an exception in %s", where.c_str());
    }
    return true;
  }
}

}  // namespace velvorin
