/*
 * Checks that the process-wide logger installed through TTesselLogger::SetDefault receives the
 * Error and Warning messages, that replacing it frees the old one, and that a logger replaced
 * while another thread is inside its Log stays alive until that call returns. Each fixture test
 * starts with a TRecorder that writes into the fixture's Lines. Each one ends by installing a
 * fresh TTesselDefaultLogger, so a recorder pointing into a destroyed fixture is never left as the
 * default.
 */
#include "tessel/Logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tessel/ThreadPersistent.h"

namespace velvorin {
namespace {

// Appends every message to a vector owned by the caller, whatever its severity. It can also set a
// flag when destroyed, so a test can see the moment SetDefault disposes of it.
struct TRecorder : TTesselLogger {
  explicit TRecorder(std::vector<std::string>* Lines, bool* Freed = nullptr)
      : Lines(Lines), Freed(Freed) {}
  ~TRecorder() override {
    if (Freed) *Freed = true;
  }
  void Log(TTesselLoggerSeverity, const std::string& Msg) override { Lines->push_back(Msg); }
  std::vector<std::string>* Lines;
  bool* Freed;
};

class LoggerTest : public ::testing::Test {
 protected:
  // SetDefault takes ownership of the recorder, which writes into Lines for as long as the fixture
  // lives.
  void SetUp() override { TTesselLogger::SetDefault(new TRecorder(&Lines)); }
  // Installing a new default here frees the recorder before Lines is destroyed.
  void TearDown() override { TTesselLogger::SetDefault(new TTesselDefaultLogger()); }
  std::vector<std::string> Lines;
};

TEST_F(LoggerTest, ExceptionTextsDifferBetweenErrorAndWarning) {
  std::runtime_error e("X");
  TTesselLogger::Error(nullptr, "");
  TTesselLogger::Error(&e, "M");
  TTesselLogger::Warning(e, "M");
  TTesselLogger::Warning(e, "");
  // A null exception with an empty message logs "Exception". Error writes the message before the
  // exception text, as "M: X". Warning puts the exception text first, as "X M", and drops an empty
  // message.
  EXPECT_EQ(Lines, (std::vector<std::string>{"Exception", "M: X", "X M", "X"}));
}

TEST_F(LoggerTest, UnpairedEndUpdateLogsAndStaysAtZero) {
  TTesselPersistent p;
  // An EndUpdate with no matching BeginUpdate logs one line and leaves the count at 0 instead of
  // going negative. Later pairs count from there: two Begins and one End give 1.
  p.EndUpdate();
  EXPECT_EQ(p.UpdateCount(), 0);
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_EQ(Lines[0], "Unpaired TTesselPersistent.EndUpdate (0)");
  p.BeginUpdate();
  p.BeginUpdate();
  p.EndUpdate();
  EXPECT_EQ(p.UpdateCount(), 1);
}

TEST_F(LoggerTest, SetDefaultFreesThePrevious) {
  bool freed = false;
  std::vector<std::string> other;
  TTesselLogger::SetDefault(new TRecorder(&other, &freed));
  EXPECT_FALSE(freed);
  TTesselLogger::SetDefault(new TRecorder(&other));
  // The first recorder's flag is set only by the second SetDefault, so a replaced logger with no
  // call in progress is destroyed at once.
  EXPECT_TRUE(freed);
}

// A logger replaced while another thread is inside its Log is freed only when that
// call returns.
TEST_F(LoggerTest, ReplacedLoggerOutlivesACallInProgress) {
  struct TBlockingLogger : TTesselLogger {
    std::atomic<bool>* Entered;
    std::atomic<bool>* Release;
    std::atomic<bool>* Freed;
    ~TBlockingLogger() override { Freed->store(true); }
    void Log(TTesselLoggerSeverity, const std::string&) override {
      Entered->store(true);
      while (!Release->load()) std::this_thread::yield();
    }
  };
  std::atomic<bool> entered{false}, release{false}, freed{false};
  auto* blocking = new TBlockingLogger;
  blocking->Entered = &entered, blocking->Release = &release, blocking->Freed = &freed;
  TTesselLogger::SetDefault(blocking);
  // The other thread blocks inside the old logger's Log until release is set.
  std::thread logging([] { TTesselLogger::Error("from another thread"); });
  while (!entered.load()) std::this_thread::yield();
  TTesselLogger::SetDefault(new TRecorder(&Lines));
  // The old logger's Log is still running, so it must not have been destroyed yet.
  EXPECT_FALSE(freed.load());
  // New messages go to the new logger while the old call is still blocked.
  TTesselLogger::Error("to the new logger");
  release.store(true);
  logging.join();
  // Once the other thread has joined, the old call has returned and the deferred free has
  // happened.
  EXPECT_TRUE(freed.load());
  EXPECT_EQ(Lines, std::vector<std::string>{"to the new logger"});
}

}  // namespace
}  // namespace velvorin
