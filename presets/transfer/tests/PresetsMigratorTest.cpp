// The presets migrator against fake application-data folders: which older version
// is found, what is copied and what is left alone, and failures that must leave the
// user's files as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/Folders.h"
#include "presets/transfer/PresetsMigrator.h"
#include "services/Preferences.h"
#include "services/tests/StartupFakes.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;
using V = TVelvorinVersion;
using velvorin::testing::TLogCapture;

// Creates the parent folders first, then writes Text in binary so line ends stay as given.
void Put(const fs::path& File, const std::string& Text) {
  fs::create_directories(File.parent_path());
  std::ofstream(File, std::ios::binary) << Text;
}
// Reads the whole file as raw bytes into one string.
std::string Text(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Every file below folder with its content, names relative to folder.
std::map<std::string, std::string> Tree(const fs::path& Folder) {
  std::map<std::string, std::string> files;
  // A missing folder gives an empty map, so trees can be compared before anything is copied.
  if (!fs::exists(Folder)) return files;
  // Folders map to "/", so an empty folder still shows in the tree and differs from a missing one.
  for (const auto& e : fs::recursive_directory_iterator(Folder))
    files[fs::relative(e.path(), Folder).string()] = e.is_regular_file() ? Text(e.path()) : "/";
  return files;
}

// Fails when it is asked to copy a file of the given name.
class TFailingMigrator : public TPresetsMigrator {
 public:
  using TPresetsMigrator::TPresetsMigrator;
  // Name of the file whose copy fails; while it is empty no copied file name matches it and every
  // copy goes through.
  std::string FailOn;

 protected:
  // Throws before any byte is written, as a full disk would, so the migrator's handling of a
  // failed copy can be checked.
  void CopyFileContents(const std::string& Source, const std::string& Target) override {
    if (ExtractFileName(Source) == FailOn) throw std::runtime_error("disk full");
    TPresetsMigrator::CopyFileContents(Source, Target);
  }
};

class PresetsMigratorTest : public ::testing::Test {
 protected:
  // Each process gets its own root under TMPDIR, or /tmp when that is unset or empty, and
  // leftovers of an earlier run are removed first.
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    Root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("migrate-" + std::to_string(::getpid()));
    fs::remove_all(Root);
    Roaming = Root / "roaming";
    Local = Root / "local";
    fs::create_directories(Roaming);
    fs::create_directories(Local);
  }
  void TearDown() override { fs::remove_all(Root); }

  fs::path Old(V Version) const { return Roaming / VersionFolder(Version); }
  // The current version's folder, All80; older versions sit beside it under Roaming.
  fs::path Current() const { return Roaming / VersionFolder(V::All80); }
  // An older user folder with presets of every kind.
  void MakeOldFolder(V Version) {
    // Session.xml and Preferences.xml are present but must not be copied, and both Imagestamp and
    // Imagestamps exist to show which one wins.
    const fs::path old = Old(Version);
    Put(old / "Session.xml", "session");
    Put(old / "Color Set.aco", "colours");
    Put(old / "Brushes" / "Oils" / "Round.xml", "round");
    Put(old / "Brushes" / "Oils.jpg", "picture");
    Put(old / "Captured" / "Custom Captured.cbr", "captured");
    Put(old / "Gradients" / "Sunset.grd", "sunset");
    Put(old / "Imagestamp" / "Leaves.ims", "old leaves");
    Put(old / "Imagestamps" / "Stones.ims", "stones");
    Put(old / "Papers" / "Rough.pap", "rough");
    Put(old / "Preferences.xml", "not copied");
  }
  // Each call gives a fresh migrator with its own preferences, the MigratePresets switch set from
  // Migrate.
  TFailingMigrator Migrator(bool Migrate = true) {
    auto preferences = std::make_shared<TPreferences>();
    preferences->SetValue(TPreferencesEntry::MigratePresets, Migrate);
    return TFailingMigrator(preferences, Roaming.string(), Local.string());
  }

  fs::path Root, Roaming, Local;
};

TEST_F(PresetsMigratorTest, FolderNames) {
  // No version means an empty folder name.
  EXPECT_EQ(VersionFolder(V::None), "");
  EXPECT_EQ(VersionFolder(V::V10), "Velvorin/1.0");
  EXPECT_EQ(VersionFolder(V::Studio20), "Velvorin Studio/2.0");
  EXPECT_EQ(VersionFolder(V::Studio70), "Velvorin Studio/7.0");
  EXPECT_EQ(VersionFolder(V::Painter10), "Velvorin Painter/1.0");
  EXPECT_EQ(VersionFolder(V::Painter31), "Velvorin Painter/3.1");
  EXPECT_EQ(VersionFolder(V::Painter70), "Velvorin Painter/7.0");
  EXPECT_EQ(VersionFolder(V::All80), "Velvorin/8.0");
}

