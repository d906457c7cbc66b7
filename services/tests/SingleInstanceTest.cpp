/*
 * Tests TSingleInstance over a fake IInstanceChannel and a recording messenger. IsFirst claims the
 * channel once; a second copy hands over its arguments, or an empty list when told not to pass
 * them. A lock problem reported by the channel is logged as a warning. Paths arriving through the
 * channel's handler are queued until StartDelivery, then published as
 * TSingleInstanceCmdLineArgMessage.
 */
#include "services/SingleInstance.h"

#include <gtest/gtest.h>

#include "services/Application.h"
#include "services/tests/StartupFakes.h"

namespace velvorin {
namespace {

// Counts claims and records each handed-over list. It keeps the handler that TSingleInstance
// installs, so tests can call it as if another copy had sent a path.
class TFakeChannel : public IInstanceChannel {
 public:
  void SetArgumentHandler(std::function<void(const std::string&)> Handler) override {
    this->Handler = std::move(Handler);
  }
  TInstanceClaim Claim() override {
    ++Claims;
    return Result;
  }
  bool HandOver(const std::vector<std::string>& Arguments) override {
    HandedOver.push_back(Arguments);
    return true;
  }
  std::string LastProblem() const override { return Problem; }

  TInstanceClaim Result = TInstanceClaim::First;
  std::string Problem;
  int Claims = 0;
  std::function<void(const std::string&)> Handler;
  std::vector<std::vector<std::string>> HandedOver;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Collects the value of every delivered argument message in FDelivered, in order.
    FMessenger->Subscribe<TSingleInstanceCmdLineArgMessage>(
        MakeListener<TSingleInstanceCmdLineArgMessage>(
            [this](const void*, const auto& M) { FDelivered.push_back(M.Value()); }));
  }
  // FChannel and FMessenger are declared before FInstance, so they are already built when
  // FInstance is constructed from them.
  std::shared_ptr<TFakeChannel> FChannel = std::make_shared<TFakeChannel>();
  std::shared_ptr<testing::TRecordingMessenger> FMessenger =
      std::make_shared<testing::TRecordingMessenger>();
  TSingleInstance FInstance{FChannel, FMessenger};
  std::vector<std::string> FDelivered;
  testing::TLogCapture FLog;
};

// The second IsFirst returns false without claiming again, and a first copy hands nothing over.
TEST_F(SingleInstanceTest, FirstCopyIsFirstOnlyOnce) {
  EXPECT_TRUE(FInstance.IsFirst(true));
  EXPECT_FALSE(FInstance.IsFirst(true));
  EXPECT_EQ(FChannel->Claims, 1);
  EXPECT_TRUE(FChannel->HandedOver.empty());
}

TEST_F(SingleInstanceTest, SecondCopyHandsOverItsArguments) {
  // A 300-character name passes through unchanged. The arguments are process-wide, so the test
  // resets them at the end for the tests after it.
  TApplicationHelper::SetArguments({std::string(300, 'x') + ".vld", "b.png"});
  FChannel->Result = TInstanceClaim::Second;
  EXPECT_FALSE(FInstance.IsFirst(true));
  ASSERT_EQ(FChannel->HandedOver.size(), 1u);
  EXPECT_EQ(FChannel->HandedOver[0], TApplicationHelper::Arguments());
  TApplicationHelper::SetArguments({});
}

TEST_F(SingleInstanceTest, SecondCopyMayOnlyActivateTheFirst) {
  TApplicationHelper::SetArguments({"a.vld"});
  FChannel->Result = TInstanceClaim::Second;
  // Passing false still makes one handover, but with an empty list.
  EXPECT_FALSE(FInstance.IsFirst(false));
  EXPECT_EQ(FChannel->HandedOver, std::vector<std::vector<std::string>>{{}});
  TApplicationHelper::SetArguments({});
}

TEST_F(SingleInstanceTest, LockProblemIsLoggedAndTheCopyRunsAsFirst) {
  // Result stays First, so the copy runs as first. The channel's problem text shows up in the log
  // as a warning tagged with the class.
  FChannel->Problem = "Cannot create the instance lock /run/x.lock; running as the first instance";
  EXPECT_TRUE(FInstance.IsFirst(true));
  EXPECT_TRUE(FLog.Contains("WAR {TSingleInstance} Cannot create the instance lock"));
}

TEST_F(SingleInstanceTest, ArgumentsBeforeTheMainWindowListensAreKeptInOrder) {
  ASSERT_TRUE(FInstance.IsFirst(true));
  // Before StartDelivery the paths wait in Pending, in arrival order. After it, the queued paths
  // are published first, then new ones as they come.
  FChannel->Handler("one.vld");
  FChannel->Handler("two.vld");
  EXPECT_TRUE(FDelivered.empty());
  EXPECT_EQ(FInstance.Pending(), (std::vector<std::string>{"one.vld", "two.vld"}));
  FInstance.StartDelivery();
  FChannel->Handler("three.vld");
  EXPECT_EQ(FDelivered, (std::vector<std::string>{"one.vld", "two.vld", "three.vld"}));
  EXPECT_TRUE(FInstance.Pending().empty());
}

}  // namespace
}  // namespace velvorin
