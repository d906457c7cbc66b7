/*
 * Tests the driver that runs the start-up and shut-down steps. The driver looks up each identifier
 * of its StartupTasks or ShutdownTasks list among the steps it was given, runs that step, then
 * sends a TStartupShutdownTaskExecutedMessage for it. The fixture builds the driver over fake
 * steps that append their names to a journal, and hooks the recording messenger so every executed
 * message is noted; the journal shows what ran and FExecuted what was announced. A missing step
 * stops start-up with a closing error but, in shut-down, is only shown and ends the run. When two
 * steps share an identifier, the first one in the list runs, and a throwing message listener
 * counts as a failed start-up. The last tests use the common step base: RunStartup sends one
 * status with its flag set, and both runners turn a thrown exception into the step's own error
 * code.
 */
#include "services/StartupShutdown.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "services/TypesRegistry.h"
#include "services/startup/Task.h"
#include "services/tests/StartupFakes.h"

namespace velvorin {
namespace {

using testing::TErrorCall;

// A step that only notes that it ran.
class TFakeStep : public IStartupShutdownTask {
 public:
  // Journal is a raw pointer to a vector owned by the caller, which must outlive the step; Tag
  // tells apart two steps that share one identifier.
  TFakeStep(TStartupShutdownTask Id, std::vector<std::string>* Journal, std::string Tag = {})
      : FId(Id), FJournal(Journal), FTag(std::move(Tag)) {}
  TStartupShutdownTask Task() override { return FId; }
  // Appends the identifier's name plus the tag, for example PreInit#1.
  void Execute() override { FJournal->push_back(EnumName(FId) + FTag); }

