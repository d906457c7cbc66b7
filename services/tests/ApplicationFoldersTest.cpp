/*
 * Checks the application-folder helpers. Covered are splitting the build constant into a date and
 * a version, reading numeric version parts, and the folder paths derived once
 * InitializeApplicationFolders has read the environment. Paths are checked after
 * InitializeApplicationFolders runs, which is why each test calls it after setting its
 * environment. The last test shows that each test process has its own program folder apart from
 * the build output folder.
 */
#include "services/ApplicationFolders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/tests/EnvOverride.h"

namespace velvorin {
namespace {

TEST(BuildConstant, SplitsIntoDateAndVersion) {
  // Text before the dash is the date and text after it the version; without a dash the version
  // comes back empty.
  const TBuildInfo info = SplitBuildConstant("240309-7.3.1.0");
  EXPECT_EQ(info.Date, "240309");
  EXPECT_EQ(info.Version, "7.3.1.0");
  EXPECT_EQ(BuildDateText(info.Date), "2024/3/9");  // no leading zeros
  EXPECT_EQ(BuildDateText("2x1231"), "2000/12/31");  // bad digits count 0
  // Even an empty date still formats, giving year 2000 and zero for month and day.
  EXPECT_EQ(BuildDateText(""), "2000/0/0");
  EXPECT_EQ(SplitBuildConstant("nodash").Version, "");
}

TEST(BuildConstant, VersionParts) {
  struct Case {
    const char* version;
    int n;
    int32_t part;
  } cases[] = {{"8.0.0.0", 1, 8}, {"8.0.0.0", 2, 0}, {"7.3.1.0", 2, 3}, {"7.3.1.0", 3, 1},
               {"7.x.1", 2, 0},   {"7", 2, 0},      {"", 1, 0},        {"12.4", 1, 12}};
  for (const auto& c : cases) EXPECT_EQ(VersionPart(c.version, c.n), c.part) << c.version << " " << c.n;
  // Every 7.x release shares the user data of 7.0.
  EXPECT_EQ(VersionFolderName("7.3.1.0"), "7.0");
  // The folder name keeps only the major number followed by .0, so minor and later parts never
  // change it.
  EXPECT_EQ(VersionFolderName("7.0.0.0"), "7.0");
}

TEST(ApplicationVersion, IsEightZeroZero) {
  // The running build must report version 8.0.0.0. GetBuildDate must equal the year, month and day
  // fields joined by slashes without padding.
  InitializeApplicationFolders();
  EXPECT_EQ(GetVersion(), "8.0.0.0");
  EXPECT_EQ(GetMajorVersion(), 8);
  EXPECT_EQ(GetMinorVersion(), 0);
  EXPECT_EQ(GetReleaseVersion(), 0);
  EXPECT_EQ(GetMajorMinorVersion(), "8.0");
  EXPECT_EQ(GetVersionFolderName(), "8.0");
  EXPECT_GE(GetBuildYear(), 2024);
  EXPECT_GE(GetBuildMonth(), 1);
  EXPECT_LE(GetBuildMonth(), 12);
  EXPECT_EQ(GetBuildDate(), Format("%d/%d/%d", GetBuildYear(), GetBuildMonth(), GetBuildDay()));
}

TEST(ApplicationFolders, RootsFollowTheXdgFolders) {
  TEnvOverride data("XDG_DATA_HOME", "/x/data");
  TEnvOverride cache("XDG_CACHE_HOME", "/x/cache");
  // The trailing slash on the state root must not produce a double slash in the result.
  TEnvOverride state("XDG_STATE_HOME", "/x/state/");
  InitializeApplicationFolders();
  // Each root gets the application subfolder and then the major.minor folder. User files sit under
  // the data root and caches under the cache root.
  EXPECT_EQ(GetUserDataFolder(), "/x/data/Velvorin/8.0");
  EXPECT_EQ(GetLocalCacheFolder(), "/x/cache/Velvorin/8.0");
  EXPECT_EQ(GetSharedDataFolder(), "/x/state/Velvorin/8.0");
  EXPECT_EQ(GetPreferencesFileName(), "/x/data/Velvorin/8.0/Preferences.xml");
  EXPECT_EQ(GetSessionFileName(), "/x/data/Velvorin/8.0/Session.xml");
  EXPECT_EQ(GetLogsFolder(), "/x/data/Velvorin/8.0/Logs");
  EXPECT_EQ(GetCustomCapturedFileName(), "/x/data/Velvorin/8.0/Captured/Custom Captured.cbr");
  EXPECT_EQ(GetCustomGradientFileName(), "/x/data/Velvorin/8.0/Gradients/Custom Gradient.grd");
  EXPECT_EQ(GetKeyboardShortcutsFileName(), "/x/data/Velvorin/8.0/Keyboard Shortcuts.vks");
  EXPECT_EQ(GetFontsCacheFolder(), "/x/cache/Velvorin/8.0/Fonts Cache");
  EXPECT_EQ(GetPluginCacheFolder(), "/x/cache/Velvorin/8.0/Plugin Cache");
  InitializeApplicationFolders();  // leave the roots of the test environment behind
}

TEST(ApplicationFolders, ProgramFolderHoldsTheStandardFilesAndLibraries) {
  InitializeApplicationFolders();
  const std::string exe = ExecutableFile();
  const std::string own = ProgramFolder();
  // An empty program folder makes GetProgramFolder fall back to the executable's directory.
  // Restoring the earlier value makes it return that value again.
  SetProgramFolder({});
  EXPECT_EQ(GetProgramFolder(), ExtractFileDir(exe));
  SetProgramFolder(own);
  const std::string folder = GetProgramFolder();
  EXPECT_EQ(folder, own);
  EXPECT_EQ(GetProgramFileName(), ExtractFileName(exe));
  // All program files are placed under GetProgramFolder, with standard resources under its
  // Standard subfolder.
  EXPECT_EQ(GetUpdateLibraryFileName(), folder + "/Update.so");
  EXPECT_EQ(GetFilterPluginFileName(), folder + "/Filter.so");
  EXPECT_EQ(GetLocalesFolder(), folder + "/Locales");
  EXPECT_EQ(GetResourcesFileName(), folder + "/Standard/Resources.dat");
  EXPECT_EQ(GetNewABRBrushCategoryImageFileName(), folder + "/Standard/Brushes/New ABR Brush Category.jpg");
  EXPECT_EQ(GetDefaultKeyboardShortcutsFileName(),
            folder + "/Standard/Keyboard Shortcuts/Velvorin Default.vks");
  EXPECT_EQ(GetStandardNewDocumentPresetsFileName(), folder + "/Standard/New Document Presets.xml");
}

TEST(ApplicationFolders, TempFolderFallsBackWhenTheTemporaryPathIsMissing) {
  {
    // With TMPDIR naming a missing folder, the lower-case temp variable is used, and a trailing
    // slash is added.
    TEnvOverride tmp("TMPDIR", "/no/such/folder");
    TEnvOverride temp("temp", "/alt/temp");
    InitializeApplicationFolders();
    EXPECT_EQ(GetTempFolder(), "/alt/temp/");
  }
  {
    TEnvOverride tmp("TMPDIR", "/no/such/folder");
    // With temp unset as well, the fallback is /tmp/.
    TEnvOverride temp("temp", nullptr);
    InitializeApplicationFolders();
    EXPECT_EQ(GetTempFolder(), "/tmp/");  // never the root folder
  }
  // After both overrides are restored, reinitialising makes GetTempFolder the system temp path
  // plus a slash.
  InitializeApplicationFolders();
  EXPECT_EQ(GetTempFolder(), TempPath() + "/");
}

// Tests run side by side: what one test puts in its program folder (a plug-in, an
// update library) is not seen by another, while the built program files are.
TEST(ApplicationFolders, EachTestHasAProgramFolderOfItsOwn) {
  const std::string shared = ExtractFileDir(ExecutableFile());
  const std::string own = GetProgramFolder();
  // The process's program folder differs from the executable's directory yet holds a file with the
  // executable's name.
  ASSERT_NE(own, shared);
  EXPECT_TRUE(std::filesystem::exists(PathCombine(own, ExtractFileName(ExecutableFile()))));
  // A plug-in written into the test's own folder must not appear in the shared build folder.
  std::ofstream(GetFilterPluginFileName()) << "x";
  EXPECT_TRUE(FileExists(GetFilterPluginFileName()));
  EXPECT_FALSE(FileExists(PathCombine(shared, "Filter.so")));
}

}  // namespace
}  // namespace velvorin
