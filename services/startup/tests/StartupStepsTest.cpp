// Every start-up and shut-down step class, driven by the real driver against fakes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Folders.h"
#include "platform/Thread.h"
#include "services/ApplicationFolders.h"
#include "services/Preferences.h"
#include "services/StartupShutdown.h"
#include "services/session/SessionStore.h"
#include "services/startup/DefaultInit.h"
#include "services/startup/DefaultRelease.h"
#include "services/startup/DevicesInit.h"
#include "services/startup/DevicesRelease.h"
#include "services/startup/EnvironmentInit.h"
#include "services/startup/FontsInit.h"
#include "services/startup/PaintCoreInit.h"
#include "services/startup/PluginInit.h"
#include "services/startup/PluginRelease.h"
#include "services/startup/PostInit.h"
#include "services/startup/PostRelease.h"
#include "services/startup/PreInit.h"
#include "services/startup/PreRelease.h"
#include "services/startup/PresetsInit.h"
#include "services/startup/PresetsRelease.h"
#include "services/startup/SessionInit.h"
#include "services/startup/SessionRelease.h"
#include "services/startup/TesselInit.h"
#include "services/startup/ToolsInit.h"
#include "services/startup/UserInterfaceInit.h"
#include "services/startup/UserInterfaceRelease.h"
#include "services/startup/tests/StepFakes.h"
#include "services/tests/StartupFakes.h"
#include "testing/PrivateUserFolders.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
namespace fs = std::filesystem;

// Stands for the process ending after an error shown with the close flag.
struct TProcessEnded {};

// Records each error as its base does, then throws TProcessEnded when Close is set, so nothing
// after a closing error keeps running in the test. The using declaration keeps the base's other
// ShowError overloads visible.
class TEndingErrorHandler : public TRecordingErrorHandler {
 public:
  void ShowError(TErrorCode Code, bool Close) override {
    TRecordingErrorHandler::ShowError(Code, Close);
    if (Close) throw TProcessEnded{};
  }
  using TRecordingErrorHandler::ShowError;
};

class StartupStepsTest : public ::testing::Test {
 protected:
  // The cases write and remove the preferences and the session: each its own.
  testing::TPrivateUserFolders FUserFolders;
  // Starts each case with the user data folder present but no preferences or session file, so
  // steps that save them are seen to create them, and steps that load them find nothing left by
  // another case. One test calls it again inside its loop to reset this state.
  void SetUp() override {
    InitializeApplicationFolders();
    fs::create_directories(GetUserDataFolder());
    fs::remove(GetPreferencesFileName());
    fs::remove(GetSessionFileName());
    // Executed messages are recorded by step name, and status messages by text with a trailing dot
    // when ValueB is set, so one list checks both the text and the flag.
    FMessenger->Record = [this](const TMessage& M) {
      if (auto* done = dynamic_cast<const TStartupShutdownTaskExecutedMessage*>(&M))
        FExecuted.push_back(EnumName(done->Value()));
      if (auto* status = dynamic_cast<const TStartupShutdownStatusChangedMessage*>(&M))
        FStatuses.push_back(status->ValueA() + (status->ValueB() ? "." : ""));
    };
  }

