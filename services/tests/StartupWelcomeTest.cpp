/*
 * Tests TStartupWelcome, which takes every IStartupWelcomeMessage registered in the container,
 * asks them in priority order and stops at the first one that shows something. TItem appends each
 * priority it is asked for to a shared vector, so the order of asking can be compared. Errors go
 * to a recording handler instead of a dialog.
 */
#include "services/StartupWelcome.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "services/tests/StartupFakes.h"

namespace velvorin {
namespace {

using testing::TErrorCall;
using testing::TRecordingErrorHandler;

class TItem : public IStartupWelcomeMessage {
 public:
  // Asked is owned by the test and must outlive the item. Fails makes Show throw after the
  // priority has been recorded.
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
  // Trace of the first case: the items sort as 100, 200, 300. 100 returns false and 200 returns
  // true, so 300 is never asked.
  const TCase cases[] = {
      {"recovery offer goes on, welcome message stops", {{300, true}, {100, false}, {200, true}}, {100, 200}},
      {"nothing to show", {{200, false}, {100, false}, {300, false}}, {100, 200, 300}},
      {"no items", {}, {}},
      {"extreme priorities", {{INT32_MAX, false}, {INT32_MIN, false}}, {INT32_MIN, INT32_MAX}},
  };
  for (const TCase& c : cases) {
    std::vector<int32_t> asked;
    auto container = std::make_shared<TContainer>();
    for (const auto& [priority, shows] : c.Items)
      container->RegisterInstance<IStartupWelcomeMessage>(std::make_shared<TItem>(&asked, priority, shows),
                                                         std::to_string(priority));
    auto errors = std::make_shared<TRecordingErrorHandler>();
    TStartupWelcome welcome(container, errors);
    welcome.Show();
    EXPECT_EQ(asked, c.Asked) << c.Name;
    // The second Show leaves asked unchanged, so the sequence runs only once per object.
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
  // The throwing item at 100 ends the run, so 200 is never asked. One non-closing
  // StartupShowWelcome report is recorded, and the second Show adds neither an asking nor a
  // report.
  welcome.Show();
  welcome.Show();
  EXPECT_EQ(asked, std::vector<int32_t>{100});
  EXPECT_EQ(errors->Calls, (std::vector<TErrorCall>{{TErrorCode::StartupShowWelcome, false, {}}}));
}

}  // namespace
}  // namespace velvorin
