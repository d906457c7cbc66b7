// The presets part of start-up: every preset library loaded from the program folder's
// "Standard" folder and then from an empty user folder, in the order start-up loads
// them, with fresh libraries each time. Cold runs start without the brush cache, warm
// runs with the cache the previous run wrote. Runs on one core. Goals: warm under
// 150 ms, cold under 1 s. No public program loads these libraries, so there is no peer
// to measure beside it: the absolute times are printed instead of a ratio.
// Usage: bench_presets_startup [--standard=<folder>] [benchmark options]
#include <sched.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>

#include "bench/BenchSupport.h"
#include "platform/Folders.h"
#include "presets/brushes/Registration.h"
#include "presets/libraries/Registration.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "presets/interfaces/Presets.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "services/StandardResources.h"
#include "services/TypesRegistry.h"
#include "services/interfaces/Localization.h"

namespace velvorin::bench {
namespace {

namespace fs = std::filesystem;

class TMarksLocalization : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return -1; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t) override { return Input; }
  std::string TranslateText(const std::string& Input) override { return Input; }
  std::string TranslatePreset(const std::string& Input) override {
    return Input.size() >= 2 && Input.front() == '!' && Input.back() == '!' ? Input.substr(1, Input.size() - 2) : Input;
  }
};

struct TFolders {
  std::string Standard, User, CacheFile;
};
TFolders GFolders;
// What one load found, so the printout shows the work was real.
size_t GVariants = 0, GCategories = 0;

// The folders of one kind of library: standard, then user.
void LoadBoth(IPresetLibraryBase& Library, const std::string& Name) {
  Library.LoadPresets(PathCombine(GFolders.Standard, Name));
  Library.LoadPresets(PathCombine(GFolders.User, Name));
}

// One start-up's worth of preset loading; the libraries are released with the
// container, and Release writes the brush cache as shut-down does.
void LoadEverything(bool WriteCache) {
  TContainer container;
  container.RegisterInstance<TContainer>(std::shared_ptr<TContainer>(&container, [](TContainer*) {}));
  auto resources = std::make_shared<TStandardResources>();
  resources->Initialize(GFolders.Standard);
  container.RegisterInstance<IStandardResources>(resources);
  container.RegisterInstance<IMessenger>(std::make_shared<TMessenger>());
  container.RegisterInstance<IPreferences>(std::make_shared<TPreferences>());
  container.RegisterInstance<ILocalization>(std::make_shared<TMarksLocalization>());
  // The new-document presets read the clipboard and the screen only for their dynamic sizes.
  container.RegisterInstance<IClipboard>(std::make_shared<testing::TEmptyClipboard>());
  container.RegisterInstance<IDisplayInformation>(std::make_shared<testing::TUnknownScreen>());
  // The registry hands its registrations over once: each run registers afresh.
  TTypesRegistry::Instance().Clear();
  RegisterPresetsLibrariesTypes();
  RegisterPresetsBrushesTypes();
  TTypesRegistry::Instance().CopyInto(container);
  const auto presets = container.Resolve<IPresets>();

  const auto sizes = presets->DocumentSizes();
  sizes->LoadFromFile(PathCombine(GFolders.Standard, "New Document Presets.xml"), {TPresetFlag::Default});
  sizes->LoadFromFile(PathCombine(GFolders.User, "New Document Presets.xml"), {TPresetFlag::Custom});
  LoadBoth(*presets->Captured(), "Captured");
  LoadBoth(*presets->Paper(), "Papers");
  LoadBoth(*presets->Imagestamp(), "Imagestamps");
  LoadBoth(*presets->Gradient(), "Gradients");
  presets->ColorSet()->LoadDefault(false);
  const auto brushes = presets->Brushes();
  brushes->Initialize(GFolders.CacheFile);
  brushes->LoadBrushes(PathCombine(GFolders.Standard, "Brushes"));
  brushes->LoadBrushes(PathCombine(GFolders.User, "Brushes"));
  LoadBoth(*presets->CustomShape(), "Custom Shapes");
  presets->PalettesLayout()->LoadPresets(PathCombine(GFolders.Standard, "Palettes Layouts"));
  presets->PalettesLayout()->LoadPresets(PathCombine(GFolders.User, "Palettes Layouts"));
  GCategories = brushes->Categories().size();
  GVariants = 0;
  for (const auto& category : brushes->Categories()) GVariants += category->Variants().size();
  if (WriteCache) brushes->Release();
}

void BM_PresetsCold(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    fs::remove(GFolders.CacheFile);
    State.ResumeTiming();
    LoadEverything(false);
  }
}

void BM_PresetsWarm(benchmark::State& State) {
  LoadEverything(true);  // writes the cache the warm runs read
  for (auto _ : State) LoadEverything(false);
}

// Start-up runs its steps on one thread; one core keeps other work out of the numbers.
void PinToOneCore() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      sched_setaffinity(0, sizeof one, &one);
      return;
    }
}

class TTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& run : Runs) {
      const std::string name = run.benchmark_name();
      // In the unit the benchmarks are registered with: milliseconds.
      Milliseconds[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> Milliseconds;
};

}  // namespace
}  // namespace velvorin::bench

int main(int Argc, char** Argv) {
  using namespace velvorin;
  using namespace velvorin::bench;
  std::vector<char*> args;
  GFolders.Standard = VELVORIN_STANDARD_FOLDER;
  for (int i = 0; i < Argc; ++i) {
    if (std::strncmp(Argv[i], "--standard=", 11) == 0)
      GFolders.Standard = Argv[i] + 11;
    else
      args.push_back(Argv[i]);
  }
  std::string user = (fs::temp_directory_path() / "presets-bench-XXXXXX").string();
  if (!::mkdtemp(user.data())) return 1;
  GFolders.User = user;
  GFolders.CacheFile = PathCombine(user, "Brush Settings");
  PinToOneCore();

  benchmark::RegisterBenchmark("presets_cold", BM_PresetsCold)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("presets_warm", BM_PresetsWarm)->Unit(benchmark::kMillisecond)->UseRealTime();
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fs::remove_all(user);

  std::printf("\nPresets start-up from %s (%zu brush categories, %zu variants) on one core\n"
              "(no public peer loads these libraries: absolute times, no ratio)\n",
              GFolders.Standard.c_str(), GCategories, GVariants);
  const auto line = [&](const char* Name, const char* Label, double Goal) {
    const auto it = reporter.Milliseconds.find(Name);
    if (it == reporter.Milliseconds.end()) return;
    std::printf("  %-34s %8.1f ms  goal < %4.0f ms  %s\n", Label, it->second, Goal,
                it->second < Goal ? "met" : "NOT met");
  };
  line("presets_cold", "cold (no brush cache)", 1000);
  line("presets_warm", "warm (with the brush cache)", 150);
  return 0;
}