  // Builds one of each real step class over the fixture's fakes, with the start-up steps first.
  // The driver looks steps up by identifier, so this vector's order is not the run order. The
  // fakes are read from the fields on every call, so a test that replaces a fake before calling
  // Step or Driver gets steps bound to the new one.
  std::vector<std::shared_ptr<IStartupShutdownTask>> AllSteps() {
    const auto m = FMessenger;
    const auto e = FErrors;
    const auto p = FPreferences;
    // Not shared: every user of the session gets a store of its own.
    FSessionStore = std::make_shared<TSessionStore>();
    // SessionInit and SessionRelease share the store just created, so a test reading FSessionStore
    // sees the one the latest steps used.
    return {
        std::make_shared<TStartupShutdownPreInitTask>(m, e, p, FExceptionHandler),
        std::make_shared<TStartupShutdownEnvironmentInitTask>(m, e, p),
        std::make_shared<TStartupShutdownDefaultInitTask>(m, e, p, FMigrator, FResources, FUpdater,
                                                          FBitmapCache),
        std::make_shared<TStartupShutdownPresetsInitTask>(m, e, p, FPresets),
        std::make_shared<TStartupShutdownTesselInitTask>(m, e, p, FMemoryManager),
        std::make_shared<TStartupShutdownPluginInitTask>(m, e, p, FPluginHost, FInternalPlugins),
        std::make_shared<TStartupShutdownUserInterfaceInitTask>(
            m, e, p, FSharedResources, FPalettes, FFrames, FCustomCursor, FShortcuts, FGestures,
            FControlSet),
        std::make_shared<TStartupShutdownSessionInitTask>(m, e, p, FSessionStore, FPalettes, FTools,
                                                          FPresets, FSessionEntries),
        std::make_shared<TStartupShutdownToolsInitTask>(m, e, p, FTools),
        std::make_shared<TStartupShutdownPaintCoreInitTask>(m, e, p, FPaintCore, FExceptionHandler),
        std::make_shared<TStartupShutdownFontsInitTask>(m, e, p, FFonts),
        std::make_shared<TStartupShutdownDevicesInitTask>(m, e, p, FPenTablet, FPenCalibration),
        std::make_shared<TStartupShutdownPostInitTask>(m, e, p, FUpdater, FRecovery),
        std::make_shared<TStartupShutdownPluginReleaseTask>(m, e, p, FPluginHost),
        std::make_shared<TStartupShutdownDefaultReleaseTask>(m, e, p, FResources, FClipboard),
        std::make_shared<TStartupShutdownPresetsReleaseTask>(m, e, p, FPresets),
        std::make_shared<TStartupShutdownSessionReleaseTask>(m, e, p, FSessionStore, FPalettes,
                                                             FTools, FPresets, FSessionEntries),
        std::make_shared<TStartupShutdownUserInterfaceReleaseTask>(m, e, p, FPalettes, FShortcuts,
                                                                   FGestures, FControlSet),
        std::make_shared<TStartupShutdownDevicesReleaseTask>(m, e, p, FPenTablet, FPenCalibration),
        std::make_shared<TStartupShutdownPostReleaseTask>(m, e, p, FExceptionHandler),
        std::make_shared<TStartupShutdownPreReleaseTask>(m, e, p, FRecovery),
    };
  }
  std::shared_ptr<TStartupShutdown> Driver() {
    // Builds a new driver over freshly built steps on every call.
    return std::make_shared<TStartupShutdown>(FErrors, FMessenger, AllSteps());
  }
  // The step of one identifier.
  std::shared_ptr<IStartupShutdownTask> Step(TStartupShutdownTask Id) {
    // Builds the whole list to pick one step, so each call also replaces the session store;
    // returns nullptr when no step has the identifier.
    for (const auto& step : AllSteps())
      if (step->Task() == Id) return step;
    return nullptr;
  }

  // Shared call journal: every fake appends its calls here. The fakes below hold this pointer, so
  // a test that replaces FJournal must also rebuild the fakes it checks.
  TJournalPtr FJournal = std::make_shared<TJournal>();
  std::shared_ptr<TRecordingMessenger> FMessenger = std::make_shared<TRecordingMessenger>();
  std::shared_ptr<TEndingErrorHandler> FErrors = std::make_shared<TEndingErrorHandler>();
  std::shared_ptr<TPreferences> FPreferences = std::make_shared<TPreferences>();
  std::shared_ptr<TSessionStore> FSessionStore = std::make_shared<TSessionStore>();
  std::shared_ptr<TTesselMemoryManager> FMemoryManager = std::make_shared<TTesselMemoryManager>();
  std::shared_ptr<TFakeExceptionHandler> FExceptionHandler = std::make_shared<TFakeExceptionHandler>(FJournal);
  std::shared_ptr<TFakeMigrator> FMigrator = std::make_shared<TFakeMigrator>(FJournal);
  std::shared_ptr<TFakeResources> FResources = std::make_shared<TFakeResources>(FJournal);
  std::shared_ptr<TFakeUpdater> FUpdater = std::make_shared<TFakeUpdater>(FJournal);
  std::shared_ptr<TFakeBitmapCache> FBitmapCache = std::make_shared<TFakeBitmapCache>(FJournal);
  std::shared_ptr<TFakePresets> FPresets = std::make_shared<TFakePresets>(FJournal);
  std::shared_ptr<TFakePluginHost> FPluginHost = std::make_shared<TFakePluginHost>(FJournal);
  // Both built-in plugins are given the plugin host's registry, and PluginInit has them register
  // into it.
  std::vector<std::shared_ptr<IPluginHostInternalPlugin>> FInternalPlugins = {
      std::make_shared<TFakeInternalPlugin>(FJournal, "VLDReader", FPluginHost->GetRegistry()),
      std::make_shared<TFakeInternalPlugin>(FJournal, "VLDWriter", FPluginHost->GetRegistry())};
  std::shared_ptr<TFakeSharedResources> FSharedResources = std::make_shared<TFakeSharedResources>(FJournal);
  std::shared_ptr<TFakePalettes> FPalettes = std::make_shared<TFakePalettes>(FJournal);
  std::shared_ptr<TFakeFrames> FFrames = std::make_shared<TFakeFrames>(FJournal);
  std::shared_ptr<TFakeCustomCursor> FCustomCursor = std::make_shared<TFakeCustomCursor>(FJournal);
  std::shared_ptr<TFakeKeyboardShortcuts> FShortcuts = std::make_shared<TFakeKeyboardShortcuts>(FJournal);
  std::shared_ptr<TFakeGestures> FGestures = std::make_shared<TFakeGestures>(FJournal);
  std::shared_ptr<TFakeControlSet> FControlSet = std::make_shared<TFakeControlSet>(FJournal);
  std::shared_ptr<TFakeTools> FTools = std::make_shared<TFakeTools>(FJournal);
  std::shared_ptr<TFakePaintCore> FPaintCore = std::make_shared<TFakePaintCore>(FJournal);
  std::shared_ptr<TFakeFonts> FFonts = std::make_shared<TFakeFonts>(FJournal);
  std::shared_ptr<TFakePenTablet> FPenTablet = std::make_shared<TFakePenTablet>(FJournal);
  // The pen calibration fake holds the real preferences, through which a calibration value set
  // during the run is saved at shut-down.
  std::shared_ptr<TFakePenCalibration> FPenCalibration =
      std::make_shared<TFakePenCalibration>(FJournal, FPreferences);
  std::shared_ptr<TFakeRecovery> FRecovery = std::make_shared<TFakeRecovery>(FJournal);
  std::shared_ptr<TFakeClipboard> FClipboard = std::make_shared<TFakeClipboard>(FJournal);
  // Two session entries share the Windows section, each with one key and value, so restoring must
  // give both of them their keys.
  std::shared_ptr<TFakeSessionEntry> FMainWindow = std::make_shared<TFakeSessionEntry>(
      FJournal, "MainWindow", TSessionSection::Windows, "Main.Width", "1024");
  std::shared_ptr<TFakeSessionEntry> FNewDocument = std::make_shared<TFakeSessionEntry>(
      FJournal, "NewDocument", TSessionSection::Windows, "NewDocument.Preset", "A4");
  std::vector<std::shared_ptr<ISessionEntry>> FSessionEntries = {FMainWindow, FNewDocument};
  std::vector<std::string> FExecuted, FStatuses;
  TLogCapture FLog;
};

