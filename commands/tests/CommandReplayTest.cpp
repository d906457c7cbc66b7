// The contract's id conversions and parameter forms, and the replay of recorded
// parameters through the factory, with the real player.
#include <algorithm>
#include <set>
#include <thread>

#include "commands/LayerPropertyCommands.h"
#include "commands/tests/CommandTestSupport.h"
#include "files/events/Player.h"

namespace velvorin::command_testing {
namespace {

// Checks the id mapping at its edges: 1000 and 1999 fall inside the command range, while 999 and
// 2000 fall outside it.
TEST(CommandContractTest, EventsItemIdsFollowTheCommandNames) {
  EXPECT_EQ(EventsItemIDToCommandName(1083), TCommandName::CloneDocument);
  EXPECT_EQ(EventsItemIDToCommandName(1000), TCommandName::NewDocument);
  EXPECT_EQ(CommandNameToEventsItemID(TCommandName::SetLayerOpacity), 1023);
  EXPECT_FALSE(IsCommandEventsItemID(2000));
  EXPECT_TRUE(IsCommandEventsItemID(1999));
  EXPECT_FALSE(IsCommandEventsItemID(999));
}

// A layer parameter built from a null layer, and one built by default, both hold -1 as the layer
// index. ActiveLayerIndexOf also gives -1 when there is no document.
TEST(CommandContractTest, ALayerParameterWithoutDocumentNamesNoLayer) {
  EXPECT_EQ(TSetActiveLayerCommandParameter(static_cast<const TPixelLayer*>(nullptr)).FLayerIndex, -1);
  EXPECT_EQ(TSetLayerVisibilityCommandParameter().FLayerIndex, -1);
  EXPECT_EQ(ActiveLayerIndexOf(nullptr), -1);
}

// A second class cannot take an id that is already used. The first class keeps 1063, and the
// refused class reports EventsItemNoID.
TEST(CommandContractTest, RegisteringAnIdTwiceKeepsTheFirstClass) {
  class TOther : public TCommandEventsItemOf<TOther, TSetActiveLayerValues> {};
  // The result is not checked here. Whether this call registers the class or finds it already
  // registered, the class must hold 1063 afterwards.
  RegisterEventsItem<TSetActiveLayerCommandParameter>(1063);
  EXPECT_FALSE(RegisterEventsItem<TOther>(1063));
  EXPECT_EQ(GetEventsItemID(TEventsItemClass::Of<TSetActiveLayerCommandParameter>()), 1063);
  EXPECT_EQ(GetEventsItemID(TEventsItemClass::Of<TOther>()), EventsItemNoID);
}

// Reset brings back every default: index -1, an empty name, opacity 100, the Blend mode and
// position 0,0.
TEST(CommandContractTest, AResetParameterHasItsDefaultsAgain) {
  TSetLayerPropertiesCommandParameter p(3, "Name", TLayerColor::Create(1, 2, 3), TPoint{4, 5}, 50,
                                        TTesselBlendMode::Multiply);
  p.Reset();
  EXPECT_EQ(p.FLayerIndex, -1);
  EXPECT_TRUE(p.FName.empty());
  EXPECT_EQ(p.FOpacity, 100);
  EXPECT_EQ(p.FBlendMode, TTesselBlendMode::Blend);
  EXPECT_EQ(TEventsPointHelper::ToPoint(p.FPosition), (TPoint{0, 0}));
}

// Everything the program registers: every name once, every recordable parameter
// under 1000 + its ordinal.
TEST(CommandContractTest, TheRegistrationTableNamesEachCommandOnce) {
  std::set<TCommandName> names;
  for (const auto& entry : CommandRegistrations()) {
    // insert(...).second is false for a name seen before, and the failure shows that name's text.
    EXPECT_TRUE(names.insert(entry.Name).second) << CommandNameText(entry.Name);
    if (entry.Parameter) {
      // Each entry that has a parameter class is registered under its name's id and then read
      // back, which checks the rule of 1000 plus the ordinal.
      RegisterEventsItem(CommandNameToEventsItemID(entry.Name), *entry.Parameter);
      EXPECT_EQ(GetEventsItemID(*entry.Parameter), CommandNameToEventsItemID(entry.Name))
          << CommandNameText(entry.Name);
    }
  }
}

// Hides the base Play. This version uses the fixture's recording Messenger rather than resolving
// one, and plays at a fixed interval of 10.
class CommandReplayTest : public CommandTest {
 protected:
  // Plays the list on the player's own thread while this (main) thread serves.
  void Play(TEvents& Events) {
    TEventsPlayer player(Container, Messenger);
    std::atomic<bool> done{false};
    std::thread thread([&] {
      player.Play(&Events, 10);
      // done is set before NotifyWaiters, so the waiting loop sees it as true when it checks
      // again. join follows only after the serving loop ends.
      done = true;
      NotifyWaiters();
    });
    WaitServing([&] { return done.load(); });
    thread.join();
  }
};

// While the application is blocked, the item is replayed, then moved out of the recording into the
// document's events. The recording ends up empty, the document holds the same pointer, and the
// block is lifted only by the test.
TEST_F(CommandReplayTest, ARecordedOpacityChangeIsReplayedIntoTheActiveDocumentWhileTheProgramIsBlocked) {
  auto document = AddDocument();
  TPixelLayer* layer = AddLayer("a");
  TEvents recording;
  recording.Add(std::make_unique<TSetLayerOpacityCommandParameter>(0, 40, false));
  TEventsItem* item = recording.GetItem(0);
  Interaction->Block(TInteraction::Application);
  Play(recording);
  Interaction->Unblock(TInteraction::Application);
  EXPECT_EQ(layer->Opacity(), 40);
  EXPECT_EQ(recording.Count(), 0);
  ASSERT_EQ(document->Data()->Events()->Count(), 1);
  EXPECT_EQ(document->Data()->Events()->GetItem(0), item) << "moved, not copied";
  EXPECT_FALSE(Interaction->IsBlocked(TInteraction::Application));
}

// A fresh document has no layer 7, so the command refuses. Execute still answers true, shows no
// message box and records nothing. release() leaves the item to Execute.
TEST_F(CommandReplayTest, ARefusedItemIsConsumedSilently) {
  AddDocument();
  TEvents recording;
  recording.Add(std::make_unique<TSetLayerOpacityCommandParameter>(7, 40, false));
  TCommandEventsExecutor executor(Factory);
  auto item = std::make_unique<TSetLayerOpacityCommandParameter>(7, 40, false);
  EXPECT_TRUE(executor.Execute(item.release()));
  EXPECT_TRUE(Dialogs->FMessages.Lines().empty());
  EXPECT_EQ(Data().Events()->Count(), 0);
}

// CanExecute accepts the item of an unregistered parameter class, but Execute fails on it. Play
// then leaves the item in the recording, and the logger gets an "Unknown events item" line.
TEST_F(CommandReplayTest, AnUnregisteredParameterClassStaysInTheRecording) {
  AddDocument();
  struct TNever {
    int32_t F = 0;
  };
  class TUnregistered : public TCommandEventsItemOf<TUnregistered, TNever> {};
  TEvents recording;
  recording.Add(TUnregistered::Create());
  TCommandEventsExecutor executor(Factory);
  EXPECT_TRUE(executor.CanExecute(recording.GetItem(0)));
  EXPECT_FALSE(executor.Execute(recording.GetItem(0)));
  Play(recording);
  EXPECT_EQ(recording.Count(), 1);
  const auto lines = Logger->Snapshot();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& L) { return L.find("Unknown events item") != std::string::npos; }));
}

}  // namespace
}  // namespace velvorin::command_testing
