// Named palettes layouts: files in the standard and user folders, the current
// arrangement in the session, saving and deleting layouts.
#include <gtest/gtest.h>

#include <filesystem>

#include "presets/libraries/PalettesLayoutLibrary.h"
#include "presets/libraries/PalettesLayoutXMLReader.h"
#include "presets/libraries/PalettesLayoutXMLWriter.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "services/ApplicationFolders.h"
#include "platform/Folders.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
namespace fs = std::filesystem;

// Any non-empty map serves as a layout, since AddItem refuses only empty names and empty layouts.
const TPalettesLayoutData SomeLayout = {{"Brushes.Visible", "1"}, {"Colors.Left", "120"}};

std::vector<uint8_t> Bytes(const std::string& Text) { return {Text.begin(), Text.end()}; }

// Builds a layout file by hand: an XML header and comment, a Properties element with UID and Name,
// and, when WithLayout is set, a Layout element whose attributes A=1 and B=two become the item's
// data.
std::string LayoutFile(const std::string& Id, const std::string& Name, bool WithLayout) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Velvorin 8.0 Palettes Layout -->\n"
                     "<Velvorin-Palettes-Layout>\n\t<Properties\n\t\tUID=\"" + Id + "\"\n\t\tName=\"" + Name +
                     "\">\n\t</Properties>\n";
  if (WithLayout) text += "\t<Layout\n\t\tA=\"1\"\n\t\tB=\"two\">\n\t</Layout>\n";
  return text + "</Velvorin-Palettes-Layout>\n";
}

class PalettesLayoutLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FResources = std::make_shared<TMemoryResources>();
    FMessenger = std::make_shared<TKeepingMessenger>();
    FLibrary = std::make_shared<TPalettesLayoutLibrary>(FResources, FMessenger);
  }
  // Counts the library-changed messages the messenger has kept, the only sign these tests check
  // that listeners were told.
  size_t ChangedMessages() { return FMessenger->Of<TPalettesLayoutLibraryChangedMessage>().size(); }

  TOwnUserDataFolder FUserData;
  std::shared_ptr<TMemoryResources> FResources;
  std::shared_ptr<TKeepingMessenger> FMessenger;
  std::shared_ptr<TPalettesLayoutLibrary> FLibrary;
};

TEST_F(PalettesLayoutLibraryTest, SavedLayoutsReadBackUnderFileSafeNames) {
  // The name a/b holds a path separator and is saved as a_b.xml; saving x twice yields a second
  // file x_1.xml instead of overwriting, and each save sends one change message.
  ASSERT_TRUE(FLibrary->AddItem("a/b", SomeLayout));
  ASSERT_TRUE(FLibrary->AddItem("x", SomeLayout));
  ASSERT_TRUE(FLibrary->AddItem("x", SomeLayout));
  const std::string folder = GetUserPalettesLayoutsFolder();
  EXPECT_TRUE(fs::exists(PathCombine(folder, "a_b.xml")));
  EXPECT_TRUE(fs::exists(PathCombine(folder, "x.xml")));
  EXPECT_TRUE(fs::exists(PathCombine(folder, "x_1.xml")));
  EXPECT_EQ(ChangedMessages(), 3u);

  ASSERT_EQ(FLibrary->Items().size(), 3u);
  const auto first = FLibrary->Items()[0];
  EXPECT_EQ(first->GetName(), "a/b");
  // A saved layout gets a non-empty id of its own and stays writable, unlike layouts read from the
  // standard folder.
  EXPECT_FALSE(IsEmptyId(first->Id()));
  EXPECT_FALSE(first->IsReadOnly());
  EXPECT_EQ(first->GetData(), SomeLayout);
  EXPECT_EQ(FLibrary->GetItem(first->Id()), first);

  // A fresh library lists the saved files from the folder.
  TPalettesLayoutLibrary again(FResources, FMessenger);
  // A fresh library finds all three files; IndexOf matches names regardless of case and returns -1
  // for a name it does not hold.
  EXPECT_TRUE(again.LoadPresets(folder));
  EXPECT_EQ(again.Items().size(), 3u);
  EXPECT_EQ(again.IndexOf("A/B"), again.IndexOf("a/b"));
  EXPECT_NE(again.IndexOf("a/b"), -1);
  EXPECT_EQ(again.IndexOf("missing"), -1);
}

TEST_F(PalettesLayoutLibraryTest, EmptyNamesAndEmptyLayoutsAreRefusedSilently) {
  // Both refusals return false, list nothing and send no message; the XML writer also refuses to
  // write an empty layout.
  EXPECT_FALSE(FLibrary->AddItem("", SomeLayout));
  EXPECT_FALSE(FLibrary->AddItem("name", {}));
  EXPECT_TRUE(FLibrary->Items().empty());
  EXPECT_EQ(ChangedMessages(), 0u);
  EXPECT_FALSE(TPalettesLayoutXMLWriter("name", {}).WriteFile(PathCombine(GetUserDataFolder(), "x.xml")));
}

