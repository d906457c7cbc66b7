/*
 * Exercises the application log that InstallApplicationLogger puts in place of the engine's
 * default logger. It covers the layout of one line, which severities reach stderr, a listener and
 * a log file, and how lines logged before Configure are held and written later. Fixture tests
 * install the logger in SetUp and put the engine default back in TearDown, so each starts from an
 * unconfigured log and leaves none behind. Files are read back as raw bytes, so their CRLF endings
 * stay visible to the checks.
 */
#include "services/Logging.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Folders.h"
#include "services/Log.h"

namespace velvorin {
namespace {

using TAppLog = logging::TLog;

class TMessenger {};  // only its name matters: TLog<TMessenger> prefixes "{TMessenger}"

// Binary mode keeps the CR bytes. A file that cannot be opened reads as an empty string, because
// nothing can be extracted from a stream that failed to open.
std::string ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class LoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place with a unique suffix, so pattern ends up holding the
    // created folder's path. A null return means no folder was made, and the assertion stops the
    // test.
    std::string pattern = TempPath() + "/logging-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
    // Every fixture test needs this, because Log() dereferences Installed() without a null check.
    InstallApplicationLogger();
  }
  // Puts the engine default back, so Installed() is null again for the next test.
  void TearDown() override { TTesselLogger::SetDefault(new TTesselDefaultLogger()); }

  static TAppLog& Log() { return *TAppLog::Installed(); }
  std::string FDir;
};

// The fraction of Time gives the clock time and the whole-day part never appears in the line. For
// example, 1.0 + 3661/86400 is one hour, one minute and one second into a day, which prints as
// 01:01:01. Thread ids are zero-padded to six digits, but wider ids print in full. The message
// follows unchanged, with any embedded newline kept.
TEST(LogMsg, LineLayout) {
  struct Case {
    double time;
    TTesselLoggerSeverity severity;
    uint32_t thread;
    std::string msg, line;
  } cases[] = {
      // 2024-03-09 14:30:05
      {45360.0 + (14 * 3600 + 30 * 60 + 5) / 86400.0, TTesselLoggerSeverity::Info, 4312,
       "{TMessenger} Sending TFoo (True)", "14:30:05 [INF] (004312) {TMessenger} Sending TFoo (True)"},
      {45360.0, TTesselLoggerSeverity::Error, 1234567, "x", "00:00:00 [ERR] (1234567) x"},
      {45360.0 + 86399.4 / 86400.0, TTesselLoggerSeverity::Warning, 0, "a\nb",
       "23:59:59 [WAR] (000000) a\nb"},
      {1.0 + 3661.0 / 86400.0, TTesselLoggerSeverity::Verbose, 7, "", "01:01:01 [VER] (000007) "},
  };
  for (const auto& c : cases) {
    TLogMsg m;
    m.Time = c.time;
    m.Severity = c.severity;
    m.Thread = c.thread;
    m.Msg = c.msg;
    EXPECT_EQ(m.ToString(), c.line);
  }
}

// 1.0/24 is one hour in the day units that Time and NowLocal share. CurrentThreadId is checked
// against the kernel thread id from gettid.
TEST(LogMsg, CreateStampsTheCurrentLocalTime) {
  const double before = NowLocal();
  const TLogMsg m = TLogMsg::Create(TTesselLoggerSeverity::Info, 5, "m");
  EXPECT_GE(m.Time, before);
  EXPECT_LT(m.Time - before, 1.0 / 24);  // well within the hour
  EXPECT_GT(m.Time, 40000.0);            // after 2009
  EXPECT_EQ(CurrentThreadId(), static_cast<uint32_t>(gettid()));
}

// Before Configure, only errors are printed to stderr. The listener hears errors, warnings and
// infos, but no verbose line, whether it comes from TLog or from the engine's TTesselLogger.
TEST_F(LoggingTest, ListenerGetsEveryMessageButVerboseAndOnlyErrorsAreWrittenUnconfigured) {
  std::vector<std::string> heard;
  Log().SetOnNewMsg([&](const TLogMsg& M) { heard.push_back(M.Msg); });
  testing::internal::CaptureStderr();
  TLog<TMessenger>::Error("e %d", 1);
  TLog<TMessenger>::Warning("w");
  TLog<TMessenger>::Info("i");
  TLog<TMessenger>::Verbose("v");
  TTesselLogger::Verbose("engine verbose");
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_match(console, std::regex(R"(\d\d:\d\d:\d\d \[ERR\] \(\d+\) \{TMessenger\} e 1\n)")))
      << console;
  EXPECT_EQ(heard, (std::vector<std::string>{"{TMessenger} e 1", "{TMessenger} w", "{TMessenger} i"}));
  // Setting the listener to nullptr stops delivery, so the later Info leaves the count at three.
  Log().SetOnNewMsg(nullptr);
  TLog<TMessenger>::Info("after");
  EXPECT_EQ(heard.size(), 3u);
}

