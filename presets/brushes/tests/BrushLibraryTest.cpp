// The brush library: standard and user categories merged by name, session order and
// active variants, adding, copying, moving, arranging and removing with their
// messages, and the cache carrying live state into the next start.
#include <filesystem>

#include "presets/brushes/BrushCategory.h"
#include "presets/brushes/BrushLibrary.h"
#include "presets/brushes/BrushVariant.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/brushes/tests/BrushTestSupport.h"

namespace velvorin::brush_testing {
namespace {

namespace fs = std::filesystem;
using P = TBrushLibraryArrangePosition;

// Each test gets its own shipped Brushes folder and a user data folder under its own path, with
// the environment restored on tear-down.
class BrushLibraryTest : public BrushTest {
 protected:
  // XDG_DATA_HOME is set before InitializeApplicationFolders and GetUserBrushesFolder are called,
  // and the library is made last, after both folders are known.
  void SetUp() override {
    BrushTest::SetUp();
    // A user data folder of this test's own: test cases run side by side.
    const char* data = std::getenv("XDG_DATA_HOME");
    // The previous value is kept for TearDown; an unset variable is kept as an empty string.
    SavedDataHome = data ? data : "";
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    InitializeApplicationFolders();
    Standard = Shipped("Brushes");
    User = GetUserBrushesFolder();
    Library = NewLibrary();
  }
  void TearDown() override {
    // The library is released first, before the folders are set back to the saved data home.
    Library.reset();
    setenv("XDG_DATA_HOME", SavedDataHome.c_str(), 1);
    InitializeApplicationFolders();
    BrushTest::TearDown();
  }
  // Every library shares the fixture's Resources and Messenger, so Messages and load counts span
  // all of them.
  std::shared_ptr<TBrushLibrary> NewLibrary() { return std::make_shared<TBrushLibrary>(Resources, Messenger); }

  // A definition file; the id is the name's unless given.
  std::string Def(const std::string& Folder, const std::string& Name, const TGUID& Id = {}, uint16_t Size = 20) {
    const std::string file = Folder + "/" + Name + ".xml";
    fs::create_directories(Folder);
    TPaintCoreBrushSettings s = DefaultBrushSettings();
    s.Size_Size = Size;
    TBrushVariantXMLWriter(file).WriteFile(Id == TGUID{} ? BrushIDFromName(Name) : Id, Name,
                                           DefaultBrushVariantInput(), DefaultBrushVariantPresets(), s);
    return file;
  }
  // Standard Oils {Wet, Dry} and Pencils {HB, 2B}, user Mine {Scribble}.
  void LoadTypical() {
    Def(Standard + "/Pencils", "HB");
    Def(Standard + "/Pencils", "2B");
    Def(Standard + "/Oils", "Wet");
    Def(Standard + "/Oils", "Dry");
    Def(User + "/Mine", "Scribble");
    // Standard is loaded before User, so shipped categories come first and user folders of the
    // same name join them.
    ASSERT_TRUE(Library->LoadBrushes(Standard));
    ASSERT_TRUE(Library->LoadBrushes(User));
    // Messages sent while loading are cleared so each test sees only those its own calls send.
    Messages.clear();
  }
  std::vector<std::string> CategoryNames() {
    std::vector<std::string> names;
    for (const auto& c : Library->Categories()) names.push_back(c->GetName());
    return names;
  }
  std::vector<std::string> VariantNames(const std::string& Category) {
    std::vector<std::string> names;
    for (const auto& c : Library->Categories())
      if (c->GetName() == Category)
        for (const auto& v : c->Variants()) names.push_back(v->GetName());
    return names;
  }
  // Ids derive from names, so a test can name the id of a category or variant without looking it
  // up; Id("Oils") is the Oils category's id.
  static TGUID Id(const std::string& Name) { return BrushIDFromName(Name); }
  // Builds the expected text of a message: its kind, the id as a string and a number.
  static std::string Msg(const std::string& Kind, const TGUID& A, int B) {
    return Kind + " " + IdToString(A) + " " + std::to_string(B);
  }
  static std::string Active(const TGUID& Category, const TGUID& Variant) {
    return "active " + IdToString(Category) + " " + IdToString(Variant);
  }

