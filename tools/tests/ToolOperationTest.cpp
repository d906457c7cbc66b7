// The completion of a one-shot tool operation reaches the main thread once, whether
// the work returned, raised or was refused by the factory; a tool that lifts its
// gesture block there never leaves the interface blocked.
#include "tools/ToolOperation.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include "tools/tests/OneShotTestSupport.h"

namespace velvorin::tool_testing {
namespace {

class ToolOperationTest : public OneShotToolTest {
 protected:
  // Runs Work as a tool does: gesture block at the press, lifted in the completion.
  void RunAsTool(TToolWork Work) {
    // The block is set before the operation starts, so only the completion's Unblock can clear it;
    // AnyBlocked then shows whether the completion ran.
    Interaction->Block(ToolGestureInteractions);
    // The player thread in a later test passes false here where this helper passes true.
    RunToolOperation(*Factory, true, {}, std::move(Work), [this](TToolResult Result, bool Ran) {
      // IsMainThread is read inside the completion itself, which is where the thread matters.
      Completions.push_back({Result, Ran, IsMainThread()});
      Interaction->Unblock(ToolGestureInteractions);
    });
  }
  struct TCompletion {
    TToolResult Result;
    bool Ran;
    // Holds where the completion ran, not where the operation was started.
    bool OnMainThread;
  };
  std::vector<TCompletion> Completions;
};

TEST_F(ToolOperationTest, WorkThatReturnsCompletesOnTheMainThreadWithItsResult) {
  // Atomic because the work writes it on a pool thread and the test reads it afterwards.
  std::atomic<bool> onPool{false};
  RunAsTool([&] {
    onPool = !IsMainThread();
    return TToolResult::NotEnoughMemory;
  });
  ASSERT_TRUE(WaitFor([&] { return !Completions.empty(); }));
  // The test waits for idle after the first completion, so a second completion would show in the
  // size check below.
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(onPool);
  ASSERT_EQ(Completions.size(), 1u);
  EXPECT_EQ(Completions[0].Result, TToolResult::NotEnoughMemory);
  EXPECT_TRUE(Completions[0].Ran);
  EXPECT_TRUE(Completions[0].OnMainThread);
  EXPECT_FALSE(AnyBlocked());
  EXPECT_TRUE(Errors->FErrors.Lines().empty());
}

TEST_F(ToolOperationTest, ThrowingWorkStillCompletesAndIsReported) {
  RunAsTool([]() -> TToolResult { throw std::runtime_error("fill failed"); });
  ASSERT_TRUE(WaitFor([&] { return !Completions.empty(); }));
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Completions.size(), 1u);
  // Ran is false when the work raised, even though the completion still arrives.
  EXPECT_FALSE(Completions[0].Ran);
  EXPECT_TRUE(Completions[0].OnMainThread);
  EXPECT_FALSE(AnyBlocked());
  // The raised work is reported exactly once, under this single line.
  EXPECT_EQ(Errors->FErrors.Lines(), std::vector<std::string>{"ExecuteCommand"});
}

TEST_F(ToolOperationTest, RefusedActionCompletesAtOnceWithoutRunning) {
  // Another action holds the application: the factory drops this one.
  Interaction->Block(TInteraction::Application);
  bool ran = false;
  RunAsTool([&] {
    ran = true;
    return TToolResult::Ok;
  });
  // There is no wait here: a refused action completes inside the RunAsTool call.
  ASSERT_EQ(Completions.size(), 1u);
  EXPECT_FALSE(Completions[0].Ran);
  EXPECT_FALSE(ran);
  Interaction->Unblock(TInteraction::Application);
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(ToolOperationTest, RefusalOnAnotherThreadCompletesThroughTheMainThread) {
  Interaction->Block(TInteraction::Application);
  Interaction->Block(ToolGestureInteractions);
  // The operation starts off the main thread. The test joins the thread first and then waits,
  // because the completion is expected to arrive later on the main thread.
  std::thread player([&] {
    RunToolOperation(*Factory, false, {}, [] { return TToolResult::Ok; }, [this](TToolResult Result, bool Ran) {
      Completions.push_back({Result, Ran, IsMainThread()});
      Interaction->Unblock(ToolGestureInteractions);
    });
  });
  player.join();
  ASSERT_TRUE(WaitFor([&] { return !Completions.empty(); }));
  EXPECT_TRUE(Completions[0].OnMainThread);
  EXPECT_FALSE(Completions[0].Ran);
  Interaction->Unblock(TInteraction::Application);
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(ToolOperationTest, CompletionThatRaisesIsContained) {
  Interaction->Block(ToolGestureInteractions);
  // The completion raises after it has unblocked. Nothing stays blocked and nothing is logged, so
  // the raise is swallowed without being reported.
  RunToolOperation(*Factory, true, {}, [] { return TToolResult::Ok; }, [this](TToolResult, bool) {
    Interaction->Unblock(ToolGestureInteractions);
    throw std::runtime_error("late");
  });
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(AnyBlocked());
  EXPECT_TRUE(Errors->FErrors.Lines().empty());
}

}  // namespace
}  // namespace velvorin::tool_testing