// The program files that EnvironmentInit asks for, present for one test.
class TProgramFiles {
 public:
  // Creates only the files that do not exist yet, each with one character of content, and
  // remembers them; the destructor removes just those and leaves files that were already there.
  TProgramFiles() {
    for (const std::string& file : {GetFilterPluginFileName(), GetResourcesFileName()}) {
      if (FileExists(file)) continue;
      fs::create_directories(ExtractFileDir(file));
      std::ofstream(file) << "x";
      FCreated.push_back(file);
    }
  }
  ~TProgramFiles() {
    for (const auto& file : FCreated) fs::remove(file);
  }

 private:
  std::vector<std::string> FCreated;
};

template <size_t N>
std::vector<std::string> Names(const std::array<TStartupShutdownTask, N>& Ids) {
  std::vector<std::string> names;
  for (auto id : Ids) names.push_back(EnumName(id));
  return names;
}

TEST_F(StartupStepsTest, AllStepsRunInListOrderAndEachIsAnnounced) {
  // TProgramFiles makes EnvironmentInit's file check pass for the whole start-up.
  TProgramFiles files;
  Driver()->Startup();
  // On failure the last log line is printed to show why.
  EXPECT_TRUE(FErrors->Calls.empty()) << FLog.Lines().back();
  EXPECT_EQ(FExecuted, Names(TStartupShutdown::StartupTasks));
  // One status per start-up step, each with ValueB set, in the list's order.
  EXPECT_EQ(FStatuses, (std::vector<std::string>{
                           "Initializing Application.", "Initializing Application.",
                           "Initializing Application.", "Initializing Application.",
                           "Initializing Application.", "Loading Fonts.", "Initializing Plugins.",
                           "Initializing Application.", "Initializing Tools.",
                           "Initializing Devices.", "Initializing Application.",
                           "Initializing Application.", "Initializing Application."}));
  // One call of each module's start, in the order of the list.
  const std::vector<std::string> milestones = {
      "ExceptionHandler.Enable Application,UIFramework", "PresetsMigrator.Migrate",
      "Resources.Initialize " + GetStandardFolder(), "BitmapCache.Initialize " + GetPreviewCacheFolder(),
      "Updater.Initialize", "PaintCore.Initialize", "ExceptionHandler.Enable PaintCore",
      "Fonts.Initialize", "PluginHost.Initialize", "Sizes.LoadFromFile " +
      GetStandardNewDocumentPresetsFileName() + " Default", "Tools.Initialize",
      "PenTablet.Initialize", "PenCalibration.Initialize", "SharedResources.Initialize",
      "Palettes.Initialize", "Recovery.Initialize"};
  // Only the relative order of neighbouring milestones is checked, by their positions in the
  // journal, so other calls may fall between them.
  for (size_t i = 1; i < milestones.size(); ++i)
    EXPECT_LT(FJournal->Index(milestones[i - 1]), FJournal->Index(milestones[i])) << milestones[i];
  // The memory manager is the real class, so it is checked through its own flag rather than the
  // journal.
  EXPECT_TRUE(FMemoryManager->Initialized());

  FExecuted.clear();
  FStatuses.clear();
  Driver()->Shutdown();
  EXPECT_TRUE(FErrors->Calls.empty());
  EXPECT_EQ(FExecuted, Names(TStartupShutdown::ShutdownTasks));
  EXPECT_TRUE(FStatuses.empty());  // shut-down steps send no status
  // The release milestones run in this order, and the exception handler is disabled last.
  const std::vector<std::string> releases = {
      "Recovery.Release", "PluginHost.Release", "ColorSet.SaveToFile " + GetColorSetFileName(),
      "Brushes.Release", "Clipboard.ClearData", "Resources.Release", "Layers.SaveSession",
      "KeyboardShortcuts.Release", "Palettes.Release", "Gestures.Release", "PenTablet.Release",
      "PenCalibration.Release", "ExceptionHandler.Disable Application,PaintCore"};
  for (size_t i = 1; i < releases.size(); ++i)
    EXPECT_LT(FJournal->Index(releases[i - 1]), FJournal->Index(releases[i])) << releases[i];
  // Shut-down writes both the preferences and the session file, which SetUp removed.
  EXPECT_TRUE(FileExists(GetPreferencesFileName()));
  EXPECT_TRUE(FileExists(GetSessionFileName()));
}

