// Real modules built from C with each compiler: registration through selector 0,
// permanent modules, broken files, the cache file and records passed by value.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <memory>
#include <random>

#include "pluginhost/core/ModuleLoadGuard.h"
#include "pluginhost/core/PluginCollector.h"
#include "pluginhost/core/PluginFPUGuard.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/tests/PluginTestSupport.h"
#include "pluginhost/core/tests/plugins/TestPluginReport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
namespace fs = std::filesystem;

// Gcc is always tested. Clang is added only when VELVORIN_HAVE_CLANG_PLUGINS is nonzero. Each name
// is the prefix of the test module's file name, for example GccPlain.
std::vector<std::string> Compilers() {
  std::vector<std::string> result{"Gcc"};
#if VELVORIN_HAVE_CLANG_PLUGINS
  result.push_back("Clang");
#endif
  return result;
}

bool IsLoaded(const std::string& Path) {
  // RTLD_NOLOAD returns a handle only if the library is already in the process and never loads it.
  // The dlclose drops the reference that this successful dlopen added, so the check itself keeps
  // nothing loaded.
  void* handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

// One start of the host: interface and collector; the modules are copied into a
// private plug-ins folder so tests can touch and break them.
class PluginLoaderTest : public ::testing::Test {
 protected:
  TScratchFolder Folder{"loader"};
  // The test modules append their call lines to the file named in VELVORIN_TEST_PLUGIN_LOG, which
  // SetUp points here.
  std::string LogFile = Folder.File("calls.log");
  std::string CacheFile = Folder.File("Plugin Cache");
  std::unique_ptr<TPluginInterface> Interface;
  std::unique_ptr<TPluginCollector> Collector;

  void SetUp() override {
    // The variable is set before Start so that every module loaded during the test writes to this
    // test's own log. The final 1 overwrites a value left by an earlier test.
    setenv("VELVORIN_TEST_PLUGIN_LOG", LogFile.c_str(), 1);
    fs::create_directories(Folder.File("Plugins"));
    Start();
  }
  void TearDown() override {
    // Stop comes first, so modules freed while the interface is destroyed still find the log
    // variable set.
    Stop();
    unsetenv("VELVORIN_TEST_PLUGIN_LOG");
  }
  void Start() {
    Interface = std::make_unique<TPluginInterface>();
    // The collector holds the interface's registry and loader. So it is built after the interface,
    // and Stop destroys it first.
    Collector = std::make_unique<TPluginCollector>(Interface->Registry(), Interface->Loader());
  }
  void Stop() {
    Collector.reset();
    Interface.reset();
  }
  std::string Install(const std::string& Name, const std::string& As = {}) {
    const std::string target = Folder.File("Plugins/" + (As.empty() ? Name + ".plg" : As));
    // overwrite_existing lets a test install the same module again or replace a file it broke
    // earlier.
    fs::copy_file(TestPluginFile(Name), target, fs::copy_options::overwrite_existing);
    return target;
  }
  TPluginRegistry& Registry() { return Interface->Registry(); }
};

// Each compiler's module registers a filter, loader, saver and dummy whose names start with GCC or
// CLANG. Only the Gcc module writes the "GCC - 0" line, so after the loop the expected count is 1
// whether or not Clang ran.
TEST_F(PluginLoaderTest, ModulesRegisterThroughSelectorZeroWithEachCompiler) {
  for (const std::string& compiler : Compilers()) {
    const std::string path = Install(compiler + "Plain");
    ASSERT_TRUE(Collector->SearchFile(path)) << compiler;
    const std::string prefix = compiler == "Gcc" ? "GCC" : "CLANG";
    TPluginRegistryItem* filter = Registry().Get(prefix + "_FILTER");
    ASSERT_NE(filter, nullptr) << compiler;
    EXPECT_EQ(filter->Kind, TPluginKind::Filter);
    EXPECT_EQ(filter->Entry(TPluginEntry::MenuItem), "Test Filter");
    EXPECT_EQ(filter->Entry(TPluginEntry::About), "About Test Filter");
    EXPECT_EQ(filter->ColorModes.Bits(), 0xFFu);
    EXPECT_EQ(filter->Module.Path, path);
    // The loader's file extensions arrive as one comma-separated entry.
    EXPECT_EQ(Registry().Get(prefix + "_LOADER")->Entry(TPluginEntry::FileExtension), "tst,tst2");
    // As in the register block test, a saver's features are stored with the top bit of 0xFF
    // cleared.
    EXPECT_EQ(Registry().Get(prefix + "_SAVER")->Features.Bits(), 0x7Fu);
    // Not permanent: no selectors kept, module freed after the call.
    EXPECT_TRUE(Registry().Get(prefix + "_DUMMY")->Selectors.Empty());
    EXPECT_FALSE(IsLoaded(path));
    EXPECT_FALSE(Interface->Loader().IsPermanent(path));
  }
  EXPECT_EQ(CountLines(ReadText(LogFile), "GCC - 0"), 1);
}

TEST_F(PluginLoaderTest, PermanentModuleStaysLoadedAndGetsItsSelectors) {
  const std::string path = Install("GccPermanent");
  ASSERT_TRUE(Collector->SearchFile(path));
  EXPECT_TRUE(Interface->Loader().IsPermanent(path));
  EXPECT_TRUE(IsLoaded(path));
  TPluginRegistryItem* dummy = Registry().Get("GCCP_DUMMY");
  ASSERT_NE(dummy, nullptr);
  EXPECT_TRUE(dummy->Selectors.Contains(TPluginSelector::HostShow));
  EXPECT_FALSE(dummy->Selectors.Contains(TPluginSelector::DocumentChanged));

  // Only the HostShow line (wire 16) may reach the module. DocumentChanged (wire 15) is not among
  // the dummy's selectors and must be filtered out by SendToPermanent.
  Interface->Loader().SendToPermanent(TPluginSelector::HostShow);
  Interface->Loader().SendToPermanent(TPluginSelector::DocumentChanged);
  const std::string log = ReadText(LogFile);
  EXPECT_EQ(CountLines(log, "GCCP GCCP_DUMMY 16"), 1);
  EXPECT_EQ(CountLines(log, "GCCP GCCP_DUMMY 15"), 0);
  EXPECT_TRUE(IsLoaded(path));
  // The module stays loaded after calls until UnloadPermanent frees it.
  Interface->Loader().UnloadPermanent();
  EXPECT_FALSE(IsLoaded(path));
}

// Four ways a file can fail to load: no PLGMain entry (a warning), a valid module cut to its first
// third, 4096 bytes that are no module (errors), and a missing file. Each SearchFile answers false
// and nothing is registered.
TEST_F(PluginLoaderTest, BrokenModulesAreReportedAndSkipped) {
  const std::string noEntry = Install("GccNoEntry");
  const std::string truncated = Folder.File("Plugins/Truncated.plg");
  {
    const std::string bytes = ReadText(TestPluginFile("GccPlain"));
    WriteBytes(truncated, bytes.substr(0, bytes.size() / 3));
  }
  const std::string garbage = Folder.File("Plugins/Garbage.plg");
  WriteBytes(garbage, std::string(4096, '\x5A'));
  TPluginLogCapture log;
  EXPECT_FALSE(Collector->SearchFile(noEntry));
  EXPECT_FALSE(Collector->SearchFile(truncated));
  EXPECT_FALSE(Collector->SearchFile(garbage));
  EXPECT_FALSE(Collector->SearchFile(Folder.File("Plugins/Missing.plg")));
  EXPECT_TRUE(Registry().GetAll().empty());
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, "{TPluginLoader} Failed to load module " + truncated), 1);
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, "{TPluginLoader} Failed to load module " + garbage), 1);
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Warning, "{TPluginLoader} Module " + noEntry + " has no entry PLGMain"), 1);
}