  std::string Standard, User, SavedDataHome;
  std::shared_ptr<TBrushLibrary> Library;
};

// The user folder pencils joins the standard Pencils despite its case; Mine, a user-only folder,
// follows the standard categories.
TEST_F(BrushLibraryTest, UserFoldersFollowAndMergeIntoStandardCategories) {
  Def(Standard + "/Pencils", "HB");
  Def(Standard + "/Oils", "Wet");
  Def(User + "/pencils", "Soft");
  Def(User + "/Mine", "Scribble");
  EXPECT_TRUE(Library->LoadBrushes(Standard));
  EXPECT_TRUE(Library->LoadBrushes(User));
  EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"Oils", "Pencils", "Mine"}));
  EXPECT_EQ(VariantNames("Pencils"), (std::vector<std::string>{"HB", "Soft"}));
  // Shipped before the user's (files of a folder come in name order here).
  EXPECT_TRUE(Library->Categories()[1]->IsReadOnly());
  EXPECT_FALSE(Library->Categories()[2]->IsReadOnly());
  // After loading, the first category is active with its first variant, Oils and Wet.
  EXPECT_EQ(Library->GetActiveCategory(), Id("Oils"));
  EXPECT_EQ(Library->GetActiveVariant(), Id("Wet"));
  // Loading a folder that does not exist returns false.
  EXPECT_FALSE(Library->LoadBrushes(Path("nothing here")));
}

// Each category in order announces its active variant once, then the first category is announced
// again; Dry comes before Wet by name.
TEST_F(BrushLibraryTest, LoadingSendsOneActiveMessagePerCategoryThenTheFirstCategory) {
  Def(Standard + "/Pencils", "HB");
  Def(Standard + "/Oils", "Wet");
  Def(Standard + "/Oils", "Dry");
  Library->LoadBrushes(Standard);
  EXPECT_EQ(Messages, (std::vector<std::string>{Active(Id("Oils"), Id("Dry")), Active(Id("Pencils"), Id("HB")),
                                                Active(Id("Oils"), Id("Dry"))}));
}

// A session holding no active variant makes the library pick DefaultBrushVariantId and its
// category, Pencils.
TEST_F(BrushLibraryTest, SessionWithoutAnActiveVariantTakesTheDefaultOne) {
  Def(Standard + "/Basic", "Alpha");
  Def(Standard + "/Pencils", "Default", DefaultBrushVariantId);
  Library->LoadBrushes(Standard);
  TSessionValues empty;
  EXPECT_TRUE(Library->LoadSession(&empty));
  EXPECT_EQ(Library->GetActiveVariant(), DefaultBrushVariantId);
  EXPECT_EQ(Library->GetActiveCategory(), Id("Pencils"));

  // Without the default variant and with no session at all, LoadSession returns false, the first
  // variant Alpha stays active and nothing is sent.
  const auto other = NewLibrary();
  fs::remove_all(Standard + "/Pencils");
  other->LoadBrushes(Standard);
  Messages.clear();
  EXPECT_FALSE(other->LoadSession(nullptr));
  EXPECT_EQ(other->GetActiveVariant(), Id("Alpha"));
  EXPECT_TRUE(Messages.empty());
}