// The second list is a set of severities, not a threshold. Error and Info are written, but the
// Warning that lies between them is dropped from both the file and the console.
TEST_F(LoggingTest, ConfiguredLinesGoToFileAndConsoleFilteredBySeverity) {
  const std::string file = FDir + "/run.log";
  TAppLog::Configure({TLogMsgDestination::Console, TLogMsgDestination::Logfile},
                  {TTesselLoggerSeverity::Error, TTesselLoggerSeverity::Info}, file);
  testing::internal::CaptureStderr();
  TLog<TMessenger>::Info("Sending %s (%s)", "TPreferencesChangedMessage", "True");
  TLog<TMessenger>::Warning("filtered");
  TLog<TMessenger>::Error("Grüße");
  const std::string console = testing::internal::GetCapturedStderr();
  const std::string text = ReadFile(file);
  const std::regex line(
      R"(\d\d:\d\d:\d\d \[(INF|ERR)\] \(\d{6,}\) \{TMessenger\} [^\r\n]*\r\n)");
  std::vector<std::string> lines;
  for (std::sregex_iterator i(text.begin(), text.end(), line), e; i != e; ++i)
    lines.push_back(i->str());
  ASSERT_EQ(lines.size(), 2u) << text;
  // The two matches together cover the whole file, so no other bytes were written.
  EXPECT_EQ(lines[0].size() + lines[1].size(), text.size());
  EXPECT_THAT(lines[0], testing::HasSubstr("[INF]"));
  EXPECT_THAT(lines[0], testing::HasSubstr("{TMessenger} Sending TPreferencesChangedMessage (True)\r\n"));
  EXPECT_THAT(lines[1], testing::HasSubstr("{TMessenger} Grüße\r\n"));  // UTF-8 as is, no BOM
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
  // The console ends its lines with a bare LF where the file uses CRLF.
  EXPECT_THAT(console, testing::HasSubstr("{TMessenger} Grüße\n"));
  EXPECT_THAT(console, testing::Not(testing::HasSubstr("filtered")));
}

// What is logged before start-up configures the log (an unreadable preferences file,
// say) is written once the log exists, in order; errors reached stderr at once and
// are not repeated there.
TEST_F(LoggingTest, LinesBeforeTheFirstConfigurationAreWrittenThen) {
  // Before any Configure, an error goes to stderr at once, while warnings and infos are only held.
  testing::internal::CaptureStderr();
  TLog<TMessenger>::Warning("unreadable Preferences.xml");
  TLog<TMessenger>::Error("early error");
  TLog<TMessenger>::Info("early info");
  const std::string early = testing::internal::GetCapturedStderr();
  EXPECT_THAT(early, testing::HasSubstr("early error"));
  EXPECT_THAT(early, testing::Not(testing::HasSubstr("Preferences")));
  const std::string file = FDir + "/run.log";
  testing::internal::CaptureStderr();
  // Configuring writes the held lines to the file in the order they were logged, through the same
  // severity filter as any later line. On the console only the held warning appears, because the
  // error was already printed earlier.
  TAppLog::Configure({TLogMsgDestination::Console, TLogMsgDestination::Logfile},
                     {TTesselLoggerSeverity::Error, TTesselLoggerSeverity::Warning}, file);
  TLog<TMessenger>::Warning("later");
  const std::string console = testing::internal::GetCapturedStderr();
  const std::string text = ReadFile(file);
  const size_t first = text.find("unreadable Preferences.xml\r\n"), second = text.find("early error\r\n");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_LT(second, text.find("later\r\n"));
  EXPECT_THAT(text, testing::Not(testing::HasSubstr("early info")));  // filtered as any other line
  EXPECT_THAT(console, testing::HasSubstr("unreadable Preferences.xml"));
  EXPECT_THAT(console, testing::Not(testing::HasSubstr("early error")));
  // Configuring again writes nothing twice.
  TAppLog::Configure({TLogMsgDestination::Logfile}, {TTesselLoggerSeverity::Warning}, file);
  EXPECT_EQ(ReadFile(file), text);
}