 private:
  TStartupShutdownTask FId;
  std::vector<std::string>* FJournal;
  std::string FTag;
};

// Every step, registered in ordinal order (which is not the execution order).
std::vector<std::shared_ptr<IStartupShutdownTask>> AllSteps(std::vector<std::string>* Journal,
                                                             TStartupShutdownTask LeaveOut) {
  std::vector<std::shared_ptr<IStartupShutdownTask>> steps;
  // Casting each index below EnumCount yields every identifier once; only the one equal to
  // LeaveOut is skipped, so a LeaveOut beyond the last ordinal leaves none out.
  for (size_t i = 0; i < EnumCount<TStartupShutdownTask>(); ++i) {
    const auto id = static_cast<TStartupShutdownTask>(i);
    if (id != LeaveOut) steps.push_back(std::make_shared<TFakeStep>(id, Journal));
  }
  return steps;
}

template <size_t N>
std::vector<std::string> Names(const std::array<TStartupShutdownTask, N>& Ids) {
  std::vector<std::string> names;
  for (auto id : Ids) names.push_back(EnumName(id));
  return names;
}

class StartupShutdownTest : public ::testing::Test {
 protected:
  std::shared_ptr<TStartupShutdown> Driver(std::vector<std::shared_ptr<IStartupShutdownTask>> Steps) {
    // Only executed messages are recorded, by step name, so FExecuted is the sequence of
    // announcements; other messages are not noted here.
    FMessenger->Record = [this](const TMessage& M) {
      if (auto* done = dynamic_cast<const TStartupShutdownTaskExecutedMessage*>(&M))
        FExecuted.push_back(EnumName(done->Value()));
    };
    // The steps are handed over in the order given, which is not the order the driver runs them
    // in.
    return std::make_shared<TStartupShutdown>(FErrors, FMessenger, std::move(Steps));
  }
  std::vector<std::string> FJournal;
  std::vector<std::string> FExecuted;
  std::shared_ptr<testing::TRecordingMessenger> FMessenger =
      std::make_shared<testing::TRecordingMessenger>();
  std::shared_ptr<testing::TRecordingErrorHandler> FErrors =
      std::make_shared<testing::TRecordingErrorHandler>();
  testing::TLogCapture FLog;
};

TEST_F(StartupShutdownTest, StepsRunInListOrderEachFollowedByItsMessage) {
  const auto none = static_cast<TStartupShutdownTask>(255);
  // Both the journal and the announcements must equal the start-up list, so every step runs and is
  // announced in list order rather than in registration order.
  Driver(AllSteps(&FJournal, none))->Startup();
  const std::vector<std::string> startup = Names(TStartupShutdown::StartupTasks);
  EXPECT_EQ(FJournal, startup);
  EXPECT_EQ(FExecuted, startup);
  EXPECT_EQ(startup[3], "TesselInit");   // ordinal 4, runs fourth
  EXPECT_EQ(startup[7], "PresetsInit");  // ordinal 3, runs eighth

  FJournal.clear();
  FExecuted.clear();
  // A new driver over fresh steps, so nothing from the start-up run carries over.
  Driver(AllSteps(&FJournal, none))->Shutdown();
  EXPECT_EQ(FJournal, Names(TStartupShutdown::ShutdownTasks));
  EXPECT_EQ(FExecuted, Names(TStartupShutdown::ShutdownTasks));
  EXPECT_TRUE(FErrors->Calls.empty());
}

TEST_F(StartupShutdownTest, MissingStartupStepStopsStartupAndNamesTheStep) {
  // With DefaultInit absent, start-up stops after the two steps that precede it, reports the
  // generic Startup code with close set, and logs the missing step's name.
  Driver(AllSteps(&FJournal, TStartupShutdownTask::DefaultInit))->Startup();
  EXPECT_EQ(FJournal, (std::vector<std::string>{"PreInit", "EnvironmentInit"}));
  EXPECT_EQ(FErrors->Calls, (std::vector<TErrorCall>{{TErrorCode::Startup, true, {}}}));
  EXPECT_TRUE(FLog.Contains("ERR {TStartupShutdown} Startup failed: Task DefaultInit is not implemented"));
}

TEST_F(StartupShutdownTest, MissingShutdownStepIsShownAndSkipsTheRest) {
  // In shut-down the missing step is reported without the close flag, and the steps after it in
  // the list do not run.
  Driver(AllSteps(&FJournal, TStartupShutdownTask::DefaultRelease))->Shutdown();
  EXPECT_EQ(FJournal, (std::vector<std::string>{"PreRelease", "PluginRelease", "PresetsRelease"}));
  EXPECT_EQ(FErrors->Calls, (std::vector<TErrorCall>{{TErrorCode::Shutdown, false, {}}}));
  EXPECT_TRUE(FLog.Contains("Task DefaultRelease is not implemented"));
}

TEST_F(StartupShutdownTest, FirstOfTwoStepsWithOneIdentifierRuns) {
  auto steps = AllSteps(&FJournal, TStartupShutdownTask::PreInit);
  // The PreInit tagged #1 sits at index 2 and #2 at the end, while the untagged PreInit is left
  // out; only #1 runs, so lookup takes the first match in list order.
  steps.insert(steps.begin() + 2, std::make_shared<TFakeStep>(TStartupShutdownTask::PreInit, &FJournal, "#1"));
  steps.push_back(std::make_shared<TFakeStep>(TStartupShutdownTask::PreInit, &FJournal, "#2"));
  Driver(steps)->ExecuteTask(TStartupShutdownTask::PreInit);
  EXPECT_EQ(FJournal, std::vector<std::string>{"PreInit#1"});
}

TEST_F(StartupShutdownTest, FailingReceiverOfTheStepMessageStopsStartup) {
  const auto none = static_cast<TStartupShutdownTask>(255);
  auto driver = Driver(AllSteps(&FJournal, none));
  // The listener throws on FontsInit's announcement; that step has already run, so it is the last
  // journal entry, and the exception becomes a Startup error with close set.
  FMessenger->Subscribe<TStartupShutdownTaskExecutedMessage>(
      MakeListener<TStartupShutdownTaskExecutedMessage>([](const void*, const auto& M) {
        if (M.Value() == TStartupShutdownTask::FontsInit) throw std::runtime_error("listener broke");
      }));
  driver->Startup();
  EXPECT_EQ(FJournal.back(), "FontsInit");
  EXPECT_EQ(FErrors->Calls, (std::vector<TErrorCall>{{TErrorCode::Startup, true, {}}}));
  EXPECT_TRUE(FLog.Contains("listener broke"));
}

TEST_F(StartupShutdownTest, ContainerHandsEveryRegisteredStepToTheDriver) {
  TContainer container;
  container.RegisterInstance<IErrorHandler>(FErrors);
  container.RegisterInstance<IMessenger>(FMessenger);
  container.RegisterType<IStartupShutdown, TStartupShutdown>();
  struct TOnlyPreInit : TFakeStep {
    // A default constructor lets the container build the step; the function-local static journal
    // stays reachable from the test after the container has created the object.
    TOnlyPreInit() : TFakeStep(TStartupShutdownTask::PreInit, Journal()) {}
    static std::vector<std::string>* Journal() {
      static std::vector<std::string> journal;
      return &journal;
    }
  };
  container.RegisterType<IStartupShutdownTask, TOnlyPreInit>("TOnlyPreInit");
  container.Build();
  container.Resolve<IStartupShutdown>()->Startup();
  EXPECT_EQ(*TOnlyPreInit::Journal(), std::vector<std::string>{"PreInit"});
  // Only PreInit is registered, so start-up stops at the next step in the list and names it.
  EXPECT_TRUE(FLog.Contains("Task EnvironmentInit is not implemented"));
}

// A step built on the common base, for the step shape.
class TShapeStep : public TStartupShutdownTaskBase {
 public:
  // Passes a null third collaborator to the base. Startup selects TesselInit and RunStartup,
  // otherwise PostRelease and RunShutdown are used; Fail makes the body throw after it has counted
  // its run.
  TShapeStep(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> Errors,
             bool Startup, bool Fail)
      : TStartupShutdownTaskBase(std::move(Messenger), std::move(Errors), nullptr),
        FStartup(Startup),
        FFail(Fail) {}
  TStartupShutdownTask Task() override {
    return FStartup ? TStartupShutdownTask::TesselInit : TStartupShutdownTask::PostRelease;
  }
  void Execute() override {
    const auto body = [this] {
      ++Runs;
      if (FFail) throw std::runtime_error("body failed");
    };
    // RunStartup takes the status text as well as the code; RunShutdown takes only the code, and
    // the tests below show it sends no status.
    if (FStartup)
      RunStartup("Initializing Application", TErrorCode::StartupTesselInit, body);
    else
      RunShutdown(TErrorCode::ShutdownPostRelease, body);
  }
  int Runs = 0;