// Order and active variants survive a save and a load into a new library that read the same
// folders.
TEST_F(BrushLibraryTest, SessionKeepsOrderAndActiveVariants) {
  LoadTypical();
  // Moving Mine up gives Oils, Mine, Pencils; moving 2B down turns the name order 2B, HB into HB,
  // 2B.
  Library->ArrangeCategory(Id("Mine"), P::OneUp);
  Library->ArrangeVariant(Id("2B"), P::OneDown);
  Library->SetActiveVariant(Id("HB"));
  Library->SetActiveVariant(Id("Dry"));
  TSessionValues values;
  ASSERT_TRUE(Library->SaveSession(&values));
  // The library's active variant is Dry, and each category position has its own key, Mine being at
  // BrushCategory.2.
  EXPECT_EQ(values["BrushVariant"], IdToString(Id("Dry")));
  EXPECT_EQ(values["BrushCategory.2"], IdToString(Id("Mine")));
  const auto pencils = Library->GetCategory(Id("Pencils"));
  const std::string key = std::dynamic_pointer_cast<TBrushCategory>(pencils)->SessionKey();
  // The category's own key is BrushVariant. followed by 32 characters, 45 in all, and it holds
  // that category's active variant.
  EXPECT_EQ(key.size(), std::string("BrushVariant.").size() + 32);
  EXPECT_EQ(values[key], IdToString(Id("HB")));
  // Under the key with .1 the category records its first variant, HB after the move.
  EXPECT_EQ(values[key + ".1"], IdToString(Id("HB")));

  const auto next = NewLibrary();
  next->LoadBrushes(Standard);
  next->LoadBrushes(User);
  ASSERT_TRUE(next->LoadSession(&values));
  Library = next;
  // The new library takes the saved category and variant order; Oils, never arranged, keeps Dry,
  // Wet.
  EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"Oils", "Mine", "Pencils"}));
  EXPECT_EQ(VariantNames("Pencils"), (std::vector<std::string>{"HB", "2B"}));
  EXPECT_EQ(VariantNames("Oils"), (std::vector<std::string>{"Dry", "Wet"}));
  EXPECT_EQ(next->GetActiveVariant(), Id("Dry"));
  EXPECT_EQ(next->GetCategory(Id("Pencils"))->GetActiveVariant(), Id("HB"));
}

// A value that is not a GUID makes LoadSession return false, yet the active variant 2B is still
// set and the category order stays as loaded.
TEST_F(BrushLibraryTest, AnInvalidSessionValueFailsButTheActiveVariantIsStillApplied) {
  LoadTypical();
  TSessionValues values{{"BrushVariant", IdToString(Id("2B"))}, {"BrushCategory.1", "not a guid"}};
  EXPECT_FALSE(Library->LoadSession(&values));
  EXPECT_EQ(Library->GetActiveVariant(), Id("2B"));
  EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"Oils", "Pencils", "Mine"}));
}

// A shipped category and a shipped variant are not removed, and neither is the last variant of a
// user category.
TEST_F(BrushLibraryTest, RemovingRefusesShippedAndLastItems) {
  LoadTypical();
  Library->RemoveCategory(Id("Oils"));
  Library->RemoveVariant(Id("HB"));
  EXPECT_EQ(CategoryNames().size(), 3u);
  EXPECT_EQ(VariantNames("Pencils").size(), 2u);
  // The only variant of the active category stays, but the active message is sent again.
  Library->SetActiveVariant(Id("Scribble"));
  Messages.clear();
  Library->RemoveVariant(Id("Scribble"));
  EXPECT_EQ(VariantNames("Mine"), std::vector<std::string>{"Scribble"});
  EXPECT_EQ(Messages, std::vector<std::string>{Active(Id("Mine"), Id("Scribble"))});
  EXPECT_TRUE(fs::exists(User + "/Mine/Scribble.xml"));
}

// Removing a user variant deletes its file and sends the variant message, then the category
// message, then the new active variant Scribble.
TEST_F(BrushLibraryTest, RemovingAUserVariantDeletesItsFileAndTellsInOrder) {
  LoadTypical();
  Def(User + "/Mine", "Doodle");
  // The id comes from the file, which carries the id derived from Doodle's name.
  const TGUID doodle = Library->AddVariant(User + "/Mine/Doodle.xml", Id("Mine"));
  ASSERT_EQ(doodle, Id("Doodle"));
  Library->SetActiveVariant(doodle);
  Messages.clear();
  Library->RemoveVariant(doodle);
  EXPECT_FALSE(fs::exists(User + "/Mine/Doodle.xml"));
  EXPECT_EQ(Messages, (std::vector<std::string>{Msg("variant", doodle, 4), Msg("category", Id("Mine"), 3),
                                                Active(Id("Mine"), Id("Scribble"))}));
}

