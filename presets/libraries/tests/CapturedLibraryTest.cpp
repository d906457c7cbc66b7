// The captured tip library, which stands for the pattern every file library
// follows: loading shipped and user files, the session, adding, importing, arranging,
// removing and renaming, and the active data that painting threads fetch.
#include <gtest/gtest.h>

#include <thread>

#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "services/ApplicationFolders.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Description of one tip to write into a test file. Side is both width and height, so a tip with
// Side 4 has 16 pixels, all set to Value.
struct TTip {
  TGUID Id;
  std::string Name;
  int32_t Side = 4;
  uint8_t Value = 0;  // every pixel
};

// The memset fills Side*Side bytes, one per pixel of the Gray8 buffer: Side 4 and Value 10 give
// sixteen bytes of 10, which later tests compare against.
TPaintCoreBuffer UniformTip(int32_t Side, uint8_t Value) {
  TPaintCoreBuffer b = CreatePaintCoreBuffer(Side, Side, TTesselColorFormat::Gray8);
  std::memset(b.Data, Value, size_t(Side) * size_t(Side));
  return b;
}

// Each tip is inserted through its own TCapturedCBRUpdater on FileName, so records land in the
// file in the order of Tips and are appended to any records already there.
void AppendTips(const std::string& FileName, const std::vector<TTip>& Tips) {
  for (const TTip& tip : Tips) {
    TPaintCoreBuffer b = UniformTip(tip.Side, tip.Value);
    TPaintCoreBufferHolder holder(b);
    TCapturedCBRUpdater(FileName).Insert(tip.Id, tip.Name, b);
  }
}

// Every test gets its own user data folder, memory resources and a messenger that keeps the
// messages it is sent, so a test can read back what the library announced.
class CapturedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FUserData = std::make_unique<TOwnUserDataFolder>();
    FLibrary = std::make_shared<TCapturedLibrary>(FResources, FMessenger, std::make_shared<TPresetLocalization>());
  }

  // A shipped file, served from memory under the program's standard folder.
  void Ship(const std::vector<TTip>& Tips, const std::string& Name = "Standard.cbr") {
    // The file is built on disk in a fresh scratch folder, and only its bytes are registered in
    // FResources under the standard folder's path.
    const std::string scratch = FreshFolder("shipped") + "/" + Name;
    AppendTips(scratch, Tips);
    FResources->Files[GetStandardCapturedFolder() + "/" + Name] = FileBytes(scratch);
  }
  void UserFile(const std::vector<TTip>& Tips, const std::string& Name = "Mine.cbr") {
    // Written straight into the user folder, so repeated calls with the same Name add records to
    // one file.
    AppendTips(GetUserCapturedFolder() + "/" + Name, Tips);
  }
  // The standard folder is loaded before the user folder, which is what puts shipped tips ahead of
  // the user's in the list.
  void LoadBoth() {
    FLibrary->LoadPresets(GetStandardCapturedFolder());
    FLibrary->LoadPresets(GetUserCapturedFolder());
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& item : FLibrary->Items()) names.push_back(item->GetName());
    return names;
  }
  // Ids from every active-changed message kept since the last Reset, oldest first.
  std::vector<TGUID> ActiveMessages() {
    std::vector<TGUID> ids;
    for (const auto* m : FMessenger->Of<TCapturedLibraryActiveChangedMessage>()) ids.push_back(m->Value());
    return ids;
  }
  // Each item message as a pair of the item id and the kind of change.
  std::vector<std::pair<TGUID, TPresetItemChangedContent>> ItemMessages() {
    std::vector<std::pair<TGUID, TPresetItemChangedContent>> result;
    for (const auto* m : FMessenger->Of<TCapturedItemChangedMessage>()) result.emplace_back(m->ValueA(), m->ValueB());
    return result;
  }

  std::unique_ptr<TOwnUserDataFolder> FUserData;
  std::shared_ptr<TMemoryResources> FResources = std::make_shared<TMemoryResources>();
  std::shared_ptr<TKeepingMessenger> FMessenger = std::make_shared<TKeepingMessenger>();
  std::shared_ptr<TCapturedLibrary> FLibrary;
};