TEST_F(PluginLoaderTest, FolderWalkMatchesWithoutCaseAndSurvivesLinkLoops) {
  // Upper.PLG must match "*.plg", so the pattern is matched without case.
  Install("GccPlain", "Upper.PLG");
  fs::create_directories(Folder.File("Plugins/Sub/Deeper"));
  fs::copy_file(TestPluginFile("GccPermanent"), Folder.File("Plugins/Sub/Deeper/perm.plg"));
  // Loop points back at Plugins from inside it. The walk must end, and each module's selector-0
  // line must appear only once.
  fs::create_directory_symlink(Folder.File("Plugins"), Folder.File("Plugins/Sub/Loop"));
  WriteBytes(Folder.File("Plugins/readme.txt"), "not a module");
  EXPECT_TRUE(Collector->SearchDirectory(Folder.File("Plugins"), "*.plg"));
  EXPECT_NE(Registry().Get("GCC_FILTER"), nullptr);
  EXPECT_NE(Registry().Get("GCCP_FILTER"), nullptr);
  const std::string log = ReadText(LogFile);
  EXPECT_EQ(CountLines(log, "GCC - 0"), 1);
  EXPECT_EQ(CountLines(log, "GCCP - 0"), 1);
  // A folder that does not exist makes SearchDirectory answer false.
  EXPECT_FALSE(Collector->SearchDirectory(Folder.File("NoSuchFolder"), "*.plg"));
}

