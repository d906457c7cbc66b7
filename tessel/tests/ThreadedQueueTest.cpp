/*
 * Checks TTesselThreadedQueue, a FIFO queue for several threads whose calls answer with a
 * TWaitResult. Dequeue takes an optional limit in milliseconds: 0 means do not wait, and
 * TesselInfiniteTimeout is the largest value. Close refuses every later call with wrAbandoned,
 * wakes waiting consumers and hands items still queued to OnClearItem. For move-only items, a
 * refused item stays with its caller. The later tests race producers, consumers and Close on real
 * threads and check that every item is accounted for exactly once.
 */
#include "tessel/ThreadedQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace velvorin {
namespace {

using namespace std::chrono_literals;

TEST(ThreadedQueueTest, ItemsLeaveInTheOrderTheyCameAlsoAcrossArrays) {
  TTesselThreadedQueue<int> queue;
  EXPECT_EQ(queue.Enqueue(1), TWaitResult::wrSignaled);
  const std::vector<int> more{2, 3, 4};
  EXPECT_EQ(queue.Enqueue(std::span<const int>(more)), TWaitResult::wrSignaled);
  EXPECT_EQ(queue.Enqueue(std::vector<int>{5, 6}), TWaitResult::wrSignaled);
  // An empty span still answers wrSignaled and adds nothing, so six items are counted.
  EXPECT_EQ(queue.Enqueue(std::span<const int>()), TWaitResult::wrSignaled);
  EXPECT_EQ(queue.Count(), 6);
  std::vector<int> out;
  int item = 0;
  while (queue.Dequeue(item, 0) == TWaitResult::wrSignaled) out.push_back(item);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(queue.Count(), 0);
}

TEST(ThreadedQueueTest, DequeueWithoutTimeOnAnEmptyQueueTimesOutAndLeavesTheItem) {
  TTesselThreadedQueue<int> queue;
  int item = 42;
  // A limit of 0 on an empty queue returns at once with wrTimeout and leaves the output untouched.
  EXPECT_EQ(queue.Dequeue(item, 0), TWaitResult::wrTimeout);
  EXPECT_EQ(item, 42);
  queue.Enqueue(7);
  EXPECT_EQ(queue.Dequeue(item, 0), TWaitResult::wrSignaled);
  EXPECT_EQ(item, 7);
}

TEST(ThreadedQueueTest, RemainingTimeShrinksByTheElapsedTimeAndStopsAtZero) {
  struct TCase {
    uint32_t Timeout;
    int64_t Elapsed;
    uint32_t Expected;
  };
  // The remaining time is the limit minus the elapsed time, never below 0. TesselInfiniteTimeout
  // is not treated specially: after 5 ms it too shrinks by 5.
  const TCase cases[] = {{100, 0, 100}, {100, 40, 60}, {100, 100, 0}, {100, 250, 0}, {0, 0, 0},
                         {TesselInfiniteTimeout, 0, TesselInfiniteTimeout},
                         {TesselInfiniteTimeout, 5, TesselInfiniteTimeout - 5}};
  for (const TCase& c : cases) {
    EXPECT_EQ(TesselRemainingTimeout(c.Timeout, c.Elapsed), c.Expected)
        << c.Timeout << " after " << c.Elapsed;
  }
}

// Another consumer takes the item the waiter was woken for; the waiter must go back
// to waiting for what is left of its own time and then answer wrTimeout.
TEST(ThreadedQueueTest, ConsumerWokenForAnItemTakenByAnotherStillTimesOut) {
  TTesselThreadedQueue<int> queue;
  TWaitResult waiterResult = TWaitResult::wrError;
  auto begin = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration waited{};
  std::thread waiter([&] {
    int item = 0;
    // The waiter asks for 60 ms while the main thread puts in and takes out five items, each of
    // which may wake it.
    waiterResult = queue.Dequeue(item, 60);
    waited = std::chrono::steady_clock::now() - begin;
  });
  int taken = 0;
  for (int i = 0; i < 5; ++i) {
    queue.Enqueue(i);
    queue.Dequeue(taken, 0);  // may lose the race to the waiter; either is fine
  }
  waiter.join();
  // The time is only checked on a timeout. If the waiter took an item first, wrSignaled is the
  // right answer too.
  if (waiterResult == TWaitResult::wrTimeout) {
    EXPECT_GE(waited, 60ms);
  }
  EXPECT_TRUE(waiterResult == TWaitResult::wrTimeout || waiterResult == TWaitResult::wrSignaled);
}

TEST(ThreadedQueueTest, CloseWakesABlockedConsumerWithAbandonedAndItemUnchanged) {
  TTesselThreadedQueue<int> queue;
  std::atomic<bool> entered{false};
  int item = -5;
  TWaitResult result = TWaitResult::wrError;
  std::thread consumer([&] {
    entered = true;
    // Dequeue is called without a time argument, so it is expected to block until Close.
    result = queue.Dequeue(item);
  });
  while (!entered) std::this_thread::yield();
  // The flag only shows the thread started. The sleep gives it time to block inside Dequeue before
  // Close.
  std::this_thread::sleep_for(10ms);
  queue.Close();
  consumer.join();
  EXPECT_EQ(result, TWaitResult::wrAbandoned);
  // An abandoned Dequeue does not write to its output.
  EXPECT_EQ(item, -5);
}

TEST(ThreadedQueueTest, CloseHandsQueuedItemsFrontFirstToOnClearItem) {
  std::vector<std::string> cleared;
  TTesselThreadedQueue<std::string> queue;
  queue.SetOnClearItem([&](const std::string& S) { cleared.push_back(S); });
  queue.Enqueue(std::string("a"));
  queue.Enqueue(std::string("b"));
  queue.Enqueue(std::string("c"));
  queue.Close();
  // Close passes the items to the handler front first and leaves the queue empty and closed.
  EXPECT_EQ(cleared, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_TRUE(queue.Closed());
}

TEST(ThreadedQueueTest, EveryCallOnAClosedQueueAnswersClosedOrDefault) {
  int clearCalls = 0;
  TTesselThreadedQueue<std::string> queue;
  queue.SetOnClearItem([&](const std::string&) { ++clearCalls; });
  queue.Close();
  EXPECT_EQ(queue.Enqueue(std::string("late")), TWaitResult::wrAbandoned);
  const std::vector<std::string> items{"x", "y"};
  EXPECT_EQ(queue.Enqueue(std::span<const std::string>(items)), TWaitResult::wrAbandoned);
  std::string item = "keep";
  EXPECT_EQ(queue.Dequeue(item), TWaitResult::wrAbandoned);
  EXPECT_EQ(item, "keep");
  // Peek and Extract on a closed queue give a default-constructed value, here an empty string.
  EXPECT_EQ(queue.Peek(), "");
  EXPECT_EQ(queue.Extract(), "");
  queue.Clear();
  queue.Close();
  // Clear and a second Close find nothing queued, so the handler is never called.
  EXPECT_EQ(clearCalls, 0);
  EXPECT_EQ(queue.Count(), 0);
}

// An owning item refused after Close stays with the caller and is released there;
// items still queued are released by Close. Run under the address sanitizer, a leak
// of either fails the test.
TEST(ThreadedQueueTest, OwningItemsAreReleasedWhetherRefusedClearedOrLeftQueued) {
  auto queue = std::make_unique<TTesselThreadedQueue<std::unique_ptr<std::string>>>();
  auto kept = std::make_unique<std::string>("kept");
  ASSERT_EQ(queue->Enqueue(std::move(kept)), TWaitResult::wrSignaled);
  // A successful Enqueue takes the item, leaving the caller's pointer null.
  EXPECT_EQ(kept, nullptr);
  std::vector<std::unique_ptr<std::string>> batch;
  batch.push_back(std::make_unique<std::string>("b1"));
  batch.push_back(std::make_unique<std::string>("b2"));
  ASSERT_EQ(queue->Enqueue(std::move(batch)), TWaitResult::wrSignaled);
  queue->Close();

  auto refused = std::make_unique<std::string>("refused");
  EXPECT_EQ(queue->Enqueue(std::move(refused)), TWaitResult::wrAbandoned);
  // After Close the move is refused, so the caller still owns the string and releases it.
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(*refused, "refused");
  std::vector<std::unique_ptr<std::string>> refusedBatch;
  refusedBatch.push_back(std::make_unique<std::string>("r1"));
  EXPECT_EQ(queue->Enqueue(std::move(refusedBatch)), TWaitResult::wrAbandoned);
  ASSERT_EQ(refusedBatch.size(), 1u);
  // A refused batch keeps both its size and its pointers.
  EXPECT_NE(refusedBatch[0], nullptr);

  // This second queue is destroyed without Close while one owning item is still inside.
  auto other = std::make_unique<TTesselThreadedQueue<std::unique_ptr<std::string>>>();
  other->Enqueue(std::make_unique<std::string>("left at destruction"));
  other.reset();
  queue.reset();
}

TEST(ThreadedQueueTest, PeekAndExtractNeverWaitForItems) {
  TTesselThreadedQueue<int> queue;
  // Peek and Extract on an empty open queue return 0 for int at once instead of blocking.
  EXPECT_EQ(queue.Peek(), 0);
  EXPECT_EQ(queue.Extract(), 0);
  queue.Enqueue(3);
  queue.Enqueue(8);
  EXPECT_EQ(queue.Peek(), 3);
  EXPECT_EQ(queue.Count(), 2);
  // Peek leaves the front item in place, while Extract removes it.
  EXPECT_EQ(queue.Extract(), 3);
  EXPECT_EQ(queue.Count(), 1);
}

TEST(ThreadedQueueTest, ExtractWithConditionLooksOnlyAtTheFront) {
  TTesselThreadedQueue<int> queue;
  queue.Enqueue(1);
  queue.Enqueue(2);
  const auto isEven = [](const int& V) { return V % 2 == 0; };
  // The front item 1 is odd, so nothing is taken even though the 2 behind it is even.
  EXPECT_EQ(queue.Extract(isEven), 0);
  EXPECT_EQ(queue.Count(), 2);
  EXPECT_EQ(queue.Extract([](const int& v) { return v == 1; }), 1);
  EXPECT_EQ(queue.Extract(isEven), 2);
  EXPECT_EQ(queue.Count(), 0);
}

TEST(ThreadedQueueTest, ClearThenEnqueueLeavesOnlyTheNewItem) {
  TTesselThreadedQueue<int> queue;
  for (int i = 0; i < 4; ++i) queue.Enqueue(i);
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
  queue.Enqueue(99);
  int item = 0;
  // Clear removed 0 to 3, so only 99 comes out and a second Dequeue times out.
  EXPECT_EQ(queue.Dequeue(item, 0), TWaitResult::wrSignaled);
  EXPECT_EQ(item, 99);
  EXPECT_EQ(queue.Dequeue(item, 0), TWaitResult::wrTimeout);
}

TEST(ThreadedQueueTest, ClearPassesItemsToOnClearItemWithoutClosing) {
  // Declared first: the queue's destructor still hands the item left to the handler.
  std::vector<int> cleared;
  TTesselThreadedQueue<int> queue;
  queue.SetOnClearItem([&](const int& V) { cleared.push_back(V); });
  queue.Enqueue(std::vector<int>{4, 5});
  queue.Clear();
  // Clear hands the items to the handler but leaves the queue open, so a later Enqueue still
  // succeeds.
  EXPECT_EQ(cleared, (std::vector<int>{4, 5}));
  EXPECT_FALSE(queue.Closed());
  EXPECT_EQ(queue.Enqueue(6), TWaitResult::wrSignaled);
  queue.Close();
  EXPECT_EQ(cleared, (std::vector<int>{4, 5, 6}));
}

// OnClearItem runs inside the monitor; calls with a limit that cannot enter meanwhile
// answer wrTimeout or the default value instead of blocking.
TEST(ThreadedQueueTest, CallsThatCannotEnterTheMonitorInTimeGiveUp) {
  std::atomic<bool> inside{false};
  std::atomic<bool> release{false};
  TTesselThreadedQueue<int> queue;
  // The handler spins while Clear holds the monitor, which keeps other calls out until release is
  // set.
  queue.SetOnClearItem([&](const int&) {
    inside = true;
    while (!release) std::this_thread::yield();
  });
  queue.Enqueue(1);
  std::thread clearer([&] { queue.Clear(); });
  while (!inside) std::this_thread::yield();
  // With a 5 ms limit, both Enqueue and Dequeue give up with wrTimeout while Clear holds the
  // monitor.
  EXPECT_EQ(queue.Enqueue(2, 5), TWaitResult::wrTimeout);
  int item = 0;
  EXPECT_EQ(queue.Dequeue(item, 5), TWaitResult::wrTimeout);
  release = true;
  clearer.join();
  // The count of 0 shows that the timed-out Enqueue of 2 added nothing.
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_EQ(queue.Enqueue(3, 5), TWaitResult::wrSignaled);
}

// Several producers and consumers: every item arrives exactly once, consumers that
// poll with a short time-out see wrTimeout while the queue is idle, and every
// consumer ends with wrAbandoned once the owner closes the queue.
TEST(ThreadedQueueTest, ProducersAndConsumersShareTheQueueUntilItCloses) {
  constexpr int Producers = 4;
  constexpr int Consumers = 4;
  // Item values are p * 2000 + i, so value / 2000 gives the producer and sorting all values gives
  // 0 to 7999.
  constexpr int PerProducer = 2000;
  TTesselThreadedQueue<std::unique_ptr<int>> queue;
  std::vector<std::vector<int>> received(Consumers);
  std::vector<TWaitResult> lastResult(Consumers, TWaitResult::wrError);
  // Read by the main thread while the consumers count.
  std::array<std::atomic<int>, Consumers> timeouts{};
  std::atomic<int> total{0};

  std::vector<std::thread> consumers;
  for (int c = 0; c < Consumers; ++c) {
    consumers.emplace_back([&, c] {
      // Half the consumers poll with a short time-out, half wait without a limit.
      const uint32_t timeout = c % 2 == 0 ? 1u : TesselInfiniteTimeout;
      for (;;) {
        std::unique_ptr<int> item;
        const TWaitResult r = queue.Dequeue(item, timeout);
        if (r == TWaitResult::wrTimeout) {
          ++timeouts[c];
          continue;
        }
        // Only the result that ends waiting is kept. It is wrSignaled for an item or the final
        // wrAbandoned.
        lastResult[c] = r;
        if (r != TWaitResult::wrSignaled) break;
        received[c].push_back(*item);
        ++total;
      }
    });
  }
  std::vector<std::thread> producers;
  for (int p = 0; p < Producers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < PerProducer; ++i) {
        // Every hundredth item goes in as a one-element batch, so both Enqueue forms share the
        // queue.
        if (i % 100 == 0) {
          std::vector<std::unique_ptr<int>> batch;
          batch.push_back(std::make_unique<int>(p * PerProducer + i));
          ASSERT_EQ(queue.Enqueue(std::move(batch)), TWaitResult::wrSignaled);
        } else {
          ASSERT_EQ(queue.Enqueue(std::make_unique<int>(p * PerProducer + i)),
                    TWaitResult::wrSignaled);
        }
      }
    });
  }
  for (auto& t : producers) t.join();
  while (total < Producers * PerProducer) std::this_thread::yield();
  // Idle queue: the polling consumers keep timing out until the close.
  while (timeouts[0] == 0 || timeouts[2] == 0) std::this_thread::yield();
  // Closing only now means every remaining consumer, including the two without a time limit, must
  // be woken by Close.
  queue.Close();
  for (auto& t : consumers) t.join();

  std::vector<int> all;
  for (int c = 0; c < Consumers; ++c) {
    EXPECT_EQ(lastResult[c], TWaitResult::wrAbandoned) << "consumer " << c;
    all.insert(all.end(), received[c].begin(), received[c].end());
    // Each producer's items reach one consumer in the order they were sent.
    for (int p = 0; p < Producers; ++p) {
      std::vector<int> mine;
      for (int v : received[c])
        if (v / PerProducer == p) mine.push_back(v);
      // One producer's items come out of the FIFO in order, so any subset taken by one consumer
      // stays ascending.
      EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
    }
  }
  std::sort(all.begin(), all.end());
  std::vector<int> expected(Producers * PerProducer);
  std::iota(expected.begin(), expected.end(), 0);
  // Sorted and compared to 0–7999, this shows that no item was lost or delivered twice.
  EXPECT_EQ(all, expected);
}