TEST_F(CapturedLibraryTest, ShippedTipsComeFirstAndTheFirstBecomesActive) {
  Ship({{TestId(1), "!Chalk!"}, {TestId(2), "Pencil"}});
  UserFile({{TestId(3), "Mine"}});
  // A folder with no tip files loads nothing and reports false.
  EXPECT_FALSE(FLibrary->LoadPresets(FreshFolder("empty")));
  LoadBoth();
  EXPECT_EQ(Names(), (std::vector<std::string>{"!Chalk!", "Pencil", "Mine"}));
  // Two loads still produce a single active-changed message: only the first loaded tip becomes
  // active.
  EXPECT_EQ(FLibrary->GetActiveItem(), TestId(1));
  EXPECT_EQ(ActiveMessages(), std::vector<TGUID>{TestId(1)});
  EXPECT_TRUE(FLibrary->GetItem(TestId(1))->IsReadOnly());
  EXPECT_FALSE(FLibrary->GetItem(TestId(3))->IsReadOnly());
  // An unknown id gives no item rather than throwing.
  EXPECT_EQ(FLibrary->GetItem(TestId(9)), nullptr);
}

TEST_F(CapturedLibraryTest, SessionRestoresActiveItemAndOrder) {
  Ship({{TestId(1), "A"}, {TestId(2), "B"}, {DefaultCapturedId, "Default"}});
  LoadBoth();
  FMessenger->Reset();
  // "Captured" names the active tip and "Captured.N" from 1 give the order. The unknown TestId(9)
  // is skipped, the listed Default and A move to the front in that order, and the unlisted B
  // follows them.
  TSessionValues values{{"Captured", IdToString(TestId(2))},
                        {"Captured.1", IdToString(TestId(9))},
                        {"Captured.2", IdToString(DefaultCapturedId)},
                        {"Captured.3", IdToString(TestId(1))}};
  EXPECT_TRUE(FLibrary->LoadSession(&values));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Default", "A", "B"}));
  EXPECT_EQ(FLibrary->GetActiveItem(), TestId(2));

  TSessionValues saved;
  // Saving writes the active id and then every item in the current list order, numbered from 1, so
  // B appears as "Captured.3".
  EXPECT_TRUE(FLibrary->SaveSession(&saved));
  EXPECT_EQ(saved, (TSessionValues{{"Captured", IdToString(TestId(2))},
                                   {"Captured.1", IdToString(DefaultCapturedId)},
                                   {"Captured.2", IdToString(TestId(1))},
                                   {"Captured.3", IdToString(TestId(2))}}));
  // Without somewhere to write, saving fails.
  EXPECT_FALSE(FLibrary->SaveSession(nullptr));
}

TEST_F(CapturedLibraryTest, SessionWithoutKeyOrWithBadValuesFallsBackToTheDefault) {
  Ship({{TestId(1), "A"}, {DefaultCapturedId, "Default"}});
  LoadBoth();
  TSessionValues empty;
  // A session without the "Captured" key still succeeds and makes the default tip active.
  EXPECT_TRUE(FLibrary->LoadSession(&empty));
  EXPECT_EQ(FLibrary->GetActiveItem(), DefaultCapturedId);

  TSessionValues bad{{"Captured", IdToString(TestId(1))}, {"Captured.1", "{nonsense}"},
                     {"Captured.2", IdToString(TestId(1))}};
  // The active entry is applied before the unreadable "Captured.1" makes loading fail, and the
  // order is then dropped as a whole, not applied in part.
  EXPECT_FALSE(FLibrary->LoadSession(&bad));
  EXPECT_EQ(FLibrary->GetActiveItem(), TestId(1));  // read before the failure
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Default"}));  // order not applied

  TSessionValues badActive{{"Captured", "nonsense"}};
  // An unreadable active id fails the load and falls back to the default tip.
  EXPECT_FALSE(FLibrary->LoadSession(&badActive));
  EXPECT_EQ(FLibrary->GetActiveItem(), DefaultCapturedId);
  EXPECT_FALSE(FLibrary->LoadSession(nullptr));
}

TEST_F(CapturedLibraryTest, MissingDefaultLeavesTheFirstTipActiveWithoutAnotherMessage) {
  Ship({{TestId(1), "A"}});
  LoadBoth();
  TSessionValues empty;
  // With no default tip in the list, the first tip stays active. Because nothing changed, no
  // second message is sent.
  FLibrary->LoadSession(&empty);
  EXPECT_EQ(FLibrary->GetActiveItem(), TestId(1));
  EXPECT_EQ(ActiveMessages().size(), 1u);
  FLibrary->SetActiveItem(TestId(1));  // already active: no message
  EXPECT_EQ(ActiveMessages().size(), 1u);
}

