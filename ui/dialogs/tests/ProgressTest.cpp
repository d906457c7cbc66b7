/*
 * Checks the progress window's timing and threading through TProgress. Show creates a form at once
 * but makes it visible only after ShowDelayMilliseconds. Hide detaches the form and frees it only
 * after ReleaseDelayMilliseconds. Step and Update from any thread reach the bar on the form's
 * timer tick. The tests drive all of this by pumping the Qt event loop together with
 * CheckSynchronize. TearDown hides the form and waits for pending releases, so no form from one
 * test is freed during the next.
 */
#include "ui/dialogs/Progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QPointer>
#include <future>
#include <thread>

#include "platform/Thread.h"
#include "platform/ui/QtApplication.h"
#include "ui/dialogs/ProgressForm.h"

namespace velvorin {
namespace {

// Creates one application for the whole test binary on first use and never deletes it. argc and
// argv are static because Qt requires them to stay valid for as long as the application lives.
TQtApplication& Application() {
  static int argc = 1;
  static char name[] = "dialogs_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

// Runs the event loop (timers, hand-overs) until done or the time is up.
bool PumpUntil(const std::function<bool()>& Done, int Milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!Done() && clock.elapsed() < Milliseconds) {
    // Each round processes Qt events for at most 10 ms, then runs CheckSynchronize so that work
    // handed over to the main thread is also served.
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    CheckSynchronize();
  }
  // Done is asked again so that a condition met in the last round still counts; false means the
  // time ran out.
  return Done();
}

// The condition is never met, so this always pumps for the full time.
void Pump(int Milliseconds) { PumpUntil([] { return false; }, Milliseconds); }

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { Application(); }
  void TearDown() override {
    Progress.Hide();
    // Waits up to 2 s for released forms to be freed, so no delayed release spills into the next
    // test.
    PumpUntil([&] { return Progress.PendingReleases() == 0; }, 2000);
  }
  TProgress Progress;
};

TEST_F(ProgressTest, ShortOperationNeverShowsAndItsWindowIsFreedAfterTheDelay) {
  ASSERT_TRUE(Progress.Show("Reading document", 100));
  EXPECT_TRUE(Progress.Visible());
  // QPointer turns null once the form is deleted, which lets the test see the delayed release.
  QPointer<TProgressForm> form = Progress.Form();
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->isVisible());
  // 300 ms stays short of the show delay, since the test expects the form to still be hidden
  // afterwards.
  Pump(300);
  EXPECT_TRUE(Progress.Hide());
  EXPECT_FALSE(Progress.Visible());
  // Hide detaches the form at once, even though the form object itself still exists.
  EXPECT_EQ(Progress.Form(), nullptr);
  ASSERT_TRUE(form) << "freed only after the release delay";
  EXPECT_FALSE(form->isVisible());
  // Past the moment it would have appeared: it never does, and it is gone.
  Pump(TProgress::ShowDelayMilliseconds);
  EXPECT_FALSE(form);
}

TEST_F(ProgressTest, LongOperationShowsTheWindowAndTheTimerMovesTheBar) {
  ASSERT_TRUE(Progress.Show("Processing command", 100));
  TProgressForm* form = Progress.Form();
  ASSERT_TRUE(PumpUntil([&] { return form->isVisible(); }, TProgress::ShowDelayMilliseconds + 1000));
  EXPECT_TRUE(form->TimerActive());
  EXPECT_EQ(form->Text(), "Processing command");
  // Steps from a worker reach the bar at the next tick, not through a hand-over.
  std::thread([&] {
    for (int i = 0; i < 40; ++i) Progress.Step();
    // Update sets an absolute position, so 42 replaces the count of 40 from the steps.
    Progress.Update(42);
  }).join();
  // One tick should be enough; the second interval allows for timing slack.
  EXPECT_TRUE(PumpUntil([&] { return form->BarValue() == 42; }, 2 * TProgressForm::TimerInterval));
  EXPECT_TRUE(Progress.Hide());
  EXPECT_FALSE(form->TimerActive());
  // Hide stops the timer, so the bar shows no final refresh.
  EXPECT_EQ(form->BarValue(), 42) << "the hidden bar keeps the last tick's value";
}

