/*
 * Tests the first two start-up steps: the log file name PreInit builds from a start time, the
 * EnvironmentInit check of free space and program files, and PreInit run with a fake preferences
 * object and a fake exception handler. EnvironmentInit's check is driven through two lambdas, one
 * for free space and one for file existence, so no real volume or file is consulted. The
 * PreInitTest fixture points XDG_DATA_HOME and XDG_CACHE_HOME into a fresh temporary folder and
 * re-reads the application folders, so every folder getter used in the tests lies under that base.
 * TearDown restores the old variables, re-reads the folders and puts back a default logger, so
 * later tests see neither the temporary paths nor a logger installed here. The last case runs
 * EnvironmentInit after PreInit and shows that a missing filter library stops start-up.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/Logging.h"
#include "services/startup/EnvironmentInit.h"
#include "services/startup/PreInit.h"
#include "services/tests/StartupFakes.h"

namespace velvorin {
namespace {

using testing::TErrorCall;
namespace fs = std::filesystem;

TEST(PreInitLogFileTest, IsNamedFromTheLocalStartTime) {
  // tm_mon counts from zero and tm_year from 1900, so the name is day, month and four-digit year,
  // a dash, then hour, minute and second, each of the shorter fields zero-padded to two digits.
  std::tm t{};
  t.tm_mday = 5;
  t.tm_mon = 2;
  t.tm_year = 126;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 3;
  EXPECT_EQ(TStartupShutdownPreInitTask::LogFileName(t), "05032026-090703.log");
  // The last month, 11, has to come out as 12, and values that already have two digits must not
  // gain padding.
  t.tm_mday = 31;
  t.tm_mon = 11;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 59;
  EXPECT_EQ(TStartupShutdownPreInitTask::LogFileName(t), "31122026-235959.log");
}

TEST(EnvironmentInitTest, ChecksFreeSpaceOnBothVolumesThenTheProgramFiles) {
  constexpr int64_t Min = TStartupShutdownEnvironmentInitTask::MinimumFreeDiskSpace;
  // Pinning the threshold makes the Min and Min - 1 rows test exactly the boundary: a volume with
  // Min free passes, and one unit less fails.
  ASSERT_EQ(Min, 10485760);
  InitializeApplicationFolders();
  const std::string program = GetProgramFolder(), user = GetUserDataFolder();
  const std::string filter = GetFilterPluginFileName(), resources = GetResourcesFileName();
  struct TCase {
    // A nullopt free-space value stands for a volume whose free space cannot be read, and it is
    // treated as too little.
    std::optional<int64_t> ProgramFree, UserFree;
    std::vector<std::string> Present;
    std::string Failure;  // empty: passes
  };
  const std::vector<std::string> both = {filter, resources};
  // Each row changes one input of the passing first row; the last row also lacks both files, yet
  // only the space failure is reported.
  const TCase cases[] = {
      {Min, Min, both, ""},
      {Min - 1, Min, both, "Not enough free disk space"},
      {Min, Min - 1, both, "Not enough free disk space"},
      {std::nullopt, Min, both, "Not enough free disk space"},
      {Min, Min, {filter}, "Application files not found"},
      {Min, Min, {resources}, "Application files not found"},
      {Min - 1, Min, {}, "Not enough free disk space"},  // disk space is checked first
  };
  for (const TCase& c : cases) {
    std::string failure;
    try {
      TStartupShutdownEnvironmentInitTask::Check(
          [&](const std::string& Path) {
            // Any path other than the program or the user folder gets nullopt, so the check must
            // query exactly these two folders to pass.
            return Path == program ? c.ProgramFree : Path == user ? c.UserFree : std::nullopt;
          },
          [&](const std::string& Path) {
            return std::find(c.Present.begin(), c.Present.end(), Path) != c.Present.end();
          });
    } catch (const ENotEnoughDiskSpace& e) {
      failure = e.what();
    } catch (const EFileNotFound& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, c.Failure);
  }
}

// Keeps the union of every source enabled across all Enable calls, so one comparison shows
// everything PreInit switched on; Disable does nothing and returns false.
class TFakeExceptionHandler : public IUnhandledExceptionHandler {
 public:
  bool Enable(TExceptionSources Sources) override {
    Enabled = Enabled | Sources;
    return true;
  }
  bool Disable(TExceptionSources) override { return false; }
  TExceptionSources Enabled;
};

// Records which file PreInit loads from; when Unreadable is set it logs the text a damaged file
// produces and returns false. Only the Logging entry has a value, and every other entry is an
// empty TValue.
class TFakePreferences : public IPreferences {
 public:
  bool LoadFrom(const std::string& FileName) override {
    LoadedFrom = FileName;
    // What the real preferences report for a damaged file, before the log exists.
    if (Unreadable) TTesselLogger::Error("{TPreferences} Unknown error loading preferences from " + FileName);
    return !Unreadable;
  }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    return Entry == TPreferencesEntry::Logging ? TValue(Logging) : TValue();
  }
  void SetValue(TPreferencesEntry, const TValue&) override {}
  bool Logging = false;
  bool Unreadable = false;
  std::string LoadedFrom;
};

// Private user folders for one test.
class PreInitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = fs::temp_directory_path().string() + "/preinit-XXXXXX";
    // mkdtemp fills in the XXXXXX inside the string's own buffer, so base names the created folder
    // afterwards; a null result fails the test before any variable is changed.
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    FBase = base;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      // Old values are kept so that TearDown can put them back; a variable that was unset before
      // is unset again.
      if (const char* old = std::getenv(name)) FOld[name] = old;
      setenv(name, (FBase + "/" + name).c_str(), 1);
    }
    // Re-read after the variables change, so that GetUserDataFolder and the other getters point
    // into the temporary base.
    InitializeApplicationFolders();
  }
  void TearDown() override {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME"})
      FOld.count(name) ? setenv(name, FOld[name].c_str(), 1) : unsetenv(name);
    InitializeApplicationFolders();
    // Replaces any logger installed by InstallApplicationLogger, so a file logger from this test
    // does not carry over into the next one.
    TTesselLogger::SetDefault(new TTesselDefaultLogger());
  }
  // Builds a new PreInit step on each call, sharing the fixture's fakes, so a test inspects
  // exactly what one run did.
  void Run() {
    TStartupShutdownPreInitTask step(FMessenger, FErrors, FPreferences, FExceptions);
    step.Execute();
  }
  std::string FBase;
  std::map<std::string, std::string> FOld;
  std::shared_ptr<testing::TRecordingMessenger> FMessenger =
      std::make_shared<testing::TRecordingMessenger>();
  std::shared_ptr<testing::TRecordingErrorHandler> FErrors =
      std::make_shared<testing::TRecordingErrorHandler>();
  std::shared_ptr<TFakePreferences> FPreferences = std::make_shared<TFakePreferences>();
  std::shared_ptr<TFakeExceptionHandler> FExceptions = std::make_shared<TFakeExceptionHandler>();
};

TEST_F(PreInitTest, PreparesFoldersPreferencesAndExceptionHandlingWithoutLogging) {
  Run();
  // Even with logging off, PreInit must enable both exception sources, create both user folders
  // and load the standard preferences file.
  EXPECT_TRUE(FErrors->Calls.empty());
  EXPECT_EQ(FExceptions->Enabled,
            (TExceptionSources{TExceptionSource::Application, TExceptionSource::UIFramework}));
  EXPECT_TRUE(DirectoryExists(GetUserDataFolder()));
  EXPECT_TRUE(DirectoryExists(GetLocalCacheFolder()));
  EXPECT_EQ(FPreferences->LoadedFrom, GetPreferencesFileName());
  EXPECT_FALSE(fs::exists(GetLogsFolder()));  // Logging off: no folder, no file
}

TEST_F(PreInitTest, LoggingPreferenceOpensTheLogFileOfTheRun) {
  FPreferences->Logging = true;
  // The application logger is installed before Run, so PreInit has a logger whose file it can open
  // when the preference asks for one.
  InstallApplicationLogger();
  Run();
  ASSERT_TRUE(FErrors->Calls.empty());
  ASSERT_TRUE(DirectoryExists(GetLogsFolder()));
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(GetLogsFolder())) files.push_back(entry.path());
  // Exactly one file is allowed, because one run of PreInit opens one log named from its start
  // time.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".log");
  EXPECT_EQ(files[0].stem().string().size(), 15u);  // DDMMYYYY-hhnnss
  std::ifstream in(files[0]);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[INF]"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("{TStartupShutdownPreInitTask} Velvorin"), std::string::npos);
}

// The preferences are read before the log is configured: their complaint reaches the
// log file of the run all the same, and stderr at once.
TEST_F(PreInitTest, ProblemsBeforeTheLogExistsReachItsFile) {
  FPreferences->Logging = true;
  // Unreadable makes the fake log its error during LoadFrom, which happens before the log file is
  // opened.
  FPreferences->Unreadable = true;
  InstallApplicationLogger();
  ::testing::internal::CaptureStderr();
  Run();
  const std::string console = ::testing::internal::GetCapturedStderr();
  // The console gets the line at once; finding it in the file as well shows that lines logged
  // before the file existed are written into it once it opens.
  EXPECT_NE(console.find("Unknown error loading preferences"), std::string::npos) << console;
  ASSERT_TRUE(DirectoryExists(GetLogsFolder()));
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(GetLogsFolder())) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  std::ifstream in(files[0]);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Unknown error loading preferences from " + GetPreferencesFileName()), std::string::npos)
      << text.str();
}

// A data folder that cannot be made stops the start, and the terminal says why, not
// only the box's error number.
TEST_F(PreInitTest, FailedStartSaysWhyOnStderr) {
  // A plain file named XDG_DATA_HOME sits where the data base folder should be, so creating the
  // user data folder beneath it fails.
  std::ofstream(FBase + "/XDG_DATA_HOME").put('x');
  InstallApplicationLogger();
  ::testing::internal::CaptureStderr();
  Run();
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("Task PreInit failed: "), std::string::npos) << console;
  // Besides the step's failure line, the console must show the path that could not be created.
  EXPECT_NE(console.find("XDG_DATA_HOME"), std::string::npos) << console;  // the path that failed
}

// A user data folder that cannot be made (read-only, or here a file in its way, which
// root cannot write through either) stops the start, and the error box says what
// failed and where.
TEST_F(PreInitTest, FolderThatCannotBeCreatedStopsStartup) {
  // A file where the user data folder's parent should be.
  std::ofstream(FBase + "/XDG_DATA_HOME").put('x');
  // Collects the log lines for as long as it lives, so the failure line can be checked without any
  // log file.
  testing::TLogCapture log;
  Run();
  // One error call with PreInit's own code and the close flag set.
  EXPECT_EQ(FErrors->Calls, (std::vector<TErrorCall>{{TErrorCode::StartupPreInit, true, {}}}));
  ASSERT_EQ(FErrors->Details.size(), 1u);
  // rfind with start position 0 can only match at the beginning, so this asserts that the detail
  // begins with the folder name and a colon, with the system's reason after it.
  EXPECT_EQ(FErrors->Details[0].rfind("Cannot create the folder \"" + GetUserDataFolder() + "\": ", 0), 0u)
      << FErrors->Details[0];
  EXPECT_TRUE(log.Contains("Task PreInit failed"));
}

TEST_F(PreInitTest, MissingFilterLibraryStopsStartupInEnvironmentInit) {
  // The test program's folder has no filter-host library; PreInit made the user folders.
  Run();
  auto messenger = std::make_shared<testing::TRecordingMessenger>();
  auto errors = std::make_shared<testing::TRecordingErrorHandler>();
  testing::TLogCapture log;
  // EnvironmentInit gets recorders of its own, so calls from the PreInit run above are not
  // counted; its third collaborator is null here.
  TStartupShutdownEnvironmentInitTask step(messenger, errors, nullptr);
  step.Execute();
  EXPECT_EQ(errors->Calls,
            (std::vector<TErrorCall>{{TErrorCode::StartupEnvironmentInit, true, {}}}));
  EXPECT_EQ(messenger->Sent.size(), 1u);  // the status message
  EXPECT_TRUE(log.Contains("ERR {TStartupShutdownEnvironmentInitTask} Application files not found"))
      << ::testing::PrintToString(log.Lines());
  // The missing library is named on a log line of its own, after the error line.
  EXPECT_TRUE(log.Contains("Missing " + GetFilterPluginFileName()));
}

}  // namespace
}  // namespace velvorin
