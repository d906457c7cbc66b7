/*
 * Tests the playback tool against a real events player whose container holds the brush tool's
 * executor, so that a recorded brush stroke can be replayed into a second document. SetUp builds
 * the container, player and tool in that order, and TearDown releases them in reverse before the
 * brush fixture is torn down. Play runs on a thread of its own while the main thread keeps serving
 * hand-overs, and the tests check the blocking, the finished message, the progress reset and that
 * the replayed pixels match.
 */
#include "tools/playback/PlaybackTool.h"

#include <gtest/gtest.h>

#include <thread>

#include "files/events/Factory.h"
#include "files/events/Player.h"
#include "tools/EventsItem.h"
#include "tools/painting/brush/tests/BrushTestSupport.h"

namespace velvorin::painting_testing {
namespace {

class PlaybackToolTest : public BrushToolTest {
 protected:
  void SetUp() override {
    BrushToolTest::SetUp();
    // The brush item type must be registered before a recording item of that type is loaded.
    RegisterEventsItem<TBrushToolEventsItem>(GetToolEventsItemType(TToolEventsID::Brush));
    Container = std::make_shared<TContainer>();
    Container->RegisterInstance<IEventsExecutor>(std::make_shared<TBrushToolEventsExecutor>(
        Documents, Engine, Presets, nullptr, UserInteraction, Frames, Preferences));
    // Built after the executor is registered and before the player is given the container.
    Container->Build();
    Player = std::make_shared<TEventsPlayer>(Container, Messenger);
    Playback = std::make_shared<TPlaybackTool>(Documents, Messenger, Preferences, UserInteraction, Player);
    // Without this subscription the tool's progress would never change.
    Playback->Initialize();
  }
  void TearDown() override {
    // The tool goes first, so its destructor unsubscribes while the messenger of the base fixture
    // still exists.
    Playback.reset();
    Player.reset();
    Container.reset();
    BrushToolTest::TearDown();
  }
  // Plays on a thread of its own, as the open-recording command does, while the main
  // thread serves the hand-overs.
  void PlayInBackground(TEvents& Recording) {
    std::atomic<bool> done{false};
    // Captures by reference; the thread is joined before done and Recording leave scope.
    std::thread player([&] {
      Playback->Play(&Recording, 10);
      done = true;
    });
    // After 30 seconds the expectation fails, but join still waits for the thread to end.
    EXPECT_TRUE(WaitServingFor([&] { return done.load(); }, std::chrono::seconds(30)));
    player.join();
  }
  std::shared_ptr<TContainer> Container;
  std::shared_ptr<TEventsPlayer> Player;
  std::shared_ptr<TPlaybackTool> Playback;
};

TEST_F(PlaybackToolTest, ARecordedStrokeReplaysThroughThePlaybackTool) {
  TDocumentData* painted = NewPaintDocument();
  Stroke(Open(painted)->ID(), {{15, 20}, {60, 60}, {140, 30}});
  TEvents recording;
  TMemoryStream stream;
  // Saving and loading the painted document's item gives the recording a copy of its own.
  ASSERT_TRUE(painted->Events()->GetItem(0)->SaveTo(&stream));
  stream.SetPosition(0);
  std::unique_ptr<TEventsItem> copy = TBrushToolEventsItem::Create();
  ASSERT_TRUE(copy->LoadFrom(&stream));
  recording.Add(std::move(copy));

  TDocumentData* replayed = NewPaintDocument();
  Open(replayed);
  auto finished = Watch<TPlaybackToolFinishedMessage>();
  // Activated must come before the replay so the blocking is in force while it plays.
  Playback->Activated();
  EXPECT_TRUE(UserInteraction->Blocked.load() > 0);
  PlayInBackground(recording);
  Playback->Deactivated();
  // Deactivated lifted every block that Activated added.
  EXPECT_EQ(UserInteraction->Blocked.load(), 0);
  ASSERT_EQ(finished->size(), 1u);
  EXPECT_EQ(finished->front().ValueA(), TEventsPlayerStatus::Finished);
  // The recording held exactly one item.
  EXPECT_EQ(finished->front().ValueB().Played, 1);
  EXPECT_EQ(Playback->GetProgress(), 0);  // reset when the tool was left
  // Equal layer hashes show that the copied item repainted the same stroke.
  EXPECT_EQ(LayerHash(*replayed), LayerHash(*painted));
  EXPECT_EQ(replayed->Events()->Count(), 1);
  EXPECT_EQ(recording.Count(), 0);  // the document took the item over
}

TEST_F(PlaybackToolTest, DocumentsMayCloseWhileNothingPlays) {
  bool canClose = false;
  // Nothing was played, so the status is not Playing and closing is allowed.
  Playback->DocumentClose(1, canClose);
  EXPECT_TRUE(canClose);
}

}  // namespace
}  // namespace velvorin::painting_testing
