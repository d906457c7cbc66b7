#include "platform/ui/QtApplication.h"

#include <QDebug>
#include <exception>

#include "platform/Thread.h"
#include "platform/ui/ExceptionHooks.h"

namespace velvorin {

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetMainThread();
  // Calls handed to the main thread are served from the event loop, also inside
  // modal windows' loops.
  SetWakeMainThread([this] {
    QMetaObject::invokeMethod(this, [] { CheckSynchronize(); }, Qt::QueuedConnection);
  });
}

TQtApplication::~TQtApplication() {
  SetWakeMainThread({});
  CheckSynchronize();
}

bool TQtApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    const std::string where = receiver ? receiver->metaObject()->className() : std::string();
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