TEST_F(LoggingTest, ExistingFileIsAppendedTo) {
  const std::string file = FDir + "/same-second.log";
  std::ofstream(file, std::ios::binary) << "earlier run\r\n";
  TAppLog::Configure({TLogMsgDestination::Logfile}, {TTesselLoggerSeverity::Info}, file);
  TLog<TMessenger>::Info("later run");
  const std::string text = ReadFile(file);
  // rfind starting from position 0 can match only at the very start, so this is a prefix check.
  EXPECT_EQ(text.rfind("earlier run\r\n", 0), 0u);
  EXPECT_THAT(text, testing::EndsWith("{TMessenger} later run\r\n"));
}

// Naming the same file again keeps the open handle, so lines go on into the unlinked file. Naming
// a different file creates that file only when its first line is written.
TEST_F(LoggingTest, SameFileNameKeepsTheOpenFileAnotherStartsANewOne) {
  const std::string first = FDir + "/first.log";
  const std::string second = FDir + "/second.log";
  TAppLog::Configure({TLogMsgDestination::Logfile}, {TTesselLoggerSeverity::Info}, first);
  TLog<TMessenger>::Info("one");
  // With the file kept open, lines go on into the unlinked file and no new one appears.
  ASSERT_EQ(unlink(first.c_str()), 0);
  Log().SetLogFileName(first);
  TLog<TMessenger>::Info("two");
  EXPECT_FALSE(FileExists(first));
  EXPECT_EQ(Log().LogFileName(), first);

  Log().SetLogFileName(second);
  EXPECT_FALSE(FileExists(second));  // opened by its first line only
  TLog<TMessenger>::Info("three");
  EXPECT_THAT(ReadFile(second), testing::EndsWith("{TMessenger} three\r\n"));
  EXPECT_THAT(ReadFile(second), testing::Not(testing::HasSubstr("two")));
}

// A path inside a missing folder cannot be opened. Logging must not throw, both lines are dropped,
// and exactly one stderr line naming the path is printed.
TEST_F(LoggingTest, UnwritableFileDropsLinesAndReportsOnce) {
  const std::string file = FDir + "/missing-folder/x.log";
  TAppLog::Configure({TLogMsgDestination::Logfile}, {TTesselLoggerSeverity::Warning}, file);
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(TLog<TMessenger>::Warning("lost 1"));  // warnings: errors reach stderr anyway
  EXPECT_NO_THROW(TLog<TMessenger>::Warning("lost 2"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_THAT(err, testing::HasSubstr(file));
}

// Eight threads each write 200 lines with a 300-byte payload. Every line read back must match the
// whole layout, so a split or merged line fails either the match or the total of 1600.
TEST_F(LoggingTest, LinesFromManyThreadsNeverInterleave) {
  const std::string file = FDir + "/threads.log";
  TAppLog::Configure({TLogMsgDestination::Logfile}, {TTesselLoggerSeverity::Info}, file);
  constexpr int threads = 8, lines = 200;
  const std::string payload(300, 'x');
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < lines; ++i) TLog<TMessenger>::Info("%d %s", t, payload);
    });
  for (auto& w : workers) w.join();
  std::istringstream in(ReadFile(file));
  std::string l;
  int count = 0;
  const std::regex whole(R"(\d\d:\d\d:\d\d \[INF\] \(\d{6,}\) \{TMessenger\} \d x{300}\r)");
  // getline splits at LF and leaves the CR, which the pattern expects at the end of each line.
  while (std::getline(in, l)) {
    ++count;
    ASSERT_TRUE(std::regex_match(l, whole)) << l;
  }
  EXPECT_EQ(count, threads * lines);
}

// Without the application logger installed, Installed() is null, and Configure must return quietly
// even for a path that cannot exist.
TEST(LoggingConfigure, DoesNothingWhenAnotherLoggerIsInstalled) {
  TTesselLogger::SetDefault(new TTesselDefaultLogger());
  EXPECT_EQ(TAppLog::Installed(), nullptr);
  EXPECT_NO_THROW(TAppLog::Configure({TLogMsgDestination::Logfile}, {TTesselLoggerSeverity::Error},
                                  "/nonexistent/x.log"));
}

}  // namespace
}  // namespace velvorin
