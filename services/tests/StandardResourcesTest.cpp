/*
 * Checks TStandardResources, which serves files under a Standard folder from an encrypted
 * Resources.dat container and falls back to loose files on disk. SetUp builds a private tree with
 * disk files and a container whose keys use backslashes, then calls Initialize on the folder. Each
 * test asks by full disk path. Both sources hold loose.txt with different contents, which shows
 * which source wins.
 */
#include "services/StandardResources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velvorin {
namespace {

namespace fs = std::filesystem;

// Copies the stream's whole buffer into a string; callers pass the stream returned by Load,
// dereferenced.
std::string ReadAll(std::istream& Stream) {
  std::stringstream text;
  text << Stream.rdbuf();
  return text.str();
}

class StandardResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test processes in separate folders, and remove_all clears
    // whatever an aborted earlier run left there.
    FRoot = fs::temp_directory_path().string() + "/standard-" + std::to_string(::getpid());
    FStandard = FRoot + "/Standard";
    fs::remove_all(FRoot);
    for (const char* folder : {"Papers", "Gradients", "Empty/Inner"})
      fs::create_directories(FStandard + "/" + folder);
    Disk("Papers/Disk.pap", "disk paper");
    // g2 is written before g1, so the name order checked in the disk listing is not just creation
    // order.
    Disk("Gradients/g2.grd", "g2");
    Disk("Gradients/g1.grd", "g1");
    Disk("loose.txt", "loose on disk");
    TResourcesStorage storage;
    ASSERT_TRUE(storage.Open(FStandard + "/Resources.dat", TResourcesStorage::TOpenMode::Create));
    for (const auto& [name, content] : std::vector<std::pair<std::string, std::string>>{
             {"Papers\\Rough.pap", "rough"},
             {"Papers\\Canvas.pap", "canvas"},
             {"Papers\\readme.txt", "text"},
             {"Brushes\\Pencils\\HB.xml", "hb"},
             {"Brushes\\Oils\\Flat.xml", "flat"},
             {"Brushes\\Oils\\Round.xml", "round"},
             {"A\\B\\C\\deep.txt", "deep"},
             {"loose.txt", "loose in container"}}) {
      std::istringstream input(content);
      ASSERT_TRUE(storage.AddFile(name, input, {TResourcesStorageFileAttribute::InfoEncrypted,
                                                TResourcesStorageFileAttribute::ContentEncrypted}));
    }
    // Close comes before Initialize, which opens this same Resources.dat.
    storage.Close();
    FResources.Initialize(FStandard);
  }
  void TearDown() override { fs::remove_all(FRoot); }
  void Disk(const std::string& Name, const std::string& Content) {
    std::ofstream(FStandard + "/" + Name, std::ios::binary) << Content;
  }
  std::string S(const std::string& Relative) { return FStandard + "/" + Relative; }

  std::string FRoot, FStandard;
  TStandardResources FResources;
};

TEST_F(StandardResourcesTest, KeysAreRelativeToTheStandardFolderWhateverTheCase) {
  // A path under the Standard folder becomes its relative key with backslashes. The prefix match
  // ignores case, as the upper-cased root shows, and a path outside the folder comes back
  // unchanged.
  EXPECT_EQ(FResources.Key(S("Brushes/Oils/Flat.xml")), "Brushes\\Oils\\Flat.xml");
  std::string upper = FStandard;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(FResources.Key(upper + "/Papers/Rough.pap"), "Papers\\Rough.pap");
  EXPECT_EQ(FResources.Key("/elsewhere/Papers/Rough.pap"), "/elsewhere/Papers/Rough.pap");
}

TEST_F(StandardResourcesTest, FilesComeFromTheContainerFirstAndTheDiskSecond) {
  EXPECT_TRUE(FResources.Exists(S("Papers/Rough.pap")));
  EXPECT_TRUE(FResources.Exists(S("Papers/Disk.pap")));
  EXPECT_FALSE(FResources.Exists(S("Papers/None.pap")));
  EXPECT_EQ(ReadAll(*FResources.Load(S("Brushes/Oils/Round.xml"))), "round");
  // loose.txt exists in both sources, and the container's content is the one returned.
  EXPECT_EQ(ReadAll(*FResources.Load(S("loose.txt"))), "loose in container");
  EXPECT_EQ(ReadAll(*FResources.Load(S("Papers/Disk.pap"))), "disk paper");
  EXPECT_EQ(FResources.Load(S("Papers/None.pap")), nullptr);

  // A folder the container knows lists only the container's files, sorted.
  EXPECT_EQ(FResources.GetFiles(S("Papers"), "*.PAP"),
            (std::vector<std::string>{S("Papers/Canvas.pap"), S("Papers/Rough.pap")}));
  // An unknown folder falls back to the disk, listed in name order as well.
  EXPECT_EQ(FResources.GetFiles(S("Gradients"), "*.grd"), (std::vector<std::string>{S("Gradients/g1.grd"), S("Gradients/g2.grd")}));
  // A folder that neither source holds yields an empty list, not an error. In the Papers listing
  // above, "*.PAP" matched lowercase names, readme.txt was filtered out and the disk-only Disk.pap
  // was left out.
  EXPECT_TRUE(FResources.GetFiles(S("Nowhere"), "*").empty());
  // At the root, the container's loose.txt and the disk's copy give a single entry.
  EXPECT_EQ(FResources.GetFiles(FStandard, "*.txt"), std::vector<std::string>{S("loose.txt")});
}

TEST_F(StandardResourcesTest, FoldersAreThoseThatHoldFiles) {
  // A folder is listed when the container has a file directly inside it; Oils precedes Pencils by
  // name.
  EXPECT_EQ(FResources.GetFolders(S("Brushes")),
            (std::vector<std::string>{S("Brushes/Oils"), S("Brushes/Pencils")}));
  EXPECT_EQ(FResources.GetFolders(S("A/B")), std::vector<std::string>{S("A/B/C")});
  // B holds no file of its own, so A lists no sub-folder (and A is not on disk).
  EXPECT_TRUE(FResources.GetFolders(S("A")).empty());
  // The container does not know Empty, so its disk sub-folder is listed even though that
  // sub-folder holds nothing.
  EXPECT_EQ(FResources.GetFolders(S("Empty")), std::vector<std::string>{S("Empty/Inner")});
}

TEST_F(StandardResourcesTest, CopiesOnlyToPlacesOutsideTheStandardFolder) {
  const std::string target = FRoot + "/user/Rough.pap";
  fs::create_directories(FRoot + "/user");
  EXPECT_TRUE(FResources.Copy(S("Papers/Rough.pap"), target));
  std::ifstream copied(target, std::ios::binary);
  EXPECT_EQ(ReadAll(copied), "rough");
  // A target inside the Standard folder is refused and nothing is written there. A missing source
  // returns false, while a missing target folder throws.
  EXPECT_FALSE(FResources.Copy(S("Papers/Rough.pap"), S("Papers/Copy.pap")));
  EXPECT_FALSE(fs::exists(S("Papers/Copy.pap")));
  EXPECT_FALSE(FResources.Copy(S("Papers/None.pap"), FRoot + "/user/None.pap"));
  EXPECT_THROW(FResources.Copy(S("Papers/Rough.pap"), FRoot + "/missing/folder/x.pap"), std::runtime_error);

  // After Release, the container's files stop existing, but disk files are still found.
  FResources.Release();  // the disk stays
  EXPECT_FALSE(FResources.Exists(S("Papers/Rough.pap")));
  EXPECT_TRUE(FResources.Exists(S("Papers/Disk.pap")));
}

}  // namespace
}  // namespace velvorin