TEST_F(CapturedLibraryTest, AddedTipsGetFreeNamesAndGoToTheUsersFile) {
  Ship({{TestId(1), "Tip"}, {TestId(2), "!Chalk!"}});
  LoadBoth();
  FMessenger->Reset();
  TPaintCoreBuffer tip = UniformTip(5, 7);
  TPaintCoreBufferHolder holder(tip);
  // Each clashing name gets the next free " (N)" suffix: the shipped "Tip" makes the first
  // addition "Tip (1)" and the next one "Tip (2)".
  EXPECT_EQ(FLibrary->AddItem(TestId(3), "Tip", tip), TestId(3));
  EXPECT_EQ(FLibrary->AddItem(TestId(4), "Tip", tip), TestId(4));
  EXPECT_EQ(FLibrary->AddItem(TestId(5), "kreide", tip), TestId(5));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tip", "!Chalk!", "Tip (1)", "Tip (2)", "kreide (1)"}));
  EXPECT_EQ(FLibrary->GetActiveItem(), TestId(1));  // added tips do not become active
  EXPECT_FALSE(FLibrary->GetItem(TestId(3))->IsReadOnly());
  EXPECT_EQ(ItemMessages().front(), std::make_pair(TestId(3), TPresetItemChangedContent::Add));
  // The stored tip holds the same bytes as the buffer passed in.
  EXPECT_EQ(BufferBytes(*FLibrary->GetItem(TestId(4))->GetData()), BufferBytes(tip));

  ASSERT_TRUE(std::filesystem::exists(GetCustomCapturedFileName()));
  // The file's bytes are kept so the test can show that the refused additions below never touch
  // it.
  const auto file = FileBytes(GetCustomCapturedFileName());
  TPaintCoreBuffer rgba = CreateZeroPaintCoreBuffer(2, 2, TTesselColorFormat::RGBA8);
  TPaintCoreBufferHolder h2(rgba);
  // The additions are refused, each with an empty id, for: an id already in use, an empty name, an
  // empty buffer, an RGBA buffer rather than a gray one, and an empty id.
  EXPECT_TRUE(IsEmptyId(FLibrary->AddItem(TestId(3), "Again", tip)));
  EXPECT_TRUE(IsEmptyId(FLibrary->AddItem(TestId(6), "", tip)));
  EXPECT_TRUE(IsEmptyId(FLibrary->AddItem(TestId(6), "Empty", TPaintCoreBuffer{})));
  EXPECT_TRUE(IsEmptyId(FLibrary->AddItem(TestId(6), "Colour", rgba)));
  EXPECT_TRUE(IsEmptyId(FLibrary->AddItem(TGUID{}, "No id", tip)));
  EXPECT_EQ(FileBytes(GetCustomCapturedFileName()), file);
  EXPECT_EQ(FLibrary->Items().size(), 5u);
}

TEST_F(CapturedLibraryTest, ArrangingMovesOnePlaceWithinTheList) {
  UserFile({{TestId(1), "A"}, {TestId(2), "B"}, {TestId(3), "C"}});
  LoadBoth();
  FMessenger->Reset();
  using P = TPresetLibraryArrangePosition;
  struct Case {
    uint32_t Id;
    P Position;
    const char* Expected;
  };
  // Traced from ABC: A cannot go up, C cannot go down, and an unknown id changes nothing. A down
  // gives BAC, C up gives BCA, and B up at the top leaves BCA.
  const Case cases[] = {{1, P::OneUp, "ABC"}, {3, P::OneDown, "ABC"}, {9, P::OneUp, "ABC"},
                        {1, P::OneDown, "BAC"}, {3, P::OneUp, "BCA"}, {2, P::OneUp, "BCA"}};
  size_t messages = 0;
  for (const Case& c : cases) {
    const std::string before = [&] {
      std::string s;
      for (const auto& n : Names()) s += n;
      return s;
    }();
    FLibrary->ArrangeItem(TestId(c.Id), c.Position);
    std::string after;
    for (const auto& n : Names()) after += n;
    EXPECT_EQ(after, c.Expected);
    // An item message is expected exactly when the order changed, so the three no-op cases send
    // none.
    if (after != before) ++messages;
    EXPECT_EQ(ItemMessages().size(), messages);
  }
}

