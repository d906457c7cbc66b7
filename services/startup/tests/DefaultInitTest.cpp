// The start-up step DefaultInit with the real presets migrator and preview cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Folders.h"
#include "presets/previews/BitmapCache.h"
#include "presets/transfer/PresetsMigrator.h"
#include "services/ApplicationFolders.h"
#include "services/Preferences.h"
#include "services/startup/DefaultInit.h"
#include "services/tests/PrivateFolders.h"
#include "services/tests/StartupFakes.h"
#include "testing/ScriptedUpdater.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;
using namespace velvorin::testing;

// An IStandardResources that offers nothing: it has no files, folders or streams, and every Exists
// and Copy fails. It only records the path passed to Initialize.
class TNoResources : public IStandardResources {
 public:
  void Initialize(const std::string& Path) override { this->Path = Path; }
  void Release() override {}
  std::vector<std::string> GetFiles(const std::string&, const std::string&) override { return {}; }
  std::vector<std::string> GetFolders(const std::string&) override { return {}; }
  bool Exists(const std::string&) override { return false; }
  std::unique_ptr<std::istream> Load(const std::string&) override { return nullptr; }
  bool Copy(const std::string&, const std::string&) override { return false; }
  std::string Path;
};

TEST(DefaultInitTest, MigratesThenOpensThePreviewCache) {
  // It empties and migrates the user data folder, which the other steps' tests use.
  TPrivateFolders folders;
  // The 7.0 folder holds a colour set and a nested paper. The current folder and the preview cache
  // are removed, so anything found afterwards came from this run.
  const fs::path current = GetUserDataFolder();
  const fs::path old = fs::path(UserDataHome()) / "Velvorin Painter" / "7.0";
  fs::remove_all(current);
  fs::remove_all(old);
  fs::remove(GetPreviewCacheFolder());
  fs::create_directories(GetLocalCacheFolder());
  fs::create_directories(old / "Papers");
  std::ofstream(old / "Color Set.aco") << "old colours";
  std::ofstream(old / "Papers" / "Rough.pap") << "rough";

  auto preferences = std::make_shared<TPreferences>();
  auto errors = std::make_shared<TRecordingErrorHandler>();
  auto resources = std::make_shared<TNoResources>();
  auto updater = std::make_shared<testing::TScriptedUpdater>();
  auto cache = std::make_shared<TBitmapCache>();
  // The migrator shares the preferences object with the step.
  TStartupShutdownDefaultInitTask step(std::make_shared<TRecordingMessenger>(), errors, preferences,
                                       std::make_shared<TPresetsMigrator>(preferences), resources, updater, cache);
  step.Execute();

  // Nothing reached the error handler, so no exception left the step's body.
  EXPECT_TRUE(errors->Calls.empty());
  // Both the nested paper and the top-level file were carried into the current folder.
  EXPECT_TRUE(fs::exists(current / "Papers" / "Rough.pap"));
  EXPECT_TRUE(fs::exists(current / "Color Set.aco"));
  // The preview cache is a file, measured in bytes, rather than a folder.
  EXPECT_EQ(fs::file_size(GetPreviewCacheFolder()), 8u);
  EXPECT_EQ(resources->Path, GetStandardFolder());
  EXPECT_TRUE(updater->Initialized);
  const TBitmapSurface preview(4, 4);
  // The cache accepts a preview after the step has run.
  EXPECT_TRUE(cache->Add(TBitmapCacheGroup::Paper, TGUID{}, &preview));
  // Only the old folder is removed afterwards; the migrated current folder is left in place.
  fs::remove_all(old);
}

}  // namespace
}  // namespace velvorin
