/*
 * Tests the recovery service against real files in a fresh data folder per test. It checks how
 * copies are named and what they keep, how copies of closed documents become backups, how the
 * timer reads the preferences, and how the pool ticks behave. One test also hands the copies from
 * a run that never called Release to a TRecoveryMessage, checking what the next start does with
 * them. The fixture's Preferences, Tools and Documents members are shared with the Recovery object
 * under test, so a test steers the service by changing those members between calls.
 */
#include "files/recovery/RecoveryInformation.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "files/vld/FileLoader.h"
#include "files/recovery/RecoveryMessage.h"
#include "files/recovery/tests/RecoveryOfferFakes.h"
#include "files/vld/tests/VLDTestSupport.h"
#include "services/ApplicationFolders.h"

namespace velvorin::vld_testing {
namespace {

namespace fs = std::filesystem;

// Creates the application object on the first call and keeps it for the whole process, so every
// test after the first gets the same one.
QCoreApplication& Application() {
  static int argc = 1;
  static char name[] = "recovery_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QCoreApplication(argc, argv);
  return *app;
}

class TFakeTool : public ITool {
 public:
  // Reports its name and is never in use; tests switch TFakeTools::Active between a Playback and a
  // Brush tool of this kind.
  explicit TFakeTool(TToolName Name) : FName(Name) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return false; }

 private:
  TToolName FName;
};

class TFakeTools : public ITools {
 public:
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {}; }
  // Returns whatever the test stored in Active, so the service sees exactly that tool as active on
  // its next Tick.
  std::shared_ptr<ITool> GetActive() override { return Active; }
  std::shared_ptr<ITool> GetTool(TToolName) override { return nullptr; }
  void SetActive(TToolName) override {}
  std::shared_ptr<ITool> Active;
};

class TFakePreferences : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  // An entry the test never set comes back as a default TValue; the second
  // TimerFollowsThePreferences case relies on this to reach the service's defaults.
  TValue GetValue(TPreferencesEntry Entry) override {
    const auto it = Values.find(Entry);
    return it == Values.end() ? TValue() : it->second;
  }
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override { Values[Entry] = Value; }
  std::map<TPreferencesEntry, TValue> Values;
};

// A recovery copy keeps layers, relief, guides and grids, selections and events;
// print settings, tool settings and Exif data stay with the open document.
std::string WhatRecoveryKeeps(TDocumentData& Document) {
  // Keeps each line of the description whose prefix is not one of the three excluded ones; rfind
  // with position 0 is a prefix test, so "printer x" would still be kept.
  std::istringstream lines(Describe(Document));
  std::string kept, line;
  while (std::getline(lines, line))
    if (line.rfind("print ", 0) != 0 && line.rfind("tools ", 0) != 0 && line.rfind("exif ", 0) != 0) kept += line + "\n";
  return kept;
}

