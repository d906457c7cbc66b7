/*
 * Tests welcome messages from text to service. It covers JSON reading and writing with unset
 * values pruned, URL classification, the dispatcher's show rules and filters in a fixed
 * environment, and the service reading an encoded message file while keeping per-message state in
 * session keys. The dispatcher is subclassed to fix time, version, colour scheme and origin and to
 * keep shown times, counts and hidden flags in maps; the remaining checks come from the dispatcher
 * itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "services/ApplicationFolders.h"
#include "services/welcome/WelcomeMessage.h"
#include "services/welcome/WelcomeMessageContent.h"
#include "services/welcome/tests/WelcomeFakes.h"

namespace velvorin {
namespace {

TEST(WelcomeContentTest, ReadingAndWriting) {
  // Whitespace and the literal null both give no collection, while an array or broken text throws.
  EXPECT_EQ(TVLWelcomeMessageCollection::FromString("  "), nullptr);
  EXPECT_EQ(TVLWelcomeMessageCollection::FromString("null"), nullptr);
  EXPECT_THROW(TVLWelcomeMessageCollection::FromString("[1,2]"), EWelcomeMessageFormat);
  EXPECT_THROW(TVLWelcomeMessageCollection::FromString("{broken"), EWelcomeMessageFormat);
  auto empty = TVLWelcomeMessageCollection::FromString("{\"items\": []}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Items.empty());

  TVLWelcomeMessage message;
  // A new identifier is 38 characters: 32 hex digits, four dashes and two braces.
  EXPECT_EQ(message.Identifier.size(), 38u);
  message.Identifier = "{11111111-2222-3333-4444-555555555555}";
  message.Options.ShowMode = TVLWelcomeMessageShowOptionsMode::Show3TimesOnly;
  message.Options.BeginDate = 1800000000;
  message.Filters.push_back({TVLWelcomeMessageFilterKind::Origin, "", "Startup"});
  message.Title.English = "Hello";
  message.Cards.emplace_back();  // glyph index and sizes unset
  // Compact text in which the card's GlyphIndex -1, every text Size -1 and every text left empty
  // must all be pruned.
  const std::string json = message.ToString();
  EXPECT_EQ(json.find("glyphIndex"), std::string::npos);
  EXPECT_EQ(json.find("\"size\""), std::string::npos);
  EXPECT_EQ(json.find("\"caption\":{}"), std::string::npos);  // empty texts disappear
  EXPECT_EQ(json.find(":-1"), std::string::npos);  // "not set" is never written
  auto back = TVLWelcomeMessage::FromString(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Identifier, message.Identifier);
  EXPECT_EQ(back->Options.ShowMode, TVLWelcomeMessageShowOptionsMode::Show3TimesOnly);
  // The begin date survives writing through IsoTime and reading through ParseIsoTime as whole
  // seconds.
  EXPECT_EQ(back->Options.BeginDate, 1800000000);
  ASSERT_EQ(back->Filters.size(), 1u);
  EXPECT_EQ(back->Filters[0].Kind, TVLWelcomeMessageFilterKind::Origin);
  EXPECT_EQ(back->Title.GetText(TVLWelcomeMessageLanguage::English), "Hello");
  ASSERT_EQ(back->Cards.size(), 1u);
  EXPECT_EQ(back->Cards[0].Width, 128);
  // GlyphIndex was left out of the text, so reading keeps the struct default of -1.
  EXPECT_EQ(back->Cards[0].GlyphIndex, -1);
  auto fresh = TVLWelcomeMessage::FromString("{}");
  EXPECT_NE(fresh->Identifier, message.Identifier);  // no identifier: a new one
}

TEST(WelcomeContentTest, OnlyWebAndMailAddressesOpen) {
  struct {
    const char* Url;
    TVLWelcomeMessageUrlKind Kind;
  } cases[] = {{"", TVLWelcomeMessageUrlKind::Nothing},
               {"message:CLOSE", TVLWelcomeMessageUrlKind::Close},
               {"MenuCommand:TCheckForUpdates", TVLWelcomeMessageUrlKind::MenuCommand},
               {"https://velvorin.app/news", TVLWelcomeMessageUrlKind::OpenAddress},
               {"mailto:team@velvorin.app", TVLWelcomeMessageUrlKind::OpenAddress},
               {"file:///etc/passwd", TVLWelcomeMessageUrlKind::Refused},
               {"javascript:alert(1)", TVLWelcomeMessageUrlKind::Refused},
               {"%s%s%n", TVLWelcomeMessageUrlKind::Refused}};
  for (const auto& c : cases) EXPECT_EQ(ClassifyUrl(c.Url).Kind, c.Kind) << c.Url;
  // The command name after the prefix keeps its original case.
  EXPECT_EQ(ClassifyUrl("MenuCommand:TAbout").Value, "TAbout");
}

// The environment fixed, the session in memory.
class TFixedDispatcher : public TVLWelcomeMessageDispatcher {
 public:
  // A fixed clock inside the 32-bit range, to which the date cases add their offsets.
  int64_t Now = 2000000000;
  std::map<std::string, int64_t> Shown;
  std::map<std::string, int32_t> Count;
  std::map<std::string, bool> Hidden;
  int64_t GetNow() override { return Now; }
  int32_t GetOsVersion() override { return 10; }
  std::string GetColorScheme() override { return "Dark"; }
  std::string GetVersion() override { return "8.0.0.123"; }
  bool GetUpdated() override { return false; }
  std::string GetOrigin() override { return "Startup"; }
  int64_t GetShown(const TVLWelcomeMessage& M) override {
    // A message never shown counts as shown 1440 * 60 + 60 = 86460 seconds ago, a day and a
    // minute, so a new daily message shows at once and a new weekly one waits.
    return Shown.count(M.Identifier) ? Shown[M.Identifier] : Now - 1440 * 60 - 60;
  }
  // operator[] inserts a default for an unknown identifier, so unseen messages have a count of 0
  // and are not hidden.
  int32_t GetShownCount(const TVLWelcomeMessage& M) override { return Count[M.Identifier]; }
  bool GetHidden(const TVLWelcomeMessage& M) override { return Hidden[M.Identifier]; }
};

TEST(WelcomeDispatcherTest, ShowModesIntervalsAndDates) {
  using M = TVLWelcomeMessageShowOptionsMode;
  using I = TVLWelcomeMessageShowOptionsInterval;
  // The daily pair shows the interval boundary is inclusive: shown exactly 86400 seconds ago
  // shows, one second less does not. The case ending 20 years ahead puts the end at 2,630,720,000
  // seconds, past the largest 32-bit value 2,147,483,647.
  struct {
    M Mode;
    I Interval;
    int32_t Count;
    bool Hidden;
    int64_t ShownAgo;  // seconds; 0 = never
    int64_t Begin, End;  // relative to now; 0 = unset
    bool Shows;
  } cases[] = {
      {M::Default, I::Everytime, 9, true, 0, 0, 0, true},
      {M::Hideable, I::Everytime, 0, true, 0, 0, 0, false},
      {M::HideableAfter3Times, I::Everytime, 2, true, 0, 0, 0, true},
      {M::HideableAfter3Times, I::Everytime, 3, true, 0, 0, 0, false},
      {M::Show3TimesOnly, I::Everytime, 2, false, 0, 0, 0, true},
      {M::Show3TimesOnly, I::Everytime, 3, false, 0, 0, 0, false},
      {M::ShowOnlyOnce, I::Everytime, 1, false, 0, 0, 0, false},
      {M::Default, I::Daily, 0, false, 0, 0, 0, true},               // new daily: at once
      {M::Default, I::Daily, 1, false, 24 * 3600, 0, 0, true},
      {M::Default, I::Daily, 1, false, 24 * 3600 - 1, 0, 0, false},
      {M::Default, I::Weekly, 0, false, 0, 0, 0, false},             // new weekly: 6 days later
      {M::Default, I::Monthly, 1, false, 30 * 86400, 0, 0, true},
      {M::Default, I::Everytime, 0, false, 0, -3600, 0, true},        // begun an hour ago
      {M::Default, I::Everytime, 0, false, 0, 3600, 0, false},        // begins in an hour
      {M::Default, I::Everytime, 0, false, 0, 0, 3600, true},         // ends in an hour
      {M::Default, I::Everytime, 0, false, 0, 0, -3600, false},       // ended an hour ago
      {M::Default, I::Everytime, 0, false, 0, -7200, -3600, false},
      {M::Default, I::Everytime, 0, false, 0, 1, 0, false},                   // begins in a second
      {M::Default, I::Everytime, 0, false, 0, 0, -1, false},                  // ended a second ago
      {M::Default, I::Everytime, 0, false, 0, -400 * 86400, 0, true},         // begun long ago
      {M::Default, I::Everytime, 0, false, 0, 0, 20LL * 365 * 86400, true},  // ends after 2038
      {M::Default, I::Everytime, 0, false, 0, 86400, -86400, false},          // begin after end
      {M::Default, I::Everytime, 0, false, 0, -30 * 86400, 30 * 86400, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    TFixedDispatcher d;
    TVLWelcomeMessage m;
    m.Options.ShowMode = c.Mode;
    m.Options.Inverval = c.Interval;
    // An offset of 0 leaves the date at 0, which means unset, so no case can put a date at exactly
    // now.
    if (c.Begin) m.Options.BeginDate = d.Now + c.Begin;
    if (c.End) m.Options.EndDate = d.Now + c.End;
    d.Count[m.Identifier] = c.Count;
    d.Hidden[m.Identifier] = c.Hidden;
    // Without ShownAgo the fake's never-shown default applies.
    if (c.ShownAgo) d.Shown[m.Identifier] = d.Now - c.ShownAgo;
    EXPECT_EQ(d.ShowMessage(&m), c.Shows) << "case " << n;
    ++n;
  }
}

// Each case is a single filter with an empty key, checked against origin Startup, OS version 10,
// the Dark scheme and version 8.0.0.123. Matching is expected to be case-insensitive with
// wildcards, and a non-numeric OS version fails. OsType and OsPlatform are not overridden here, so
// those two come from the dispatcher's own implementation.
TEST(WelcomeDispatcherTest, Filters) {
  using K = TVLWelcomeMessageFilterKind;
  struct {
    K Kind;
    const char* Value;
    bool Passes;
  } cases[] = {{K::Origin, "startup", true},    {K::Origin, "Sta*", true},     {K::Origin, "Update", false},
               {K::OsType, "Lin?x", true},      {K::OsType, "Windows", false}, {K::MinOsVersion, "10", true},
               {K::MinOsVersion, "11", false},  {K::MaxOsVersion, "x", false}, {K::ColorScheme, "[Dd]ark", true},
               {K::MinVersion, "123", true},    {K::MaxVersion, "122", false}, {K::FullVersion, "8.0.*", true},
               {K::Updated, "0", true},         {K::Updated, "1", false},      {K::OsPlatform, "64bit", true}};
  for (const auto& c : cases) {
    TFixedDispatcher d;
    TVLWelcomeMessage m;
    m.Filters.push_back({c.Kind, "", c.Value});
    EXPECT_EQ(d.ShowMessage(&m), c.Passes) << EnumName(c.Kind) << " " << c.Value;
  }
}

using testing::TDiskResources;
using testing::TNoPreferences;

TEST(WelcomeServiceTest, EncipheredFileIsReadAndSessionKeysKeepTheState) {
  // The message file is written where the service later loads it, so the folder is created first.
  InitializeApplicationFolders();
  std::filesystem::create_directories(GetUserDataFolder());
  TVLWelcomeMessageCollection collection;
  TVLWelcomeMessage message;
  message.Identifier = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
  message.Options.ShowMode = TVLWelcomeMessageShowOptionsMode::ShowOnlyOnce;
  message.Filters.push_back({TVLWelcomeMessageFilterKind::Origin, "", "Startup"});
  TVLWelcomeMessage invalid;  // no origin filter: skipped
  // The invalid message comes first, so the wanted one is Items[1] after loading.
  collection.Items = {invalid, message};
  const std::string file = PathCombine(GetUserDataFolder(), "Messages.dat");
  // The collection text is stored encoded by EncodeMessagesFile, the form the service reads.
  std::ofstream(file, std::ios::binary) << EncodeMessagesFile(collection.ToString());

  TWelcomeMessage service(std::make_shared<TDiskResources>(), std::make_shared<testing::TCountingWelcomeWindow>(),
                          std::make_shared<TNoPreferences>());
  auto loaded = service.LoadCollection();
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->Items.size(), 2u);
  // Only Items[1] carries the Startup origin filter, and it has not been shown yet.
  EXPECT_TRUE(service.HasMessages(TWelcomeMessageOrigin::Startup));
  service.Dispatcher().IncShownCount(loaded->Items[1]);
  EXPECT_FALSE(service.HasMessages(TWelcomeMessageOrigin::Startup));  // shown once already
  TSessionValues saved;
  service.SaveSession(&saved);
  // Session keys are the identifier without braces and dashes plus a suffix; the count raised by
  // IncShownCount is saved as the text "1".
  EXPECT_EQ(saved["AAAAAAAABBBBCCCCDDDDEEEEEEEEEEEE.Count"], "1");
  // The program's own default for a message never shown (not a copy of it in a fake):
  // a daily one shows at once, a weekly one waits.
  TVLWelcomeMessage daily = message, weekly = message;
  daily.Identifier = "{11111111-2222-3333-4444-555555555555}";
  daily.Options.ShowMode = weekly.Options.ShowMode = TVLWelcomeMessageShowOptionsMode::Default;
  daily.Options.Inverval = TVLWelcomeMessageShowOptionsInterval::Daily;
  weekly.Identifier = "{66666666-2222-3333-4444-555555555555}";
  weekly.Options.Inverval = TVLWelcomeMessageShowOptionsInterval::Weekly;
  EXPECT_TRUE(service.Dispatcher().ShowMessage(&daily));
  EXPECT_FALSE(service.Dispatcher().ShowMessage(&weekly));
  const int64_t now = service.Dispatcher().GetNow();
  // 23 hours is less than a day, so the daily message waits; 8 days is more than a week, so the
  // weekly one is due.
  service.Dispatcher().SetShown(daily, now - 23 * 3600);
  EXPECT_FALSE(service.Dispatcher().ShowMessage(&daily));
  service.Dispatcher().SetShown(weekly, now - 8 * 86400);
  EXPECT_TRUE(service.Dispatcher().ShowMessage(&weekly));
  // Times after 2038 survive a round trip through the session.
  service.Dispatcher().SetShown(loaded->Items[1], 4102444800);
  EXPECT_EQ(service.Dispatcher().GetShown(loaded->Items[1]), 4102444800);
  // The file is removed so it cannot affect later tests.
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace velvorin