TEST_F(CapturedLibraryTest, RemovingMarksTheTipInItsFileAndActivatesTheOneBefore) {
  Ship({{TestId(1), "Shipped"}});
  UserFile({{TestId(2), "A"}, {TestId(3), "B"}, {TestId(4), "C"}});
  LoadBoth();
  // Removing a read-only shipped tip is ignored.
  FLibrary->RemoveItem(TestId(1));  // read-only
  EXPECT_EQ(FLibrary->Items().size(), 4u);
  FLibrary->SetActiveItem(TestId(4));
  FMessenger->Reset();
  const auto removedItem = FLibrary->GetItem(TestId(4));
  // The active tip at index 3 goes, the tip before it becomes active, and one Delete message is
  // sent.
  FLibrary->RemoveItem(TestId(4));  // active, at index 3
  EXPECT_EQ(FLibrary->GetActiveItem(), TestId(3));
  EXPECT_EQ(ActiveMessages(), std::vector<TGUID>{TestId(3)});
  EXPECT_EQ(ItemMessages(), (std::vector<std::pair<TGUID, TPresetItemChangedContent>>{
                                {TestId(4), TPresetItemChangedContent::Delete}}));
  // A caller still holding the removed item can use it, but its data comes back empty.
  EXPECT_TRUE(IsPaintCoreBufferEmpty(*removedItem->GetData()));  // still usable, without data

  // A later start no longer lists it.
  TCapturedLibrary reloaded(FResources, FMessenger, nullptr);
  reloaded.LoadPresets(GetUserCapturedFolder());
  EXPECT_EQ(reloaded.Items().size(), 2u);
}

TEST_F(CapturedLibraryTest, TheOnlyItemStaysAndRemovingTheFirstActivatesTheNewFirst) {
  UserFile({{TestId(1), "A"}});
  LoadBoth();
  // The only tip in the list is not removed.
  FLibrary->RemoveItem(TestId(1));
  EXPECT_EQ(FLibrary->Items().size(), 1u);
  UserFile({{TestId(2), "B"}}, "More.cbr");
  FLibrary->LoadPresets(GetUserCapturedFolder());  // lists A (again) and B
  FLibrary->SetActiveItem(TestId(1));
  FLibrary->RemoveItem(TestId(1));
  // When the active first tip is removed, the tip now at the front becomes active.
  EXPECT_EQ(FLibrary->GetActiveItem(), FLibrary->Items().front()->Id());
}

TEST_F(CapturedLibraryTest, RenamingWritesUserTipsOnly) {
  Ship({{TestId(1), "Shipped"}});
  UserFile({{TestId(2), "Mine"}});
  LoadBoth();
  FMessenger->Reset();
  // Renaming a shipped tip, or setting a user tip's current name again, sends no message.
  FLibrary->GetItem(TestId(1))->SetName("New");
  FLibrary->GetItem(TestId(2))->SetName("Mine");
  EXPECT_TRUE(ItemMessages().empty());
  FLibrary->GetItem(TestId(2))->SetName("Renamed");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Shipped", "Renamed"}));
  EXPECT_EQ(ItemMessages().size(), 1u);
  TCapturedLibrary reloaded(FResources, FMessenger, nullptr);
  reloaded.LoadPresets(GetUserCapturedFolder());
  // The new name was written to the user file, so a fresh load sees it.
  EXPECT_EQ(reloaded.Items()[0]->GetName(), "Renamed");
}