// Removing the active user category deletes its folder and the picture beside it, then activates
// the category before it, Pencils, whose first variant is 2B.
TEST_F(BrushLibraryTest, RemovingACategoryActivatesTheOneBefore) {
  LoadTypical();
  Library->SetActiveCategory(Id("Mine"));
  fs::create_directories(User);
  WriteText(User + "/Mine.jpg", "picture");
  Messages.clear();
  Library->RemoveCategory(Id("Mine"));
  EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"Oils", "Pencils"}));
  EXPECT_FALSE(fs::exists(User + "/Mine"));
  EXPECT_FALSE(fs::exists(User + "/Mine.jpg"));
  EXPECT_EQ(Messages, (std::vector<std::string>{Msg("category", Id("Mine"), 1), Active(Id("Pencils"), Id("2B"))}));
}

// Renaming a user category turns the dot into an underscore, keeps the id, and moves the folder,
// its picture and its definitions; a shipped category keeps its name.
TEST_F(BrushLibraryTest, RenamingAUserCategoryMovesFolderPictureAndDefinitions) {
  LoadTypical();
  WriteText(User + "/Mine.jpg", "picture");
  const auto mine = Library->GetCategory(Id("Mine"));
  mine->SetName("My.Brushes");
  EXPECT_EQ(mine->GetName(), "My_Brushes");
  EXPECT_EQ(mine->Id(), Id("Mine"));
  EXPECT_TRUE(fs::exists(User + "/My_Brushes/Scribble.xml"));
  EXPECT_TRUE(fs::exists(User + "/My_Brushes.jpg"));
  // The variant follows its file, so saving it writes there and nowhere else.
  const auto scribble = Library->GetVariant(Id("Scribble"));
  TPaintCoreBrushSettings s = scribble->GetSettings();
  s.Size_Size = 66;
  scribble->SetSettings(s);
  // SetDefaultVariant writes the live settings into the moved file, where brush-size now reads 66,
  // and the old folder does not come back.
  Library->SetDefaultVariant(Id("Scribble"));
  EXPECT_FALSE(fs::exists(User + "/Mine"));
  EXPECT_NE(ReadText(User + "/My_Brushes/Scribble.xml").find("brush-size=\"66\""), std::string::npos);
  Library->GetCategory(Id("Pencils"))->SetName("Crayons");
  EXPECT_EQ(Library->GetCategory(Id("Pencils"))->GetName(), "Pencils");
}

// A file in the user folder named after a standard category is added to that category, after its
// shipped variants.
TEST_F(BrushLibraryTest, AFileInTheUserFolderOfAStandardCategoryJoinsIt) {
  LoadTypical();
  Def(User + "/Pencils", "Charcoal");
  EXPECT_EQ(Library->AddVariant(User + "/Pencils/Charcoal.xml", std::string("Pencils")), Id("Charcoal"));
  EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"Oils", "Pencils", "Mine"}));
  EXPECT_EQ(VariantNames("Pencils"), (std::vector<std::string>{"2B", "HB", "Charcoal"}));
  // A file elsewhere is not taken.
  Def(Path("Elsewhere"), "Stray");
  // A file outside both folders is refused, and AddVariant returns an empty id.
  EXPECT_EQ(Library->AddVariant(Path("Elsewhere/Stray.xml"), Id("Pencils")), TGUID{});
}