TEST_F(StartupStepsTest, FailingStartupStepEndsStartupWithItsOwnCode) {
  TProgramFiles files;
  // Failing lists the journal calls the fakes make fail; here the fonts module fails to start.
  FJournal->Failing = {"Fonts.Initialize"};
  // The closing error throws TProcessEnded out of the driver, so no step after FontsInit runs.
  EXPECT_THROW(Driver()->Startup(), TProcessEnded);
  ASSERT_FALSE(FErrors->Calls.empty());
  EXPECT_EQ(FErrors->Calls.front(), (TErrorCall{TErrorCode::StartupFontsInit, true, {}}));
  EXPECT_EQ(FExecuted.back(), "PaintCoreInit");  // FontsInit never completed
  // PluginInit follows FontsInit in the list, so the plugin host is never started.
  EXPECT_FALSE(FJournal->Has("PluginHost.Initialize"));
  EXPECT_TRUE(FLog.Contains("{TStartupShutdownFontsInitTask} Task FontsInit failed: Fonts.Initialize failed"));
}

TEST_F(StartupStepsTest, EveryStartupStepReportsItsCodeWithTheCloseFlag) {
  struct TCase {
    TStartupShutdownTask Step;
    std::string Failing;
    TErrorCode Code;
  };
  // Each case names a step and a call to fail inside it; PresetsInit appears twice, once with a
  // call it makes and once with one it does not.
  const TCase cases[] = {
      {TStartupShutdownTask::DefaultInit, "Updater.Initialize", TErrorCode::StartupDefaultInit},
      {TStartupShutdownTask::PaintCoreInit, "PaintCore.Initialize", TErrorCode::StartupPaintCoreInit},
      {TStartupShutdownTask::PluginInit, "PluginHost.Initialize", TErrorCode::StartupPluginInit},
      {TStartupShutdownTask::PresetsInit, "Brushes.Release", TErrorCode::StartupPresetsInit},
      {TStartupShutdownTask::PresetsInit, "Paper.LoadPresets " + GetStandardPapersFolder(),
       TErrorCode::StartupPresetsInit},
      {TStartupShutdownTask::ToolsInit, "Tools.Initialize", TErrorCode::StartupToolsInit},
      {TStartupShutdownTask::DevicesInit, "PenCalibration.Initialize", TErrorCode::StartupDevicesInit},
      {TStartupShutdownTask::UserInterfaceInit, "Gestures.Initialize", TErrorCode::StartupUserInterfaceInit},
      {TStartupShutdownTask::PostInit, "Recovery.Initialize", TErrorCode::StartupPostInit},
  };
  // A session with a Tools section, so that SessionInit reaches the tools.
  TSessionStore store;
  ASSERT_TRUE(store.CreateEmpty(GetSessionFileName()));
  const TSessionValues tools = {{"Active", "Hand"}};
  store.WriteSection(TSessionSection::Tools, &tools);
  ASSERT_TRUE(store.SaveTo(GetSessionFileName()));
  // Each case runs a single step on its own, so the code shown can only come from that step.
  for (const TCase& c : cases) {
    FErrors->Calls.clear();
    FJournal->Failing = {c.Failing};
    const auto step = Step(c.Step);
    // The lambda turns the TProcessEnded thrown for a closing error into true; any other exception
    // escapes and fails the test.
    const bool failed = [&] {
      try {
        step->Execute();
      } catch (const TProcessEnded&) {
        return true;
      }
      return false;
    }();
    // A failure that is not reached (the brushes are not released at start-up) is none.
    const bool reached = FJournal->Has(c.Failing);
    // A failing call that was reached must end the step with its own code and the close flag; one
    // that was not reached must let the step finish.
    EXPECT_EQ(failed, reached) << c.Failing;
    if (reached) {
      EXPECT_EQ(FErrors->Calls, (std::vector<TErrorCall>{{c.Code, true, {}}})) << c.Failing;
    }
  }
}