TEST_F(CapturedLibraryTest, ImportGivesClashingEntriesNewIdsAndNames) {
  Ship({{TestId(1), "Tip"}});
  LoadBoth();
  const std::string import = GetUserCapturedFolder() + "/Import.cbr";
  AppendTips(import, {{TestId(1), "Tip"}, {TestId(5), "Other"}, {TestId(6), "Gone"}});
  {
    // The third record's file position is read back so the updater can mark it removed. The import
    // should then skip "Gone".
    TCapturedCBRReader::TRecord gone;
    TFileStream stream(import, TFileMode::OpenRead);
    TCapturedCBRReader reader(&stream);
    reader.ReadFile();
    gone = reader.FItems[2];
    TCapturedCBRUpdater(import).Remove(gone.FilePos);
  }
  FMessenger->Reset();
  // Only the two live entries come back. The one clashing with shipped TestId(1) gets a new id and
  // the name "Tip (1)", and TestId(5) keeps its own.
  const std::vector<TGUID> added = FLibrary->AddItems(import);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_FALSE(added[0] == TestId(1));
  EXPECT_EQ(added[1], TestId(5));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tip", "Tip (1)", "Other"}));
  EXPECT_EQ(FLibrary->Items()[1]->Id(), added[0]);
  // The whole import is announced by a single Add message carrying an empty id.
  EXPECT_EQ(ItemMessages(), (std::vector<std::pair<TGUID, TPresetItemChangedContent>>{
                                {TGUID{}, TPresetItemChangedContent::Add}}));
  // A missing file imports nothing.
  EXPECT_TRUE(FLibrary->AddItems(GetUserCapturedFolder() + "/missing.cbr").empty());
}

TEST_F(CapturedLibraryTest, ActiveDataIsSharedUnlessCopiedAndOutlivesAChange) {
  UserFile({{TestId(1), "A", 4, 10}, {TestId(2), "B", 6, 20}});
  LoadBoth();
  const auto shared1 = FLibrary->GetActiveItemData(false);
  const auto shared2 = FLibrary->GetActiveItemData(false);
  // Without a copy, repeated fetches share one buffer; a copy has its own memory holding the same
  // bytes.
  EXPECT_EQ(shared1->Data, shared2->Data);
  const auto copy = FLibrary->GetActiveItemData(true);
  EXPECT_NE(copy->Data, shared1->Data);
  EXPECT_EQ(BufferBytes(*copy), BufferBytes(*shared1));
  FLibrary->SetActiveItem(TestId(2));
  // What a painting thread took before the change is still whole.
  EXPECT_EQ(BufferBytes(*shared1), std::vector<uint8_t>(16, 10));
  EXPECT_EQ(FLibrary->GetActiveItemData(false)->Width, 6);
  // After Clear there is no active data, no items and an empty active id.
  FLibrary->Clear();
  EXPECT_EQ(FLibrary->GetActiveItemData(false), nullptr);
  EXPECT_TRUE(FLibrary->Items().empty());
  EXPECT_TRUE(IsEmptyId(FLibrary->GetActiveItem()));
}

TEST_F(CapturedLibraryTest, TipWhoseFileWentAwayHasNoData) {
  UserFile({{TestId(1), "A"}});
  LoadBoth();
  std::filesystem::remove(GetUserCapturedFolder() + "/Mine.cbr");
  // Once its file has been deleted, the loaded tip reports empty data.
  EXPECT_TRUE(IsPaintCoreBufferEmpty(*FLibrary->GetItem(TestId(1))->GetData()));
}

// A painting thread fetches the active tip while the main thread keeps changing it:
// every tip it gets is whole (one size, one value throughout) however long it keeps it.
TEST_F(CapturedLibraryTest, PaintingThreadsNeverSeeATipFreedUnderThem) {
  std::vector<TTip> tips;
  // Tip i has side 8*i and every byte equal to i, so a fetched tip is whole only if its width is 8
  // times its first byte and every byte matches that first byte.
  for (uint32_t i = 1; i <= 4; ++i) tips.push_back({TestId(i), "T" + std::to_string(i), int32_t(8 * i), uint8_t(i)});
  UserFile(tips);
  LoadBoth();
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0}, fetched{0};
  std::thread painter([&] {
    while (!stop) {
      // Every third fetch asks for a copy, so both the shared path and the copying path race the
      // switches.
      const auto data = FLibrary->GetActiveItemData(fetched % 3 == 0);
      if (!data) continue;
      const uint8_t value = static_cast<const uint8_t*>(data->Data)[0];
      if (data->Width != 8 * value) ++bad;
      for (const uint8_t b : BufferBytes(*data))
        if (b != value) ++bad;
      ++fetched;
    }
  });
  // 400 switches cycle through TestId(1) to TestId(4).
  for (int round = 0; round < 400; ++round) FLibrary->SetActiveItem(TestId(1 + round % 4));
  while (fetched < 50) std::this_thread::yield();
  // The painter is stopped only after at least 50 fetches, so it has actually run.
  stop = true;
  painter.join();
  EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace velvorin
