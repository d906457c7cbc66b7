// The host service with real test modules: start-up registration, the cache, host
// selectors, entry calls and the format lookups.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/Thread.h"
#include "services/ApplicationFolders.h"

#include "pluginhost/core/PluginFPUGuard.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/host/tests/PluginHostFakes.h"
#include "services/interfaces/StartupShutdown.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
namespace fs = std::filesystem;

// Each test gets a fresh scratch folder whose Plugins subfolder holds copies of the two test
// modules. The tests count lines in the log file that the environment variable names.
class PluginHostTest : public ::testing::Test {
 protected:
  TScratchFolder Folder{"host"};
  std::string LogFile = Folder.File("calls.log");
  std::string CacheFile = Folder.File("Plugin Cache");
  std::string Plugins = Folder.File("Plugins");
  // Kept in a unique_ptr so a test can swap in fresh parts, which acts as a second program start
  // against the same folder and cache.
  std::unique_ptr<TPluginHostParts> Parts = std::make_unique<TPluginHostParts>();

  void SetUp() override {
    // Set before any module is loaded, overwriting any earlier value.
    setenv("VELVORIN_TEST_PLUGIN_LOG", LogFile.c_str(), 1);
    fs::create_directories(Plugins);
    fs::copy_file(TestPluginFile("GccPlain"), Plugins + "/GccPlain.plg");
    fs::copy_file(TestPluginFile("GccPermanent"), Plugins + "/GccPermanent.plg");
  }
  void TearDown() override {
    // The parts are destroyed first, so the host and its modules are released while the log
    // variable is still set.
    Parts.reset();
    unsetenv("VELVORIN_TEST_PLUGIN_LOG");
  }
  TPluginHost& Host() { return *Parts->Host; }
  void Start() {
    Host().Initialize();
    // The permanent module is listed by file with ExceptionOnError, then the whole folder without
    // it. The folder holds both copies, so three module files are met, which matches the three
    // status messages the next test counts.
    Host().RegisterPlugins(CacheFile, {{Plugins + "/GccPermanent.plg", true}, {Plugins, false}});
  }
  std::string Log() { return ReadText(LogFile); }
};

// Traces the permanent module's selector lines: 10 once after start, 16 after Show, 11 after
// Release. Each is counted as exactly one line.
TEST_F(PluginHostTest, StartRegistersSendsHostStartAndWritesTheCache) {
  Start();
  ASSERT_NE(Host().GetInterface(), nullptr);
  EXPECT_TRUE(Host().IsSupported("GCC_FILTER"));
  EXPECT_TRUE(Host().IsSupported("GCCP_DUMMY"));
  EXPECT_EQ(CountLines(Log(), "GCCP GCCP_DUMMY 10"), 1);
  // Only the first three bytes of the cache file are checked.
  EXPECT_EQ(ReadText(CacheFile).substr(0, 3), "VPC");
  // Blocks of the injected factories are in the table.
  EXPECT_NE(Host().GetInterface()->Blocks().GetBlockPtr(PLG_BLOCK_HOST), nullptr);
  EXPECT_NE(Host().GetInterface()->Blocks().GetBlockPtr(PLG_BLOCK_LANGUAGE), nullptr);
  // One status line per module file.
  EXPECT_EQ(std::count(Parts->Messenger->Sent.begin(), Parts->Messenger->Sent.end(),
                       MessageClassOf<TStartupShutdownStatusChangedMessage>()),
            3);
  Host().Show();
  EXPECT_EQ(CountLines(Log(), "GCCP GCCP_DUMMY 16"), 1);
  Host().Release();
  EXPECT_EQ(CountLines(Log(), "GCCP GCCP_DUMMY 11"), 1);
  EXPECT_EQ(Host().GetInterface(), nullptr);
  // With no interface left, this call must be a no-op.
  Host().Release();  // a second release does nothing
}

