/*
 * Tests TProcessProgress: Init sets the number of steps, Step advances by one, SetPosition jumps
 * to a position, and OnPercentChanged fires on every rise of the whole percent. The last test runs
 * Step from eight threads at once and checks the totals.
 */
#include "services/ProcessProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace velvorin {
namespace {

// With Init(3) the steps give 1/3 = 33, 2/3 = 67 and 100. Step returns true only when the percent
// rises, so a fourth step returns false and reports nothing.
TEST(ProcessProgressTest, ReportsEachRiseOnce) {
  TProcessProgress progress;
  std::vector<int> reported;
  progress.OnPercentChanged = [&](uint8_t P) { reported.push_back(P); };
  progress.Init(3);
  EXPECT_TRUE(progress.Step());
  EXPECT_TRUE(progress.Step());
  EXPECT_TRUE(progress.Step());
  EXPECT_FALSE(progress.Step());  // past the end stays at 100
  EXPECT_EQ(reported, (std::vector<int>{33, 67, 100}));
}

// Without Init, the very first Step already reaches and reports 100.
TEST(ProcessProgressTest, ZeroStepsReportHundredAtOnce) {
  TProcessProgress progress;
  int last = -1;
  progress.OnPercentChanged = [&](uint8_t P) { last = P; };
  EXPECT_TRUE(progress.Step());
  EXPECT_EQ(last, 100);
}

TEST(ProcessProgressTest, PositionNeverLowersThePercent) {
  TProcessProgress progress;
  std::vector<int> reported;
  progress.OnPercentChanged = [&](uint8_t P) { reported.push_back(P); };
  progress.Init(200);
  // 100 of 200 gives 50. The later 10 and -50 are lower, so they are neither taken nor reported.
  progress.SetPosition(100);
  progress.SetPosition(10);
  progress.SetPosition(-50);
  progress.SetPosition(101);  // 50.5 rounds to even: no rise
  progress.SetPosition(103);
  EXPECT_EQ(reported, (std::vector<int>{50, 52}));
  EXPECT_EQ(progress.Percent(), 52);
}

// 8 × 5000 = 40000 steps. Each percent from 1 to 100 must rise exactly once, whichever thread
// crosses it, so the true results sum to 100. The callback runs on worker threads, hence the
// mutex.
TEST(ProcessProgressTest, ManyWorkersCountExactlyAndReportEachPercentOnce) {
  TProcessProgress progress;
  std::mutex mutex;
  std::vector<int> reported;
  progress.OnPercentChanged = [&](uint8_t P) {
    std::lock_guard<std::mutex> lock(mutex);
    reported.push_back(P);
  };
  constexpr int Workers = 8, StepsEach = 5000;
  progress.Init(Workers * StepsEach);
  std::atomic<int> rises{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < Workers; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < StepsEach; ++i) rises += progress.Step();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(progress.Current(), Workers * StepsEach);
  EXPECT_EQ(rises.load(), 100);
  std::sort(reported.begin(), reported.end());
  ASSERT_EQ(reported.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(reported[i], i + 1);
}

}  // namespace
}  // namespace velvorin