TEST_F(PalettesLayoutLibraryTest, DeletingRemovesTheUsersFileButNeverAShippedOne) {
  // The shipped layout exists only in the memory resources, under the standard folder's path, yet
  // LoadPresets lists it.
  const std::string shipped = PathCombine(GetStandardPalettesLayoutsFolder(), "Default.xml");
  FResources->Files[shipped] = Bytes(LayoutFile("{8A27FBBA-82D8-4DDD-8DE5-144E00000001}", "!Default!", true));
  EXPECT_TRUE(FLibrary->LoadPresets(GetStandardPalettesLayoutsFolder()));
  ASSERT_TRUE(FLibrary->AddItem("mine", SomeLayout));
  ASSERT_EQ(FLibrary->Items().size(), 2u);
  const auto standard = FLibrary->Items()[0];
  const auto mine = FLibrary->Items()[1];
  EXPECT_TRUE(standard->IsReadOnly());
  // Messages from the load and the add are dropped so that only the deletes below are counted.
  FMessenger->Reset();

  // A read-only layout and an unknown id are both refused with false and no message.
  EXPECT_FALSE(FLibrary->DeleteItem(standard->Id()));
  EXPECT_FALSE(FLibrary->DeleteItem(TestId(99)));
  EXPECT_EQ(ChangedMessages(), 0u);

  const std::string mineFile = PathCombine(GetUserPalettesLayoutsFolder(), "mine.xml");
  EXPECT_TRUE(FLibrary->DeleteItem(mine->Id()));
  EXPECT_FALSE(fs::exists(mineFile));
  EXPECT_EQ(FLibrary->Items().size(), 1u);
  EXPECT_EQ(ChangedMessages(), 1u);
}

TEST_F(PalettesLayoutLibraryTest, AnItemWhoseFileIsAlreadyGoneLeavesTheList) {
  ASSERT_TRUE(FLibrary->AddItem("gone", SomeLayout));
  const auto item = FLibrary->Items()[0];
  // The file is deleted behind the library's back: the item's data then reads as empty and
  // deleting it still succeeds, giving two messages, one for the add and one for the delete.
  fs::remove(PathCombine(GetUserPalettesLayoutsFolder(), "gone.xml"));
  EXPECT_EQ(item->GetData(), TPalettesLayoutData{}) << "a missing file reads as an empty layout";
  EXPECT_TRUE(FLibrary->DeleteItem(item->Id()));
  EXPECT_TRUE(FLibrary->Items().empty());
  EXPECT_EQ(ChangedMessages(), 2u);
}

// Failures say so: a layout that could not be saved or removed is not reported done.
// (Made so that even the super-user fails: a folder in the file's place, a file in
// the folder's.)
TEST_F(PalettesLayoutLibraryTest, FailedSavesAndDeletesReportFalse) {
  ASSERT_TRUE(FLibrary->AddItem("kept", SomeLayout));
  const std::string folder = GetUserPalettesLayoutsFolder();
  const std::string kept = PathCombine(folder, "kept.xml");
  // kept.xml is turned into a folder holding a file, so it cannot be removed as a file; the delete
  // reports false and the item stays listed.
  fs::remove(kept);
  WriteBytes(PathCombine(kept, "inside"), {'x'});
  EXPECT_FALSE(FLibrary->DeleteItem(FLibrary->Items()[0]->Id()));
  EXPECT_EQ(FLibrary->Items().size(), 1u);

  // The layouts folder is replaced by a plain file, so no layout can be saved; three messages
  // count the add and both failed attempts.
  fs::remove_all(folder);
  WriteBytes(folder, {'x'});
  EXPECT_FALSE(FLibrary->AddItem("new", SomeLayout));
  EXPECT_EQ(FLibrary->Items().size(), 1u);
  EXPECT_EQ(ChangedMessages(), 3u) << "listeners hear of both attempts";
}