class RecoveryInformationTest : public VLDTest {
 protected:
  void SetUp() override {
    VLDTest::SetUp();
    Application();
    // Every test its own data folder: test cases run side by side.
    std::string home = fs::temp_directory_path().string() + "/recovery-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so the string passed in is the created folder's name
    // afterwards.
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
    FHome = home;
    ::setenv("XDG_DATA_HOME", FHome.c_str(), 1);
    // Must follow the setenv, so the recovery folder is resolved under this test's temporary home
    // and not under the user's data folder.
    InitializeApplicationFolders();
  }
  void TearDown() override {
    // The service goes first, while the documents it reads from and the folder it writes to still
    // exist.
    Recovery.reset();
    Documents->CloseAll();
    fs::remove_all(FHome);
    VLDTest::TearDown();
  }
  std::string FHome;
  void Open(int32_t ID, std::unique_ptr<TDocumentData> Data) {
    Documents->AddWindow(std::make_shared<testing::TDocumentWindow>(ID, std::move(Data)));
  }
  static std::string Copy(const std::string& Name) { return (fs::path(GetRecoveryFolder()) / Name).string(); }
  // Sorted by byte value: "Document-12" comes before "Document-3" because '1' < '3', and
  // "Other.bak" before "document-1.VLD" because uppercase letters sort first. A missing folder
  // gives an empty list.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    if (fs::exists(GetRecoveryFolder()))
      for (const auto& entry : fs::directory_iterator(GetRecoveryFolder())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static void Touch(const std::string& Name, const std::string& Text) {
    // Creates the folder first, so a test can place a file before any run has written one.
    fs::create_directories(GetRecoveryFolder());
    std::ofstream(Copy(Name)) << Text;
  }
  static std::string Contents(const std::string& Name) {
    std::ifstream in(Copy(Name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::shared_ptr<TFakePreferences> Preferences = std::make_shared<TFakePreferences>();
  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<testing::TDocumentWindows> Documents = std::make_shared<testing::TDocumentWindows>();
  std::unique_ptr<TRecoveryInformation> Recovery =
      std::make_unique<TRecoveryInformation>(Preferences, Tools, Documents);
};

TEST_F(RecoveryInformationTest, EachOpenDocumentGetsACopyThatOpensAsTheDocument) {
  Open(3, RichDocument(TTesselColorMode::RGB8));
  Open(12, RichDocument(TTesselColorMode::RGB16));
  Recovery->Run();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Document-12.vld", "Document-3.vld"}));
  for (const auto& document : Documents->GetAll()) {
    // Each copy is named Document-<ID>.vld after the window ID given to Open.
    TFileLoader loader(Copy(Format("Document-%d.vld", document->ID())), AllReaderOptions);
    std::unique_ptr<TDocumentData> loaded;
    ASSERT_TRUE(loader.LoadDocument(loaded, "Open", 10, "Velvorin"));
    // Print, tool and Exif data are removed from both sides before comparing, since the copy does
    // not carry them.
    EXPECT_EQ(WhatRecoveryKeeps(*loaded), WhatRecoveryKeeps(*document->Data())) << document->ID();
  }
  auto files = Recovery->Get();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{Copy("Document-12.vld"), Copy("Document-3.vld")}));
}

// The run ends without Release, as when the program is killed: the next start offers
// the copies it left, in name order, and the end of that run turns them into backups.
TEST_F(RecoveryInformationTest, CopiesLeftByAnUnexpectedEndAreOfferedAtTheNextStart) {
  Open(3, RichDocument(TTesselColorMode::RGB8));
  Open(12, RichDocument(TTesselColorMode::RGB8));
  Recovery->Run();
  // Dropping the service without Release leaves the .vld copies in place, as an ended process
  // would.
  Recovery.reset();
  Documents->CloseAll();

  Recovery = std::make_unique<TRecoveryInformation>(Preferences, Tools, Documents);
  Recovery->Initialize();
  // The no-op deleter lets the message share the fixture's service without taking it away from the
  // unique_ptr that still owns it.
  auto recovery = std::shared_ptr<TRecoveryInformation>(Recovery.get(), [](TRecoveryInformation*) {});
  // A separate window set receives the restored documents, so the service's own Documents stay
  // empty and Release turns both copies into backups.
  auto windows = std::make_shared<testing::TDocumentWindows>();
  auto factory = std::make_shared<recovery_testing::TFactory>(*windows);
  auto dialogs = std::make_shared<recovery_testing::TAnsweringDialogs>();
  TRecoveryMessage offer(recovery, dialogs, std::make_shared<recovery_testing::TErrors>(),
                         std::make_shared<recovery_testing::TDictionary>(), factory, windows);
  EXPECT_FALSE(offer.Show());
  ASSERT_EQ(factory->Requests.size(), 2u);
  // Requests follow the sorted name order, so Document-12 is opened before Document-3.
  EXPECT_EQ(factory->Requests[0].FileName, Copy("Document-12.vld"));
  EXPECT_EQ(factory->Requests[1].FileName, Copy("Document-3.vld"));
  Recovery->Release();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Document-12.bak", "Document-3.bak"}));
}

TEST_F(RecoveryInformationTest, CopiesOfClosedDocumentsBecomeBackupsReplacingOlderOnes) {
  Open(1, RichDocument(TTesselColorMode::RGB8));
  Open(2, RichDocument(TTesselColorMode::RGB8));
  Recovery->Run();
  Touch("Document-2.bak", "older backup");
  // Differs from "Document-1.vld" only in case, and is kept unchanged by the second Run, as the
  // expected list shows.
  Touch("document-1.VLD", "same document, other case");  // still the open window's copy
  Touch("Other.vld", "stale");
  Documents->Close(2);
  // Document 2 is now closed, so its copy replaces the older Document-2.bak. "Other.vld", which
  // belongs to no open window, becomes Other.bak.
  Recovery->Run();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Document-1.vld", "Document-2.bak", "Other.bak", "document-1.VLD"}));
  EXPECT_NE(Contents("Document-2.bak"), "older backup");
}

TEST_F(RecoveryInformationTest, NoDocumentTurnsEveryCopyIntoABackup) {
  Touch("Document-5.vld", "left over");
  Recovery->Run();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Document-5.bak"}));
  // Get lists only .vld copies, so once all of them have become backups it returns nothing.
  EXPECT_TRUE(Recovery->Get().empty());
}

TEST_F(RecoveryInformationTest, DocumentClosedDuringTheRunIsSkipped) {
  Open(1, RichDocument(TTesselColorMode::RGB8));
  Open(2, RichDocument(TTesselColorMode::RGB8));
  // Window 2 reports itself as closing, so the run writes no copy for it.
  Documents->Closing = {2};
  Recovery->Run();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Document-1.vld"}));
}

// Reading the rows: switched off gives no timer and interval 0. Both entries unset give a timer of
// 600000 ms. "Every5Minutes" gives 300000 ms and "Hourly" 3600000 ms. The unknown "Sometimes"
// falls back to the same 600000 ms as unset values.
TEST_F(RecoveryInformationTest, TimerFollowsThePreferences) {
  const struct {
    TValue On;
    TValue Interval;
    bool Timer;
    int Milliseconds;
  } cases[] = {
      {TValue(false), TValue(std::string("Hourly")), false, 0},
      {TValue(), TValue(), true, 600000},
      {TValue(true), TValue(std::string("Every5Minutes")), true, 300000},
      {TValue(true), TValue(std::string("Hourly")), true, 3600000},
      {TValue(true), TValue(std::string("Sometimes")), true, 600000},
  };
  for (const auto& c : cases) {
    // Built before the preferences are set, so the timer only takes them over in Initialize.
    TRecoveryInformation recovery(Preferences, Tools, Documents);
    Preferences->Values[TPreferencesEntry::RecoveryInfo] = c.On;
    Preferences->Values[TPreferencesEntry::RecoveryInterval] = c.Interval;
    recovery.Initialize();
    EXPECT_EQ(recovery.TimerActive(), c.Timer);
    EXPECT_EQ(recovery.TimerInterval(), c.Milliseconds);
  }
}

TEST_F(RecoveryInformationTest, SwitchedOffReleaseRenamesNothingButGetStillLists) {
  Preferences->Values[TPreferencesEntry::RecoveryInfo] = false;
  Touch("Document-1.vld", "from the crash");
  Recovery->Initialize();
  Recovery->Release();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Document-1.vld"}));
  // Switched off, the copy left from before is still offered, but Release does not rename it to
  // .bak.
  EXPECT_EQ(Recovery->Get(), std::vector<std::string>{Copy("Document-1.vld")});
}

TEST_F(RecoveryInformationTest, TicksRunOnThePoolExceptDuringPlaybackAndReleaseMakesBackups) {
  Open(4, RichDocument(TTesselColorMode::RGB8));
  Recovery->Initialize();
  Tools->Active = std::make_shared<TFakeTool>(TToolName::Playback);
  // While the playback tool is active, Tick starts no work and returns null, and nothing is
  // written.
  EXPECT_EQ(Recovery->Tick(), nullptr);
  EXPECT_TRUE(Names().empty());
  Tools->Active = std::make_shared<TFakeTool>(TToolName::Brush);
  TTaskHandle run = Recovery->Tick();
  ASSERT_NE(run, nullptr);
  // The copy is written on the pool, so the test waits for the task before looking at the folder.
  run->Wait();
  EXPECT_EQ(Names(), std::vector<std::string>{"Document-4.vld"});
  Recovery->Release();
  // Release also stops the timer and turns the fresh copy into a backup.
  EXPECT_FALSE(Recovery->TimerActive());
  EXPECT_EQ(Names(), std::vector<std::string>{"Document-4.bak"});
  EXPECT_TRUE(Recovery->Get().empty());
}

}  // namespace
}  // namespace velvorin::vld_testing