// The second start uses new parts but the same cache file. Deleting the log first means the counts
// below cover only the second start.
TEST_F(PluginHostTest, SecondStartTakesModulesFromTheCache) {
  Start();
  Host().Release();
  fs::remove(LogFile);
  Parts = std::make_unique<TPluginHostParts>();
  Start();
  EXPECT_TRUE(Host().IsSupported("GCC_FILTER"));
  // The plain module was never loaded; the permanent one is loaded to receive its selectors.
  EXPECT_EQ(CountLines(Log(), "load GCC"), 0);
  EXPECT_EQ(CountLines(Log(), "GCC - 0"), 0);
  EXPECT_EQ(CountLines(Log(), "GCCP - 0"), 0);
  EXPECT_EQ(CountLines(Log(), "GCCP GCCP_DUMMY 10"), 1);
}

TEST_F(PluginHostTest, MissingRequiredModuleStopsRegistrationAndKeepsTheCache) {
  // Pre-filling the cache lets the test see that a failed registration leaves it untouched.
  WriteBytes(CacheFile, "old cache");
  Host().Initialize();
  const std::string missing = Folder.File("Filter.so");
  // The capture is created before registering, so it sees the error logged inside RegisterPlugins.
  TPluginLogCapture log;
  try {
    Host().RegisterPlugins(CacheFile, {{missing, true}, {Plugins, false}});
    // Reached only if RegisterPlugins returns without throwing.
    FAIL() << "no error";
  } catch (const EPluginHostError& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid plugin " + missing);
  }
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, "Cannot register plugin " + missing), 1);
  EXPECT_FALSE(Host().IsSupported("GCC_FILTER"));
  EXPECT_EQ(ReadText(CacheFile), "old cache");
}

TEST_F(PluginHostTest, InitializeTwiceMakesOneInterface) {
  Host().Initialize();
  TPluginInterface* first = Host().GetInterface();
  Host().Initialize();
  EXPECT_EQ(Host().GetInterface(), first);
}

TEST_F(PluginHostTest, FiltersRunGuardedWithTheRightSelector) {
  Start();
  // The floating-point state is recorded before the call, and comparing it afterwards shows the
  // guard restored it.
  const TPluginFPUState before = TPluginFPUState::Current();
  TPluginHostApplyResult result = Host().ApplyFilter(nullptr, "GCC_FILTER", {});
  EXPECT_TRUE(result.Result);
  EXPECT_EQ(TPluginFPUState::Current(), before);
  // The Silent option changes which selector reaches the entry: the log shows 2 for the normal
  // call and 3 for the silent one.
  result = Host().ApplyFilter(nullptr, "GCC_FILTER", {TPluginHostApplyOption::Silent});
  EXPECT_TRUE(result.Result);
  EXPECT_EQ(CountLines(Log(), "GCC GCC_FILTER 2"), 1);
  EXPECT_EQ(CountLines(Log(), "GCC GCC_FILTER 3"), 1);
  // An unknown name yields a result of false.
  EXPECT_FALSE(Host().ApplyFilter(nullptr, "NO_SUCH", {}).Result);
  // The session is empty again after each call.
  EXPECT_EQ(Parts->Session->GetName(), "");
}

TEST_F(PluginHostTest, AboutAndSelectorsReachTheirEntries) {
  Start();
  Host().ShowAbout("GCC_FILTER");
  EXPECT_EQ(CountLines(Log(), "GCC GCC_FILTER 1"), 1);
  // Only an entry of the permanent module receives a sent selector; the plain module's entry gets
  // nothing.
  Host().SendSelector("GCCP_DUMMY", 19);
  EXPECT_EQ(CountLines(Log(), "GCCP GCCP_DUMMY 19"), 1);
  Host().SendSelector("GCC_DUMMY", 19);  // not permanent: nothing
  EXPECT_EQ(CountLines(Log(), "GCC GCC_DUMMY 19"), 0);
  // After GCCP_DUMMY is registered as the menu handler for GCC_FILTER, UpdateMenu reaches it with
  // selector 12 and returns false.
  Parts->MenuItems->RegisterForFilter("GCC_FILTER", "GCCP_DUMMY");
  EXPECT_FALSE(Host().UpdateMenu("GCC_FILTER"));
  EXPECT_EQ(CountLines(Log(), "GCCP GCCP_DUMMY 12"), 1);
}