TEST_F(PluginLoaderTest, SecondStartTakesUnchangedModulesFromTheCache) {
  const std::string plain = Install("GccPlain");
  const std::string permanent = Install("GccPermanent");
  Collector->SearchDirectory(Folder.File("Plugins"), "*.plg");
  ASSERT_TRUE(Collector->Cache().ExportRegistry(CacheFile, PluginCacheVariant));
  const std::string bytes = ReadText(CacheFile);
  // 12 bytes is the header size: 3 magic bytes, 1 version byte, a 4-byte count, 1 variant byte and
  // 3 zero bytes, as the hand-built file in the Internal test lays out.
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(0, 3), "VPC");
  EXPECT_EQ(bytes[3], 8);
  // Byte 3 holds the version (8) and byte 8 the variant (2).
  EXPECT_EQ(bytes[8], 2);
  const size_t registered = Registry().GetAll().size();
  Stop();

  // The log is removed, so any line written after the restart shows that a module was loaded
  // again.
  fs::remove(LogFile);
  Start();
  ASSERT_TRUE(Collector->Cache().LoadFromFile(CacheFile, PluginCacheVariant));
  EXPECT_TRUE(Collector->SearchDirectory(Folder.File("Plugins"), "*.plg"));
  // After the restart, the entries, their About captions and the permanent dummy's selectors all
  // come back from the cache file alone.
  EXPECT_EQ(Registry().GetAll().size(), registered);
  EXPECT_EQ(Registry().Get("GCC_FILTER")->Entry(TPluginEntry::About), "About Test Filter");
  EXPECT_TRUE(Registry().Get("GCCP_DUMMY")->Selectors.Contains(TPluginSelector::HostShow));
  // Neither module was loaded: their constructors left no line.
  EXPECT_EQ(ReadText(LogFile), "");
}

