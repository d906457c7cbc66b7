/*
 * Tests the start-up sequence and the welcome-message item. Items are asked in ascending priority
 * until one shows, and an item that raises stops the sequence with a single report. The welcome
 * item runs the chosen menu command only after a message was shown.
 */
#include "services/welcome/StartupWelcome.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "services/tests/StartupFakes.h"
#include "services/welcome/WelcomeMessageMessage.h"

namespace velvorin {
namespace {

using testing::TErrorCall;
using testing::TRecordingErrorHandler;

// A start-up item that records its priority each time it is asked and then shows, shows nothing or
// throws.
class TItem : public IStartupWelcomeMessage {
 public:
  TItem(std::vector<int32_t>* Asked, int32_t Priority, bool Shows, bool Fails = false)
      : FAsked(Asked), FPriority(Priority), FShows(Shows), FFails(Fails) {}
  int32_t Priority() override { return FPriority; }
  bool Show() override {
    FAsked->push_back(FPriority);
    if (FFails) throw std::runtime_error("window failed");
    return FShows;
  }

 private:
  std::vector<int32_t>* FAsked;
  int32_t FPriority;
  bool FShows;
  bool FFails;
};

struct TCase {
  const char* Name;
  std::vector<std::pair<int32_t, bool>> Items;  // priority, shows something
  std::vector<int32_t> Asked;
};

// Items are asked in ascending priority, whatever their registration order, until one
// shows something; extreme priorities compare without overflow.
TEST(StartupWelcomeTest, ItemsAreAskedByPriorityUntilOneShows) {
  // In the first case 100 shows nothing and 200 shows, so 300 is never asked although it was
  // registered first.
  const TCase cases[] = {
      {"recovery offer goes on, welcome message stops", {{300, true}, {100, false}, {200, true}}, {100, 200}},
      {"nothing to show", {{200, false}, {100, false}, {300, false}}, {100, 200, 300}},
      {"no items", {}, {}},
      {"extreme priorities", {{INT32_MAX, false}, {INT32_MIN, false}}, {INT32_MIN, INT32_MAX}},
  };
  for (const TCase& c : cases) {
    std::vector<int32_t> asked;
    auto container = std::make_shared<TContainer>();
    // Each item is registered under its priority as its name, so the names within a case differ.
    for (const auto& [priority, shows] : c.Items)
      container->RegisterInstance<IStartupWelcomeMessage>(std::make_shared<TItem>(&asked, priority, shows),
                                                         std::to_string(priority));
    auto errors = std::make_shared<TRecordingErrorHandler>();
    TStartupWelcome welcome(container, errors);
    welcome.Show();
    EXPECT_EQ(asked, c.Asked) << c.Name;
    // A second Show must ask no item again, whether or not the first call showed something.
    welcome.Show();
    EXPECT_EQ(asked, c.Asked) << c.Name << ": a second call shows nothing";
    EXPECT_TRUE(errors->Calls.empty()) << c.Name;
  }
}

TEST(StartupWelcomeTest, AnItemThatRaisesEndsTheSequenceWithAReport) {
  std::vector<int32_t> asked;
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IStartupWelcomeMessage>(std::make_shared<TItem>(&asked, 100, false, true), "a");
  container->RegisterInstance<IStartupWelcomeMessage>(std::make_shared<TItem>(&asked, 200, true), "b");
  auto errors = std::make_shared<TRecordingErrorHandler>();
  TStartupWelcome welcome(container, errors);
  welcome.Show();
  welcome.Show();
  // The throwing item at 100 ends the sequence, so 200 is never asked, and the second Show asks
  // nobody.
  EXPECT_EQ(asked, std::vector<int32_t>{100});
  // Exactly one report with the start-up code is made across both calls.
  EXPECT_EQ(errors->Calls, (std::vector<TErrorCall>{{TErrorCode::StartupShowWelcome, false, {}}}));
}

// A welcome service whose ShowMessages returns a scripted result or throws.
class TScriptedWelcome : public IWelcomeMessage {
 public:
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  TWelcomeMessageShowResult ShowMessages(TWelcomeMessageOrigin) override {
    if (Fails) throw std::runtime_error("the message file is not a JSON object");
    return Result;
  }
  bool HasMessages(TWelcomeMessageOrigin) override { return Result.Result; }
  TWelcomeMessageShowResult Result;
  bool Fails = false;
};

class TMenuCommands : public IMenuCommandFactory {
 public:
  std::shared_ptr<IMenuCommand> Get(const std::string&) override { return nullptr; }
  void Execute(const std::string& CommandName) override { Executed.push_back(CommandName); }
  std::vector<std::string> Executed;
};

// A shown message ends the sequence; the menu command its window returned runs after
// it closed. A failure is reported and lets the next item run.
TEST(WelcomeMessageItemTest, ShowsTheMessageAndRunsTheChosenMenuCommand) {
  struct TWelcomeCase {
    TWelcomeMessageShowResult Shown;
    bool Fails;
    bool Result;
    std::vector<std::string> Executed;
  };
  // A command runs only when a message was shown and nothing failed. A failure yields false and
  // one ExecuteCommand report, even when the scripted result carries a command.
  const TWelcomeCase cases[] = {
      {TWelcomeMessageShowResult(false), false, false, {}},
      {TWelcomeMessageShowResult(true), false, true, {}},
      {TWelcomeMessageShowResult(true, "TShowPreferencesMenuCommand"), false, true, {"TShowPreferencesMenuCommand"}},
      {TWelcomeMessageShowResult(false, "TShowPreferencesMenuCommand"), false, false, {}},
      {TWelcomeMessageShowResult(true, "TShowPreferencesMenuCommand"), true, false, {}},
  };
  for (const TWelcomeCase& c : cases) {
    auto welcome = std::make_shared<TScriptedWelcome>();
    welcome->Result = c.Shown;
    welcome->Fails = c.Fails;
    auto errors = std::make_shared<TRecordingErrorHandler>();
    auto commands = std::make_shared<TMenuCommands>();
    TWelcomeMessageMessage item(welcome, errors, commands);
    EXPECT_EQ(item.Priority(), 200);
    EXPECT_EQ(item.Show(), c.Result);
    EXPECT_EQ(commands->Executed, c.Executed);
    EXPECT_EQ(errors->Calls.size(), c.Fails ? 1u : 0u);
    if (c.Fails) {
      EXPECT_EQ(errors->Calls[0].Code, TErrorCode::ExecuteCommand);
    }
  }
}

}  // namespace
}  // namespace velvorin
