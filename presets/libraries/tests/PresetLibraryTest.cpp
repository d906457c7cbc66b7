// The base of every library: id conversion, the order kept in the session, free
// names, and which files count as shipped.
#include <gtest/gtest.h>

#include "presets/libraries/PresetId.h"
#include "presets/libraries/PresetLibrary.h"
#include "presets/libraries/PresetLocation.h"
#include "services/ApplicationFolders.h"

namespace velvorin {
namespace {

// Dereferences the parse result without checking it, so only well-formed id text may be passed
// here.
TGUID Id(const char* Text) { return *StringToId(Text); }
// Puts the letter's code in the first field and zeroes the rest, so equal letters give equal ids
// and different letters give different ids.
TGUID TestLetter(char C) { return TGUID{uint32_t(C), 0, 0, {}}; }

TEST(PresetIdTest, ConvertIdReplacesTheLastFourBytesLittleEndian) {
  struct Case {
    const char* Base;
    uint32_t Number;
    const char* Expected;
  };
  // Only the last four bytes change, and the number is written low byte first: 0x12345678 becomes
  // bytes 78 56 34 12, and 1 becomes 01 00 00 00.
  const Case cases[] = {
      {"{722582D5-077E-4178-B1FD-3745AE7730BC}", 1, "{722582D5-077E-4178-B1FD-374501000000}"},
      {"{722582D5-077E-4178-B1FD-3745AE7730BC}", 7, "{722582D5-077E-4178-B1FD-374507000000}"},
      {"{ADF9D5BD-FBD5-49DF-B8BB-DDAB916CC238}", 0x12345678, "{ADF9D5BD-FBD5-49DF-B8BB-DDAB78563412}"},
      {"{00000000-0000-0000-0000-000000000000}", 0, "{00000000-0000-0000-0000-000000000000}"},
  };
  for (const Case& c : cases) EXPECT_EQ(IdToString(TPresetLibrary::ConvertId(Id(c.Base), c.Number)), c.Expected);
}

TEST(PresetIdTest, TextFormIsBracedUpperCaseAndOnlyWholeGuidsParse) {
  // Lower-case input parses, and the text form comes back in upper case inside braces.
  const TGUID id = Id("{8a27fbba-82d8-4ddd-8de5-144e81e2a8e5}");
  EXPECT_EQ(IdToString(id), "{8A27FBBA-82D8-4DDD-8DE5-144E81E2A8E5}");
  // Rejected forms are an empty string, a form without braces, one digit short, a non-hex digit
  // and a wrong separator.
  for (const char* bad : {"", "8A27FBBA-82D8-4DDD-8DE5-144E81E2A8E5", "{8A27FBBA-82D8-4DDD-8DE5-144E81E2A8E}",
                          "{8A27FBBA-82D8-4DDD-8DE5-144E81E2A8EG}", "{8A27FBBA_82D8-4DDD-8DE5-144E81E2A8E5}"})
    EXPECT_FALSE(StringToId(bad)) << bad;
  EXPECT_TRUE(IsEmptyId(TGUID{}));
  // Fresh ids are never empty, and two calls give different ids.
  const TGUID a = CreateId(), b = CreateId();
  EXPECT_FALSE(IsEmptyId(a));
  EXPECT_FALSE(a == b);
}

// The list [A, B, C, ...] as letters, arranged by ApplyOrder with a stored order.
std::string Arrange(std::string Items, const std::string& Order) {
  std::vector<TGUID> order;
  for (char c : Order) order.push_back(TestLetter(c));
  // ApplyOrder gets the stored ids, the item count, a lookup that gives an id's current index or
  // -1, and a move callback. The move erases the letter at From and reinserts it at To. For "ABC"
  // with "BA", B moves to 0 to give "BAC", and A is already at 1.
  TPresetLibrary::ApplyOrder(
      order, int32_t(Items.size()),
      [&](const TGUID& Id) {
        for (size_t i = 0; i < Items.size(); ++i)
          if (TestLetter(Items[i]) == Id) return int32_t(i);
        return -1;
      },
      [&](int32_t From, int32_t To) {
        const char c = Items[size_t(From)];
        Items.erase(size_t(From), 1);
        Items.insert(size_t(To), 1, c);
      });
  return Items;
}

TEST(PresetOrderTest, StoredOrderMovesNamedItemsToTheFront) {
  struct Case {
    const char* Items;
    const char* Order;
    const char* Expected;
  };
  // With "ZC", the missing Z takes no slot, so C lands at 0 and gives "CAB". With "ZZZC", only the
  // first three stored ids are read, none of them are found, and nothing moves.
  const Case cases[] = {
      {"ABC", "BA", "BAC"},    // the stored order first, the rest after
      {"ABC", "ZC", "CAB"},    // a removed item uses no position
      {"ABC", "", "ABC"},      // nothing stored
      {"ABC", "CBA", "CBA"},
      {"ABCD", "DB", "DBAC"},  // unnamed items keep their relative order
      {"AB", "BAC", "BA"},     // stored ids beyond the item count are ignored
      {"", "AB", ""},
      {"ABC", "ZZZC", "ABC"},  // only the first Count stored ids count
  };
  for (const Case& c : cases) EXPECT_EQ(Arrange(c.Items, c.Order), c.Expected) << c.Items << " / " << c.Order;
}

TEST(PresetOrderTest, OrderKeysRoundTripAndSkipGaps) {
  TSessionValues values;
  const std::vector<TGUID> ids = {TestLetter('A'), TestLetter('B'), TestLetter('C')};
  // Writes one key per position, one-based, as Prefix.1 through Prefix.Count, each holding the
  // id's text form.
  TPresetLibrary::SaveOrder(values, "Captured", 3, [&](int32_t I) { return ids[size_t(I)]; });
  EXPECT_EQ(values.size(), 3u);
  EXPECT_EQ(values["Captured.1"], IdToString(ids[0]));
  EXPECT_EQ(TPresetLibrary::LoadOrder(values, "Captured"), ids);
  // After the gap at .2, loading reads the positions in number order and skips the missing one. It
  // reads .99999 after .3, ignores .100000 and ignores other prefixes, which gives A, C, B.
  values.erase("Captured.2");
  values["Captured.99999"] = IdToString(ids[1]);
  values["Captured.100000"] = IdToString(ids[0]);  // beyond the last position
  values["Paper.1"] = IdToString(ids[0]);
  EXPECT_EQ(TPresetLibrary::LoadOrder(values, "Captured"), (std::vector<TGUID>{ids[0], ids[2], ids[1]}));
  // A bad value at a valid position throws rather than being skipped.
  values["Captured.3"] = "not an id";
  EXPECT_THROW(TPresetLibrary::LoadOrder(values, "Captured"), std::invalid_argument);
}

TEST(PresetOrderTest, OnlyPositionsAsWrittenCountInNumberOrder) {
  const std::vector<TGUID> ids = {TestLetter('A'), TestLetter('B'), TestLetter('C'), TestLetter('D')};
  TSessionValues values;
  // Keys are inserted out of order, and .10 must still follow .9, so positions sort as numbers,
  // not as text.
  values["Captured.10"] = IdToString(ids[2]);
  values["Captured.9"] = IdToString(ids[1]);
  values["Captured.1"] = IdToString(ids[0]);
  // Keys SaveOrder never writes are not positions, whatever they hold.
  for (const char* key : {"Captured.0", "Captured.01", "Captured.+2", "Captured.-3", "Captured.2x", "Captured. 4",
                          "Captured.", "Captured", "CapturedX.2", "Captured.5.1", "Captured.4294967297"})
    values[key] = "not an id";
  values["Paper.2"] = IdToString(ids[3]);
  EXPECT_EQ(TPresetLibrary::LoadOrder(values, "Captured"), (std::vector<TGUID>{ids[0], ids[1], ids[2]}));
  EXPECT_EQ(TPresetLibrary::LoadOrder(values, "Paper"), (std::vector<TGUID>{ids[3]}));
  // A prefix with no keys gives an empty order.
  EXPECT_TRUE(TPresetLibrary::LoadOrder(values, "Brush").empty());
}

TEST(PresetNameTest, FreeNamesCountFromTheGivenName) {
  // Maps the marked shipped name "!Chalk!" to its translation and leaves every other name
  // unchanged.
  const auto translate = [](const std::string& Text) { return Text == "!Chalk!" ? std::string("Kreide") : Text; };
  struct Case {
    std::vector<std::string> Names;
    const char* Name;
    const char* Expected;
  };
  // Counting starts at (1) and rises until no existing name matches, whatever order the existing
  // names come in. The match ignores letter case and also checks the translated form of each
  // existing name.
  const Case cases[] = {
      {{"Tip", "Tip (1)"}, "Tip", "Tip (2)"},
      {{"Tip"}, "tip", "tip (1)"},  // letter case does not make a name free
      {{"Other"}, "Tip", "Tip"},
      {{"!Chalk!"}, "Kreide", "Kreide (1)"},  // the translated shipped name clashes too
      {{"Tip (1)", "Tip"}, "Tip", "Tip (2)"},
      {{}, "Tip", "Tip"},
  };
  for (const Case& c : cases) EXPECT_EQ(TPresetLibrary::FreeName(c.Name, c.Names, translate), c.Expected) << c.Name;
}

TEST(PresetLocationTest, ShippedMeansBelowTheStandardFolderByWholeComponents) {
  struct Case {
    const char* Path;
    const char* Folder;
    bool Expected;
  };
  // Paths are normalised before the comparison, so ".." is resolved. A trailing slash on the
  // folder makes no difference, the folder itself counts, and a relative path never matches an
  // absolute folder.
  const Case cases[] = {
      {"/opt/v/Standard/Captured/a.cbr", "/opt/v/Standard", true},
      {"/opt/v/Standard/a.cbr", "/opt/v/Standard/", true},
      {"/opt/v/Standard", "/opt/v/Standard", true},
      {"/opt/v/Standard2/a.cbr", "/opt/v/Standard", false},  // a text prefix is not a folder
      {"/opt/v/standard/a.cbr", "/opt/v/Standard", false},   // paths compare case-sensitively
      {"/opt/v/Standard/../Users/a.cbr", "/opt/v/Standard", false},
      {"/opt/v/Other/../Standard/a.cbr", "/opt/v/Standard", true},
      {"/opt/v/a.cbr", "/opt/v/Standard", false},
      {"/opt/v/Standardx", "/opt/v/Standard", false},
      {"relative/Standard/a.cbr", "/opt/v/Standard", false},
      {"", "/opt/v/Standard", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPathInFolder(c.Path, c.Folder), c.Expected) << c.Path;
  // Adding "s" to the standard folder's path makes a sibling folder that shares its text prefix
  // but is not below it.
  EXPECT_TRUE(IsShippedPresetFile(GetStandardFolder() + "/Papers/Standard.pap"));
  EXPECT_FALSE(IsShippedPresetFile(GetStandardFolder() + "s/Papers/Standard.pap"));
  // A file in the user papers folder is not below the standard folder, so it is not shipped.
  EXPECT_FALSE(IsShippedPresetFile(GetUserPapersFolder() + "/Custom Paper.pap"));
  // The user data folder may sit beside the program folder: no prefix match either.
  EXPECT_FALSE(IsShippedPresetFile(GetProgramFolder() + "/StandardUser/a.pap"));
}

}  // namespace
}  // namespace velvorin