TEST_F(PluginLoaderTest, ReplacedModuleIsAskedAgainEvenWithinTheSameSecond) {
  const std::string plain = Install("GccPlain");
  Collector->SearchFile(plain);
  Collector->Cache().ExportRegistry(CacheFile, PluginCacheVariant);
  Stop();
  // Same second, other content: size and sub-second time tell them apart.
  struct stat before {};
  // The stat is taken before appending, so the old times can be written back after the content has
  // changed.
  stat(plain.c_str(), &before);
  {
    std::ofstream grow(plain, std::ios::app | std::ios::binary);
    grow << "trailing bytes";
  }
  // The access time is kept, and the modification time keeps its second with nanoseconds plus one.
  // The modulo keeps tv_nsec below 1e9 as utimensat needs: 999999999 becomes 0, which still
  // differs.
  const timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec, (before.st_mtim.tv_nsec + 1) % 1000000000}};
  utimensat(AT_FDCWD, plain.c_str(), times, 0);
  fs::remove(LogFile);
  Start();
  Collector->Cache().LoadFromFile(CacheFile, PluginCacheVariant);
  EXPECT_TRUE(Collector->SearchFile(plain));
  // The cache must spot the change through the size or the sub-second time, so the module is
  // loaded and its selector-0 line appears once.
  EXPECT_EQ(CountLines(ReadText(LogFile), "GCC - 0"), 1);
}

// A module that asks not to be cached (the filter host does) is left out of the cache
// file and asked again at every start; the others come from the cache.
TEST_F(PluginLoaderTest, ModulesThatAskNotToBeCachedAreAskedAtEveryStart) {
  const std::string plain = Install("GccPlain");
  const std::string uncached = Install("GccNoCaching");
  Collector->SearchDirectory(Folder.File("Plugins"), "*.plg");
  ASSERT_TRUE(Registry().Get("GCCC_FILTER"));
  ASSERT_TRUE(Collector->Cache().ExportRegistry(CacheFile, PluginCacheVariant));
  Stop();
  fs::remove(LogFile);
  Start();
  ASSERT_TRUE(Collector->Cache().LoadFromFile(CacheFile, PluginCacheVariant));
  // GccNoCaching was registered but is absent from the reloaded cache, while the plain module is
  // present.
  EXPECT_FALSE(Collector->Cache().Contains(uncached));
  EXPECT_TRUE(Collector->Cache().Contains(plain));
  Collector->SearchDirectory(Folder.File("Plugins"), "*.plg");
  EXPECT_TRUE(Registry().Get("GCCC_FILTER"));
  // After the restart only the uncached module writes its selector-0 line. The plain one comes
  // from the cache and writes nothing.
  EXPECT_EQ(CountLines(ReadText(LogFile), "GCCC - 0"), 1);
  EXPECT_EQ(CountLines(ReadText(LogFile), "GCC - 0"), 0);
}

// The cache file is outside input: a record that claims Internal must not make a
// module internal, which would let it run without the floating-point guard.
TEST_F(PluginLoaderTest, InternalClaimedInTheCacheFileIsDropped) {
  const std::string plain = Install("GccPlain");
  // The record is made from a registry item that claims Internal and carries the real module's
  // checksum, so the reader accepts it as current.
  auto item = std::make_unique<TPluginRegistryItem>(
      "CLAIMS_INTERNAL", plain, TPluginKind::Filter,
      TPluginProperties{TPluginProperty::Internal}, TPluginSelectors{}, AllPluginColorModes(), AllPluginFeatures(),
      MakeFileEntries("Claims", "x"));
  std::string record;
  ASSERT_TRUE(TPluginCollectorCache::SaveToStream(record, *item, FileChecksum(plain)));
  // Header by hand: magic, version, count 1, variant, three zero bytes, then the single record.
  std::string file = "VPC";
  file += char(PluginCacheVersion);
  const int32_t count = 1;
  // The count is written as the four raw bytes of an int32 in host byte order.
  file.append(reinterpret_cast<const char*>(&count), 4);
  file += char(PluginCacheVariant);
  file.append(3, '\0');
  WriteBytes(CacheFile, file + record);
  ASSERT_TRUE(Collector->Cache().LoadFromFile(CacheFile, PluginCacheVariant));
  std::string key;
  ASSERT_TRUE(Collector->Cache().Contains(plain, key));
  // Register turns the cached record into a registry entry. That step must strip Internal, which
  // the last check confirms.
  ASSERT_TRUE(Collector->Cache().Register(key));
  const TPluginRegistryItem* registered = Registry().Get("CLAIMS_INTERNAL");
  ASSERT_TRUE(registered);
  EXPECT_FALSE(registered->Properties.Contains(TPluginProperty::Internal));
}