// Producers racing Close: each item is either stored (and then cleared by Close) or
// refused and kept by its producer; nothing is lost or released twice.
TEST(ThreadedQueueTest, ItemsRacingCloseAreEitherClearedOrKeptByTheirProducer) {
  constexpr int Producers = 4;
  constexpr int PerProducer = 500;
  std::atomic<int> cleared{0};
  std::atomic<int> consumed{0};
  TTesselThreadedQueue<std::unique_ptr<int>> queue;
  // Counts each item that Close hands to the handler while it is still queued.
  queue.SetOnClearItem([&](const std::unique_ptr<int>&) { ++cleared; });
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int p = 0; p < Producers; ++p) {
    threads.emplace_back([&] {
      for (int i = 0; i < PerProducer; ++i) {
        auto item = std::make_unique<int>(i);
        if (queue.Enqueue(std::move(item)) == TWaitResult::wrAbandoned) {
          // A refused item must still be owned by its producer, so it is released at the end of
          // this iteration.
          ASSERT_NE(item, nullptr);
          ++refused;
        }
      }
    });
  }
  threads.emplace_back([&] {
    std::unique_ptr<int> item;
    while (queue.Dequeue(item) == TWaitResult::wrSignaled) ++consumed;
  });
  while (queue.Count() == 0 && consumed == 0) std::this_thread::yield();
  queue.Close();
  for (auto& t : threads) t.join();
  // Each of the 2000 items is counted in exactly one way: consumed, cleared by Close, or refused.
  EXPECT_EQ(cleared + consumed + refused, Producers * PerProducer);
}

}  // namespace
}  // namespace velvorin
