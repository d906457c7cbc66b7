/*
 * Tests TEventsPlayer, which hands each item of a TEvents list to an executor registered in the
 * container, publishes status changes and progress through the messenger, and counts Total and
 * Played. TFillExecutor plays fill items with ReleaseItemAfterExecute and, through its hooks, can
 * cancel, pause, fail or throw. TKeepingExecutor takes ownership of new-document items. The
 * fixture collects each published status and progress value so a test can compare the whole
 * sequence.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "files/events/Player.h"
#include "files/events/tests/RecordingItems.h"
#include "services/Messenger.h"

namespace velvorin::recording_testing {
namespace {

// Executes fill items; counts CanExecute questions; can hold an item until told.
class TFillExecutor : public IEventsExecutor {
 public:
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  // Counts each call, so a test can see when the player reuses an earlier answer instead of asking
  // again.
  bool CanExecute(TEventsItem* Item) override {
    ++Questions;
    return dynamic_cast<TFillRectTestItem*>(Item) != nullptr;
  }
  // Executions are numbered from 1. OnExecute runs before the result, so a test can pause or
  // cancel from inside a chosen item. With Throw set, the second item throws, and a fill of colour
  // 0xBAD reports failure.
  bool Execute(TEventsItem* Item) override {
    const int32_t n = ++Executed;
    if (OnExecute) OnExecute(n);
    if (Throw && n == 2) throw std::runtime_error("broken item");
    return static_cast<TFillRectTestItem*>(Item)->FColor != 0xBAD;
  }
  std::atomic<int32_t> Questions{0};
  std::atomic<int32_t> Executed{0};
  std::function<void(int32_t)> OnExecute;
  bool Throw = false;
};

// Takes new-document items over (like the command executor).
class TKeepingExecutor : public IEventsExecutor {
 public:
  TEventsExecutorOptions GetOptions() override { return {}; }
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<TNewDocumentTestItem*>(Item) != nullptr; }
  // The unique_ptr takes ownership, so after Execute the item belongs to Kept, not to the list.
  bool Execute(TEventsItem* Item) override {
    Kept.emplace_back(Item);
    return true;
  }
  std::vector<std::unique_ptr<TEventsItem>> Kept;
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecordingItems();
    Container->RegisterInstance<IEventsExecutor>(Fill);
    Container->RegisterInstance<IEventsExecutor>(Keeping);
    Container->Build();
    // The listeners lock because PauseAndResumeBetweenItems calls Resume from a second thread.
    Messenger->Subscribe<TEventsPlayerStatusChangedMessage>(
        TMessageListener{nullptr, {}, [this](const void*, const TMessage& M) {
                           std::lock_guard guard(Lock);
                           Statuses.push_back(static_cast<const TEventsPlayerStatusChangedMessage&>(M).Value());
                         }});
    Messenger->Subscribe<TEventsPlayerProgressMessage>(
        TMessageListener{nullptr, {}, [this](const void*, const TMessage& M) {
                           std::lock_guard guard(Lock);
                           Progress.push_back(static_cast<const TEventsPlayerProgressMessage&>(M).ValueB());
                         }});
  }
  void AddFills(int32_t Count) {
    for (int32_t i = 0; i < Count; ++i) Events.Add(FillRectItem(0, TRect{0, 0, i + 1, 1}, 1));
  }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TFillExecutor> Fill = std::make_shared<TFillExecutor>();
  std::shared_ptr<TKeepingExecutor> Keeping = std::make_shared<TKeepingExecutor>();
  TEventsPlayer Player{Container, Messenger};
  TEvents Events;
  std::mutex Lock;
  std::vector<TEventsPlayerStatus> Statuses;
  std::vector<int32_t> Progress;
};

using S = TEventsPlayerStatus;

TEST_F(PlayerTest, EmptyListFinishesAtOnce) {
  EXPECT_TRUE(Player.Play(&Events, 0));
  EXPECT_EQ(Statuses, (std::vector<S>{S::Playing, S::Finished}));
  EXPECT_EQ(Player.GetStatistics().Total, 0);
  EXPECT_EQ(Player.GetStatistics().Played, 0);
}

// One new document goes to TKeepingExecutor, three fills are played, and the 0xBAD fill fails. So
// Total is 5, Played is 4, and progress still reaches 5.
TEST_F(PlayerTest, ItemsGoToTheirExecutorsAndLeaveTheList) {
  Events.Add(NewDocumentItem("Doc", 10, 10));
  AddFills(3);
  Events.Add(FillRectItem(0, TRect{}, 0xBAD));
  EXPECT_TRUE(Player.Play(&Events, 0));
  EXPECT_EQ(Player.GetStatistics().Total, 5);
  EXPECT_EQ(Player.GetStatistics().Played, 4);
  EXPECT_EQ(Progress, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  // The failed item stays; the kept one now belongs to its executor.
  ASSERT_EQ(Events.Count(), 1);
  EXPECT_EQ(static_cast<TFillRectTestItem*>(Events.GetItem(0))->FColor, 0xBADu);
  EXPECT_EQ(Keeping->Kept.size(), 1u);
  // Two items of one class ask CanExecute only for the first (the new-document item
  // asked the fill executor once too).
  EXPECT_EQ(Fill->Questions.load(), 2);
}

// Cancel runs inside the third Execute. That item counts as played, the seven unplayed fills stay
// in the list, and Play returns false.
TEST_F(PlayerTest, CancelledPlaybackStaysCancelledAndAnswersFalse) {
  AddFills(10);
  Fill->OnExecute = [this](int32_t N) {
    if (N == 3) Player.Cancel();
  };
  EXPECT_FALSE(Player.Play(&Events, 0));
  EXPECT_EQ(Player.GetStatus(), S::Canceled);
  EXPECT_EQ(Statuses, (std::vector<S>{S::Playing, S::Canceled}));
  EXPECT_EQ(Player.GetStatistics().Total, 10);
  EXPECT_EQ(Player.GetStatistics().Played, 3);
  EXPECT_EQ(Events.Count(), 7);
  // A new playback may start after a cancelled one.
  Fill->OnExecute = nullptr;
  EXPECT_TRUE(Player.Play(&Events, 0));
  EXPECT_EQ(Events.Count(), 0);
}

// Pause runs inside the second Execute. The control thread then sees a second Pause refused, only
// two items executed while paused, and Resume accepted once and refused the second time.
TEST_F(PlayerTest, PauseAndResumeBetweenItems) {
  AddFills(4);
  std::atomic<bool> paused{false};
  Fill->OnExecute = [&](int32_t N) {
    if (N == 2) paused = Player.Pause();
  };
  std::thread controls([&] {
    while (!paused) std::this_thread::yield();
    EXPECT_FALSE(Player.Pause());
    EXPECT_EQ(Fill->Executed.load(), 2);
    EXPECT_TRUE(Player.Resume());
    EXPECT_FALSE(Player.Resume());
  });
  EXPECT_TRUE(Player.Play(&Events, 0));
  controls.join();
  EXPECT_EQ(Statuses, (std::vector<S>{S::Playing, S::Paused, S::Playing, S::Finished}));
  EXPECT_EQ(Player.GetStatistics().Played, 4);
}

// A Play started inside the first Execute is refused while playback runs. The second item's
// exception ends playback with status Error and Played 1.
TEST_F(PlayerTest, ExceptionEndsWithErrorAndPlayRefusesWhileRunning) {
  AddFills(4);
  Fill->Throw = true;
  Fill->OnExecute = [this](int32_t N) {
    if (N == 1) EXPECT_FALSE(Player.Play(&Events, 0));
  };
  EXPECT_FALSE(Player.Play(&Events, 0));
  EXPECT_EQ(Player.GetStatus(), S::Error);
  EXPECT_EQ(Player.GetStatistics().Played, 1);
  EXPECT_FALSE(Player.Play(nullptr, 0));
}

}  // namespace
}  // namespace velvorin::recording_testing