// A module whose loading kills the process: the start it killed left a marker naming
// it, so the next start skips it (with a log line) and registers the others; once the
// module file changes it is tried again.
TEST_F(PluginLoaderTest, ModuleThatCrashedWhileLoadingIsSkippedAtTheNextStart) {
  const std::string crashing = Install("GccCrashOnLoad");
  const std::string plain = Install("GccPlain");
  const std::string guardFolder = Folder.File("Cache");
  // The crash happens in a child process, so the test runner survives. The child's copy of the
  // fixture state is thrown away with it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto guard = std::make_shared<TModuleLoadGuard>(guardFolder);
    Interface->Loader().SetLoadGuard(guard);
    Interface->Loader().LoadModule(crashing);
    // _exit is reached only if loading returned. It also skips exit handlers and static
    // destructors that would act on the parent's copied test state.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The child must have died by a signal, meaning loading killed it before the marker could be
  // cleared.
  ASSERT_TRUE(WIFSIGNALED(status));

  auto guard = std::make_shared<TModuleLoadGuard>(guardFolder);
  TPluginLogCapture log;
  // A fresh guard on the same folder finds the marker. Recover logs one error and removes the
  // marker.
  EXPECT_TRUE(guard->Recover());
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, "crashed the program while loading"), 1);
  EXPECT_FALSE(fs::exists(guard->MarkerFile()));
  Interface->Loader().SetLoadGuard(guard);
  Collector->SearchDirectory(Folder.File("Plugins"), "*.plg");
  EXPECT_TRUE(Registry().Get("GCC_FILTER"));
  EXPECT_FALSE(Registry().Get("GCCX_FILTER"));
  // The folder walk skips the blocked module with one warning and still registers the plain one.
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Warning, "Skipping module"), 1);
  EXPECT_FALSE(fs::exists(guard->MarkerFile()));
  // A normal start leaves no marker behind, and nothing to recover.
  EXPECT_FALSE(guard->Recover());
  // Replaced by a sound module, it is loaded again.
  fs::copy_file(TestPluginFile("GccPermanent"), crashing, fs::copy_options::overwrite_existing);
  // Once the file under the blocked path has changed, the block no longer applies.
  EXPECT_FALSE(guard->IsBlocked(crashing));
}

// Modules that crash the program after loading: at registration, in the host's start
// selector, or on a thread of their own after their call returned. The crash leaves a
// marker naming the module and what it was doing; the next start blocks it, says so,
// registers the others, and does not register it from the cache either.
TEST_F(PluginLoaderTest, ModulesThatCrashedAfterLoadingAreSkippedAtTheNextStart) {
  struct TCase {
    const char* Module;
    const char* Name;  // its filter's registry name
    const char* What;
  } cases[] = {{"GccCrashOnRegister", "GCCR_FILTER", "crashed the program while registering"},
               {"GccCrashOnStart", "GCCS_FILTER", "crashed the program in a call"},
               {"GccCrashOnThread", "GCCT_FILTER", "crashed the program outside a call"}};
  const std::string plain = Install("GccPlain");
  for (const TCase& c : cases) {
    const std::string crashing = Install(c.Module);
    // Each case gets its own guard folder, so a marker left by one crash cannot be read by the
    // next case.
    const std::string guardFolder = Folder.File(std::string("Cache-") + c.Module);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto guard = std::make_shared<TModuleLoadGuard>(guardFolder);
      Interface->Loader().SetLoadGuard(guard);
      {
        // Registration, loading the permanent modules and the HostStart call all run inside the
        // durable scope.
        TModuleDurableScope startup(guard.get());
        Collector->SearchFile(crashing);
        Interface->Loader().LoadPermanent();
        Interface->Loader().SendToPermanent(TPluginSelector::HostStart);
      }
      ::sleep(3);  // a thread of the module crashes meanwhile
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Any ending but a normal exit with status 0 counts as a crash, whether by signal or by a
    // failing status.
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.Module << " did not crash";

    auto guard = std::make_shared<TModuleLoadGuard>(guardFolder);
    TPluginLogCapture log;
    EXPECT_TRUE(guard->Recover()) << c.Module;
    EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, c.What), 1) << c.Module;
    // The error line must name the module's path as well as what it was doing.
    EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, crashing), 1) << c.Module << ": the message names it";
    Interface->Loader().SetLoadGuard(guard);
    Collector->SearchDirectory(Folder.File("Plugins"), "*.plg");
    EXPECT_TRUE(Registry().Get("GCC_FILTER")) << c.Module;
    EXPECT_FALSE(Registry().Get(c.Name)) << c.Module;
    EXPECT_GE(log.Count(TTesselLoggerSeverity::Warning, "Skipping module"), 1) << c.Module;
    EXPECT_FALSE(fs::exists(guard->MarkerFile())) << c.Module << ": a normal start leaves no marker";
    // Clearing the registry and deleting this case's module leaves only the plain module and the
    // next case's crasher for the next walk.
    Registry().Clear();
    fs::remove(crashing);
  }
}

