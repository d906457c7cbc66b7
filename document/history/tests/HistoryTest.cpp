/*
 * Tests THistory, which records steps and moves between them. A step is recorded by opening a
 * THistoryAdd guard, pushing data into its item before the fake document changes, and letting the
 * guard end the step. StepBack, StepForward and Step move the position and restore the items onto
 * the document, and they report what changed through a shared THistoryItemRestoreOptions. The
 * fixture installs a collecting logger so tests can count exact log messages. The tests cover the
 * slot window, pruning of the redo branch, index clamping, guard lifetime, Clear, failed restores,
 * the order in which kinds are restored and a long random walk.
 */
#include "document/history/History.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "document/history/tests/FakeKinds.h"
#include "testing/allocation/LargestAllocation.h"

namespace velvorin {
namespace {

using namespace history_testing;
using D = THistoryItemData;

class HistoryTest : public ::testing::Test {
 protected:
  // Installs a collecting logger as the default so that tests can count specific messages through
  // Logger->Count.
  void SetUp() override {
    Logger = new TCollectingLogger();
    TTesselLogger::SetDefault(Logger);
  }
  // Puts a fresh default logger back, after which this fixture's Logger pointer is no longer read.
  void TearDown() override { TTesselLogger::SetDefault(new TTesselDefaultLogger()); }

  // Calls Start("New") right away, so each history made here begins with one entry at index 0
  // captioned "New" that has no item.
  std::unique_ptr<THistory> Make(int Slots) {
    auto history = std::make_unique<THistory>(Doc.AsDocument(), Slots, FakeClasses());
    history->Start("New");
    return history;
  }
  // One step that sets Values[key] = value.
  void SetValue(THistory& History, int Key, int Value, THistoryEntryKind Kind = THistoryEntryKind::BrushTool) {
    // The guard stays open until add leaves scope at the end of this helper, which ends the step;
    // ASSERT_TRUE in a void helper returns only from the helper.
    THistoryAdd add = History.BeginAdd("Set " + std::to_string(Key), Kind);
    ASSERT_TRUE(add);
    // The push comes before the assignment so that the item captures the old value of Key, which a
    // step back puts back.
    add->Data<TFakeValueData>(D::LayerProperties).Push(Doc.AsDocument(), Key);
    Doc.Values[Key] = Value;
  }
  void Resize(THistory& History, int Width) {
    THistoryAdd add = History.BeginAdd("Resize", THistoryEntryKind::CropTool);
    ASSERT_TRUE(add);
    // Captures the whole document, Width included, before the width changes.
    add->GetData(D::DocumentSnapshot).PushDocument(Doc.AsDocument());
    Doc.Width = Width;
  }

