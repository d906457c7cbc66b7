/*
 * Tests TQuickInfo, which shows text through a frame unless the quick-info preference switches it
 * off. Each test gets a fake frame that records every Show, Update and Hide as a string, and fake
 * preferences preset in SetUp. A free function picks the position from location and style.
 * AutoHide content hides itself on a timer, so the tests run a real event loop to let it fire.
 * StayOnTop content reads a getter again on each Update.
 */
#include "ui/controls/QuickInfo.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/tests/Fakes.h"

namespace velvorin {
namespace {

class QuickInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    // Any value other than "None" lets Show reach the frame; SwitchedOffShowsNothing overwrites
    // this before its first call.
    FPreferences->Values[TPreferencesEntry::QuickInfo] = std::string("BottomRight");
  }
  // Runs a local event loop for Ms milliseconds so queued timers, such as the auto-hide one, can
  // fire; a blocking sleep would keep them from running.
  static void Wait(int Ms) {
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  std::shared_ptr<testing::TFakeQuickInfoFrame> FFrame = std::make_shared<testing::TFakeQuickInfoFrame>();
  std::shared_ptr<testing::TFakePreferences> FPreferences = std::make_shared<testing::TFakePreferences>();
  // Declared after FFrame and FPreferences, so both shared pointers are already built when they
  // are passed in.
  TQuickInfo FInfo{FFrame, FPreferences};
};

TEST_F(QuickInfoTest, PositionByLocationAndStyle) {
  const struct {
    TQuickInfoLocation Location;
    TQuickInfoStyle Style;
    TQuickInfoPosition Position;
  } cases[] = {{TQuickInfoLocation::TopLeft, TQuickInfoStyle::AutoHide, TQuickInfoPosition::DocumentTopLeft},
               {TQuickInfoLocation::BottomRight, TQuickInfoStyle::AutoHide, TQuickInfoPosition::DocumentBottomRight},
               {TQuickInfoLocation::TopRight, TQuickInfoStyle::StayOnTop, TQuickInfoPosition::MouseTopRight},
               {TQuickInfoLocation::BottomLeft, TQuickInfoStyle::StayOnTop, TQuickInfoPosition::MouseBottomLeft}};
  // AutoHide maps a corner to the matching Document position, StayOnTop to the matching Mouse
  // position.
  for (const auto& c : cases) EXPECT_EQ(QuickInfoPosition(c.Location, c.Style), c.Position);
}

TEST_F(QuickInfoTest, SwitchedOffShowsNothing) {
  FPreferences->Values[TPreferencesEntry::QuickInfo] = std::string("None");
  EXPECT_FALSE(FInfo.Show(TQuickInfoStyle::AutoHide, TQuickInfoContent::CreateStatic("45°")));
  EXPECT_FALSE(FInfo.IsShown());
  // Hide reports false when nothing is shown, and the empty call list proves the frame was never
  // touched.
  EXPECT_FALSE(FInfo.Hide());
  EXPECT_TRUE(FFrame->Calls.empty());
}

TEST_F(QuickInfoTest, AutoHideDisappearsAfterItsDelay) {
  ASSERT_TRUE(FInfo.Show(TQuickInfoStyle::AutoHide, TQuickInfoContent::CreateStatic("45°")));
  EXPECT_EQ(FFrame->Calls, (std::vector<std::string>{"Show 3 45°"}));
  // Update returns false for static text.
  EXPECT_FALSE(FInfo.Update());
  Wait(400);
  EXPECT_TRUE(FInfo.IsShown());
  // A new text within the delay starts the 750 ms again.
  FInfo.Show(TQuickInfoStyle::AutoHide, TQuickInfoContent::CreateStatic("50°"));
  // 400 + 500 = 900 ms after the first Show, past 750, yet still shown, so the second Show
  // restarted the delay.
  Wait(500);
  EXPECT_TRUE(FInfo.IsShown());
  // Now 900 ms after the second Show, so the timer has hidden it.
  Wait(400);
  EXPECT_FALSE(FInfo.IsShown());
  EXPECT_EQ(FFrame->Calls.back(), "Hide");
}

TEST_F(QuickInfoTest, StayOnTopUpdatesFromItsGetter) {
  int angle = 10;
  // The getter captures angle by reference, so the Update below reads 20.
  FInfo.Show(TQuickInfoStyle::StayOnTop, TQuickInfoContent::CreateDynamic([&] { return std::to_string(angle); }));
  angle = 20;
  EXPECT_TRUE(FInfo.Update());
  EXPECT_FALSE(FInfo.AutoHidePending());
  EXPECT_TRUE(FInfo.Hide());
  // A second Hide returns false and adds no call to the frame.
  EXPECT_FALSE(FInfo.Hide());
  EXPECT_EQ(FFrame->Calls, (std::vector<std::string>{"Show 7 10", "Update 20", "Hide"}));
}

}  // namespace
}  // namespace velvorin
