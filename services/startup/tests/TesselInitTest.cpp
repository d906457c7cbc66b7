/*
 * Exercises the startup task that prepares the Tessel memory manager. Each fixture test builds the
 * task over recording fakes, a fresh preferences object and a fresh manager. It runs Execute once,
 * then inspects the preferences, the manager, the captured log and the recorded errors. SetUp
 * calls InitializeApplicationFolders before anything reads the temp folder, and TearDown deletes
 * the per-test scratch folder. The name test fixes the exact swap-file pattern. The sweep tests
 * check which entries in the temp folder are deleted: only same-owner files with a matching name
 * directly inside it. A symlink, a nested file, near-miss names and another owner's file all stay.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/Preferences.h"
#include "services/startup/TesselInit.h"
#include "services/tests/StartupFakes.h"
#include "tessel/Configuration.h"
#include "tessel/MemoryAllocator.h"

namespace velvorin {
namespace {

using testing::TErrorCall;
namespace fs = std::filesystem;

class TesselInitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeApplicationFolders();
    // Joining the process id and the test name keeps the folder distinct across concurrent test
    // processes and across tests in one process.
    FFolder = fs::temp_directory_path().string() + "/tessel-init-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears anything left by an earlier run that stopped before TearDown, so each test starts
    // from an empty folder.
    fs::remove_all(FFolder);
    fs::create_directories(FFolder);
  }
  void TearDown() override { fs::remove_all(FFolder); }
  void Run() {
    // A new task is built on every call over the fixture's shared objects, so a test can change
    // preferences first and inspect the same FManager afterwards.
    TStartupShutdownTesselInitTask step(FMessenger, FErrors, FPreferences, FManager);
    step.Execute();
  }
  // Writes Text into a file of that name and returns its full path. FFolder is read at call time,
  // so a test that reassigns FFolder sends later files elsewhere.
  std::string File(const std::string& Name, const std::string& Text = "swap") {
    const std::string path = FFolder + "/" + Name;
    std::ofstream(path) << Text;
    return path;
  }

  std::string FFolder;
  std::shared_ptr<testing::TRecordingMessenger> FMessenger = std::make_shared<testing::TRecordingMessenger>();
  std::shared_ptr<testing::TRecordingErrorHandler> FErrors = std::make_shared<testing::TRecordingErrorHandler>();
  std::shared_ptr<TPreferences> FPreferences = std::make_shared<TPreferences>();
  std::shared_ptr<TTesselMemoryManager> FManager = std::make_shared<TTesselMemoryManager>();
  testing::TLogCapture FLog;
};

TEST(TesselInitNamesTest, SwapFileNamesAreRecognisedExactly) {
  struct TCase {
    const char* Name;
    bool Swap;
  };
  // Only the exact prefix, with its capital letter and one space, matches. It must be followed by
  // a decimal number, a dash, another decimal number and a lower-case .tmp. A missing number, dash
  // or space, anything after .tmp, a change of letter case, a leading word, non-digits and the
  // empty string all fail.
  const TCase cases[] = {
      {"Velvorin 5-0.tmp", true},           {"Velvorin 2147483645-254.tmp", true},
      {"velvorin 5-0.tmp", false},          {"Velvorin5.tmp", false},
      {"Velvorin 5.tmp", false},            {"Velvorin 5-.tmp", false},
      {"Velvorin -0.tmp", false},           {"Velvorin 5-0.tmp.bak", false},
      {"Velvorin 5-0.TMP", false},          {"My Velvorin 5-0.tmp", false},
      {"Velvorin Work.tmp", false},         {"Velvorin 5-0x.tmp", false},
      {"notes.tmp", false},                 {"", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(TStartupShutdownTesselInitTask::IsSwapFileName(c.Name), c.Swap) << c.Name;
  // SwapBaseName is the prefix plus the number. The second check uses a number close to the int32
  // maximum to show that a generated base plus a part suffix is still recognised.
  EXPECT_EQ(TStartupShutdownTesselInitTask::SwapBaseName(17), "Velvorin 17");
  EXPECT_TRUE(TStartupShutdownTesselInitTask::IsSwapFileName(
      TStartupShutdownTesselInitTask::SwapBaseName(2147483645) + "-3.tmp"));
}

TEST_F(TesselInitTest, InvalidTempFolderPreferenceIsRepairedAndLogged) {
  // Points the preference at a folder that does not exist. Run must replace it with GetTempFolder,
  // log a warning rather than report an error, and still initialise the manager.
  FPreferences->SetValue(TPreferencesEntry::TempDir, FFolder + "/deleted");
  Run();
  EXPECT_TRUE(FErrors->Calls.empty());
  EXPECT_EQ(TValueHelper::AsText(FPreferences->GetValue(TPreferencesEntry::TempDir)), GetTempFolder());
  EXPECT_TRUE(FLog.Contains("WAR {TStartupShutdownTesselInitTask} Fixed invalid temp directory preference"));
  EXPECT_TRUE(FManager->Initialized());
  // Trailing delimiters are stripped on both sides because GetTempFolder ends in a slash and the
  // manager's folder need not.
  EXPECT_EQ(ExcludeTrailingPathDelimiter(FManager->TempDir()), ExcludeTrailingPathDelimiter(GetTempFolder()));
  // The session's own base name plus a part number and .tmp must be a name the stale-file sweep
  // would recognise.
  EXPECT_TRUE(TStartupShutdownTesselInitTask::IsSwapFileName(FManager->TempName() + "-0.tmp"));
}

TEST_F(TesselInitTest, OnlyThisUsersLeftOverSwapFilesAreDeleted) {
  // A user folder whose own name would have matched the old rule ("Velvorin " in the path).
  const std::string work = FFolder + "/Velvorin Work";
  fs::create_directories(work + "/sub");
  // From here File writes inside a folder whose own name holds the swap prefix. Only a check on
  // the bare file name keeps draft.tmp and the other near-misses.
  FFolder = work;
  const std::string stale = File("Velvorin 5-0.tmp");
  const std::string lower = File("velvorin 5-0.tmp");
  const std::string userTmp = File("draft.tmp");
  const std::string noDash = File("Velvorin5.tmp");
  const std::string target = File("keep.dat", "precious");
  const std::string link = work + "/Velvorin 6-0.tmp";
  // The link has a swap-style name but points at a regular file. Neither the link nor the target's
  // content may be touched.
  fs::create_symlink(target, link);
  const std::string nested = work + "/sub/Velvorin 7-0.tmp";
  std::ofstream(nested) << "swap";
  const std::string foreign = File("Velvorin 8-0.tmp");
  // Changing a file's owner needs root, so the foreign-owner check applies only when the process
  // is root and chown to user id 1 succeeds. Otherwise that file is never checked.
  const bool canChown = ::geteuid() == 0 && ::chown(foreign.c_str(), 1, 1) == 0;

  FPreferences->SetValue(TPreferencesEntry::TempDir, work);
  Run();
  EXPECT_TRUE(FErrors->Calls.empty());
  EXPECT_FALSE(fs::exists(stale));
  for (const auto& kept : {lower, userTmp, noDash, target, nested}) EXPECT_TRUE(fs::exists(kept)) << kept;
  EXPECT_TRUE(fs::is_symlink(link));
  std::ifstream precious(target);
  std::string text;
  precious >> text;
  EXPECT_EQ(text, "precious");
  if (canChown) {
    EXPECT_TRUE(fs::exists(foreign));
  }
  EXPECT_EQ(ExcludeTrailingPathDelimiter(FManager->TempDir()), work);
  // Points FFolder back at the fixture's scratch folder so TearDown removes the whole tree, user
  // folder included.
  FFolder = fs::path(work).parent_path().string();
}

TEST_F(TesselInitTest, SwapFilesOfAnotherOwnerSurvive) {
  const std::string stale = File("Velvorin 9-1.tmp");
  // Calling the sweep directly with euid + 1 as the owner shows the ownership comparison: the file
  // survives that call, then the same call with the real euid deletes it.
  TStartupShutdownTesselInitTask::DeleteStaleSwapFiles(FFolder, ::geteuid() + 1);
  EXPECT_TRUE(fs::exists(stale));
  TStartupShutdownTesselInitTask::DeleteStaleSwapFiles(FFolder, ::geteuid());
  EXPECT_FALSE(fs::exists(stale));
}

TEST_F(TesselInitTest, EngineSettingsComeFromThePreferences) {
  // The globals start opposite to the values checked afterwards, so the assertions pass only if
  // Run overwrote them.
  ParallelModeClear = TTesselParallelMode::MultiThreaded;
  ParallelModeImage = TTesselParallelMode::SingleThreaded;
  FPreferences->SetValue(TPreferencesEntry::TempDir, FFolder);
  FPreferences->SetValue(TPreferencesEntry::MaxMemoryPercent, 20);
  FPreferences->SetValue(TPreferencesEntry::MemoryAllocator, std::string("caching"));
  Run();
  EXPECT_EQ(ParallelModeClear, TTesselParallelMode::SingleThreaded);
  EXPECT_EQ(ParallelModeImage, TTesselParallelMode::MultiThreaded);
  EXPECT_EQ(ParallelModeMaskCombine, TTesselParallelMode::MultiThreaded);
  EXPECT_EQ(FManager->MaxMemoryPercent(), 20);
  // The lower-case name caching selects the caching allocator, checked by its dynamic type.
  EXPECT_NE(dynamic_cast<TTesselCachingMemoryAllocator*>(FManager->Allocator()), nullptr);
  // An existing folder in the preference is kept, with no repair warning.
  EXPECT_FALSE(FLog.Contains("Fixed invalid temp directory preference"));
}

TEST_F(TesselInitTest, UnknownAllocatorNamesGiveTheDefaultAllocator) {
  // A prefix, an empty name and an extended spelling all fall back to the default allocator. Each
  // pass uses a new manager so an allocator from an earlier pass cannot carry over.
  for (const char* name : {"Cach", "", "Cachingx"}) {
    auto manager = std::make_shared<TTesselMemoryManager>();
    FPreferences->SetValue(TPreferencesEntry::MemoryAllocator, std::string(name));
    TStartupShutdownTesselInitTask(FMessenger, FErrors, FPreferences, manager).Execute();
    EXPECT_NE(dynamic_cast<TTesselDefaultMemoryAllocator*>(manager->Allocator()), nullptr) << name;
  }
}

}  // namespace
}  // namespace velvorin
