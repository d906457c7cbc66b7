// The factory's road: the block at the start, resolution by name, the runs of the
// parameters, refusals, recording, exceptions, the dialog and action forms, the name
// stack and the serialisation of runs on one document.
#include <chrono>
#include <thread>

#include "commands/LayerPropertyCommands.h"
#include "commands/tests/CommandTestSupport.h"

namespace velvorin::command_testing {
namespace {

// Counts living parameters, so a test sees which ones the factory freed.
std::atomic<int32_t> LivingProbes{0};

// Set per probe: FRefusal is what CanExecute answers, FThrow makes Execute show progress and
// throw, FFail makes it return false, and FSleepMs holds Execute open so overlapping runs would be
// caught.
struct TProbeValues {
  int32_t FRefusal = 0;  // a TCanExecuteResult ordinal
  bool FThrow = false;
  bool FFail = false;
  int32_t FSleepMs = 0;
};
// The recordable probe: an events item, so a successful run can go into the document's event list;
// its constructor and destructor keep LivingProbes counted.
class TProbeParameter : public TCommandEventsItemOf<TProbeParameter, TProbeValues> {
 public:
  TProbeParameter() { ++LivingProbes; }
  // Delegates to the default constructor so the probe is counted exactly once.
  explicit TProbeParameter(TCanExecuteResult Refusal, bool Throw = false) : TProbeParameter() {
    FRefusal = int32_t(Refusal);
    FThrow = Throw;
  }
  ~TProbeParameter() override { --LivingProbes; }
  // Builds on the base item's table; of the values, only FRefusal is published, as an integer
  // under "Refusal".
  static const TEventsPropertyTable& PublishedProperties() {
    using T = TProbeParameter;
    static const TEventsPropertyTable table(
        TEventsItem::PublishedProperties(),
        {Recorded<K::Integer, T>("Refusal", &TProbeValues::FRefusal)});
    return table;
  }
};

// A parameter that is not an events item; CanExecute accepts it, and the tests show it is never
// recorded.
class TPlainProbeParameter : public TCommandParameter {
 public:
  TPlainProbeParameter() { ++LivingProbes; }
  ~TPlainProbeParameter() override { --LivingProbes; }
};

// What the probe saw, shared by every probe object.
struct TProbeRecord {
  // Running is the number of Execute calls in progress, MostAtOnce the highest that number
  // reached, Runs the bodies that completed.
  std::atomic<int32_t> Running{0};
  std::atomic<int32_t> MostAtOnce{0};
  std::atomic<int32_t> Runs{0};
  TCallLog Seen;
  // When set, Update swaps the request's document for this one.
  std::shared_ptr<IDocument> Replacement;
};
// Points at the current fixture's FRecord from RegisterMore until TearDown; the command uses it
// unchecked, so it must not run outside that span.
TProbeRecord* Probe = nullptr;

class TProbeCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IProgress>;
  explicit TProbeCommand(std::shared_ptr<IProgress> Progress) : FProgress(std::move(Progress)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override {
    // -1 stands for a request made with no document.
    Probe->Seen.Add(Format("CanExecute %d", Document ? Document->ID() : -1));
    auto* p = dynamic_cast<TProbeParameter*>(Parameter);
    // Any parameter other than the two probe types is refused as InvalidParameter.
    if (!p) return dynamic_cast<TPlainProbeParameter*>(Parameter) ? TCanExecuteResult::Ok
                                                                  : TCanExecuteResult::InvalidParameter;
    return TCanExecuteResult(p->FRefusal);
  }
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override {
    Probe->Seen.Add(Format("Execute %d", Document ? Document->ID() : -1));
    const int32_t now = ++Probe->Running;
    int32_t most = Probe->MostAtOnce.load();
    // Raises MostAtOnce to now: on failure compare_exchange_weak reloads most, and the loop stops
    // as soon as most is at least now, e.g. most 1 and now 2 stores 2.
    while (now > most && !Probe->MostAtOnce.compare_exchange_weak(most, now)) {
    }
    auto* p = dynamic_cast<TProbeParameter*>(Parameter);
    if (p && p->FSleepMs) std::this_thread::sleep_for(std::chrono::milliseconds(p->FSleepMs));
    // Runs and Running are settled before the throw below, so a throwing run still counts and
    // leaves Running balanced.
    ++Probe->Runs;
    --Probe->Running;
    if (p && p->FThrow) {
      // Shows progress just before throwing, so the test can check the factory hides it on the way
      // out.
      FProgress->Show("Processing command", 0);
      throw std::runtime_error("probe failure");
    }
    // Fails only when FFail is set; a plain parameter always succeeds.
    return !(p && p->FFail);
  }
  void Update(std::shared_ptr<IDocument>& Document) override {
    Probe->Seen.Add("Update");
    // Writing through the reference is what sends the remaining parameters of the request to
    // another document.
    if (Probe->Replacement) Document = Probe->Replacement;
  }

 private:
  std::shared_ptr<IProgress> FProgress;
};

class CommandFactoryTest : public CommandTest {
 protected:
  void RegisterMore() override {
    // Registers the probe under "Probe" and its parameter as a recordable item; Probe and the
    // counter are reset before any test code runs.
    Container->RegisterType<ICommand, TProbeCommand>("Probe");
    RegisterEventsItem<TProbeParameter>(1990);
    Probe = &FRecord;
    LivingProbes = 0;
  }
  void TearDown() override {
    // The base teardown runs first, while Probe still points at the record, since closing down may
    // still touch the command.
    CommandTest::TearDown();
    Probe = nullptr;
  }
  // An asynchronous request, waited for while serving the hand-overs.
  void RunAsync(TCommandParameters Parameters, TCommandOptions Options = {}, TCommandResult AResult = nullptr) {
    auto done = [this, AResult](bool Success) {
      if (AResult) AResult(Success);
    };
    // The callback runs once per parameter, so the wait below counts up to the number of
    // parameters.
    const size_t count = Parameters.size();
    std::atomic<size_t> finished{0};
    // finished lives on this frame; the wait below keeps the frame alive until every callback has
    // run.
    Factory->Execute(Documents->GetActive(), "Probe", std::move(Parameters), Options, [&, done](bool Success) {
      done(Success);
      ++finished;
      NotifyWaiters();
    });
    // Also waits for GetExecuting to empty, since a callback can run before the factory has ended
    // the execution.
    WaitServing([&] { return finished.load() == count && Factory->GetExecuting().empty(); });
  }
  TProbeRecord FRecord;
};

// Wraps one parameter as a list for RunAsync.
TCommandParameters Parameters(std::unique_ptr<TCommandParameter> A) {
  TCommandParameters list;
  list.push_back(std::move(A));
  return list;
}

TEST_F(CommandFactoryTest, RequestsWhileTheProgramIsBlockedAreDroppedUnlessTheyIgnoreTheBlock) {
  AddDocument();
  Interaction->Block(TInteraction::Application);
  Factory->Execute(Documents->GetActive(), "Probe", std::make_unique<TProbeParameter>(TCanExecuteResult::Ok),
                   {TCommandOption::ExecuteSynchronous});
  EXPECT_EQ(FRecord.Runs, 0);
  // The dropped request leaves no trace: it does not run and it shows no message.
  EXPECT_EQ(LivingProbes, 0) << "a dropped request frees its parameter";
  EXPECT_TRUE(Dialogs->FMessages.Lines().empty());
  Factory->Execute(Documents->GetActive(), "Probe", std::make_unique<TProbeParameter>(TCanExecuteResult::Ok),
                   {TCommandOption::ExecuteSynchronous, TCommandOption::IgnoreBlockedUserInteraction});
  // IgnoreBlockedUserInteraction lets the same request through the block.
  EXPECT_EQ(FRecord.Runs, 1);
  Interaction->Unblock(TInteraction::Application);
  EXPECT_FALSE(Interaction->IsBlocked(TInteraction::Application));
}

TEST_F(CommandFactoryTest, AnUnknownNameIsReportedOnceAndLeavesNoTrace) {
  AddDocument();
  Factory->Execute(Documents->GetActive(), "NoSuchCommand", std::make_unique<TPlainProbeParameter>(),
                   {TCommandOption::ExecuteSynchronous});
  // Reported once, under "ExecuteCommand", and nothing stays on the execution stack or blocked.
  EXPECT_EQ(Errors->FErrors.Lines(), std::vector<std::string>{"ExecuteCommand"});
  EXPECT_TRUE(Factory->GetExecuting().empty());
  EXPECT_FALSE(Interaction->IsBlocked(TInteraction::Application));
  EXPECT_EQ(LivingProbes, 0);
}

TEST_F(CommandFactoryTest, EachParameterRunsOnItsOwnAndARefusalIsShownOnceUnlessSilent) {
  AddDocument();
  for (const bool silent : {false, true}) {
    Dialogs->FMessages.Clear();
    TCommandParameters list;
    list.push_back(std::make_unique<TProbeParameter>(TCanExecuteResult::Ok));
    list.push_back(std::make_unique<TProbeParameter>(TCanExecuteResult::InvalidParameter));
    list.push_back(std::make_unique<TProbeParameter>(TCanExecuteResult::Ok));
    std::vector<bool> results;
    TCommandOptions options{TCommandOption::ExecuteSynchronous};
    if (silent) options.Include(TCommandOption::Silent);
    Factory->Execute(Documents->GetActive(), "Probe", std::move(list), options,
                     [&](bool Success) { results.push_back(Success); });
    // The refusal of the middle parameter does not stop the third: each gets its own result.
    EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
    // One message for the refusal, none when Silent is set.
    EXPECT_EQ(Dialogs->FMessages.Lines().size(), silent ? 0u : 1u);
  }
  EXPECT_EQ(Dialogs->FMessages.Lines().size(), 0u);
  // Two successes per pass over two passes: 4 recorded probes still alive in the event list, while
  // the refused ones were freed.
  EXPECT_EQ(LivingProbes, 4) << "the successful recordable ones are in the event list";
}

TEST_F(CommandFactoryTest, RecordableSuccessesGoToTheEventListAndTheRestIsFreedUnlessKept) {
  auto document = AddDocument();
  TEvents& events = *document->Data()->Events();
  Run("Probe", std::make_unique<TProbeParameter>(TCanExecuteResult::Ok));
  EXPECT_EQ(events.Count(), 1);
  auto kept = std::make_unique<TProbeParameter>(TCanExecuteResult::Ok);
  TProbeParameter* raw = kept.get();
  Run("Probe", std::move(kept), nullptr, {TCommandOption::ExecuteSynchronous, TCommandOption::DoNotReleaseParameter});
  ASSERT_EQ(events.Count(), 2);
  // DoNotReleaseParameter does not stop recording: the event list holds the very object the
  // requester kept.
  EXPECT_EQ(events.GetItem(1), raw) << "kept by the requester and still recorded";
  Run("Probe", std::make_unique<TPlainProbeParameter>());
  EXPECT_EQ(events.Count(), 2);
  // The plain parameter was freed and not recorded, so only the two recorded probes are alive.
  EXPECT_EQ(LivingProbes, 2);
  auto plain = std::make_unique<TPlainProbeParameter>();
  TPlainProbeParameter* plainRaw = plain.get();
  Run("Probe", std::move(plain), nullptr, {TCommandOption::ExecuteSynchronous, TCommandOption::DoNotReleaseParameter});
  // The third living one is the kept plain parameter; it is deleted right after.
  EXPECT_EQ(LivingProbes, 3) << "the requester still has it";
  delete plainRaw;
  auto failing = std::make_unique<TProbeParameter>(TCanExecuteResult::Ok);
  failing->FFail = true;
  Run("Probe", std::move(failing));
  // A failed run is not recorded and its parameter is freed, back to 2.
  EXPECT_EQ(events.Count(), 2);
  EXPECT_EQ(LivingProbes, 2);
}

TEST_F(CommandFactoryTest, AnExceptionIsReportedOnceTheProgressHiddenAndTheProgramUnblocked) {
  auto document = AddDocument();
  std::vector<bool> results;
  RunAsync(Parameters(std::make_unique<TProbeParameter>(TCanExecuteResult::Ok, true)), {},
           [&](bool Success) { results.push_back(Success); });
  // An exception inside a run is reported under "ExecuteCommandInternal", unlike the unknown
  // name's "ExecuteCommand", and the callback still gets false.
  EXPECT_EQ(Errors->FErrors.Lines(), std::vector<std::string>{"ExecuteCommandInternal"});
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(Progress->FVisible);
  EXPECT_FALSE(Interaction->IsBlocked(TInteraction::Application));
  EXPECT_TRUE(Calls.Contains("Layers 5"));
  EXPECT_TRUE(Calls.Contains("History 1"));
  // The selection outline paused for the run is resumed even though the run threw.
  EXPECT_EQ(document->AntsPaused, 0);
  EXPECT_EQ(LivingProbes, 0);
}

TEST_F(CommandFactoryTest, TheSelectionOutlineResumesOnTheDocumentItWasPausedOn) {
  auto first = AddDocument();
  auto second = AddDocument();
  Documents->SetActive(first->ID());
  FRecord.Replacement = second;
  // The command's Update switches the active window, as opening a document does.
  Factory->Execute(Documents->GetActive(), "Probe", std::make_unique<TPlainProbeParameter>(),
                   {TCommandOption::ExecuteSynchronous},
                   [&](bool) { Documents->SetActive(second->ID()); });
  // Both counters back at 0: the outline resumed on the document it was paused on, not on the one
  // active afterwards.
  EXPECT_EQ(first->AntsPaused, 0);
  EXPECT_EQ(second->AntsPaused, 0);
}

TEST_F(CommandFactoryTest, AnUpdateThatReplacesTheDocumentRedirectsTheLaterParameters) {
  auto first = AddDocument();
  auto second = AddDocument();
  Documents->SetActive(first->ID());
  FRecord.Replacement = second;
  TCommandParameters list;
  list.push_back(std::make_unique<TProbeParameter>(TCanExecuteResult::Ok));
  list.push_back(std::make_unique<TProbeParameter>(TCanExecuteResult::Ok));
  Factory->Execute(first, "Probe", std::move(list), {TCommandOption::ExecuteSynchronous}, nullptr);
  // After the first Update, the second parameter's CanExecute and Execute see the second document.
  const std::vector<std::string> expected{
      Format("CanExecute %d", first->ID()),  Format("Execute %d", first->ID()),  "Update",
      Format("CanExecute %d", second->ID()), Format("Execute %d", second->ID()), "Update"};
  EXPECT_EQ(FRecord.Seen.Lines(), expected);
  EXPECT_EQ(first->Data()->Events()->Count(), 0);
  // Each successful run is recorded on the document it ran on.
  EXPECT_EQ(second->Data()->Events()->Count(), 2);
}

TEST_F(CommandFactoryTest, TheDialogFormShowsTheNameOnceAndRunsOnlyWhenConfirmed) {
  AddDocument();
  class TDialog : public ICommandDialog {
   public:
    TDialog(ICommandFactory& Factory, bool Confirm, std::vector<std::string>& Seen)
        : FFactory(Factory), FConfirm(Confirm), FSeen(Seen) {}
    bool ShowModal() override {
      // Records the execution stack while the dialog is up, so the test sees the name pushed
      // before confirmation.
      FSeen = FFactory.GetExecuting();
      return FConfirm;
    }
    std::unique_ptr<TCommandParameter> GetParameter() override { return std::make_unique<TPlainProbeParameter>(); }
    ICommandFactory& FFactory;
    bool FConfirm;
    std::vector<std::string>& FSeen;
  };
  for (const bool confirm : {false, true}) {
    std::vector<std::string> seen;
    Factory->Execute(std::string("Probe"), TCommandDialogClass([&] { return std::make_unique<TDialog>(*Factory, confirm, seen); }),
                     {TCommandOption::ExecuteSynchronous});
    // The name is on the stack exactly once, whether the dialog is confirmed or cancelled.
    EXPECT_EQ(seen, std::vector<std::string>{"Probe"});
    EXPECT_EQ(FRecord.Runs, confirm ? 1 : 0);
    EXPECT_TRUE(Factory->GetExecuting().empty());
    EXPECT_FALSE(Interaction->IsBlocked(TInteraction::Application));
  }
  EXPECT_EQ(LivingProbes, 0);
  EXPECT_TRUE(Errors->FErrors.Lines().empty());
}

TEST_F(CommandFactoryTest, AnonymousActionsReportTheirExceptionsAndEndTheirExecution) {
  AddDocument();
  // With false the action has run, or been dropped, before Execute returns; its exception is
  // reported under "ExecuteCommand".
  Factory->Execute(false, [] { throw std::runtime_error("action failure"); });
  EXPECT_EQ(Errors->FErrors.Lines(), std::vector<std::string>{"ExecuteCommand"});
  EXPECT_TRUE(Factory->GetExecuting().empty());
  EXPECT_FALSE(Interaction->IsBlocked(TInteraction::Application));
  std::atomic<bool> ran{false};
  Factory->Execute(true, [&] {
    ran = true;
    NotifyWaiters();
  });
  // With true the test cannot tell when the action runs, so it waits for it and for the execution
  // to end.
  WaitServing([&] { return ran.load() && Factory->GetExecuting().empty(); });
  Interaction->Block(TInteraction::Application);
  bool blockedRun = false;
  Factory->Execute(false, [&] { blockedRun = true; });
  // While the program is blocked, the action is dropped.
  EXPECT_FALSE(blockedRun);
  Interaction->Unblock(TInteraction::Application);
}

TEST_F(CommandFactoryTest, RequestsFromTwoThreadsNeverRunTogetherOnOneDocument) {
  AddDocument();
  // Both kinds: requests that test the block (of two at once one is dropped), and
  // requests that ignore it (a replay beside a tool's action), which then wait for
  // each other on the document.
  for (const bool ignore : {false, true}) {
    // Counters are reset per pass, since the second pass checks an exact number of runs.
    FRecord.MostAtOnce = 0;
    FRecord.Runs = 0;
    TCommandOptions options{TCommandOption::ExecuteSynchronous, TCommandOption::Silent};
    if (ignore) options.Include(TCommandOption::IgnoreBlockedUserInteraction);
    std::atomic<int32_t> finished{0};
    auto requester = [&] {
      for (int i = 0; i < 200; ++i) {
        auto p = std::make_unique<TProbeParameter>(TCanExecuteResult::Ok);
        // Every 20th request sleeps 1 ms, 10 of each thread's 200, to widen the window in which
        // runs could overlap.
        p->FSleepMs = i % 20 == 0 ? 1 : 0;
        Factory->Execute(Documents->GetActive(), "Probe", std::move(p), options, nullptr);
      }
      ++finished;
      NotifyWaiters();
    };
    std::thread a(requester), b(requester);
    WaitServing([&] { return finished.load() == 2; });
    a.join();
    b.join();
    // Never two Execute calls at once, in either pass.
    EXPECT_EQ(FRecord.MostAtOnce, 1);
    EXPECT_GT(FRecord.Runs, 0);
    // Without the ignore option, a request arriving while the other thread's run holds the block
    // is dropped, so only some run; with it all 2 x 200 = 400 run.
    if (ignore) EXPECT_EQ(FRecord.Runs, 400);
    EXPECT_FALSE(Interaction->IsBlocked(TInteraction::Application));
    EXPECT_TRUE(Factory->GetExecuting().empty());
  }
  EXPECT_TRUE(Errors->FErrors.Lines().empty());
}

}  // namespace
}  // namespace velvorin::command_testing
