/*
 * Tests TMostRecentlyUsed and TMostRecentlyUsedSession against in-memory fakes for the messenger,
 * the preferences and the session store. The fake messenger records every message class and its
 * sender, so the tests can count change announcements. Each test builds fresh lists through Make,
 * which sets the size limit through the fake preferences.
 */
#include "services/session/MostRecentlyUsed.h"

#include <gtest/gtest.h>

#include <map>

#include "services/session/Session.h"

namespace velvorin {
namespace {

class TFakeMessenger : public IMessenger {
 public:
  int32_t SubscribeToMessage(TMessageClass, TMessageListener) override { return 0; }
  void Unsubscribe(TMessageClass, int32_t, bool) override {}
  // Deletes the message only when Dispose asks, matching the ownership SendMessage is given.
  void SendMessage(const void* Sender, TMessage* Message, bool Dispose) override {
    Sent.push_back(MessageClassOf(*Message));
    LastSender = Sender;
    if (Dispose) delete Message;
  }
  int ChangedCount() const {
    int n = 0;
    // Counts only change messages, so other message classes do not affect the expectations.
    for (const auto& c : Sent) n += c == MessageClassOf<TMostRecentlyUsedChangedMessage>();
    return n;
  }
  std::vector<TMessageClass> Sent;
  const void* LastSender = nullptr;
};

class TFakePreferences : public IPreferences {
 public:
  explicit TFakePreferences(TValue MruCount) : FMruCount(std::move(MruCount)) {}
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    // Any other entry gives a default-constructed TValue.
    return Entry == TPreferencesEntry::MRUCount ? FMruCount : TValue();
  }
  void SetValue(TPreferencesEntry, const TValue&) override {}

 private:
  TValue FMruCount;
};

// Holds sections in memory, merging writes as the real store does.
class TFakeSessionStore : public ISessionStore {
 public:
  // The assignment's value, true, is returned, so loading never fails in this fake.
  bool CreateEmpty(const std::string&) override { return FLoaded = true; }
  bool LoadFrom(const std::string&) override { return FLoaded = true; }
  bool SaveTo(const std::string&) override { return FLoaded; }
  bool WriteSection(TSessionSection Section, const TSessionValues* Values) override {
    if (!FLoaded || !Values) return false;
    for (const auto& [k, v] : *Values) Sections[Section][k] = v;
    return true;
  }
  std::optional<TSessionValues> ReadSection(TSessionSection Section) override {
    if (!FLoaded) return std::nullopt;
    return Sections[Section];
  }
  void Unload() override { FLoaded = false; }
  bool Loaded() override { return FLoaded; }
  std::map<TSessionSection, TSessionValues> Sections;

 private:
  bool FLoaded = false;
};

class MostRecentlyUsedTest : public ::testing::Test {
 protected:
  // The default of 20 matches DefaultMaxCount. Passing a TValue of another kind, such as a string,
  // tests the fallback.
  std::shared_ptr<TMostRecentlyUsed> Make(TValue MruCount = int32_t{20}) {
    return std::make_shared<TMostRecentlyUsed>(std::make_shared<TFakePreferences>(MruCount),
                                               Messenger);
  }
  std::shared_ptr<TFakeMessenger> Messenger = std::make_shared<TFakeMessenger>();
};

using Names = std::vector<std::string>;

TEST_F(MostRecentlyUsedTest, AddPutsNamesOnTopAndMovesKnownOnes) {
  auto mru = Make();
  mru->AddFileName("/docs/a.vld");
  mru->AddFileName("/docs/b.vld");
  mru->AddFileName("/docs/c.vld");
  EXPECT_EQ(mru->GetFileNames(), (Names{"/docs/c.vld", "/docs/b.vld", "/docs/a.vld"}));
  mru->AddFileName("/docs/a.vld");
  EXPECT_EQ(mru->GetFileNames(), (Names{"/docs/a.vld", "/docs/c.vld", "/docs/b.vld"}));
  EXPECT_EQ(mru->Count(), 3);
  // Four messages: three new names plus the re-added one, which only moves.
  EXPECT_EQ(Messenger->ChangedCount(), 4);
  EXPECT_EQ(Messenger->LastSender, mru.get());
}

TEST_F(MostRecentlyUsedTest, NamesDifferingInLetterCaseAreDifferentFiles) {
  auto mru = Make();
  mru->AddFileName("/docs/Picture.vld");
  mru->AddFileName("/docs/picture.vld");
  EXPECT_EQ(mru->GetFileNames(), (Names{"/docs/picture.vld", "/docs/Picture.vld"}));
  // Names are compared with case respected, so the all-capitals name matches neither entry and the
  // count stays 2.
  mru->RemoveFileName("/docs/PICTURE.vld");
  EXPECT_EQ(mru->Count(), 2);
  mru->RemoveFileName("/docs/Picture.vld");
  EXPECT_EQ(mru->GetFileNames(), (Names{"/docs/picture.vld"}));
}

TEST_F(MostRecentlyUsedTest, LimitDropsTheOldest) {
  auto mru = Make(int32_t{20});
  // Twenty-one names with a limit of 20 drop /f1, the oldest, leaving /f21 down to /f2.
  for (int i = 1; i <= 21; ++i) mru->AddFileName("/f" + std::to_string(i));
  const auto names = mru->GetFileNames();
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "/f21");
  EXPECT_EQ(names.back(), "/f2");

  auto small = Make(int32_t{2});
  small->AddFileName("/a");
  small->AddFileName("/b");
  small->AddFileName("/c");
  EXPECT_EQ(small->GetFileNames(), (Names{"/c", "/b"}));
  // A preference that is no number falls back to 20.
  auto fallback = Make(std::string("many"));
  for (int i = 0; i < 25; ++i) fallback->AddFileName("/g" + std::to_string(i));
  EXPECT_EQ(fallback->Count(), 20);
}