TEST_F(PluginLoaderTest, ForeignOrShortCacheFilesAreIgnored) {
  Collector->SearchFile(Install("GccPlain"));
  Collector->Cache().ExportRegistry(CacheFile, PluginCacheVariant);
  const std::string good = ReadText(CacheFile);
  Stop();
  Start();
  struct TCase {
    const char* What;
    std::string Bytes;
    int Errors;
  };
  // Three copies of a good file, each with one header field changed: version byte 3, variant byte
  // 8, first magic byte.
  std::string version7 = good, variant = good, magic = good;
  version7[3] = 7;
  variant[8] = 3;
  magic[0] = 'X';
  const TCase cases[] = {{"version 7", version7, 0},
                         {"variant", variant, 0},
                         {"magic", magic, 0},
                         {"cut inside a record", good.substr(0, good.size() - 5), 1},
                         {"header only with a count", good.substr(0, 12), 1}};
  for (const TCase& c : cases) {
    WriteBytes(CacheFile, c.Bytes);
    TPluginLogCapture log;
    // Each bad file is rejected and leaves the cache empty. Header mismatches are refused without
    // an error line, and truncated data logs exactly one.
    EXPECT_FALSE(Collector->Cache().LoadFromFile(CacheFile, PluginCacheVariant)) << c.What;
    EXPECT_EQ(Collector->Cache().Count(), 0u) << c.What;
    EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, "Failed to load from file"), c.Errors) << c.What;
  }
}

// There is no expectation inside the loop: the test passes if reading and clearing never crash.
// Seed 1234 makes the 300 rounds the same on every run.
TEST_F(PluginLoaderTest, MutatedCacheFilesNeverCrashTheReader) {
  Collector->SearchFile(Install("GccPlain"));
  Collector->SearchFile(Install("GccPermanent"));
  Collector->Cache().ExportRegistry(CacheFile, PluginCacheVariant);
  const std::string good = ReadText(CacheFile);
  Stop();
  Start();
  std::mt19937 random(1234);
  TPluginLogCapture log;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    // One to eight random bytes of a copy of the good file are overwritten. Every fifth round,
    // starting with round 0, the result is also cut to a random length below its size, possibly
    // zero.
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<char>(random());
    if (round % 5 == 0) bytes.resize(random() % bytes.size());
    WriteBytes(CacheFile, bytes);
    Collector->Cache().LoadFromFile(CacheFile, PluginCacheVariant);
    // Clear runs between rounds, so a partly accepted file cannot affect the next one.
    Collector->Cache().Clear();
  }
}

