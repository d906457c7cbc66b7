/*
 * Checks TTesselParallel's ForEachClip and ForEachTile, the thread pool under them, and the global
 * parallel-mode settings. Clip results are gathered through ClipsOf. They are compared in call
 * order for single-threaded runs, and only after sorting when the pool may deliver them in any
 * order. ForEachTile runs against TFakeManager, which counts every GetTile against its
 * ReleaseTile, so each test can require all lock counts back at zero, also after a throw. Latches
 * make chosen iterations wait for each other, which can only finish if they really run on
 * different threads. The settings test changes process-wide modes and puts them back at its end.
 */
#include "tessel/Parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/Thread.h"
#include "tessel/Configuration.h"
#include "tessel/ThreadPool.h"

namespace velvorin {
namespace {

// Orders by Top, then Left, then Bottom and Right, which is the row-major order a single-threaded
// run yields. A multi-threaded list, whose order depends on scheduling, then compares equal
// element by element.
void SortClips(std::vector<TRect>& Clips) {
  std::sort(Clips.begin(), Clips.end(), [](const TRect& A, const TRect& B) {
    return std::tie(A.Top, A.Left, A.Bottom, A.Right) < std::tie(B.Top, B.Left, B.Bottom, B.Right);
  });
}

// The mutex is needed because in MultiThreaded mode the callback runs on several pool threads at
// once. The returned order is only fixed for SingleThreaded runs.
std::vector<TRect> ClipsOf(const TRect& Area, TSize Size, TTesselParallelMode Mode) {
  std::mutex lock;
  std::vector<TRect> clips;
  TTesselParallel::ForEachClip(Area, Size, Mode, [&](const TRect& R) {
    std::lock_guard guard(lock);
    clips.push_back(R);
  });
  return clips;
}

TEST(ForEachClipTest, RowsTopToBottomEachLeftToRightCutToTheArea) {
  // Rects read as {Left, Top, Right, Bottom}. The area is 200 wide and 100 high, so 128-wide clips
  // give columns 0–128 and 128–200, and the only row is cut at 100.
  EXPECT_EQ(ClipsOf({0, 0, 200, 100}, {128, 128}, TTesselParallelMode::SingleThreaded),
            (std::vector<TRect>{{0, 0, 128, 100}, {128, 0, 200, 100}}));
  // A 20×25 area at (10, 20) with 10×10 clips: two columns and rows 20–30, 30–40 and 40–45, six
  // clips with a last row only 5 high.
  EXPECT_EQ(ClipsOf({10, 20, 30, 45}, {10, 10}, TTesselParallelMode::SingleThreaded),
            (std::vector<TRect>{{10, 20, 20, 30}, {20, 20, 30, 30}, {10, 30, 20, 40}, {20, 30, 30, 40},
                                {10, 40, 20, 45}, {20, 40, 30, 45}}));
}

TEST(ForEachClipTest, MultiThreadedCoversTheSameClips) {
  struct TCase {
    TRect Area;
    TSize Size;
  };
  // Covers a negative origin, sizes that are no multiple of the clip, a 1000×3 strip in 7×1 clips
  // (143 columns by 3 rows), a 1×1 area smaller than one clip, and an area exactly one clip big.
  const TCase cases[] = {
      {{0, 0, 200, 100}, {128, 128}}, {{-5, -7, 301, 257}, {64, 64}}, {{0, 0, 1000, 3}, {7, 1}},
      {{3, 3, 4, 4}, {128, 128}},     {{0, 0, 128, 128}, {128, 128}},
  };
  for (const auto& c : cases) {
    auto st = ClipsOf(c.Area, c.Size, TTesselParallelMode::SingleThreaded);
    auto mt = ClipsOf(c.Area, c.Size, TTesselParallelMode::MultiThreaded);
    SortClips(st);
    SortClips(mt);
    EXPECT_EQ(st, mt);
  }
}

TEST(ForEachClipTest, EmptyAreaCallsNothingAndBadClipSizeIsRefused) {
  for (auto mode : {TTesselParallelMode::SingleThreaded, TTesselParallelMode::MultiThreaded}) {
    // Zero width and an inverted rect (Right < Left, Bottom < Top) both count as empty: no
    // callback in either mode, and no exception.
    EXPECT_TRUE(ClipsOf({0, 0, 0, 100}, {16, 16}, mode).empty());
    EXPECT_TRUE(ClipsOf({50, 50, 10, 10}, {16, 16}, mode).empty());
    // A zero or negative clip dimension throws std::invalid_argument in both modes.
    EXPECT_THROW(ClipsOf({0, 0, 10, 10}, {0, 16}, mode), std::invalid_argument);
    EXPECT_THROW(ClipsOf({0, 0, 10, 10}, {16, -1}, mode), std::invalid_argument);
  }
}

TEST(ForEachClipTest, AreaAtTheEndOfTheCoordinateRangeDoesNotOverflow) {
  // The area is 10 wide and ends at INT32_MAX. The first 8-wide clip ends at INT32_MAX - 2. The
  // next would end 6 past INT32_MAX, so it must be cut to the area instead of wrapping round to a
  // negative edge.
  const auto clips = ClipsOf({INT32_MAX - 10, 0, INT32_MAX, 1}, {8, 8}, TTesselParallelMode::SingleThreaded);
  EXPECT_EQ(clips, (std::vector<TRect>{{INT32_MAX - 10, 0, INT32_MAX - 2, 1}, {INT32_MAX - 2, 0, INT32_MAX, 1}}));
}

TEST(ForEachClipTest, SingleClipRunsOnTheCallingThread) {
  std::thread::id ran;
  // A 64×64 area with 128×128 clips is one clip. Even MultiThreaded mode then calls it on the
  // caller's thread.
  TTesselParallel::ForEachClip({0, 0, 64, 64}, {128, 128}, TTesselParallelMode::MultiThreaded,
                               [&](const TRect&) { ran = std::this_thread::get_id(); });
  EXPECT_EQ(ran, std::this_thread::get_id());
}

// Grid of tiles with lock accounting; GetTile returns nothing for tile numbers in Missing.
struct TFakeManager {
  // Tiles and lock counters have one slot per tile number. The counters are atomic because
  // multi-threaded ForEachTile takes and releases tiles from several threads.
  explicit TFakeManager(int Count) : Tiles(Count), Locks(Count) {}
  int32_t NrTiles() const { return static_cast<int32_t>(Tiles.size()); }
  // Records the options last passed in. A tile listed in Missing returns nullptr before its
  // counter is touched, so a skipped tile must never be released.
  TTesselTile* GetTile(int32_t N, int Options) {
    LastOptions = Options;
    if (Missing.count(N)) return nullptr;
    ++Locks[N];
    return &Tiles[N];
  }
  // The index comes from pointer arithmetic, so T must be a pointer that GetTile handed out.
  void ReleaseTile(TTesselTile* T) { --Locks[T - Tiles.data()]; }
  int Index(TTesselTile* T) const { return static_cast<int>(T - Tiles.data()); }