TEST_F(PresetsMigratorTest, FindsTheNewestVersionWithAMarker) {
  // With no folders at all nothing is found.
  EXPECT_EQ(Migrator().FindInstalledVersion(), V::None);
  Put(Old(V::Studio31) / "Color Set.aco", "x");
  EXPECT_EQ(Migrator().FindInstalledVersion(), V::Studio31);
  // A Studio70 marker makes that version newer than Studio31.
  Put(Old(V::Studio70) / "Brush Settings", "x");
  EXPECT_EQ(Migrator().FindInstalledVersion(), V::Studio70);
  // The second edition's 7.0 is tested before the first edition's.
  Put(Local / VersionFolder(V::Painter70) / "Plugin Cache", "x");
  EXPECT_EQ(Migrator().FindInstalledVersion(), V::Painter70);
  // A marker under Local counts as well; the current version's own Preferences.xml there makes it
  // the installed version.
  Put(Local / VersionFolder(V::All80) / "Preferences.xml", "x");
  EXPECT_EQ(Migrator().FindInstalledVersion(), V::All80);
}

TEST_F(PresetsMigratorTest, FoldersNamedLikeMarkersAreNoMarkers) {
  // A folder named like a marker is not enough; only a file counts.
  fs::create_directories(Old(V::Painter40) / "Brush Settings");
  EXPECT_EQ(Migrator().FindInstalledVersion(), V::None);
  // Painter40 is found by a Plug-In Cache file in its roaming folder.
  Put(Old(V::Painter40) / "Plug-In Cache", "x");
  EXPECT_EQ(Migrator().FindInstalledVersion(), V::Painter40);
}

TEST_F(PresetsMigratorTest, CopiesThePresetsOnce) {
  MakeOldFolder(V::Painter60);
  TLogCapture log;
  auto migrator = Migrator();
  EXPECT_TRUE(migrator.Migrate());
  // Only preset files and folders and the colour set are copied; Session.xml and Preferences.xml
  // stay behind, and Stones.ims is dropped because the singular folder is the one copied into
  // Imagestamps.
  const std::map<std::string, std::string> expected = {
      {"Color Set.aco", "colours"},  {"Brushes", "/"},
      {"Brushes/Oils", "/"},         {"Brushes/Oils/Round.xml", "round"},
      {"Brushes/Oils.jpg", "picture"}, {"Captured", "/"},
      {"Captured/Custom Captured.cbr", "captured"}, {"Gradients", "/"},
      {"Gradients/Sunset.grd", "sunset"}, {"Imagestamps", "/"},
      {"Imagestamps/Leaves.ims", "old leaves"},  // the old singular folder wins
      {"Papers", "/"},               {"Papers/Rough.pap", "rough"}};
  EXPECT_EQ(Tree(Current()), expected);
  EXPECT_TRUE(log.Contains("INF {TPresetsMigrator} Current: All80"));
  EXPECT_TRUE(log.Contains("INF {TPresetsMigrator} Installed: Painter60"));
  EXPECT_TRUE(log.Contains("INF {TPresetsMigrator} Migrating presets from Painter60"));
  EXPECT_TRUE(log.Contains("Copying folder " + (Old(V::Painter60) / "Brushes").string() + " to " +
                           (Current() / "Brushes").string()));
  EXPECT_TRUE(log.Contains("Copying file " + (Old(V::Painter60) / "Color Set.aco").string()));

  // The current version's own files end it, even when the copies are gone.
  Put(Current() / "Session.xml", "new session");
  fs::remove_all(Current() / "Brushes");
  EXPECT_FALSE(migrator.Migrate());
  EXPECT_FALSE(fs::exists(Current() / "Brushes"));
}