// Each row names a file and the entry expected to handle it, or null when none should. Matching is
// case-insensitive on the extension of the last path part: "/a.tst/file" has none, and "b.ts" is
// not a listed extension. "b.tst2" has no saver even though "/a/b.TST2" has a loader.
TEST_F(PluginHostTest, FormatsMatchAnyListedExtensionWithoutCase) {
  Start();
  const struct {
    TPluginHostFormatKind Kind;
    const char* File;
    const char* Entry;
  } table[] = {{TPluginHostFormatKind::Open, "/a/b.TST2", "GCC_LOADER"},
               {TPluginHostFormatKind::Open, "/a/b.tst", "GCC_LOADER"},
               {TPluginHostFormatKind::Save, "b.Tst", "GCC_SAVER"},
               {TPluginHostFormatKind::Save, "b.tst2", nullptr},
               {TPluginHostFormatKind::Open, "/a/noextension", nullptr},
               {TPluginHostFormatKind::Open, "/a.tst/file", nullptr},
               {TPluginHostFormatKind::Open, "b.ts", nullptr}};
  for (const auto& row : table) {
    TPluginRegistryItem* item = Host().FindFormatPlugin(row.Kind, row.File);
    if (row.Entry == nullptr) {
      EXPECT_EQ(item, nullptr) << row.File;
    } else {
      ASSERT_NE(item, nullptr) << row.File;
      const std::string name = item->Name;
      // Both modules may provide the same entries, so either name is accepted. For example,
      // "GCC_LOADER" also matches "GCCP" followed by the text after its first three characters,
      // giving "GCCP_LOADER".
      EXPECT_TRUE(name == row.Entry || name == std::string("GCCP") + (row.Entry + 3)) << row.File << " " << name;
    }
  }
}

// Gray and RGB formats map to the RGB modes of their bit depth, and None falls back to RGB8. The
// impasto flag, or an impasto format, selects the impasto variant of the mode; for example, RGBA16
// with the flag gives RGBAImpasto16.
TEST(PluginColorModeTest, LayerFormatsMapToPluginModes) {
  using F = TTesselColorFormat;
  using M = TPluginColorMode;
  const struct {
    F Format;
    bool Impasto;
    M Mode;
  } table[] = {{F::None, false, M::RGB8},        {F::Gray8, true, M::RGBImpasto8},   {F::RGB8, false, M::RGB8},
               {F::RGBA8, false, M::RGBA8},      {F::RGBA8, true, M::RGBAImpasto8},  {F::Impasto8, false, M::RGBImpasto8},
               {F::Gray16, false, M::RGB16},     {F::RGB16, true, M::RGBImpasto16},  {F::RGBA16, false, M::RGBA16},
               {F::RGBA16, true, M::RGBAImpasto16}, {F::Impasto16, false, M::RGBImpasto16}};
  for (const auto& row : table)
    EXPECT_EQ(PluginColorModeOf(static_cast<int>(row.Format), row.Impasto), static_cast<int>(row.Mode))
        << static_cast<int>(row.Format) << " " << row.Impasto;
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

// The filter host plug-in drives modules that expect the main thread: a command on a
// pool thread hands its calls over.
TEST_F(PluginHostTest, FilterHostPluginIsCalledOnTheMainThread) {
  const std::string filterFile = GetFilterPluginFileName();
  // The test writes to this shared path, so it stops rather than overwrite a file already there.
  ASSERT_FALSE(fs::exists(filterFile)) << "the test folder must not hold a filter plug-in";
  fs::copy_file(TestPluginFile("GccPlain"), filterFile);
  // The destructor removes the copied module even when a later ASSERT returns early from the test.
  struct TRemove {
    std::string File;
    ~TRemove() { fs::remove(File); }
  } remove{filterFile};
  Host().Initialize();
  // Added to the registry by hand, because this module is not registered through RegisterPlugins
  // here.
  auto item = std::make_unique<TPluginRegistryItem>("FILTER_THREAD", filterFile, TPluginKind::Filter,
                                                    TPluginProperties{}, TPluginSelectors{}, AllPluginColorModes(),
                                                    TPluginFeatures{}, MakeFilterEntries("", "Thread"));
  Host().GetInterface()->Registry().Add(item);
  // Marks the test's own thread as the main thread; the filter is then applied from a second
  // thread.
  SetMainThread();
  std::atomic<bool> done{false};
  bool result = false;
  // The thread sets done before calling NotifyWaiters, so the waiting main thread sees the flag
  // once it wakes.
  std::thread command([&] {
    result = Host().ApplyFilter(nullptr, "FILTER_THREAD", {}).Result;
    done = true;
    NotifyWaiters();
  });
  // The main thread keeps serving calls handed over to it until done is set, then joins the
  // command thread.
  WaitServing([&] { return done.load(); });
  command.join();
  EXPECT_TRUE(result);
  // The module logs the id of the thread it runs on, and that id must be the test thread's own id.
  EXPECT_EQ(CountLines(Log(), "thread " + std::to_string(::gettid())), 1) << Log();
}

}  // namespace
}  // namespace velvorin