TEST_F(ProgressTest, NoStepCountShowsTheIndicatorBesideTheCaption) {
  ASSERT_TRUE(Progress.Show("Processing command", 0));
  TProgressForm* form = Progress.Form();
  EXPECT_FALSE(form->BarMode());
  EXPECT_TRUE(form->IndicatorAnimating());
  const QRect label = form->LabelGeometry();
  // With a step count of 0 the caption moves right to make room for the indicator. Its left edge
  // is IndicatorWidth + 16 and its width is ClientWidth − IndicatorWidth − 24, so its right edge
  // sits at ClientWidth − 8.
  EXPECT_EQ(label.topLeft(), QPoint(TProgressForm::IndicatorWidth + 16, 23));
  EXPECT_EQ(label.width(), TProgressForm::ClientWidth - TProgressForm::IndicatorWidth - 24);
}

TEST_F(ProgressTest, ShowWhileInUseChangesCaptionAndStepsOnly) {
  ASSERT_TRUE(Progress.Show("First", 0));
  TProgressForm* form = Progress.Form();
  Progress.Step();
  Progress.Step();
  // The second Show switches from indicator to bar mode on the same form, and the steps already
  // taken are kept.
  ASSERT_TRUE(Progress.Show("Second", 100));
  EXPECT_EQ(Progress.Form(), form) << "the same window stays in use";
  EXPECT_EQ(form->Text(), "Second");
  EXPECT_TRUE(form->BarMode());
  EXPECT_FALSE(form->IndicatorAnimating());
  Progress.Step();  // the counter was not reset: third step
  ASSERT_TRUE(PumpUntil([&] { return form->isVisible(); }, TProgress::ShowDelayMilliseconds + 1000));
  // Two steps before the second Show plus one after it give 3.
  EXPECT_EQ(form->BarValue(), 3);
}

TEST_F(ProgressTest, HideWithoutWindowAndUpdatesWithoutWindowDoNothing) {
  EXPECT_FALSE(Progress.Hide());
  // With no form in use, Update and Step are ignored rather than failing.
  Progress.Update(10);
  Progress.Step();
  Progress.Step();
  ASSERT_TRUE(Progress.Show("Again", 100));
  Progress.Step();
  EXPECT_TRUE(Progress.Hide());
  TProgressForm* none = Progress.Form();
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(Progress.Hide()) << "a second hide finds nothing in use";
}

TEST_F(ProgressTest, NewShowWithinTheReleaseDelayGetsItsOwnWindow) {
  ASSERT_TRUE(Progress.Show("One", 100));
  QPointer<TProgressForm> first = Progress.Form();
  ASSERT_TRUE(Progress.Hide());
  ASSERT_TRUE(Progress.Show("Two", 100));
  TProgressForm* second = Progress.Form();
  // The first form is still waiting for its release, so the second Show must build a new form
  // instead of reusing it.
  EXPECT_NE(second, first.data());
  EXPECT_TRUE(PumpUntil([&] { return first.isNull(); }, TProgress::ReleaseDelayMilliseconds + 1000));
  EXPECT_EQ(Progress.Form(), second);
}

TEST_F(ProgressTest, TheUserCannotCloseTheWindow) {
  ASSERT_TRUE(Progress.Show("Busy", 100));
  TProgressForm* form = Progress.Form();
  ASSERT_TRUE(PumpUntil([&] { return form->isVisible(); }, TProgress::ShowDelayMilliseconds + 1000));
  // close() returns false because the form refuses the close event.
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
}

// A worker's Show holds the lock while it waits for the main thread; a Show or Hide
// on the main thread then gives up at once instead of waiting for it.
TEST_F(ProgressTest, ConcurrentShowOnTheMainThreadGivesUpInsteadOfDeadlocking) {
  // The worker's Show needs the main thread, so it blocks until PumpUntil below serves its
  // hand-over.
  auto worker = std::async(std::launch::async, [&] { return Progress.Show("Worker", 100); });
  // The worker's hand-over is queued but not yet served: wait until it holds the lock.
  bool refused = false;
  // Polls for about 500 ms. The loop waits until Visible reports true, which the test takes as the
  // sign that the worker holds the lock.
  for (int i = 0; i < 500 && !refused; ++i) {
    if (!Progress.Visible()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // Because of &&, Hide is only tried after Show has already been refused; both must fail.
    refused = !Progress.Show("Main", 100) && !Progress.Hide();
  }
  EXPECT_TRUE(refused);
  // Pumping serves the worker's queued hand-over, so its Show completes successfully and its
  // caption is the one that stays.
  ASSERT_TRUE(PumpUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
  EXPECT_TRUE(worker.get());
  EXPECT_EQ(Progress.Form()->Text(), "Worker");
}

}  // namespace
}  // namespace velvorin
