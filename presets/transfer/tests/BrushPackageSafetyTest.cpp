// Hostile brush packages: whatever the entry names, types and sizes, nothing is
// written outside the user's Brushes folder, nothing there is replaced or reached
// through a link, and each refusal says why.
#include <gtest/gtest.h>

#include "presets/transfer/ConfinedFolder.h"
#include "presets/transfer/tests/TransferTestSupport.h"

namespace velvorin::transfer_testing {
namespace {

// A minimal brush definition whose variant-name attribute is Name; the importer reports that name
// in its result.
std::string Definition(const std::string& Name) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Velvorin 8.0 Brush Definition -->\r\n"
         "<Velvorin-Brush-Definition>\r\n\t<variant-parameters\r\n\t\tvariant-name=\"" +
         Name + "\">\r\n\t</variant-parameters>\r\n</Velvorin-Brush-Definition>\r\n";
}

// Matches by substring, so a refusal line need only contain the entry name and reason, not equal
// them.
bool Mentions(const std::vector<std::string>& Lines, const std::string& Text) {
  for (const std::string& line : Lines)
    if (line.find(Text) != std::string::npos) return true;
  return false;
}

class BrushPackageSafetyTest : public TransferTest {};

// Slash and backslash both count as separators; an empty, dot or dot-dot part, a leading
// separator, a drive prefix with or without a separator, a control character or an empty name
// makes the name unsafe.
TEST_F(BrushPackageSafetyTest, EntryNamesAreSplitOnBothSeparatorsAndConfined) {
  struct TCase {
    std::string Name;
    bool Safe;
  };
  const std::vector<TCase> cases = {
      {"Cat/x.xml", true},         {"Cat\\x.xml", true},      {"a/b\\x.xml", true},
      {"../x.xml", false},         {"..\\x.xml", false},      {"Cat/../../x.xml", false},
      {"Cat\\..\\..\\x.xml", false}, {"/etc/x.xml", false},     {"\\x.xml", false},
      {"C:\\x.xml", false},        {"C:x.xml", false},        {"Cat//x.xml", false},
      {"Cat/./x.xml", false},      {std::string("Cat/\x01x.xml"), false}, {"", false},
  };
  for (const TCase& c : cases) {
    std::string reason;
    EXPECT_EQ(SplitEntryName(c.Name, reason).has_value(), c.Safe) << c.Name;
    // A reason is given exactly when the name is refused and stays empty when it is accepted.
    EXPECT_EQ(reason.empty(), c.Safe) << c.Name;
  }
}

TEST_F(BrushPackageSafetyTest, TraversalAndAbsoluteNamesInstallNothingOutside) {
  // Seven of the eight entries try to leave the folder through dot-dot parts, a root or a drive;
  // only Good\Fine.xml stays inside.
  WriteZip(File("evil.pbv"), {{"../../evil.xml", Definition("Evil")},
                              {"..\\..\\evil2.xml", Definition("Evil")},
                              {"Cat\\..\\..\\..\\evil3.xml", Definition("Evil")},
                              {"/tmp/evil4.xml", Definition("Evil")},
                              {"\\evil5.xml", Definition("Evil")},
                              {"C:\\evil6.xml", Definition("Evil")},
                              {"../../Mine.jpg", "jpeg"},
                              {"Good\\Fine.xml", Definition("Fine")}});
  const TPresetsImporterResult result = Importer->Import(File("evil.pbv"));
  EXPECT_EQ(result.Brushes, std::vector<std::string>{"\"Fine\" in category \"Good\""});
  // Each bad entry gives its own refusal, the picture included, for seven in all.
  EXPECT_EQ(result.Refused.size(), 7u);
  EXPECT_TRUE(Mentions(result.Refused, "../../evil.xml: a name that leaves its folder"));
  EXPECT_TRUE(Mentions(result.Refused, "/tmp/evil4.xml: an absolute name"));
  EXPECT_TRUE(Mentions(result.Refused, "C:\\evil6.xml: an absolute name"));
  EXPECT_EQ(OutsideBrushes(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists("/tmp/evil4.xml"));
  // The backslash in the one accepted entry becomes a real folder level, Good/Fine.xml.
  EXPECT_EQ(TreeOf(BrushesFolder()), (std::vector<std::string>{"Good", "Good/Fine.xml"}));
}

TEST_F(BrushPackageSafetyTest, LinksAndDevicesAreSkipped) {
  // The third field gives the entry's file type, making the first and third entries symbolic links
  // and the second a FIFO; only the regular file is installed.
  WriteZip(File("links.pbv"), {{"Cat\\link.xml", "/etc/passwd", S_IFLNK},
                               {"Cat\\fifo.xml", "", S_IFIFO},
                               {"top.jpg", "/etc", S_IFLNK},
                               {"Cat\\real.xml", Definition("Real")}});
  const TPresetsImporterResult result = Importer->Import(File("links.pbv"));
  EXPECT_EQ(result.BrushesCount(), 1);
  EXPECT_EQ(result.Refused.size(), 3u);
  EXPECT_TRUE(Mentions(result.Refused, "Cat\\link.xml: a link or device is not installed"));
  // No path in the installed tree may be a link.
  for (const std::string& path : TreeOf(BrushesFolder())) EXPECT_FALSE(fs::is_symlink(BrushesFolder() / path));
  EXPECT_EQ(OutsideBrushes(), std::vector<std::string>{});
}

TEST_F(BrushPackageSafetyTest, LinksPlantedInTheBrushesFolderAreNotFollowed) {
  // The folder the planted links point to; it must stay empty.
  const fs::path outside = Root / "outside";
  fs::create_directories(outside);
  fs::create_directories(BrushesFolder());
  // A category folder that is a link to elsewhere, and a file name that is a link.
  fs::create_directory_symlink(outside, BrushesFolder() / "Cat");
  // The link points at a file that does not exist yet, so a write that followed it would create
  // that file outside.
  fs::create_symlink(outside / "victim.jpg", BrushesFolder() / "Top.jpg");
  WriteZip(File("planted.pbv"), {{"Top.jpg", "jpeg"}, {"Cat\\x.xml", Definition("X")}});
  const TPresetsImporterResult result = Importer->Import(File("planted.pbv"));
  // Neither entry is installed, and the definition's refusal names its linked category folder.
  EXPECT_TRUE(result.IsEmpty());
  EXPECT_TRUE(Mentions(result.Refused, "Cat\\x.xml: the folder is a link or not a folder"));
  EXPECT_TRUE(TreeOf(outside).empty());
}

TEST_F(BrushPackageSafetyTest, ExistingFilesAreNeverReplaced) {
  // An existing picture and definition under the same names as the package's entries.
  fs::create_directories(BrushesFolder() / "Cat");
  testing::WriteBytes((BrushesFolder() / "Cat.jpg").string(), {1, 2, 3});
  testing::WriteBytes((BrushesFolder() / "Cat" / "x.xml").string(), {4, 5, 6});
  WriteZip(File("again.pbv"), {{"Cat.jpg", "new"}, {"Cat\\x.xml", Definition("X")}});
  EXPECT_EQ(Importer->Import(File("again.pbv")).BrushesCount(), 1);
  EXPECT_EQ(testing::FileBytes((BrushesFolder() / "Cat.jpg").string()), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(testing::FileBytes((BrushesFolder() / "Cat" / "x.xml").string()), (std::vector<uint8_t>{4, 5, 6}));
  // The clashing definition is written beside the old one with a _1 suffix instead of over it.
  EXPECT_TRUE(fs::exists(BrushesFolder() / "Cat" / "x_1.xml"));
}

TEST_F(BrushPackageSafetyTest, ZipBombsAreRefusedBeforeTheyUnpack) {
  // One entry far over the entry cap; it deflates to a few hundred kilobytes.
  WriteZip(File("bomb.pbv"), {{"Cat\\bomb.xml", std::string(MaxPackageEntryBytes + 1, '\0')},
                              {"Cat\\ok.xml", Definition("Ok")}});
  // The oversized entry is refused on its own; the small entry in the same package still installs.
  const TPresetsImporterResult one = Importer->Import(File("bomb.pbv"));
  EXPECT_EQ(one.BrushesCount(), 1);
  EXPECT_TRUE(Mentions(one.Refused, "Cat\\bomb.xml: an entry larger than 64 MiB"));
  EXPECT_FALSE(fs::exists(BrushesFolder() / "Cat" / "bomb.xml"));

}

TEST_F(BrushPackageSafetyTest, PackagesOverTheTotalCapAreRefusedWhole) {
  // Entries each under the cap that together unpack to more than the package's cap
  // (small caps here, so the test stays light).
  const TPackageLimits limits{100, 1 << 20, 2 << 20};
  // Each block is 1 << 20 bytes, exactly the entry cap, and three of them make 3 MiB, over the 2
  // << 20 total cap.
  const std::string block(1 << 20, 'a');
  WriteZip(File("total.pbv"), {{"Cat\\a.xml", block}, {"Cat\\b.xml", block}, {"Cat\\c.xml", block}});
  TPBVFile package;
  // The total is checked while opening, so OpenForReading throws and nothing is unpacked.
  try {
    package.OpenForReading(File("total.pbv"), limits);
    ADD_FAILURE() << "a package over the total cap was opened";
  } catch (const EPresetsImportError& e) {
    EXPECT_STREQ(e.what(), "The package unpacks to more than 2 MiB");
  }
  // A failed open leaves the package closed.
  EXPECT_FALSE(package.IsOpen());
  // An entry over the entry cap is not read at all.
  ASSERT_TRUE(package.OpenForReading(File("total.pbv"), TPackageLimits{100, 1 << 19, 8 << 20}));
  EXPECT_THROW(package.Read(0), EPresetsImportError);
}

// Too many entries make Import throw instead of returning refusals, and nothing is written.
TEST_F(BrushPackageSafetyTest, AHundredThousandEntriesAreRefusedWhole) {
  std::vector<TZipEntry> entries;
  entries.reserve(100000);
  // Every entry is empty, so only the count can trip a limit.
  for (int i = 0; i < 100000; ++i) entries.push_back({"C\\" + std::to_string(i) + ".xml", {}, 0, true});
  WriteZip(File("many.pbv"), entries);
  try {
    Importer->Import(File("many.pbv"));
    ADD_FAILURE() << "a package of 100000 entries was read";
  } catch (const EPresetsImportError& e) {
    EXPECT_STREQ(e.what(), "The package holds more than 10000 entries");
  }
  EXPECT_TRUE(TreeOf(BrushesFolder()).empty());
}

TEST_F(BrushPackageSafetyTest, NotAZipAndMissingFilesGiveEmptyResults) {
  // Five bytes of text, not a zip archive.
  testing::WriteBytes(File("text.pbv"), {'h', 'e', 'l', 'l', 'o'});
  // Neither a file that is not a zip nor a missing file throws; both give an empty result.
  EXPECT_TRUE(Importer->Import(File("text.pbv")).IsEmpty());
  EXPECT_TRUE(Importer->Import(File("missing.pbv")).IsEmpty());
}

TEST_F(BrushPackageSafetyTest, NestedFoldersAndDotsBecomeUnderscoresInTheCategory) {
  // Separators inside the category path and dots in a folder name both become underscores, while
  // the file name keeps its dot.
  WriteZip(File("nested.pbv"), {{"a/b\\x.xml", Definition("X")}, {"my.set\\y.xml", Definition("Y")}});
  const TPresetsImporterResult result = Importer->Import(File("nested.pbv"));
  EXPECT_EQ(result.Brushes, (std::vector<std::string>{"\"X\" in category \"a_b\"", "\"Y\" in category \"my_set\""}));
  EXPECT_TRUE(fs::exists(BrushesFolder() / "a_b" / "x.xml"));
  EXPECT_TRUE(fs::exists(BrushesFolder() / "my_set" / "y.xml"));
}

}  // namespace
}  // namespace velvorin::transfer_testing