TEST_F(PresetsMigratorTest, ExistingPresetsAreNeverTouched) {
  MakeOldFolder(V::V10);
  // The current version already has its own Brushes and Gradients folders; they are kept as they
  // are with nothing merged in, while Papers, absent here, is still copied.
  Put(Current() / "Brushes" / "Mine.xml", "mine");
  Put(Current() / "Gradients" / "Mine.grd", "my gradient");
  EXPECT_TRUE(Migrator().Migrate());
  EXPECT_EQ(Tree(Current() / "Brushes"), (std::map<std::string, std::string>{{"Mine.xml", "mine"}}));
  EXPECT_EQ(Tree(Current() / "Gradients"), (std::map<std::string, std::string>{{"Mine.grd", "my gradient"}}));
  EXPECT_EQ(Text(Current() / "Papers" / "Rough.pap"), "rough");
}

TEST_F(PresetsMigratorTest, SwitchedOffDoesNothing) {
  // With the switch off the migrator writes no log line at all, not even the versions it would
  // have found.
  MakeOldFolder(V::Studio50);
  TLogCapture log;
  EXPECT_FALSE(Migrator(false).Migrate());
  EXPECT_FALSE(fs::exists(Current()));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PresetsMigratorTest, NothingToMigrate) {
  // Without an older folder the search is logged as None and no current folder is created.
  TLogCapture log;
  EXPECT_FALSE(Migrator().Migrate());
  EXPECT_TRUE(log.Contains("Installed: None"));
  EXPECT_FALSE(fs::exists(Current()));
}

TEST_F(PresetsMigratorTest, FailureLeavesNothingHalfMade) {
  MakeOldFolder(V::Painter20);
  // A Papers folder of the user's own in the current version, which the failed run must leave in
  // place.
  Put(Current() / "Papers" / "Mine.pap", "mine");
  const auto oldBefore = Tree(Old(V::Painter20));
  TLogCapture log;
  auto migrator = Migrator();
  migrator.FailOn = "Round.xml";  // deep inside the first item
  EXPECT_FALSE(migrator.Migrate());
  EXPECT_TRUE(log.Contains("ERR {TPresetsMigrator} Failed to migrate presets"));
  // The failed folder is not there at all and the colour set, the current version's
  // marker, was not copied, so the next start migrates again; the old folder and the
  // user's own files are unchanged.
  EXPECT_EQ(Tree(Current()), (std::map<std::string, std::string>{{"Papers", "/"}, {"Papers/Mine.pap", "mine"}}));
  EXPECT_EQ(Tree(Old(V::Painter20)), oldBefore);

  migrator.FailOn.clear();
  // Since the marker was not copied, the old version is still found on the next run.
  EXPECT_EQ(migrator.FindInstalledVersion(), V::Painter20);
  // The second run copies everything, and the user's own paper is still kept.
  EXPECT_TRUE(migrator.Migrate());
  EXPECT_EQ(Text(Current() / "Color Set.aco"), "colours");
  EXPECT_EQ(Text(Current() / "Brushes" / "Oils" / "Round.xml"), "round");
  EXPECT_EQ(Text(Current() / "Papers" / "Mine.pap"), "mine");
  // rfind at position 0 tests for the prefix, so no entry named like a .migrating- temporary may
  // remain.
  for (const auto& e : fs::directory_iterator(Current()))
    EXPECT_NE(e.path().filename().string().rfind(".migrating-", 0), 0u) << e.path();
}

TEST_F(PresetsMigratorTest, FailedFileCopyLeavesNoTemporaryFile) {
  // The colour set is a single file copied on its own, not inside a folder.
  MakeOldFolder(V::Studio40);
  auto migrator = Migrator();
  migrator.FailOn = "Color Set.aco";
  EXPECT_FALSE(migrator.Migrate());
  // The failed file leaves neither its target nor a temporary copy.
  EXPECT_FALSE(fs::exists(Current() / "Color Set.aco"));
  for (const auto& e : fs::directory_iterator(Current()))
    EXPECT_NE(e.path().filename().string().rfind(".migrating-", 0), 0u) << e.path();
}

TEST_F(PresetsMigratorTest, LinksAreNotFollowed) {
  MakeOldFolder(V::Studio20);
  Put(Root / "elsewhere" / "secret.txt", "secret");
  // A folder link and a file link in the old Gradients folder both point outside it; the copy must
  // hold only the real gradient file.
  fs::create_directory_symlink(Root / "elsewhere", Old(V::Studio20) / "Gradients" / "link");
  fs::create_symlink(Root / "elsewhere" / "secret.txt", Old(V::Studio20) / "Gradients" / "file-link");
  EXPECT_TRUE(Migrator().Migrate());
  EXPECT_EQ(Tree(Current() / "Gradients"), (std::map<std::string, std::string>{{"Sunset.grd", "sunset"}}));
}

}  // namespace
}  // namespace velvorin