TEST_F(PalettesLayoutLibraryTest, FilesThatAreNoLayoutsAreListedWithoutIdOrName) {
  // In memory, so the folder lists its files in name order.
  const std::string folder = "/memory/layouts";
  // Each case gives a file's text, whether an id should be read from it, and the expected data:
  // nullopt when the Layout element is missing, an empty layout when the file is not read as a
  // layout at all.
  const struct {
    const char* File;
    std::string Text;
    bool Layout;  // has an id
    std::optional<TPalettesLayoutData> Data;
  } cases[] = {
      {"a.xml", LayoutFile("{8A27FBBA-82D8-4DDD-8DE5-144E00000001}", "Full", true), true,
       TPalettesLayoutData{{"A", "1"}, {"B", "two"}}},
      {"b.xml", LayoutFile("{8A27FBBA-82D8-4DDD-8DE5-144E00000002}", "No layout", false), true, std::nullopt},
      {"c.xml", LayoutFile("8A27FBBA-82D8-4DDD-8DE5-144E00000003", "No braces", true), false, TPalettesLayoutData{}},
      {"d.xml", LayoutFile("{not a guid at all, but 38 characters}", "Bad", true), false, TPalettesLayoutData{}},
      {"e.xml", "", false, TPalettesLayoutData{}},
      {"f.xml", "plain text", false, TPalettesLayoutData{}},
  };
  // The files live only in the memory resources; the loop below relies on Items following the
  // names a to f.
  for (const auto& c : cases) FResources->Files[PathCombine(folder, c.File)] = Bytes(c.Text);
  ASSERT_TRUE(FLibrary->LoadPresets(folder));
  ASSERT_EQ(FLibrary->Items().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.File);
    const auto item = FLibrary->Items()[i];
    EXPECT_EQ(IsEmptyId(item->Id()), !c.Layout);
    if (!c.Layout) {
      EXPECT_EQ(item->GetName(), "");
    }
    EXPECT_EQ(item->GetData(), c.Data);
  }
  // The empty id finds the first file that is no layout.
  EXPECT_EQ(FLibrary->GetItem(TGUID{}), FLibrary->Items()[2]);
  // A folder without layout files makes LoadPresets return false.
  EXPECT_FALSE(FLibrary->LoadPresets(FreshFolder("empty-layouts")));
}

TEST_F(PalettesLayoutLibraryTest, TheCurrentArrangementTravelsThroughTheSession) {
  EXPECT_FALSE(FLibrary->LoadSession(nullptr));
  EXPECT_TRUE(FLibrary->GetActiveData().empty());

  const TSessionValues values = {{"Layers.Top", "10"}};
  EXPECT_TRUE(FLibrary->LoadSession(&values));
  EXPECT_EQ(FLibrary->GetActiveData(), values);

  // A null pointer is ignored rather than clearing the active data.
  FLibrary->SetActiveData(nullptr);
  EXPECT_EQ(FLibrary->GetActiveData(), values) << "null changes nothing";
  FLibrary->SetActiveData(&SomeLayout);
  EXPECT_EQ(FLibrary->GetActiveData(), SomeLayout);

  TSessionValues saved = {{"Colors.Left", "old"}, {"Other", "kept"}};
  // Saving writes the active keys into the given values, overwriting Colors.Left and keeping keys
  // the layout does not name; a null target returns false.
  EXPECT_TRUE(FLibrary->SaveSession(&saved));
  EXPECT_EQ(saved.at("Colors.Left"), "120");
  EXPECT_EQ(saved.at("Other"), "kept");
  EXPECT_FALSE(FLibrary->SaveSession(nullptr));

  // A load from null clears the data set earlier, unlike SetActiveData(nullptr).
  EXPECT_FALSE(FLibrary->LoadSession(nullptr));
  EXPECT_TRUE(FLibrary->GetActiveData().empty());
}

TEST_F(PalettesLayoutLibraryTest, WrittenFileHasTheLineLayoutAndKeepsMarkup) {
  const std::string file = PathCombine(FreshFolder("layout-file"), "l.xml");
  // The value holds markup characters and a line break, and the name an ampersand and quotes, so
  // the round trip shows the writer escapes them and the reader restores them.
  const TPalettesLayoutData data = {{"Key", "<&\"\n>"}};
  TPalettesLayoutXMLWriter writer("Name & \"more\"", TestId(5), data);
  ASSERT_TRUE(writer.WriteFile(file));
  const auto bytes = FileBytes(file);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("<!-- Velvorin " + GetMajorMinorVersion() + " Palettes Layout -->"), std::string::npos);
  EXPECT_NE(text.find("<Velvorin-Palettes-Layout>"), std::string::npos);
  // UID is written before Name, the order the hand-made files above use.
  EXPECT_LT(text.find("UID="), text.find("Name="));
  std::ifstream in(file, std::ios::binary);
  TPalettesLayoutXMLReader reader(&in);
  ASSERT_TRUE(reader.ReadFile());
  // A second ReadFile on the same reader returns false, so each reader reads its stream once; a
  // reader without a stream fails too.
  EXPECT_FALSE(reader.ReadFile()) << "a reader works once";
  EXPECT_EQ(reader.Id(), TestId(5));
  EXPECT_EQ(reader.Name(), "Name & \"more\"");
  EXPECT_EQ(reader.Data(), data);
  TPalettesLayoutXMLReader none(nullptr);
  EXPECT_FALSE(none.ReadFile());
}

}  // namespace
}  // namespace velvorin