  std::vector<TTesselTile> Tiles;
  std::vector<std::atomic<int>> Locks;
  std::set<int32_t> Missing;
  std::atomic<int> LastOptions{0};
};

TEST(ForEachTileTest, SingleThreadedVisitsTilesInOrderAndReleasesEach) {
  // With tile 2 missing, the visit order must be 0, 1, 3, 4. Each tile holds exactly one lock
  // while the callback runs, and the options value 3 reaches GetTile unchanged.
  TFakeManager m(5);
  m.Missing = {2};
  std::vector<int> order;
  TTesselParallel::ForEachTile(&m, 3, TTesselParallelMode::SingleThreaded, [&](TTesselTile* T) {
    EXPECT_EQ(m.Locks[m.Index(T)], 1);
    order.push_back(m.Index(T));
  });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(m.LastOptions, 3);
  for (auto& l : m.Locks) EXPECT_EQ(l, 0);
}

TEST(ForEachTileTest, MultiThreadedVisitsEveryTileOnceAndUsesThePool) {
  TFakeManager m(200);
  std::vector<std::atomic<int>> visits(200);
  std::mutex lock;
  std::set<std::thread::id> threads;
  std::latch bothRunning(2);  // two iterations must overlap: the pool takes part
  TTesselParallel::ForEachTile(&m, 1, TTesselParallelMode::MultiThreaded, [&](TTesselTile* T) {
    const int n = m.Index(T);
    // Only tiles 0 and 1 take part in the latch; all other tiles run freely. A serial run on one
    // thread would block forever at tile 0.
    if (n < 2) bothRunning.arrive_and_wait();
    ++visits[n];
    std::lock_guard guard(lock);
    threads.insert(std::this_thread::get_id());
  });
  // Each of the 200 tiles is visited exactly once and released, and at least two distinct threads
  // did the work.
  for (auto& v : visits) EXPECT_EQ(v, 1);
  for (auto& l : m.Locks) EXPECT_EQ(l, 0);
  EXPECT_GE(threads.size(), 2u);
}

TEST(ForEachTileTest, OneTileRunsOnTheCallingThreadAndNoTilesRunNothing) {
  TFakeManager one(1);
  std::thread::id ran;
  TTesselParallel::ForEachTile(&one, 1, TTesselParallelMode::MultiThreaded,
                               [&](TTesselTile*) { ran = std::this_thread::get_id(); });
  EXPECT_EQ(ran, std::this_thread::get_id());
  TFakeManager none(0);
  int calls = 0;
  TTesselParallel::ForEachTile(&none, 1, TTesselParallelMode::MultiThreaded, [&](TTesselTile*) { ++calls; });
  // The manager type must be named explicitly because nullptr cannot deduce it. A null manager,
  // like a zero-tile one, yields no callback.
  TTesselParallel::ForEachTile<TFakeManager>(nullptr, 1, TTesselParallelMode::SingleThreaded,
                                             [&](TTesselTile*) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(ForEachTileTest, EmptyOptionsAreRefusedBeforeAnyTileIsTaken) {
  for (auto mode : {TTesselParallelMode::SingleThreaded, TTesselParallelMode::MultiThreaded}) {
    TFakeManager m(4);
    // Options of 0 throw std::invalid_argument. The zero lock counts show the check comes before
    // any GetTile.
    EXPECT_THROW(TTesselParallel::ForEachTile(&m, 0, mode, [](TTesselTile*) {}), std::invalid_argument);
    for (auto& l : m.Locks) EXPECT_EQ(l, 0);
  }
}

TEST(ForEachTileTest, RaisingProcReleasesItsTileAndReachesTheCaller) {
  for (auto mode : {TTesselParallelMode::SingleThreaded, TTesselParallelMode::MultiThreaded}) {
    TFakeManager m(50);
    EXPECT_THROW(TTesselParallel::ForEachTile(&m, 1, mode,
                                              [&](TTesselTile* t) {
                                                // Only tile 7 throws. The exception must reach the
                                                // caller, and tile 7 plus any tiles held by other
                                                // threads must still be released.
                                                if (m.Index(t) == 7) throw std::runtime_error("bad tile");
                                              }),
                 std::runtime_error);
    for (auto& l : m.Locks) EXPECT_EQ(l, 0);
  }
}

TEST(ThreadPoolTest, EnginePoolHasOneWorkerPerProcessor) {
  // The engine pool has as many workers as ProcessorCount reports, and the test's own thread is
  // not one of them.
  EXPECT_EQ(TesselThreadPool().WorkerCount(), ProcessorCount());
  EXPECT_FALSE(TesselThreadPool().IsWorkerThread());
}

// Every worker and the caller are held inside the outer loop while each starts an
// inner loop: the inner loops can only finish because their callers take part.
TEST(ThreadPoolTest, NestedLoopsFinishWhileEveryWorkerIsBusy) {
  TTesselThreadPool pool(2);
  // Two workers plus the caller make three. The latch holds all three outer iterations until every
  // one has started, so no worker is free when the inner loops begin.
  const int threads = pool.WorkerCount() + 1;
  std::latch allBusy(threads);
  std::atomic<int> inner{0};
  std::atomic<int> fromWorkers{0};
  pool.ParallelFor(threads, [&](int64_t) {
    allBusy.arrive_and_wait();
    if (pool.IsWorkerThread()) ++fromWorkers;
    pool.ParallelFor(50, [&](int64_t) {
      pool.ParallelFor(3, [&](int64_t) { ++inner; });
    });
  });
  // Each of the 3 outer iterations runs 50 middle ones of 3 inner ones each: 450 increments.
  EXPECT_EQ(inner, threads * 50 * 3);
  // One outer iteration runs on the calling thread, so exactly the two workers count here.
  EXPECT_EQ(fromWorkers, threads - 1);
}

TEST(ThreadPoolTest, LoopStartedFromAWorkerOfTheEnginePool) {
  std::atomic<int64_t> sum{0};
  // Each of the 8 pool iterations covers a 100×100 area with 100 clips of 10×10, adding 10000. The
  // total must be 80000, which shows that a nested multi-threaded ForEachClip started on a pool
  // worker completes.
  TesselThreadPool().ParallelFor(8, [&](int64_t) {
    TTesselParallel::ForEachClip({0, 0, 100, 100}, {10, 10}, TTesselParallelMode::MultiThreaded,
                                 [&](const TRect& R) { sum += R.Width() * R.Height(); });
  });
  EXPECT_EQ(sum, 8 * 100 * 100);
}

TEST(ThreadPoolTest, FirstExceptionIsRaisedAfterTheRunningIterationsFinish) {
  TTesselThreadPool pool(3);
  std::atomic<int> running{0};
  EXPECT_THROW(pool.ParallelFor(1000,
                                [&](int64_t i) {
                                  ++running;
                                  if (i == 5) {
                                    // The counter is lowered before throwing, so it returns to
                                    // zero only if every other iteration already running also
                                    // finished before ParallelFor rethrew.
                                    --running;
                                    throw std::out_of_range("5");
                                  }
                                  std::this_thread::yield();
                                  --running;
                                }),
               std::out_of_range);
  EXPECT_EQ(running, 0);
  // The pool stays usable.
  std::atomic<int> count{0};
  pool.ParallelFor(100, [&](int64_t) { ++count; });
  EXPECT_EQ(count, 100);
}

TEST(ParallelModeTest, SettingsStartSingleThreadedAndStartupValuesSplitFillsFromRendering) {
  EXPECT_EQ(ParallelModeClear, TTesselParallelMode::SingleThreaded);
  EXPECT_EQ(ParallelModeImage, TTesselParallelMode::SingleThreaded);
  EXPECT_EQ(ParallelModePyramid, TTesselParallelMode::SingleThreaded);
  EXPECT_EQ(ParallelModeMaskResize, TTesselParallelMode::SingleThreaded);
  EXPECT_EQ(ParallelModeMaskCombine, TTesselParallelMode::SingleThreaded);

  SetStartupParallelModes();
  EXPECT_EQ(ParallelModeClear, TTesselParallelMode::SingleThreaded);
  EXPECT_EQ(ParallelModeImage, TTesselParallelMode::MultiThreaded);
  EXPECT_EQ(ParallelModePyramid, TTesselParallelMode::MultiThreaded);
  EXPECT_EQ(ParallelModeMaskResize, TTesselParallelMode::MultiThreaded);
  EXPECT_EQ(ParallelModeMaskCombine, TTesselParallelMode::MultiThreaded);

  // A fill stays on the calling thread; rendering pieces overlap on the pool.
  TFakeManager bitmap(16);
  std::set<std::thread::id> fillThreads;
  // ParallelModeClear stays SingleThreaded, so all 16 tiles run on the calling thread.
  TTesselParallel::ForEachTile(&bitmap, 3, ParallelModeClear,
                               [&](TTesselTile*) { fillThreads.insert(std::this_thread::get_id()); });
  EXPECT_EQ(fillThreads, (std::set<std::thread::id>{std::this_thread::get_id()}));
  std::latch overlap(2);
  // A 128×64 area with 64×64 clips gives two clips. The latch of 2 lets them finish only if
  // ParallelModeImage runs them at the same time on different threads.
  TTesselParallel::ForEachClip({0, 0, 128, 64}, {64, 64}, ParallelModeImage,
                               [&](const TRect&) { overlap.arrive_and_wait(); });

  // Puts the process-wide modes back so later tests start from the defaults checked above. Clear
  // was never changed, so it needs no reset.
  ParallelModeImage = ParallelModePyramid = ParallelModeMaskResize = ParallelModeMaskCombine =
      TTesselParallelMode::SingleThreaded;
}

}  // namespace
}  // namespace velvorin
