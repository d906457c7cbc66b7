/*
 * Tests the threading layer. SetMainThread marks the calling thread as the main thread.
 * Synchronize runs a call there and waits for it, while Queue posts one without waiting;
 * CheckSynchronize and the waiting functions serve those pending calls. Tasks come from
 * TThreadPool::Run or RunTask, and their handles allow Wait, WaitFor and Status. The tests pass
 * only if waiting on the main thread keeps serving hand-overs, so a task that needs the main
 * thread cannot deadlock its waiter.
 */
#include "platform/Thread.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <string>
#include <vector>

namespace velvorin {
namespace {

// Sixty seconds turns a deadlock into a failed WaitFor instead of a hung test.
constexpr auto Long = std::chrono::seconds(60);  // only bounds a hang; never reached when sound

class ThreadTest : public ::testing::Test {
 protected:
  // Each test's own thread acts as the main thread; TearDown clears any wake hook the test
  // installed.
  void SetUp() override { SetMainThread(); }
  void TearDown() override { SetWakeMainThread(nullptr); }
};

TEST_F(ThreadTest, ProcessorCountFollowsAffinity) {
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  // ProcessorCount matches the affinity mask, not the installed processors, and the default pool
  // has one worker per counted processor.
  EXPECT_EQ(ProcessorCount(), CPU_COUNT(&set));
  EXPECT_EQ(TThreadPool::Default().WorkerCount(), ProcessorCount());
}

TEST_F(ThreadTest, SynchronizeOnMainThreadRunsDirectly) {
  bool ran = false;
  Synchronize([&] { ran = IsMainThread(); });
  EXPECT_TRUE(ran);
  // A call that ran directly leaves nothing pending, so CheckSynchronize reports false.
  EXPECT_FALSE(CheckSynchronize());
}

TEST_F(ThreadTest, WorkersHandOverWhileMainWaitsForThem) {
  TThreadPool pool(4);
  std::atomic<int> onMain{0};
  std::vector<TTaskHandle> tasks;
  for (int i = 0; i < 16; ++i)
    tasks.push_back(pool.Run([&] {
      EXPECT_FALSE(IsMainThread());
      for (int k = 0; k < 5; ++k) Synchronize([&] { onMain += IsMainThread() ? 1 : 0; });
    }));
  // The tasks block in Synchronize until the main thread serves them, so each WaitFor must serve
  // hand-overs while it waits.
  for (auto& t : tasks) ASSERT_TRUE(t->WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(Long)));
  // 16 tasks times 5 calls each, every one of them on the main thread.
  EXPECT_EQ(onMain.load(), 80);
}

TEST_F(ThreadTest, HandOverThatWaitsForAnotherHandingOverTaskDoesNotDeadlock) {
  TThreadPool pool(2);
  std::vector<std::string> order;
  auto outer = pool.Run([&] {
    Synchronize([&] {
      order.push_back("outer on main");
      // The main thread now waits for a task that itself needs the main thread.
      auto inner = RunTask([&] { Synchronize([&] { order.push_back("inner on main"); }); });
      inner->Wait();
      order.push_back("outer done");
    });
  });
  outer->Wait();
  // order is touched only on the main thread, so it needs no lock.
  EXPECT_EQ(order, (std::vector<std::string>{"outer on main", "inner on main", "outer done"}));
}

TEST_F(ThreadTest, ExceptionsReachTheCaller) {
  TThreadPool pool(2);
  std::string caught;
  auto t = pool.Run([&] {
    try {
      // An exception thrown on the main thread is rethrown in the worker's Synchronize.
      Synchronize([] { throw std::runtime_error("from main"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    throw std::logic_error("from task");
  });
  // The task's own exception is rethrown by Wait, and the task's status becomes Exception.
  EXPECT_THROW(t->Wait(), std::logic_error);
  EXPECT_EQ(t->Status(), TTaskStatus::Exception);
  EXPECT_EQ(caught, "from main");
  EXPECT_THROW(Synchronize([] { throw std::out_of_range("direct"); }), std::out_of_range);
}

TEST_F(ThreadTest, PoolRunsItsWorkersAtTheSameTime) {
  // Every task waits until all have started: only concurrent workers get through.
  constexpr int n = 4;
  TThreadPool pool(n);
  std::latch all(n);
  std::vector<TTaskHandle> tasks;
  for (int i = 0; i < n; ++i) tasks.push_back(pool.Run([&] { all.arrive_and_wait(); }));
  for (auto& t : tasks) EXPECT_TRUE(t->WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(Long)));
}

TEST_F(ThreadTest, TaskWaitingForTaskOfSameFullPoolGetsAWorker) {
  // With one worker, outer holds the only thread while it waits for inner; inner must still get to
  // run.
  TThreadPool pool(1);
  std::atomic<bool> innerRan{false};
  auto outer = pool.Run([&] {
    auto inner = pool.Run([&] { innerRan = true; });
    inner->Wait();
  });
  EXPECT_TRUE(outer->WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(Long)));
  EXPECT_TRUE(innerRan);
}

TEST_F(ThreadTest, WakeHookAnnouncesEveryHandOver) {
  std::atomic<int> wakes{0};
  SetWakeMainThread([&] { ++wakes; });
  std::atomic<bool> queuedRan{false};
  auto t = RunTask([&] {
    Queue([&] { queuedRan = IsMainThread(); });
    Synchronize([] {});
  });
  t->Wait();
  // One wake for Queue and one for Synchronize.
  EXPECT_EQ(wakes.load(), 2);
  EXPECT_TRUE(queuedRan);
}

TEST_F(ThreadTest, QueuedCallsRunInOrderFromTheEventLoop) {
  std::vector<int> seen;
  RunTask([&] {
    for (int i = 0; i < 5; ++i) Queue([&seen, i] { seen.push_back(i); });
  })->Wait();
  CheckSynchronize();  // Wait served them already, or the event loop does now
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ThreadTest, DestroyingPoolFinishesQueuedTasks) {
  std::atomic<int> ran{0};
  {
    // The pool's destructor runs all 20 tasks before it returns, and since it runs on the main
    // thread, it must also serve their Synchronize calls.
    TThreadPool pool(2);
    for (int i = 0; i < 20; ++i)
      pool.Run([&] {
        Synchronize([] {});
        ++ran;
      });
  }
  EXPECT_EQ(ran.load(), 20);
}

TEST_F(ThreadTest, WaitServingForGivesUpAtTheLimit) {
  // A condition that never holds returns false once 20 ms have passed; a condition that already
  // holds returns true even with no time at all.
  EXPECT_FALSE(WaitServingFor([] { return false; }, std::chrono::milliseconds(20)));
  EXPECT_TRUE(WaitServingFor([] { return true; }, std::chrono::milliseconds(0)));
}

TEST_F(ThreadTest, WaitServingForAFuture) {
  std::promise<int> p;
  auto f = p.get_future();
  RunTask([&] {
    Synchronize([] {});
    p.set_value(7);
    // NotifyWaiters makes WaitServing check the future again after the value is set.
    NotifyWaiters();
  });
  WaitServing(f);
  EXPECT_EQ(f.get(), 7);
}

}  // namespace
}  // namespace velvorin