TEST_F(PluginLoaderTest, FuncEntriesAreNeverWrittenToTheCache) {
  TPluginEntries entries = MakeFileEntries("Internal", "vld");
  // The entry is backed by a function instead of a module file. SaveToStream refuses it and writes
  // nothing.
  auto item = std::make_unique<TPluginRegistryItem>(
      "INTERNAL", [](const char*, uint32_t, void*) -> int32_t { return 0; }, TPluginKind::FileOpen,
      TPluginProperties{TPluginProperty::Internal}, TPluginSelectors{}, AllPluginColorModes(), AllPluginFeatures(),
      entries);
  Registry().Add(item);
  std::string stream;
  EXPECT_FALSE(TPluginCollectorCache::SaveToStream(stream, *Registry().Get("INTERNAL"), 1));
  EXPECT_TRUE(stream.empty());
  Collector->Cache().ExportRegistry(CacheFile, PluginCacheVariant);
  // The export still succeeds, holding only the 12-byte header.
  EXPECT_EQ(ReadText(CacheFile).size(), 12u);
  // The function-backed entry is still callable with selector 2.
  EXPECT_TRUE(Interface->Loader().PluginMain(*Registry().Get("INTERNAL"), 2));
}

// Both calls load the module through a TPluginModule built inline. The whole control state must
// read the same after each one.
TEST_F(PluginLoaderTest, PluginCallsLeaveTheHostControlStateAlone) {
  const std::string path = Install("GccPlain");
  const TPluginFPUState before = TPluginFPUState::Current();
  // Selector 12 and selector 2 of the filter both change the state inside the plug-in.
  EXPECT_TRUE(Interface->Loader().PluginMain("GCC_DUMMY", TPluginModule{TPluginModuleVerb::Lib, path, nullptr}, 12));
  EXPECT_EQ(TPluginFPUState::Current(), before);
  EXPECT_TRUE(Interface->Loader().PluginMain("GCC_FILTER", TPluginModule{TPluginModuleVerb::Lib, path, nullptr}, 2));
  EXPECT_EQ(TPluginFPUState::Current(), before);
}

// Records returned by the host and passed back by value, for each compiler.
TColorRGB8 ReportedColor;
// The report callbacks are captureless lambdas turned into plain function pointers, so the values
// they receive can only be kept in globals.
TPluginRect ReportedRect;
TPluginPoint ReportedPoint;
TPluginSize ReportedSize;
TPluginHostTileSize ReportedTileSize;
uint32_t ReportedModuleKey;