// When the file's id is already taken, a new id is made and written into the file, so reading the
// file back gives the returned id.
TEST_F(BrushLibraryTest, AddingAFileWhoseIdIsTakenGivesItANewOne) {
  LoadTypical();
  Def(User + "/Mine", "Copy", Id("Scribble"));
  const TGUID added = Library->AddVariant(User + "/Mine/Copy.xml", Id("Mine"));
  EXPECT_NE(added, TGUID{});
  EXPECT_NE(added, Id("Scribble"));
  EXPECT_EQ(TBrushVariantXMLReader::ReadIdAndName(User + "/Mine/Copy.xml").first, added);
}

// Copies go into the user category named, made on first use; a second copy with the same name
// becomes N (1) in N_1.xml, and both carry the live size 123.
TEST_F(BrushLibraryTest, CopiesGetUniqueNamesAndFiles) {
  LoadTypical();
  TPaintCoreBrushSettings s = Library->GetVariant(Id("Wet"))->GetSettings();
  s.Size_Size = 123;
  Library->GetVariant(Id("Wet"))->SetSettings(s);
  Messages.clear();
  const TGUID first = Library->AddVariant(Id("Wet"), "N", std::string("Copies"));
  const TGUID second = Library->AddVariant(Id("Wet"), "N", std::string("Copies"));
  EXPECT_EQ(VariantNames("Copies"), (std::vector<std::string>{"N", "N (1)"}));
  EXPECT_TRUE(fs::exists(User + "/Copies/N.xml"));
  EXPECT_TRUE(fs::exists(User + "/Copies/N_1.xml"));
  EXPECT_NE(first, second);
  EXPECT_EQ(Library->GetVariant(second)->GetSettings().Size_Size, 123);
  const TGUID copies = Id("Copies");
  EXPECT_EQ(Messages, (std::vector<std::string>{Msg("category", copies, 4), Msg("category", copies, 2),
                                                Msg("category", copies, 2)}));
}

// Moving the first item up or the last item down changes nothing and sends nothing; Dry one down
// sends a single variant message and swaps it with Wet.
TEST_F(BrushLibraryTest, ArrangingAtTheEndsSendsNothing) {
  LoadTypical();
  Library->ArrangeCategory(Id("Oils"), P::OneUp);
  Library->ArrangeCategory(Id("Mine"), P::OneDown);
  Library->ArrangeVariant(Id("Dry"), P::OneUp);
  Library->ArrangeVariant(Id("Wet"), P::OneDown);
  EXPECT_TRUE(Messages.empty());
  Library->ArrangeVariant(Id("Dry"), P::OneDown);
  EXPECT_EQ(Messages, std::vector<std::string>{Msg("variant", Id("Dry"), 6)});
  EXPECT_EQ(VariantNames("Oils"), (std::vector<std::string>{"Wet", "Dry"}));
}

// Moving a user variant to a new user category makes the category, moves the file, keeps the
// variant active and sends the messages in this order.
TEST_F(BrushLibraryTest, MovingAVariantBetweenUserCategories) {
  LoadTypical();
  Def(User + "/Mine", "Doodle");
  Library->AddVariant(User + "/Mine/Doodle.xml", Id("Mine"));
  Library->SetActiveVariant(Id("Doodle"));
  Messages.clear();
  Library->MoveVariant(Id("Doodle"), std::string("Sketches"));
  const TGUID sketches = Id("Sketches");
  EXPECT_EQ(VariantNames("Sketches"), std::vector<std::string>{"Doodle"});
  EXPECT_TRUE(fs::exists(User + "/Sketches/Doodle.xml"));
  EXPECT_FALSE(fs::exists(User + "/Mine/Doodle.xml"));
  EXPECT_EQ(Library->GetActiveVariant(), Id("Doodle"));
  EXPECT_EQ(Messages,
            (std::vector<std::string>{Msg("category", sketches, 4), Msg("category", Id("Mine"), 3),
                                      Msg("variant", Id("Doodle"), 5), Msg("category", sketches, 2),
                                      Active(sketches, Id("Doodle"))}));
  // The last variant of a category, and shipped variants, stay where they are.
  Messages.clear();
  // Scribble is the last variant of Mine and Wet is shipped, so neither moves.
  Library->MoveVariant(Id("Scribble"), sketches);
  Library->MoveVariant(Id("Wet"), sketches);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(fs::exists(User + "/Mine/Scribble.xml"));
}