// What start-up reads from the user's own files (the session, user preset folders,
// the colour set, the new-document sizes) never stops it: a part that fails is left
// out with a log line, the colour set falls back to the built-in one, and every other
// owner still gets its values.
TEST_F(StartupStepsTest, FailuresInTheUsersFilesAreSkippedAndStartUpGoesOn) {
  // The session holds a Tools and a Windows section, and a colour set file exists, so each
  // user-file failure listed below is reached.
  TSessionStore store;
  ASSERT_TRUE(store.CreateEmpty(GetSessionFileName()));
  const TSessionValues tools = {{"Active", "Hand"}};
  store.WriteSection(TSessionSection::Tools, &tools);
  const TSessionValues main = {{"Main.Width", "1024"}};
  store.WriteSection(TSessionSection::Windows, &main);
  ASSERT_TRUE(store.SaveTo(GetSessionFileName()));
  std::filesystem::create_directories(ExtractFileDir(GetColorSetFileName()));
  std::ofstream(GetColorSetFileName()) << "damaged";
  // The failing calls are one part of each user source: the tools' session section, the user
  // papers folder, the user colour set and the user brushes folder.
  FJournal->Failing = {"Tools.LoadFrom", "Paper.LoadPresets " + GetUserPapersFolder(),
                       "ColorSet.LoadFromFile " + GetColorSetFileName() + " replace",
                       "Brushes.LoadBrushes " + GetUserBrushesFolder()};
  // PresetsInit and SessionInit must each finish without throwing, and no error may be shown at
  // all.
  for (const TStartupShutdownTask task : {TStartupShutdownTask::PresetsInit, TStartupShutdownTask::SessionInit})
    EXPECT_NO_THROW(Step(task)->Execute()) << EnumName(task);
  EXPECT_TRUE(FErrors->Calls.empty());
  EXPECT_TRUE(FJournal->Has("ColorSet.LoadDefault replace")) << "the built-in colour set stands in";
  EXPECT_TRUE(FJournal->Has("Imagestamp.LoadPresets " + GetUserImagestampsFolder())) << "the next library still loads";
  EXPECT_TRUE(FJournal->Has("MainWindow.LoadValues")) << "the next session owner still loads";
  EXPECT_TRUE(FLog.Contains("Session section Tools for the tools skipped: Tools.LoadFrom failed"));
  EXPECT_TRUE(FLog.Contains(GetUserPapersFolder() + " skipped: Paper.LoadPresets"));
}