TEST_F(PluginLoaderTest, RecordsCrossTheBoundaryByValueIntactWithEachCompiler) {
  TPluginHostBlock host{};
  // Block version 4 and the tile size are plain data fields. The other fields are function
  // pointers made from captureless lambdas.
  host.BlockVersion = 4;
  host.GetTileSize = {64, 48};
  host.GetFGColor = [] { return TColorRGB8{1, 2, 3}; };
  host.GetWindowRect = [] { return TPluginRect{-10, 20, 3000, 4000000}; };
  host.GetDpiScaling = [] { return TPluginPoint{144, 96}; };
  host.GetMaxDocumentSize = [] { return TPluginSize{25000, -7}; };
  TTestReportBlock report{};
  report.Color = [](TColorRGB8 V) { ReportedColor = V; };
  report.Rect = [](TPluginRect V) { ReportedRect = V; };
  report.Point = [](TPluginPoint V) { ReportedPoint = V; };
  report.Size = [](TPluginSize V) { ReportedSize = V; };
  report.TileSize = [](TPluginHostTileSize V) { ReportedTileSize = V; };
  report.ModuleKey = [](uint32_t V) { ReportedModuleKey = V; };
  Interface->Blocks().Add(PLG_BLOCK_HOST, &host, false);
  Interface->Blocks().Add(TEST_REPORT_BLOCK, &report, false);

  for (const std::string& compiler : Compilers()) {
    const std::string path = Install(compiler + "Plain");
    // The reported values are cleared before each compiler, so values left by the previous module
    // cannot pass the checks.
    ReportedColor = {};
    ReportedRect = {};
    ReportedPoint = {};
    ReportedSize = {};
    ReportedTileSize = {};
    ReportedModuleKey = 0;
    ASSERT_TRUE(Interface->Loader().PluginMain("X_VALUES", TPluginModule{TPluginModuleVerb::Lib, path, nullptr}, 2))
        << compiler;
    // The color returned as {1, 2, 3} is read as B, G, R, which is the record's field order.
    EXPECT_EQ(ReportedColor.B, 1);
    EXPECT_EQ(ReportedColor.G, 2);
    EXPECT_EQ(ReportedColor.R, 3);
    EXPECT_EQ(ReportedRect.X1, -10);
    EXPECT_EQ(ReportedRect.Y1, 20);
    EXPECT_EQ(ReportedRect.X2, 3000);
    EXPECT_EQ(ReportedRect.Y2, 4000000);
    EXPECT_EQ(ReportedPoint.X, 144);
    EXPECT_EQ(ReportedPoint.Y, 96);
    EXPECT_EQ(ReportedSize.Width, 25000);
    EXPECT_EQ(ReportedSize.Height, -7);
    EXPECT_EQ(ReportedTileSize.Width, 64);
    EXPECT_EQ(ReportedTileSize.Height, 48);
    // The module learnt its key for the call; the key left with the module.
    EXPECT_NE(ReportedModuleKey, TPluginModules::NoKey);
    // The module received a real key during the call. Once the call ended and the module was
    // freed, that key no longer counts as loaded.
    EXPECT_FALSE(Interface->Loader().Modules().IsLoaded(ReportedModuleKey));
    // The main block's ModuleKey is back to NoKey, so no stale key stays visible to later calls.
    EXPECT_EQ(uint32_t(Interface->MainBlock().Block().ModuleKey), TPluginModules::NoKey);

    // And the other way: the module's own functions take and return them by value.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    auto echoColor = reinterpret_cast<TColorRGB8 (*)(TColorRGB8)>(dlsym(module, "TestEchoColor"));
    auto echoRect = reinterpret_cast<TPluginRect (*)(TPluginRect)>(dlsym(module, "TestEchoRect"));
    auto echoPoint = reinterpret_cast<TPluginPoint (*)(TPluginPoint)>(dlsym(module, "TestEchoPoint"));
    auto echoSize = reinterpret_cast<TPluginSize (*)(TPluginSize)>(dlsym(module, "TestEchoSize"));
    auto echoTile = reinterpret_cast<TPluginHostTileSize (*)(TPluginHostTileSize)>(dlsym(module, "TestEchoTileSize"));
    ASSERT_TRUE(echoColor && echoRect && echoPoint && echoSize && echoTile);
    // Inputs such as 254, 2147483646 and 65534 put the results at 255, 2147483647 and 65535. A
    // field passed at the wrong width or sign would come back different.
    const TColorRGB8 c = echoColor({10, 20, 254});
    EXPECT_EQ(c.B, 11);
    EXPECT_EQ(c.G, 21);
    EXPECT_EQ(c.R, 255);
    const TPluginRect r = echoRect({1, -2, 3, 2147483646});
    EXPECT_EQ(r.X1, 2);
    EXPECT_EQ(r.Y1, -1);
    EXPECT_EQ(r.X2, 4);
    EXPECT_EQ(r.Y2, 2147483647);
    const TPluginPoint p = echoPoint({-5, 7});
    EXPECT_EQ(p.X, -4);
    EXPECT_EQ(p.Y, 8);
    const TPluginSize s = echoSize({100, 200});
    EXPECT_EQ(s.Width, 101);
    EXPECT_EQ(s.Height, 201);
    const TPluginHostTileSize t = echoTile({64, 65534});
    EXPECT_EQ(t.Width, 65);
    EXPECT_EQ(t.Height, 65535);
    // This dlclose balances the dlopen above, so the module is not left loaded for the next
    // compiler.
    dlclose(module);
  }
}

}  // namespace
}  // namespace velvorin