// Live settings left in the cache on Release come back on the next start without loading a
// definition, for shipped and user variants alike; restoring reads the definition again.
TEST_F(BrushLibraryTest, TheCacheCarriesLiveStateAndRestoringGoesBackToTheDefinition) {
  Def(Standard + "/Pencils", "HB", {}, 30);
  Def(User + "/Mine", "Scribble", {}, 40);
  const std::string cacheFile = Path("Brush Settings");
  // Initialize names the cache file before loading; Release at the end leaves the live sizes of
  // 500 in it for the next library.
  Library->Initialize(cacheFile);
  Library->LoadBrushes(Standard);
  Library->LoadBrushes(User);
  for (const char* name : {"HB", "Scribble"}) {
    const auto variant = Library->GetVariant(Id(name));
    TPaintCoreBrushSettings s = variant->GetSettings();
    s.Size_Size = 500;
    variant->SetSettings(s);
  }
  Library->Release();

  const int loads = Resources->Loads;
  const auto next = NewLibrary();
  next->Initialize(cacheFile);
  next->LoadBrushes(Standard);
  next->LoadBrushes(User);
  EXPECT_EQ(Resources->Loads, loads);
  // Both variants are decoded from cache records, and Resources->Loads shows no definition was
  // read.
  EXPECT_EQ(next->Cache().RecordsRead(), 2u);
  EXPECT_EQ(next->GetVariant(Id("HB"))->GetSettings().Size_Size, 500);
  EXPECT_EQ(next->GetVariant(Id("Scribble"))->GetSettings().Size_Size, 500);
  // A shipped variant taken from the cache is still read-only.
  EXPECT_TRUE(next->GetVariant(Id("HB"))->IsReadOnly());

  next->SetActiveVariant(Id("HB"));
  Messages.clear();
  // Restoring goes back to the definition's size of 30 and sends three variant messages, numbered
  // 1, 2 and 3.
  next->RestoreDefaultVariant(Id("HB"));
  EXPECT_EQ(next->GetVariant(Id("HB"))->GetSettings().Size_Size, 30);
  EXPECT_EQ(Messages, (std::vector<std::string>{Msg("variant", Id("HB"), 1), Msg("variant", Id("HB"), 2),
                                                Msg("variant", Id("HB"), 3)}));
  // RestoreAllDefaultVariants does the same for every variant, Scribble returning to 40.
  next->RestoreAllDefaultVariants();
  EXPECT_EQ(next->GetVariant(Id("Scribble"))->GetSettings().Size_Size, 40);
}

// An empty file, a seven-byte file that starts with the magic but ends inside the header, and 100
// bytes of 0xFF: each start reads HB from its definition without throwing, and Release leaves a
// cache that loads with one entry.
TEST_F(BrushLibraryTest, AnEmptyOrDamagedCacheFileIsReadFromTheDefinitions) {
  Def(Standard + "/Pencils", "HB", {}, 30);
  for (const std::string& bytes : {std::string(), std::string("BLC\x7E\x08\0\0", 7), std::string(100, '\xFF')}) {
    WriteText(Path("Brush Settings"), bytes);
    const auto library = NewLibrary();
    EXPECT_NO_THROW(library->Initialize(Path("Brush Settings")));
    library->LoadBrushes(Standard);
    EXPECT_EQ(library->GetVariant(Id("HB"))->GetSettings().Size_Size, 30);
    library->Release();
    TBrushLibraryCache rebuilt(Messenger, Resources);
    EXPECT_TRUE(rebuilt.LoadCache(Path("Brush Settings")));
    EXPECT_EQ(rebuilt.Count(), 1u);
  }
}

}  // namespace
}  // namespace velvorin::brush_testing