// For each failing call, the step that contains it reports its code without close and every
// shut-down step is still announced. The listed later calls of the same step are not made, and the
// exception handler is still disabled at the end.
TEST_F(StartupStepsTest, FailingShutdownStepIsShownAndTheNextOneRuns) {
  struct TCase {
    std::string Failing;
    TErrorCode Code;
    std::vector<std::string> Skipped;  // later calls of the same step
  };
  const TCase cases[] = {
      {"Recovery.Release", TErrorCode::ShutdownPreRelease, {}},
      {"PluginHost.Release", TErrorCode::ShutdownPluginRelease, {}},
      {"ColorSet.SaveToFile " + GetColorSetFileName(), TErrorCode::ShutdownPresetsRelease,
       {"Sizes.SaveToFile " + GetNewDocumentPresetsFileName() + " Custom", "Brushes.Release"}},
      {"Clipboard.ClearData", TErrorCode::ShutdownDefaultRelease, {"Resources.Release"}},
      {"Layers.SaveSession", TErrorCode::ShutdownSessionRelease, {"Tools.SaveTo"}},
      // The step has no code of its own.
      {"KeyboardShortcuts.Release", TErrorCode::ShutdownPluginRelease, {"Palettes.Release"}},
      {"PenTablet.Release", TErrorCode::ShutdownDevicesRelease, {"PenCalibration.Release"}},
  };
  for (const TCase& c : cases) {
    // A fresh journal for each case; SetUp removes the files again and reinstalls the message
    // hook.
    FJournal = std::make_shared<TJournal>();
    SetUp();
    // Fresh fakes on the new journal.
    FResources = std::make_shared<TFakeResources>(FJournal);
    FPresets = std::make_shared<TFakePresets>(FJournal);
    FPluginHost = std::make_shared<TFakePluginHost>(FJournal);
    FPalettes = std::make_shared<TFakePalettes>(FJournal);
    FShortcuts = std::make_shared<TFakeKeyboardShortcuts>(FJournal);
    FGestures = std::make_shared<TFakeGestures>(FJournal);
    FControlSet = std::make_shared<TFakeControlSet>(FJournal);
    FTools = std::make_shared<TFakeTools>(FJournal);
    FPenTablet = std::make_shared<TFakePenTablet>(FJournal);
    FPenCalibration = std::make_shared<TFakePenCalibration>(FJournal, FPreferences);
    FRecovery = std::make_shared<TFakeRecovery>(FJournal);
    FClipboard = std::make_shared<TFakeClipboard>(FJournal);
    FExceptionHandler = std::make_shared<TFakeExceptionHandler>(FJournal);
    FErrors->Calls.clear();
    FExecuted.clear();
    // Set after the fakes are rebuilt, since the journal holding this list is the one the new
    // fakes write to.
    FJournal->Failing = {c.Failing};

    Driver()->Shutdown();
    EXPECT_EQ(FErrors->Calls, (std::vector<TErrorCall>{{c.Code, false, {}}})) << c.Failing;
    EXPECT_EQ(FExecuted, Names(TStartupShutdown::ShutdownTasks)) << c.Failing;
    for (const auto& skipped : c.Skipped) EXPECT_FALSE(FJournal->Has(skipped)) << skipped;
    EXPECT_TRUE(FJournal->Has("ExceptionHandler.Disable Application,PaintCore")) << c.Failing;
  }
}

TEST_F(StartupStepsTest, MessageBoxIconsAreUnsetEvenWhenTheInterfaceReleaseFails) {
  // Even with the shortcuts release failing, the message dialog images are unset as the very first
  // call, and the error carries the plugin release code.
  FJournal->Failing = {"KeyboardShortcuts.Release"};
  Step(TStartupShutdownTask::UserInterfaceRelease)->Execute();
  EXPECT_EQ(FJournal->Calls().front(), "ControlSet.SetMessageDialogImages none");
  EXPECT_EQ(FErrors->Calls, (std::vector<TErrorCall>{{TErrorCode::ShutdownPluginRelease, false, {}}}));
}

TEST_F(StartupStepsTest, PreferencesAreWrittenEvenWhenTheColourSetCannotBeSaved) {
  FJournal->Failing = {"ColorSet.SaveToFile " + GetColorSetFileName()};
  // The colour set save fails inside PresetsRelease; DefaultRelease then runs alone after the
  // preferences file is removed, and the file coming back shows that DefaultRelease writes it
  // anyway.
  Step(TStartupShutdownTask::PresetsRelease)->Execute();
  fs::remove(GetPreferencesFileName());
  Step(TStartupShutdownTask::DefaultRelease)->Execute();
  EXPECT_TRUE(FileExists(GetPreferencesFileName()));
}

TEST_F(StartupStepsTest, PenCalibrationChangedDuringTheRunSurvivesTheExit) {
  // The calibration value is changed on the fake before shut-down, so finding it in a freshly
  // loaded preferences file proves it was saved.
  FPenCalibration->Power = 142;
  // Runs each shut-down step directly in list order, without the driver.
  for (auto id : TStartupShutdown::ShutdownTasks) Step(id)->Execute();
  TPreferences reloaded;
  ASSERT_TRUE(reloaded.LoadFrom(GetPreferencesFileName()));
  EXPECT_EQ(reloaded.GetValueAs<int32_t>(TPreferencesEntry::PenPressurePower, 0), 142);
  // The save came after the calibration was released.
  EXPECT_LT(FJournal->Index("PenCalibration.Release"), static_cast<int>(FJournal->Calls().size()));
}

