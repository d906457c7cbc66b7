// Nothing throws through Qt's event loop: an exception that leaves an event handler
// reaches the program's unhandled-exception handler, is logged and shown as
// UnhandledException (number -1), and the loop goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <stdexcept>

#include "app/tests/ProgramTypes.h"
#include "platform/ui/QtApplication.h"
#include "services/Application.h"
#include "services/interfaces/UnhandledExceptionHandler.h"
#include "services/tests/StartupFakes.h"

namespace velvorin {
namespace {

class TFaultyObject : public QObject {
 public:
  bool event(QEvent* E) override {
    if (E->type() == QEvent::User) throw std::runtime_error("handler broke");
    return QObject::event(E);
  }
};

TEST(UnhandledRouteTest, ExceptionInAnEventHandlerIsReportedAndTheLoopGoesOn) {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  TQtApplication application(argc, argv);
  testing::TLogCapture log;
  testing::ProgramContainer();
  auto handler = TApplicationHelper::Container().Resolve<IUnhandledExceptionHandler>();
  ASSERT_TRUE(handler->Enable({TExceptionSource::Application}));

  TFaultyObject faulty;
  QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
  bool loopWentOn = false;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      loopWentOn = true;
      QCoreApplication::exit(0);
    });
  });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(loopWentOn);
  EXPECT_TRUE(log.Contains("ERR {TUnhandledExceptionHandler} Unhandled application exception: handler broke"));
  EXPECT_TRUE(log.Contains("ERR {TErrorHandler} An unknown error has occurred (Error: -1)."));
  // Shown in the error window (14.181), which the program registers.
  EXPECT_TRUE(log.Contains("{TFatalErrorFormAccess} Showing"));
  handler->Disable({TExceptionSource::Application});
}

}  // namespace
}  // namespace velvorin
