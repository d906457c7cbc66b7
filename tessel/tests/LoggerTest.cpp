#include "tessel/Logger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tessel/ThreadPersistent.h"

namespace velvorin {
namespace {

struct TRecorder : TTesselLogger {
  explicit TRecorder(std::vector<std::string>* lines, bool* freed = nullptr)
      : Lines(lines), Freed(freed) {}
  ~TRecorder() override {
    if (Freed) *Freed = true;
  }
  void Log(TTesselLoggerSeverity, const std::string& msg) override { Lines->push_back(msg); }
  std::vector<std::string>* Lines;
  bool* Freed;
};

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { TTesselLogger::SetDefault(new TRecorder(&Lines)); }
  void TearDown() override { TTesselLogger::SetDefault(new TTesselDefaultLogger()); }
  std::vector<std::string> Lines;
};

TEST_F(LoggerTest, ExceptionTextsDifferBetweenErrorAndWarning) {
  std::runtime_error e("X");
  TTesselLogger::Error(nullptr, "");
  TTesselLogger::Error(&e, "M");
  TTesselLogger::Warning(e, "M");
  TTesselLogger::Warning(e, "");
  EXPECT_EQ(Lines, (std::vector<std::string>{"Exception", "M: X", "X M", "X"}));
}

TEST_F(LoggerTest, UnpairedEndUpdateLogsAndStaysAtZero) {
  TTesselPersistent p;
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
  EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace velvorin