 private:
  bool FStartup, FFail;
};

TEST_F(StartupShutdownTest, StartupStepSendsOneDottedStatusBeforeItsBody) {
  std::vector<std::pair<std::string, bool>> statuses;
  FMessenger->Subscribe<TStartupShutdownStatusChangedMessage>(
      MakeListener<TStartupShutdownStatusChangedMessage>(
          [&](const void*, const auto& M) { statuses.emplace_back(M.ValueA(), M.ValueB()); }));
  TShapeStep step(FMessenger, FErrors, true, false);
  step.Execute();
  EXPECT_EQ(step.Runs, 1);
  // Exactly one status pair, with ValueB true, for a single run of the body.
  EXPECT_EQ(statuses, (std::vector<std::pair<std::string, bool>>{{"Initializing Application", true}}));
  EXPECT_TRUE(FErrors->Calls.empty());
}

TEST_F(StartupShutdownTest, FailingStepsReportTheirOwnCode) {
  struct TCase {
    bool Startup;
    TErrorCall Expected;
    size_t Statuses;
  };
  // A failing body must not escape Execute. Start-up reports its own code with close set and has
  // sent its one status; shut-down reports its own code without close and sends nothing.
  for (const TCase& c : {TCase{true, {TErrorCode::StartupTesselInit, true, {}}, 1},
                         TCase{false, {TErrorCode::ShutdownPostRelease, false, {}}, 0}}) {
    FErrors->Calls.clear();
    FMessenger->Sent.clear();
    TShapeStep step(FMessenger, FErrors, c.Startup, true);
    EXPECT_NO_THROW(step.Execute());
    EXPECT_EQ(FErrors->Calls, std::vector<TErrorCall>{c.Expected});
    EXPECT_EQ(FMessenger->Sent.size(), c.Statuses);
  }
  // The log line names the step's class, then the task, then the exception's text.
  EXPECT_TRUE(FLog.Contains("ERR {TShapeStep} Task TesselInit failed: body failed"));
  EXPECT_TRUE(FLog.Contains("Task PostRelease failed: body failed"));
}

}  // namespace
}  // namespace velvorin
