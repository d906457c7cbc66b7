// A termination request is a deadline too: a program whose main thread never takes
// the request up (stuck in a long step) ends after the grace period, a second request
// ends it at once, and a program that shuts down in time is left to finish. Each case
// runs in a child process of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "app/TerminationSignals.h"

namespace velvorin {
namespace {

using namespace std::chrono_literals;

// Runs Child in a new process with an application object; it reports ready through
// Ready(). Then Parent signals it; the result is the child's wait status, or -1 when
// it was still running after 10 seconds (it is killed then).
int RunChild(const std::function<void(const std::function<void()>& Ready)>& Child,
             const std::function<void(pid_t)>& Parent) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -2;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    int argc = 1;
    char name[] = "termination";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    Child([&] {
      const char byte = 1;
      static_cast<void>(::write(pipeEnds[1], &byte, 1));
    });
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  char byte = 0;
  static_cast<void>(::read(pipeEnds[0], &byte, 1));
  ::close(pipeEnds[0]);
  Parent(child);
  int status = 0;
  for (int waited = 0; waited < 1000; ++waited) {
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(10ms);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

void BusyFor(std::chrono::seconds Time) {
  const auto end = std::chrono::steady_clock::now() + Time;
  while (std::chrono::steady_clock::now() < end) {
  }
}

TEST(TerminationSignalsTest, AStuckMainThreadEndsAfterTheGracePeriod) {
  const int status = RunChild(
      [](const std::function<void()>& Ready) {
        TTerminationSignals termination([](int) {}, 300ms);
        Ready();
        BusyFor(30s);  // never returns to the event loop
      },
      [](pid_t Child) { ::kill(Child, SIGTERM); });
  ASSERT_NE(status, -1) << "still running";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

TEST(TerminationSignalsTest, ASecondRequestEndsTheProgramAtOnce) {
  const int status = RunChild(
      [](const std::function<void()>& Ready) {
        TTerminationSignals termination([](int) {}, std::chrono::milliseconds(60s));
        Ready();
        BusyFor(30s);
      },
      [](pid_t Child) {
        ::kill(Child, SIGINT);
        std::this_thread::sleep_for(50ms);
        ::kill(Child, SIGINT);
      });
  ASSERT_NE(status, -1) << "still running";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
}

TEST(TerminationSignalsTest, AShutDownWithinTheGracePeriodRunsToItsEnd) {
  const int status = RunChild(
      [](const std::function<void()>& Ready) {
        {
          TTerminationSignals termination([](int) { QCoreApplication::quit(); }, 300ms);
          QTimer::singleShot(0, [&] { Ready(); });
          QCoreApplication::exec();
        }
        // Past the grace period: the watchdog went with the object.
        std::this_thread::sleep_for(600ms);
        ::_exit(7);
      },
      [](pid_t Child) { ::kill(Child, SIGTERM); });
  ASSERT_NE(status, -1) << "still running";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
}  // namespace velvorin
