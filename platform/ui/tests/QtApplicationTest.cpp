/*
 * Checks that TQtApplication passes an exception thrown by an event handler to the hook set
 * through TExceptionHooks::SetApplicationEvent, with its text and the place "QObject". The event
 * call itself does not throw, and this holds for sent and for posted events. Without a hook, the
 * exception does not escape. Two further tests check that a worker's Synchronize call runs on the
 * main thread through the event loop, and that ExecModal ends with Rejected on the offscreen
 * platform.
 */
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <stdexcept>

#include "platform/Thread.h"
#include "platform/ExceptionHooks.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/tests/TestApplication.h"

namespace velvorin {
namespace {

class TThrowingObject : public QObject {
 public:
  bool event(QEvent* E) override {
    // Only the User event type throws; every other event goes on to the base handler.
    if (E->type() == QEvent::User) throw std::runtime_error("broken handler");
    return QObject::event(E);
  }
};

TEST(QtApplicationTest, ExceptionFromAnEventHandlerGoesToTheApplicationEvent) {
  testing::TestApplication();
  std::string seen, where;
  TExceptionHooks::SetApplicationEvent([&](std::exception_ptr Error, const std::string& At) {
    seen = TExceptionHooks::Describe(Error);
    where = At;
  });
  TThrowingObject object;
  QEvent event(QEvent::User);
  // sendEvent still answers true after the handler threw.
  EXPECT_TRUE(QCoreApplication::sendEvent(&object, &event));  // does not throw
  EXPECT_EQ(seen, "broken handler");
  EXPECT_EQ(where, "QObject");

  // Posted events go through the loop the same way and the loop goes on.
  seen.clear();
  QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&object);
  EXPECT_EQ(seen, "broken handler");
  // Clears the hook so later tests start with no handler left over from this one.
  TExceptionHooks::SetApplicationEvent({});
}

TEST(QtApplicationTest, WithoutAHandlerTheExceptionIsSwallowed) {
  testing::TestApplication();
  TExceptionHooks::SetApplicationEvent({});
  TThrowingObject object;
  QEvent event(QEvent::User);
  EXPECT_NO_THROW(QCoreApplication::sendEvent(&object, &event));
}

TEST(QtApplicationTest, HandOversFromWorkersAreServedByTheEventLoop) {
  testing::TestApplication();
  bool ranOnMain = false;
  auto task = RunTask([&] { Synchronize([&] { ranOnMain = IsMainThread(); }); });
  // Only the event loop serves the hand-over here.
  QTimer::singleShot(0, [&] {
    task->Wait();
    // Ends the exec call below once the worker task has finished.
    QCoreApplication::exit(0);
  });
  QCoreApplication::exec();
  EXPECT_TRUE(ranOnMain);
}

TEST(ModalPolicyTest, ModalWindowsCloseThemselvesOffscreen) {
  testing::TestApplication();
  ASSERT_EQ(AutoDismissMilliseconds(), 0);  // the tests run on the offscreen platform
  QDialog dialog;
  // Without user input, the dialog that closes itself ends with Rejected.
  EXPECT_EQ(ExecModal(dialog), QDialog::Rejected);
}

}  // namespace
}  // namespace velvorin