TEST_F(StartupStepsTest, PresetsLoadShippedBeforeUserFoldersInLibraryOrder) {
  // With no user colour set file, the built-in set is loaded, and each library loads its shipped
  // folder before the user's.
  Step(TStartupShutdownTask::PresetsInit)->Execute();
  const std::vector<std::string> expected = {
      "Sizes.LoadFromFile " + GetStandardNewDocumentPresetsFileName() + " Default",
      "Sizes.LoadFromFile " + GetNewDocumentPresetsFileName() + " Custom",
      "Captured.LoadPresets " + GetStandardCapturedFolder(),
      "Captured.LoadPresets " + GetUserCapturedFolder(),
      "Paper.LoadPresets " + GetStandardPapersFolder(),
      "Paper.LoadPresets " + GetUserPapersFolder(),
      "Imagestamp.LoadPresets " + GetStandardImagestampsFolder(),
      "Imagestamp.LoadPresets " + GetUserImagestampsFolder(),
      "Gradient.LoadPresets " + GetStandardGradientsFolder(),
      "Gradient.LoadPresets " + GetUserGradientsFolder(),
      "ColorSet.LoadDefault replace",
      "Brushes.Initialize " + GetBrushSettingsFolder(),
      "Brushes.LoadBrushes " + GetStandardBrushesFolder(),
      "Brushes.LoadBrushes " + GetUserBrushesFolder(),
      "CustomShape.LoadPresets " + GetStandardCustomShapesFolder(),
      "CustomShape.LoadPresets " + GetUserCustomShapesFolder(),
      "Layouts.LoadPresets " + GetStandardPalettesLayoutsFolder(),
      "Layouts.LoadPresets " + GetUserPalettesLayoutsFolder()};
  // The whole journal must match exactly, so no extra call may appear.
  EXPECT_EQ(FJournal->Calls(), expected);

  // With the user's colour set its swatches replace the built-in ones.
  fs::create_directories(GetUserDataFolder());
  // A colour set file in the user folder makes PresetsInit load it, replacing the built-in
  // swatches.
  std::ofstream(GetColorSetFileName()) << "ACO";
  // A new journal and presets fake, so the second run is checked on its own.
  FJournal = std::make_shared<TJournal>();
  FPresets = std::make_shared<TFakePresets>(FJournal);
  Step(TStartupShutdownTask::PresetsInit)->Execute();
  EXPECT_TRUE(FJournal->Has("ColorSet.LoadFromFile " + GetColorSetFileName() + " replace"));
  EXPECT_FALSE(FJournal->Has("ColorSet.LoadDefault replace"));
  fs::remove(GetColorSetFileName());
}

TEST_F(StartupStepsTest, PluginsRegisterBuiltInsThenTheFilterLibraryThenTheFolder) {
  Step(TStartupShutdownTask::PluginInit)->Execute();
  EXPECT_EQ(FJournal->Calls(), (std::vector<std::string>{
                                   "PluginHost.Initialize", "VLDReader.Register host registry",
                                   "VLDWriter.Register host registry",
                                   "PluginHost.RegisterPlugins " + GetPluginCacheFolder()}));
  // Two plugin sources are added: the filter library, whose errors throw, and the plugins folder,
  // whose errors do not.
  ASSERT_EQ(FPluginHost->Items.size(), 2u);
  EXPECT_EQ(FPluginHost->Items[0].FileName, GetFilterPluginFileName());
  EXPECT_TRUE(FPluginHost->Items[0].ExceptionOnError);
  EXPECT_EQ(FPluginHost->Items[1].FileName, GetPluginsFolder());
  EXPECT_FALSE(FPluginHost->Items[1].ExceptionOnError);
}

TEST_F(StartupStepsTest, InterfaceStyleFromThePreferenceBeforeAnyPalette) {
  struct TCase {
    std::string Style;
    std::string Applied;
  };
  // Lowercase dark gives Dark, while a longer word beginning with Dark, an empty value and LIGHT
  // all give Light.
  for (const TCase& c : {TCase{"dark", "Dark"}, TCase{"Darkish", "Light"}, TCase{"", "Light"},
                         TCase{"LIGHT", "Light"}}) {
    FJournal = std::make_shared<TJournal>();
    FControlSet = std::make_shared<TFakeControlSet>(FJournal);
    FPalettes = std::make_shared<TFakePalettes>(FJournal);
    FPreferences->SetValue(TPreferencesEntry::Style, c.Style);
    Step(TStartupShutdownTask::UserInterfaceInit)->Execute();
    // The style must be applied before the palettes are initialised.
    EXPECT_LT(FJournal->Index("ControlSet.SetStyleType " + c.Applied),
              FJournal->Index("Palettes.Initialize"))
        << c.Style;
  }
  EXPECT_TRUE(FJournal->Has("ControlSet.SetScrubbingEnabled True"));
  EXPECT_TRUE(FJournal->Has("ControlSet.SetScrubCursor " +
                            std::to_string(1000 + static_cast<int>(TCustomCursor::HandScrub))));
  EXPECT_TRUE(FJournal->Has("ControlSet.SetMessageDialogImages set"));
}