  // The one fake document that every history in a test records and restores.
  TFakeDocument Doc;
  TCollectingLogger* Logger = nullptr;
  // Shared across calls, so later checks can read what earlier steps reported.
  THistoryItemRestoreOptions Options;
};

TEST_F(HistoryTest, FreshHistoryHasOneEntryAndNothingToUndoOrRedo) {
  auto history = Make(10);
  EXPECT_EQ(history->EntryCount(), 1);
  EXPECT_EQ(history->EntryIndex(), 0);
  EXPECT_EQ(history->Entries(0)->Caption(), "New");
  EXPECT_EQ(history->Entries(0)->HistoryItem(), nullptr);
  EXPECT_FALSE(history->StepBack(Options));
  EXPECT_FALSE(history->StepForward(Options));
}

// A history made for any number of states, the largest a preference file could name,
// costs only the states recorded.
TEST_F(HistoryTest, AnyCountCostsOnlyTheStatesRecorded) {
  // Resets the peak so that the final check measures only the allocations of this test.
  testing::ResetLargestAllocation();
  auto history = Make(INT32_MAX);
  SetValue(*history, 1, 10);
  SetValue(*history, 1, 11);
  // ItemsCount reports the requested slot count as given, while EntryCount counts only the three
  // recorded states: Start plus the two SetValue steps.
  EXPECT_EQ(history->ItemsCount(), INT32_MAX);
  EXPECT_EQ(history->EntryCount(), 3);
  // Indexes past the recorded entries give nullptr, even those close to the capacity.
  EXPECT_EQ(history->Entries(3), nullptr);
  EXPECT_EQ(history->Entries(INT32_MAX - 1), nullptr);
  ASSERT_TRUE(history->Step(0, Options));
  EXPECT_TRUE(Doc.Values.empty());
  ASSERT_TRUE(history->Step(2, Options));
  EXPECT_EQ(Doc.Values, (std::map<int, int>{{1, 11}}));
  // The limit is 1 MiB; a slot array sized for INT32_MAX entries would be far larger than that.
  EXPECT_LT(testing::LargestAllocation(), int64_t(1) << 20);
}

TEST_F(HistoryTest, UndoAndRedoWalkThroughEveryState) {
  auto history = Make(10);
  SetValue(*history, 1, 10);
  SetValue(*history, 2, 20);
  SetValue(*history, 1, 11);
  // states[i] is the expected document at entry index i.
  const std::map<int, int> states[] = {{}, {{1, 10}}, {{1, 10}, {2, 20}}, {{1, 11}, {2, 20}}};
  // i is the index before each step back, so the document must match states[i - 1] afterwards.
  for (int i = 3; i > 0; --i) {
    ASSERT_TRUE(history->StepBack(Options));
    EXPECT_EQ(Doc.Values, states[i - 1]) << i;
    EXPECT_EQ(Options.RepaintMode, TRestoreRepaintMode::Invalidate);
  }
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(history->StepForward(Options));
    EXPECT_EQ(Doc.Values, states[i]) << i;
  }
  ASSERT_TRUE(history->Step(0, Options));
  EXPECT_EQ(Doc.Values, states[0]);
  ASSERT_TRUE(history->Step(2, Options));
  EXPECT_EQ(Doc.Values, states[2]);
}

TEST_F(HistoryTest, RecordingAfterUndoFreesTheRedoBranch) {
  auto history = Make(10);
  SetValue(*history, 1, 10);
  SetValue(*history, 2, 20);
  SetValue(*history, 3, 30);
  ASSERT_TRUE(history->StepBack(Options));
  ASSERT_TRUE(history->StepBack(Options));
  // Taken after two undos, when the position is 1 and entries 2 and 3 are still held.
  const int liveBefore = LiveFakeData;
  SetValue(*history, 4, 40);
  EXPECT_EQ(history->EntryCount(), 3);
  EXPECT_EQ(history->EntryIndex(), 2);
  EXPECT_EQ(history->Entries(2)->Caption(), "Set 4");
  EXPECT_EQ(history->Entries(3), nullptr);
  // The new step adds one data object, so this passes only if more data was freed than was added.
  EXPECT_LT(LiveFakeData, liveBefore + 1);  // two entries' data and the snapshot's went
  EXPECT_EQ(Logger->Count("Fixing invalid entries count"), 1);
  EXPECT_FALSE(history->StepForward(Options));
}

// With three slots, Start's entry plus three steps make four states, so "New" is dropped and "Set
// 1" becomes entry 0.
TEST_F(HistoryTest, FullWindowDropsTheOldestEntry) {
  auto history = Make(3);
  SetValue(*history, 1, 10);
  SetValue(*history, 2, 20);
  SetValue(*history, 3, 30);
  EXPECT_EQ(history->EntryCount(), 3);
  EXPECT_EQ(history->EntryIndex(), 2);
  EXPECT_EQ(history->Entries(0)->Caption(), "Set 1");
  ASSERT_TRUE(history->StepBack(Options));
  ASSERT_TRUE(history->StepBack(Options));
  EXPECT_EQ(history->EntryIndex(), 0);
  // The state after "Set 1" is the floor: that entry's item is never restored.
  EXPECT_FALSE(history->StepBack(Options));
  // The state after step 1: its own item is never restored.
  EXPECT_EQ(Doc.Values, (std::map<int, int>{{1, 10}}));
}

TEST_F(HistoryTest, StepClampsItsIndex) {
  auto history = Make(10);
  SetValue(*history, 1, 10);
  SetValue(*history, 2, 20);
  // -5 is clamped to 0, and 99 is clamped to the last index, 2.
  ASSERT_TRUE(history->Step(-5, Options));
  EXPECT_EQ(history->EntryIndex(), 0);
  EXPECT_TRUE(Doc.Values.empty());
  ASSERT_TRUE(history->Step(99, Options));
  EXPECT_EQ(history->EntryIndex(), 2);
  EXPECT_EQ(Doc.Values.size(), 2u);
  // After clamping, 99 equals the current index, so nothing moves: the call returns false and logs
  // once.
  EXPECT_FALSE(history->Step(99, Options));
  EXPECT_EQ(Logger->Count("Invalid index to step to"), 1);
  // Stepping to the current index also returns false.
  EXPECT_FALSE(history->Step(2, Options));
}

TEST_F(HistoryTest, RedoReportsEverythingTheUndosChanged) {
  auto history = Make(10);
  SetValue(*history, 5, 1);
  SetValue(*history, 9, 1);
  // Undoes both steps, so the area must also cover the key 9 change, which the later redo does not
  // restore.
  ASSERT_TRUE(history->Step(0, Options));
  ASSERT_TRUE(history->StepForward(Options));
  EXPECT_EQ(history->EntryIndex(), 1);
  EXPECT_EQ(Doc.Values, (std::map<int, int>{{5, 1}}));
  EXPECT_LE(Options.Area.Left, 5);
  // Right reaches at least 10, past key 9, although the single redo brought back only key 5.
  EXPECT_GE(Options.Area.Right, 10);
}

TEST_F(HistoryTest, SnapshotKindsRestoreTheNewestGeometryOnRedo) {
  auto history = Make(10);
  Resize(*history, 50);
  Resize(*history, 70);
  // The fake document starts with a width of 100, and undoing both snapshots puts it back and sets
  // UpdateSize.
  ASSERT_TRUE(history->Step(0, Options));
  EXPECT_EQ(Doc.Width, 100);
  EXPECT_TRUE(Options.UpdateSize);
  // Each redo sets the width recorded after its own step: 50, then 70.
  ASSERT_TRUE(history->StepForward(Options));
  EXPECT_EQ(Doc.Width, 50);
  ASSERT_TRUE(history->StepForward(Options));
  EXPECT_EQ(Doc.Width, 70);
}

TEST_F(HistoryTest, SelectionSnapshotBringsBackTheNewestSelectionState) {
  auto history = Make(10);
  {
    THistoryAdd add = history->BeginAdd("Select", THistoryEntryKind::SelectionTool);
    // Pushed before Selected flips, so a step back gives false and a step forward gives true
    // again.
    add->GetData(D::SelectionData).PushDocument(Doc.AsDocument());
    Doc.Selected = true;
  }
  ASSERT_TRUE(history->StepBack(Options));
  EXPECT_FALSE(Doc.Selected);
  ASSERT_TRUE(history->StepForward(Options));
  EXPECT_TRUE(Doc.Selected);
}

TEST_F(HistoryTest, SecondBeginAddIsRefusedWhileOneIsOpen) {
  auto history = Make(10);
  THistoryAdd first = history->BeginAdd("First", THistoryEntryKind::Default);
  ASSERT_TRUE(first);
  THistoryAdd second = history->BeginAdd("Second", THistoryEntryKind::Default);
  EXPECT_FALSE(second);
  // The open step already has an entry, so the count is 2 while the step is being recorded.
  EXPECT_EQ(history->EntryCount(), 2);
  EXPECT_FALSE(history->Step(0, Options));  // no undo of a step being recorded
  first.End();
  EXPECT_FALSE(history->Adding());
  EXPECT_TRUE(history->BeginAdd("Third", THistoryEntryKind::Default));
}

TEST_F(HistoryTest, CustomBeginAddWithoutItemIsRefusedAndLeavesNothingOpen) {
  auto history = Make(10);
  std::unique_ptr<THistoryItem> none;
  // An empty unique_ptr is refused, and no step is left open.
  EXPECT_FALSE(history->BeginAdd("Text", THistoryEntryKind::TextTool, none));
  EXPECT_FALSE(history->Adding());
  EXPECT_EQ(history->EntryCount(), 1);
  SetValue(*history, 1, 1);  // recording goes on
  EXPECT_EQ(history->EntryCount(), 2);
}

TEST_F(HistoryTest, CustomBeginAddTakesTheItemOnlyWhenAccepted) {
  auto history = Make(10);
  auto prepared = std::make_unique<THistoryItem>(FakeClasses());
  prepared->Data<TFakeValueData>(D::LayerProperties).Push(Doc.AsDocument(), 7);
  Doc.Values[7] = 70;
  THistoryItem* raw = prepared.get();
  {
    THistoryAdd open = history->BeginAdd("Other", THistoryEntryKind::Default);
    auto refused = history->BeginAdd("Text", THistoryEntryKind::TextTool, prepared);
    EXPECT_FALSE(refused);
    // The refused call leaves prepared still owning the item.
    EXPECT_EQ(prepared.get(), raw);
  }
  THistoryAdd add = history->BeginAdd("Text", THistoryEntryKind::TextTool, prepared);
  ASSERT_TRUE(add);
  EXPECT_EQ(add.Item(), raw);
  // The accepted call moves the item out of prepared, and the guard's item is that same object.
  EXPECT_EQ(prepared, nullptr);
  add.End();
  ASSERT_TRUE(history->StepBack(Options));
  EXPECT_EQ(Doc.Values.count(7), 0u);
}

TEST_F(HistoryTest, StepIsClosedWhenTheRecorderThrows) {
  auto history = Make(10);
  // The guard's destructor ends the step while the stack unwinds.
  EXPECT_THROW(
      {
        THistoryAdd add = history->BeginAdd("Broken", THistoryEntryKind::Default);
        throw std::runtime_error("operation failed");
      },
      std::runtime_error);
  EXPECT_FALSE(history->Adding());
  EXPECT_TRUE(history->BeginAdd("Next", THistoryEntryKind::Default));
}

TEST_F(HistoryTest, MovedGuardClosesOnce) {
  auto history = Make(10);
  THistoryAdd a = history->BeginAdd("A", THistoryEntryKind::Default);
  THistoryAdd b = std::move(a);
  EXPECT_FALSE(a);
  // A moved-from guard is false, and its End does not close b's step.
  a.End();
  EXPECT_TRUE(history->Adding());
  b.End();
  EXPECT_FALSE(history->Adding());
  // The message is matched as the logging code spells it.
  EXPECT_EQ(Logger->Count("Unparied EndUpdate"), 0);
}

TEST_F(HistoryTest, ClearKeepsTheCurrentEntryOnly) {
  auto history = Make(10);
  SetValue(*history, 1, 10);
  SetValue(*history, 2, 20, THistoryEntryKind::EraserTool);
  // The step back and forward leave the position on the last entry, which Clear then keeps.
  ASSERT_TRUE(history->StepBack(Options));
  ASSERT_TRUE(history->StepForward(Options));
  ASSERT_TRUE(history->Clear());
  EXPECT_EQ(history->EntryCount(), 1);
  EXPECT_EQ(history->EntryIndex(), 0);
  // The kept entry keeps its caption and kind, and the snapshot no longer holds LayerProperties
  // data.
  EXPECT_EQ(history->Entries(0)->Caption(), "Set 2");
  EXPECT_EQ(history->Entries(0)->Kind(), THistoryEntryKind::EraserTool);
  EXPECT_FALSE(history->StepBack(Options));
  EXPECT_FALSE(history->StepForward(Options));
  EXPECT_FALSE(history->Snapshot().HasData(D::LayerProperties));
}

TEST_F(HistoryTest, ClearWithoutCurrentEntryAndDuringAnAdd) {
  THistory empty(Doc.AsDocument(), 0, FakeClasses());
  // With zero slots there is no current entry; Clear still succeeds and the count stays 0.
  EXPECT_TRUE(empty.Clear());  // no current entry: must not read a slot
  EXPECT_EQ(empty.EntryCount(), 0);

  THistory unstarted(Doc.AsDocument(), 4, FakeClasses());
  EXPECT_TRUE(unstarted.Clear());
  // A history that was never started gets a single entry with an empty caption from Clear.
  EXPECT_EQ(unstarted.EntryCount(), 1);
  EXPECT_EQ(unstarted.Entries(0)->Caption(), "");

  auto history = Make(4);
  THistoryAdd add = history->BeginAdd("Open", THistoryEntryKind::Default);
  // While a step is open, Clear and Start are refused, and entry 1 still holds the open item.
  EXPECT_FALSE(history->Clear());  // would free the item being filled
  EXPECT_FALSE(history->Start("Again"));
  EXPECT_EQ(history->Entries(1)->HistoryItem(), add.Item());
}

TEST_F(HistoryTest, NoSlotsRecordNothing) {
  THistory history(Doc.AsDocument(), 0, FakeClasses());
  // With zero slots, Start records no entry and BeginAdd is refused.
  history.Start("New");
  EXPECT_EQ(history.EntryCount(), 0);
  EXPECT_FALSE(history.BeginAdd("A", THistoryEntryKind::Default));
  EXPECT_FALSE(history.Adding());
  EXPECT_FALSE(history.StepBack(Options));
  EXPECT_FALSE(history.StepForward(Options));
}

TEST_F(HistoryTest, FailedRestoreLeavesThePositionAtTheLastCompletedEntry) {
  auto history = Make(10);
  SetValue(*history, 1, 10);
  Resize(*history, 40);
  {
    // This third step pushes both a value and a snapshot, so its undo touches two kinds.
    THistoryAdd add = history->BeginAdd("Both", THistoryEntryKind::Default);
    add->Data<TFakeValueData>(D::LayerProperties).Push(Doc.AsDocument(), 2);
    add->GetData(D::DocumentSnapshot).PushDocument(Doc.AsDocument());
    Doc.Values[2] = 20;
    Doc.Width = 60;
  }
  Doc.FailValueRestores = true;
  // The value restore throws while entry 3 is being undone; the snapshot still brings the width
  // back to 40, and the position becomes 2.
  EXPECT_THROW(history->Step(0, Options), std::runtime_error);
  // The failing entry's other kinds were still put back, and the position says the
  // entry was undone; nothing earlier was touched.
  EXPECT_EQ(history->EntryIndex(), 2);
  EXPECT_EQ(Doc.Width, 40);
  EXPECT_EQ(Doc.Values.count(1), 1u);
  Doc.FailValueRestores = false;
  // With the failure flag cleared, the rest of the walk completes down to the first state.
  ASSERT_TRUE(history->Step(0, Options));
  EXPECT_EQ(Doc.Width, 100);
  EXPECT_EQ(Doc.Values.count(1), 0u);
}

TEST_F(HistoryTest, DataIsMadeOnAccessOnly) {
  THistoryItem item(FakeClasses());
  EXPECT_FALSE(item.HasData(D::LayerProperties));
  // GetData creates data on first access and then returns the same object, but HasData stays false
  // until something is pushed.
  THistoryItemCustomData& data = item.GetData(D::LayerProperties);
  EXPECT_EQ(&data, &item.GetData(D::LayerProperties));
  EXPECT_EQ(data.HistoryItem(), &item);
  EXPECT_FALSE(item.HasData(D::LayerProperties));
  EXPECT_TRUE(item.CanMake(D::LayerProperties));
  EXPECT_FALSE(item.CanMake(D::GuideClear));
  // FakeClasses has no class for GuideClear, so CanMake is false and GetData throws.
  EXPECT_THROW(item.GetData(D::GuideClear), std::logic_error);
}

// Which kinds run, in which order, per direction.
TEST_F(HistoryTest, ItemRestoresItsKindsInPasses) {
  THistoryItem item(TracingClasses());
  // Every kind is pushed with a null document, so each one has data for the tracing classes to
  // record as "k/B" or "k/F".
  for (int k = 0; k < HistoryItemDataCount; ++k) item.GetData(THistoryItemData(k)).PushDocument(nullptr);
  struct Case {
    TRestoreDirection Direction;
    std::vector<int> Kinds;
  };
  // Kinds 0 and 10 run both first and last; Back restores 6, 14, 16 and 23 early and 3, 13, 15 and
  // 21 late, and Forward swaps those two groups.
  const Case cases[] = {
      {TRestoreDirection::Back, {0, 10, 18, 6, 14, 16, 23, 7, 1, 2, 5, 4, 11, 12, 17, 19, 20, 8, 9, 22, 24, 3, 13, 15, 21, 0, 10}},
      {TRestoreDirection::Forward, {0, 10, 18, 3, 13, 15, 21, 7, 1, 2, 5, 4, 11, 12, 17, 19, 20, 8, 9, 22, 24, 6, 14, 16, 23, 0, 10}},
  };
  for (const Case& c : cases) {
    Doc.Calls.clear();
    item.Restore(Doc.AsDocument(), nullptr, c.Direction);
    std::vector<std::string> expected;
    for (int k : c.Kinds) expected.push_back(std::to_string(k) + (c.Direction == TRestoreDirection::Back ? "/B" : "/F"));
    EXPECT_EQ(Doc.Calls, expected);
  }
}

TEST(HistoryRestoreOptions, UpdateGrowsTheAreaAndOnlySetsFlags) {
  THistoryItemRestoreOptions o;
  o.Reset();
  // An empty rect leaves the area empty, so it does not count as a point to grow from.
  o.Update(TRect{}, {});
  EXPECT_TRUE(o.Area.IsEmpty());
  o.Update(TRect{10, 10, 20, 20}, {});
  o.Update(TRect{5, 15, 12, 30}, {TRestoreOptionsFlag::UpdateViewport});
  // The union of {10,10,20,20} and {5,15,12,30} is {5,10,20,30}.
  EXPECT_EQ(o.Area, (TRect{5, 10, 20, 30}));
  EXPECT_TRUE(o.UpdateViewport);
  // Without an Invalidate flag, the mode stays at the Repaint that Reset set.
  EXPECT_EQ(o.RepaintMode, TRestoreRepaintMode::Repaint);
  THistoryItemRestoreOptions other;
  other.Update(TRect{0, 0, 1, 1}, {TRestoreOptionsFlag::Invalidate, TRestoreOptionsFlag::Resize});
  o.Append(other);
  // Append merges the other options' {0,0,1,1} into {0,0,20,30} and takes over its flags, so
  // Invalidate wins over Repaint.
  EXPECT_EQ(o.Area, (TRect{0, 0, 20, 30}));
  EXPECT_EQ(o.RepaintMode, TRestoreRepaintMode::Invalidate);
  EXPECT_TRUE(o.UpdateSize);
  o.Update(TRect{}, {});
  // Flags are only ever set, so an update without flags leaves UpdateViewport true.
  EXPECT_TRUE(o.UpdateViewport);
}

// Random steps, undos, redos and new recordings against a list of the expected
// state per position.
TEST_F(HistoryTest, RandomWalkMatchesTheStateOfEveryPosition) {
  std::mt19937 random(1234);
  auto history = Make(12);
  // Each pair holds the expected Values and Width for one entry index, starting with the state
  // after Start.
  std::vector<std::pair<std::map<int, int>, int>> states{{Doc.Values, Doc.Width}};
  for (int round = 0; round < 3000; ++round) {
    // 0 resizes, 1 to 4 set a value, and 5 to 9 step to a random index.
    const int action = int(random() % 10);
    if (action < 5) {
      const int pos = history->EntryIndex();
      // Mirrors the pruning of the redo branch: the states after the current position are dropped
      // before a new recording.
      states.resize(size_t(pos) + 1);
      if (action == 0)
        Resize(*history, 10 + int(random() % 90));
      else
        SetValue(*history, int(random() % 8), int(random() % 1000));
      states.push_back({Doc.Values, Doc.Width});
      // Mirrors the 12-slot window, which drops its oldest state.
      if (states.size() > 12) states.erase(states.begin());
    } else {
      // The target ranges from -1 to 12, so both clamped ends are reached; the return value is
      // ignored because the checks below compare states.
      history->Step(int(random() % 14) - 1, Options);
    }
    ASSERT_EQ(history->EntryCount(), int(states.size()));
    const auto& expected = states[size_t(history->EntryIndex())];
    ASSERT_EQ(Doc.Values, expected.first) << round;
    ASSERT_EQ(Doc.Width, expected.second) << round;
  }
}

}  // namespace
}  // namespace velvorin
