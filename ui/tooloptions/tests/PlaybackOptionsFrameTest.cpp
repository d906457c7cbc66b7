// The playback panel: the buttons follow the player's status, pause and resume and
// cancel reach the tool, the progress bar reads the tool while the panel shows, and the
// report at the end says what happened.
#include "ui/tooloptions/PlaybackOptionsFrame.h"

#include <QAbstractButton>
#include <QProgressBar>

#include "files/events/Interfaces.h"
#include "services/Messenger.h"
#include "testing/SilentDialogs.h"
#include "tools/interfaces/PlaybackTool.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// A fake playback tool: Pause, Resume and Cancel only count their calls, Play does nothing, and
// GetProgress returns whatever the test puts in Progress.
class TFakePlayback : public ITool, public IPlaybackTool {
 public:
  TToolName Name() override { return TToolName::Playback; }
  bool GetInUse() override { return false; }
  void Play(TEvents*, int32_t) override {}
  void Pause() override { ++Pauses; }
  void Resume() override { ++Resumes; }
  void Cancel() override { ++Cancels; }
  uint8_t GetProgress() override { return Progress; }
  int Pauses = 0, Resumes = 0, Cancels = 0;
  uint8_t Progress = 0;
};

using TBoxes = TRecordedDialogs;

class PlaybackOptionsFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    // The fake is registered under the Playback name before the frame is built on a helper over
    // the same tool set, so the frame's calls reach it.
    Tools->Tools[TToolName::Playback] = Tool;
    Frame = std::make_unique<TEventsPlaybackOptionsFrame>(std::make_shared<TToolsHelper>(Tools), Messenger, Boxes,
                                                          nullptr);
  }
  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<TFakePlayback> Tool = std::make_shared<TFakePlayback>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TBoxes> Boxes = std::make_shared<TBoxes>();
  std::unique_ptr<TEventsPlaybackOptionsFrame> Frame;
};

TEST_F(PlaybackOptionsFrameTest, ButtonsFollowThePlayerAndReachTheTool) {
  // Buttons start disabled and change only on player status messages.
  EXPECT_FALSE(Frame->ButtonsEnabled()) << "idle";
  Messenger->Send<TEventsPlayerStatusChangedMessage>(this, TEventsPlayerStatus::Playing);
  EXPECT_TRUE(Frame->ButtonsEnabled());
  EXPECT_EQ(Frame->PauseImage(), PlaybackPauseImage);
  Frame->PauseButton()->click();
  EXPECT_EQ(Tool->Pauses, 1);
  // Clicking Pause disables the buttons, and the next status message from the player enables them
  // again.
  EXPECT_FALSE(Frame->ButtonsEnabled()) << "until the player answers";
  Messenger->Send<TEventsPlayerStatusChangedMessage>(this, TEventsPlayerStatus::Paused);
  // In Paused status the pause button shows the resume image, and its click calls Resume instead
  // of Pause.
  EXPECT_EQ(Frame->PauseImage(), PlaybackResumeImage);
  Frame->PauseButton()->click();
  EXPECT_EQ(Tool->Resumes, 1);
  Messenger->Send<TEventsPlayerStatusChangedMessage>(this, TEventsPlayerStatus::Playing);
  Frame->CancelButton()->click();
  EXPECT_EQ(Tool->Cancels, 1);
  // A cancelled player disables the buttons and puts the pause image back, ready for the next
  // replay.
  Messenger->Send<TEventsPlayerStatusChangedMessage>(this, TEventsPlayerStatus::Canceled);
  EXPECT_FALSE(Frame->ButtonsEnabled());
  EXPECT_EQ(Frame->PauseImage(), PlaybackPauseImage);
}

TEST_F(PlaybackOptionsFrameTest, ProgressRunsOnlyWhileShown) {
  // The progress timer runs only between show and hide.
  EXPECT_FALSE(Frame->ProgressTimerActive());
  Frame->show();
  EXPECT_TRUE(Frame->ProgressTimerActive());
  Tool->Progress = 42;
  // Calls the timer's handler directly instead of waiting, so the bar takes the tool's 42 at once.
  Frame->ProgressTimerTimer();
  EXPECT_EQ(Frame->ProgressBar()->value(), 42);
  Frame->hide();
  EXPECT_FALSE(Frame->ProgressTimerActive());
  Frame->show();
  // Showing the panel again restarts the bar at 0 even though the tool still reports 42.
  EXPECT_EQ(Frame->ProgressBar()->value(), 0) << "a new replay starts at 0";
}

TEST_F(PlaybackOptionsFrameTest, TheReportSaysWhatHappened) {
  TEventsPlayerStatistics stats;
  // Duration is in 100-ns ticks: 25 s × 10,000,000 ticks per second.
  stats.Duration = 25 * 10000000LL;  // 25 s in 100-ns ticks
  stats.Total = 10;
  stats.Played = 10;
  Messenger->Send<TPlaybackToolFinishedMessage>(this, TEventsPlayerStatus::Finished, stats);
  // The recorded dialogs keep each box's text and type in order, one entry per report.
  ASSERT_EQ(Boxes->Texts.size(), 1u);
  // rfind with start position 0 returns 0 only when the text begins with that phrase.
  EXPECT_EQ(Boxes->Texts[0].rfind("10 events were successfully replayed in ", 0), 0u) << Boxes->Texts[0];
  // A '|' in the text would mark a details part; a full replay produces none.
  EXPECT_EQ(Boxes->Texts[0].find('|'), std::string::npos) << "no details: a plain box";
  // With 8 of 10 events played and status Finished, the report tells of unsupported events.
  stats.Played = 8;
  Messenger->Send<TPlaybackToolFinishedMessage>(this, TEventsPlayerStatus::Finished, stats);
  EXPECT_NE(Boxes->Texts[1].find("unsupported events"), std::string::npos);
  // The Canceled status is sent first, so the frame treats the next report as a stopped replay.
  Messenger->Send<TEventsPlayerStatusChangedMessage>(this, TEventsPlayerStatus::Canceled);
  Messenger->Send<TPlaybackToolFinishedMessage>(this, TEventsPlayerStatus::Canceled, stats);
  EXPECT_NE(Boxes->Texts[2].find("Events replaying was stopped."), std::string::npos);
  EXPECT_EQ(Boxes->Texts[2].find("unsupported"), std::string::npos) << "a cancelled replay plays fewer by choice";
  // An Error status gives the fixed error text and an Error-type box, whatever the statistics
  // hold.
  Messenger->Send<TPlaybackToolFinishedMessage>(this, TEventsPlayerStatus::Error, stats);
  EXPECT_EQ(Boxes->Texts[3], "An unknown error has occurred while performing the current command.");
  EXPECT_EQ(Boxes->Types[3], TMsgDlgType::Error);
  // Builds the report directly with the last flag set; its Details mention protection, separated
  // from the rest by a blank line.
  const TPlaybackReport guarded = PlaybackReportFor(TEventsPlayerStatus::Finished, stats, false, true);
  EXPECT_NE(guarded.Details.find("protected"), std::string::npos);
  EXPECT_NE(guarded.Details.find("\n\n"), std::string::npos) << "paragraphs apart";
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