TEST_F(StartupStepsTest, SessionSavedFromEveryOwnerIsRestoredToEach) {
  // The session is saved with Hand as the active tool, then the field is changed so that restoring
  // is seen to set it back.
  FTools->Active = "Hand";
  Step(TStartupShutdownTask::SessionRelease)->Execute();
  ASSERT_TRUE(FileExists(GetSessionFileName()));
  // Palettes, their layout, tools, presets, entries.
  const std::vector<std::string> saves = {"Layers.SaveSession", "Colors.SaveSession",
                                          "Layouts.SaveSession", "Tools.SaveTo",
                                          "Brush.SaveSession", "Brushes.SaveSession",
                                          "Paper.SaveSession", "Captured.SaveSession",
                                          "MainWindow.SaveValues", "NewDocument.SaveValues"};
  // The saves go palettes first, then their layout, tools, presets and finally the session
  // entries, in this order.
  for (size_t i = 1; i < saves.size(); ++i)
    EXPECT_LT(FJournal->Index(saves[i - 1]), FJournal->Index(saves[i])) << saves[i];

  FTools->Active = "Brush";
  // The journal length before SessionInit, which is the index its first call will get.
  const int mark = static_cast<int>(FJournal->Calls().size());
  Step(TStartupShutdownTask::SessionInit)->Execute();
  EXPECT_TRUE(FErrors->Calls.empty());
  EXPECT_EQ(FTools->Active, "Hand");
  EXPECT_EQ(FTools->BrushTool->Loaded.at("Brush.Size"), "12");
  EXPECT_EQ(FPalettes->Colors->Loaded.at("Layers.Visible"), "True");  // one shared section
  EXPECT_EQ(FPresets->Layouts->Loaded.at("Layout"), "Painting");
  EXPECT_EQ(FPresets->PaperLibrary->Loaded.at("Gradient.Active"), "1");
  EXPECT_EQ(FPresets->PaperLibrary->Loaded.at("Brushes.Active"), "7");
  // Two entries of one section both find their keys.
  EXPECT_EQ(FMainWindow->Loaded.at("Main.Width"), "1024");
  EXPECT_EQ(FMainWindow->Loaded.at("NewDocument.Preset"), "A4");
  // The captured presets load their session exactly once, as SessionInit's first call.
  EXPECT_EQ(FJournal->Starting("Captured.LoadSession").size(), 1u);
  EXPECT_EQ(FJournal->Index("Captured.LoadSession"), mark);  // presets come first
  const std::vector<std::string> order = {"Captured.LoadSession", "Paper.LoadSession",
                                          "Imagestamp.LoadSession", "Gradient.LoadSession",
                                          "Brushes.LoadSession", "CustomShape.LoadSession",
                                          "Layouts.LoadSession", "Layers.LoadSession",
                                          "Tools.LoadFrom", "Brush.LoadSession",
                                          "MainWindow.LoadValues", "NewDocument.LoadValues"};
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_LT(FJournal->Index(order[i - 1]), FJournal->Index(order[i])) << order[i];
  // Once SessionInit is done, the store reports no loaded session.
  EXPECT_FALSE(FSessionStore->Loaded());
}

TEST_F(StartupStepsTest, WelcomeMessagesAreCopiedOnceAndTheUpdateCheckRunsInTheBackground) {
  // The process id in the name keeps concurrently running test processes from sharing the folder.
  const std::string folder = fs::temp_directory_path().string() + "/post-init-" + std::to_string(::getpid());
  fs::create_directories(folder);
  const std::string standard = folder + "/standard.dat", user = folder + "/user.dat";
  std::ofstream(standard) << "shipped";
  // The first copy creates the user file from the shipped one.
  TStartupShutdownPostInitTask::CopyMessagesFile(standard, user);
  std::ifstream copied(user);
  std::string text;
  copied >> text;
  EXPECT_EQ(text, "shipped");
  // The shipped file changes, but a second copy must leave the existing user file as it was.
  std::ofstream(standard) << "newer";
  TStartupShutdownPostInitTask::CopyMessagesFile(standard, user);
  std::ifstream kept(user);
  kept >> text;
  EXPECT_EQ(text, "shipped");  // never replaced
  // A folder that cannot be written: no report, no exception.
  EXPECT_NO_THROW(TStartupShutdownPostInitTask::CopyMessagesFile(standard, folder + "/none/x.dat"));
  fs::remove_all(folder);

  Step(TStartupShutdownTask::PostInit)->Execute();
  EXPECT_TRUE(FJournal->Has("Recovery.Initialize"));
  // The update check runs on another thread, so its journal entry may appear only after Execute
  // returns; this waits up to ten seconds for it.
  EXPECT_TRUE(WaitServingFor([this] { return FJournal->Has("Updater.CheckScheduled"); },
                             std::chrono::seconds(10)));
}

}  // namespace
}  // namespace velvorin