TEST_F(MostRecentlyUsedTest, RemoveAndClearAlwaysAnnounceTheChange) {
  auto mru = Make();
  mru->AddFileName("/a");
  mru->RemoveFileName("/not-there");
  EXPECT_EQ(mru->Count(), 1);
  // Two messages: the add and the removal of a missing name, which still announces.
  EXPECT_EQ(Messenger->ChangedCount(), 2);
  mru->RemoveFileName("/a");
  EXPECT_EQ(mru->Count(), 0);
  mru->Clear();
  EXPECT_EQ(Messenger->ChangedCount(), 4);
}

TEST_F(MostRecentlyUsedTest, SessionSectionsLoad) {
  struct Case {
    const char* name;
    TSessionValues values;
    int32_t maxCount;
    bool ok;
    Names names;
  } cases[] = {
      {"numeric order", {{"1", "/a"}, {"10", "/j"}, {"2", "/b"}}, 20, true, {"/a", "/b", "/j"}},
      {"one key need not be a number", {{"x", "/a"}}, 20, true, {"/a"}},
      {"a key that is no number", {{"1", "/a"}, {"two", "/b"}}, 20, false, {}},
      {"limit", {{"1", "/a"}, {"2", "/b"}, {"3", "/c"}}, 2, true, {"/a", "/b"}},
      {"repeated name kept once", {{"1", "/a"}, {"2", "/a"}, {"3", "/c"}}, 20, true, {"/a", "/c"}},
      {"empty", {}, 20, true, {}},
  };
  for (const auto& c : cases) {
    // Every case starts from a list holding "/old". The expected names show that loading replaces
    // the list, and the unchanged count shows that loading sends no message.
    auto mru = Make(c.maxCount);
    mru->AddFileName("/old");
    const int before = Messenger->ChangedCount();
    EXPECT_EQ(mru->LoadSession(&c.values), c.ok) << c.name;
    EXPECT_EQ(mru->GetFileNames(), c.names) << c.name;
    EXPECT_EQ(Messenger->ChangedCount(), before) << c.name;
  }
  TSessionValues many;
  // Keys 1 to 25 with a limit of 20 keep the twenty lowest numbers, /n1 to /n20, in numeric order.
  for (int i = 1; i <= 25; ++i) many[std::to_string(i)] = "/n" + std::to_string(i);
  auto mru = Make();
  ASSERT_TRUE(mru->LoadSession(&many));
  const auto names = mru->GetFileNames();
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "/n1");
  EXPECT_EQ(names.back(), "/n20");

  mru->AddFileName("/keep");
  // A null section returns false before the list is cleared, so "/keep" stays on top.
  EXPECT_FALSE(mru->LoadSession(nullptr));
  EXPECT_EQ(mru->GetFileNames().front(), "/keep");
  EXPECT_FALSE(mru->SaveSession(nullptr));
}

TEST_F(MostRecentlyUsedTest, SessionEntryRoundTripThroughStore) {
  auto mru = Make();
  mru->AddFileName("/old.vld");
  mru->AddFileName("/new.vld");
  TMostRecentlyUsedSession entry(mru);
  EXPECT_EQ(entry.GetSection(), TSessionSection::MRU);

  // Shut-down: the entry fills a new dictionary that the store writes.
  TFakeSessionStore store;
  ASSERT_TRUE(store.CreateEmpty("Session.xml"));
  // The stale key is dropped because SaveSession clears the dictionary before filling it.
  TSessionValues values{{"stale", "x"}};
  ASSERT_TRUE(entry.SaveValues(&values));
  EXPECT_EQ(values, (TSessionValues{{"1", "/new.vld"}, {"2", "/old.vld"}}));
  ASSERT_TRUE(store.WriteSection(entry.GetSection(), &values));

  // Next start: a fresh list reads the section back in the same order.
  auto restored = Make();
  TMostRecentlyUsedSession restoredEntry(restored);
  const auto section = store.ReadSection(restoredEntry.GetSection());
  ASSERT_TRUE(section.has_value());
  // Reading back keys "1" and "2" restores the saved order, newest first.
  ASSERT_TRUE(restoredEntry.LoadValues(&*section));
  EXPECT_EQ(restored->GetFileNames(), (Names{"/new.vld", "/old.vld"}));
  EXPECT_FALSE(restoredEntry.LoadValues(nullptr));
}

// Builds the same registrations RegisterServicesSessionTypes makes, so one resolved list is shared
// and the session entry sees the names added to it.
TEST_F(MostRecentlyUsedTest, ResolvedFromContainer) {
  TContainer container;
  container.RegisterInstance<IPreferences>(std::make_shared<TFakePreferences>(int32_t{3}));
  container.RegisterInstance<IMessenger>(Messenger);
  container.AsSingleton(container.RegisterType<IMostRecentlyUsed, TMostRecentlyUsed>());
  container.RegisterType<ISessionEntry, TMostRecentlyUsedSession>("TMostRecentlyUsedSession");
  container.Build();
  auto mru = container.Resolve<IMostRecentlyUsed>();
  // The singleton registration makes both resolves return one object.
  EXPECT_EQ(mru, container.Resolve<IMostRecentlyUsed>());
  mru->AddFileName("/x");
  auto entries = container.ResolveAll<ISessionEntry>();
  ASSERT_EQ(entries.size(), 1u);
  TSessionValues values;
  ASSERT_TRUE(entries[0]->SaveValues(&values));
  EXPECT_EQ(values, (TSessionValues{{"1", "/x"}}));
}

}  // namespace
}  // namespace velvorin