#ifdef VELVORIN_FILTER_MODULE
namespace velvorin {
namespace {

// The filter host plug-in registers through the real register block at every start
// (it is never cached) and stays loaded until host quit.
TEST_F(PluginHostTest, FilterHostPluginRegistersAtEveryStart) {
  // Each pass builds fresh parts, so the second pass shows that the entry is registered again
  // rather than taken from the cache.
  for (int start = 0; start < 2; ++start) {
    Parts = std::make_unique<TPluginHostParts>();
    Host().Initialize();
    Host().RegisterPlugins(CacheFile, {{VELVORIN_FILTER_MODULE, true}});
    TPluginRegistryItem* item = Host().GetInterface()->Registry().Get("VELVORIN_DEFAULT_EXTENSION_MOSFIL");
    ASSERT_NE(item, nullptr) << start;
    EXPECT_EQ(item->Kind, TPluginKind::Dummy);
    EXPECT_TRUE(item->Properties.Contains(TPluginProperty::Permanent));
    EXPECT_TRUE(item->Properties.Contains(TPluginProperty::NoCaching));
    EXPECT_TRUE(item->Selectors.Contains(TPluginSelector::HostQuit));
    EXPECT_EQ(item->Entry(TPluginEntry::About), "8BF Filter Host...");
    EXPECT_TRUE(Host().GetInterface()->Loader().IsPermanent(VELVORIN_FILTER_MODULE));
    Host().Release();
  }
}

// A writer of the program's own: records which document its call names.
std::atomic<TDocumentData*> SavedTarget{nullptr};
// A global, because RecordingWriter is a plain function pointer with no context argument. It is
// set before the save and reset afterwards.
std::shared_ptr<IPluginHostSession> SaveSession;
int32_t RecordingWriter(const char*, uint32_t, void*) {
  SavedTarget = SaveSession ? SaveSession->GetTargetDocument() : nullptr;
  return PLG_RESULT_OK;
}

TEST_F(PluginHostTest, SaveHandsTheWriterTheDocumentToSaveNotTheActiveOne) {
  Start();
  TPluginEntries entries{};
  // The "zzq" extension is what lets SaveDocument for "/tmp/picture.zzq" choose TEST_WRITER.
  entries[static_cast<size_t>(TPluginEntry::FileExtension)] = "zzq";
  auto item = std::make_unique<TPluginRegistryItem>(
      "TEST_WRITER", &RecordingWriter, TPluginKind::FileSave,
      TPluginProperties{TPluginProperty::NoCaching, TPluginProperty::Internal}, TPluginSelectors{},
      TPluginColorModes{}, TPluginFeatures{}, entries);
  Host().GetRegistry()->Add(item);
  SaveSession = Parts->Session;
  auto* target = reinterpret_cast<TDocumentData*>(uintptr_t{0x1000});
  EXPECT_TRUE(Host().SaveDocument(target, "/tmp/picture.zzq", {}));
  // The writer must have seen the document passed to SaveDocument through the session's target
  // document.
  EXPECT_EQ(SavedTarget.load(), target);
  // The call is over: the session names no document any more.
  EXPECT_EQ(Parts->Session->GetTargetDocument(), nullptr);
  SaveSession.reset();
}

}  // namespace
}  // namespace velvorin
#endif
