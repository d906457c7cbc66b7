// The event log palette: lines from any thread arrive on the main thread without a
// waiting hand-over, the filter applies when a line arrives, a flood is capped, and
// the palette can go while a thread keeps logging.
#include <gtest/gtest.h>

#include <thread>

#include "services/Msg.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/EventLogPalette.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

TLogMsg Line(TTesselLoggerSeverity Severity, const std::string& Text) {
  return TLogMsg::Create(Severity, 1, Text);
}

TEST(EventLogPaletteTest, LinesFromAnyThreadAreListedByTheFilter) {
  testing::TestApplication();
  TEventLogFrame frame(nullptr);
  frame.NewMessage(Line(TTesselLoggerSeverity::Error, "broken"));
  frame.NewMessage(Line(TTesselLoggerSeverity::Verbose, "chatter"));  // filtered out
  std::thread other([&] { frame.NewMessage(Line(TTesselLoggerSeverity::Warning, "from a worker")); });
  other.join();
  EXPECT_EQ(frame.LogView()->count(), 0);  // posted, not appended inside the logger's call
  testing::ProcessEvents();
  ASSERT_EQ(frame.LogView()->count(), 2);
  EXPECT_EQ(frame.LogView()->item(0)->text(), "broken");
  EXPECT_EQ(frame.LogView()->item(1)->text(), "from a worker");
  frame.FilterButton(TTesselLoggerSeverity::Error)->click();  // errors off
  frame.NewMessage(Line(TTesselLoggerSeverity::Error, "hidden"));
  testing::ProcessEvents();
  EXPECT_EQ(frame.LogView()->count(), 2);
  frame.Clear();
  EXPECT_EQ(frame.LogView()->count(), 0);
}

TEST(EventLogPaletteTest, AFloodIsCappedAndThePaletteGoesWhileAThreadLogs) {
  testing::TestApplication();
  auto frame = std::make_unique<TEventLogFrame>(nullptr);
  for (size_t i = 0; i < TEventLogFrame::MaxWaitingLines + 500; ++i)
    frame->NewMessage(Line(TTesselLoggerSeverity::Info, std::to_string(i)));
  EXPECT_EQ(frame->Dropped(), 500u);
  testing::ProcessEvents();
  EXPECT_EQ(frame->LogView()->count(), TEventLogFrame::MaxRows);
  EXPECT_EQ(frame->LogView()->item(frame->LogView()->count() - 1)->text(),
            QString::number(TEventLogFrame::MaxWaitingLines + 499));
  std::atomic<bool> stop{false};
  TEventLogFrame* raw = frame.get();
  std::thread logger([&] {
    while (!stop) raw->NewMessage(Line(TTesselLoggerSeverity::Info, "busy"));
  });
  // The logger here calls the frame directly; the program's logger is detached by the
  // frame's end first. The end never waits for the main thread.
  stop = true;
  logger.join();
  frame.reset();
  testing::ProcessEvents();
}

TEST(EventLogPaletteTest, SessionKeepsTheFilter) {
  testing::TestApplication();
  TEventLogFrame frame(nullptr);
  TSessionValues values{{"EventLog.Verbose", "True"}, {"EventLog.Error", "0"}, {"EventLog.Info", "maybe"}};
  EXPECT_TRUE(frame.LoadSession(&values));
  EXPECT_TRUE(frame.FilterButton(TTesselLoggerSeverity::Verbose)->IsPressed());
  EXPECT_FALSE(frame.FilterButton(TTesselLoggerSeverity::Error)->IsPressed());
  EXPECT_TRUE(frame.FilterButton(TTesselLoggerSeverity::Info)->IsPressed());
  values.clear();
  frame.SaveSession(&values);
  EXPECT_EQ(values["EventLog.Verbose"], "-1");
  EXPECT_EQ(values["EventLog.Error"], "0");
  EXPECT_EQ(values["EventLog.Warning"], "-1");
}

}  // namespace
}  // namespace velvorin
