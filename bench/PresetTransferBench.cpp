// Two things a painter waits for in the preset manager:
// - the first opening of its brush page with the shipped brushes, every category
//   visited so each shipped variant's preview is shown: cold (an empty preview cache,
//   every picture made) and warm (every picture read from the cache). No public
//   program shows these presets, so the absolute times are printed;
// - importing a brush package of 1,000 definitions (unpacked, checked, confined and
//   added to the brush library) beside `bsdtar -xf` of the same archive into an empty
//   folder, in the same run: the ratio says what the checks and the library cost over
//   plain unpacking.
// Usage: bench_presets_transfer [--standard=<folder>] [benchmark options]
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <zip.h>

#include <QApplication>
#include <chrono>
#include <filesystem>

#include "bench/BenchSupport.h"
#include "platform/Folders.h"
#include "platform/Thread.h"
#include "presets/brushes/BrushLibrary.h"
#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/Presets.h"
#include "presets/previews/BitmapCache.h"
#include "presets/previews/PresetPreview.h"
#include "presets/transfer/PresetsImporterPBVFormat.h"
#include "services/ApplicationFolders.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "services/StandardResources.h"
#include "ui/controls/PresetView.h"
#include "ui/dialogs/presets/PresetManagerForm.h"
#include "ui/dialogs/presets/PresetSelectorFrame.h"

// posix_spawnp takes the environment explicitly, so bsdtar is handed this process's environment as
// it stands at spawn time.
extern char** environ;

namespace velvorin::bench {
namespace {

namespace fs = std::filesystem;

// Passes every text through unchanged, except that TranslatePreset drops one pair of surrounding
// marks. For example "!Oil!" becomes "Oil", "!!" becomes an empty string, and a lone "!" stays as
// it is because it is shorter than two characters.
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

// GStandard comes from --standard= or the built-in default. GWork is the mkdtemp folder created in
// main and removed after every benchmark has run.
std::string GStandard, GWork;
// Each OpenBrushPage resets and refills this count, so main prints the count from the last opening
// rather than a sum over iterations.
size_t GVariantsShown = 0;
// Variants shown as stroke thumbnails (a painted sample stroke each) instead of the list.
bool GStrokeThumbnails = false;
// Collects milliseconds over one benchmark's iterations. kAvgIterations divides the total by the
// iteration count, and the reset afterwards keeps one benchmark's time out of the next.
double GPageMs = 0;

// Built once per benchmark, outside the timed loop, so loading the shipped captured presets and
// brushes is never part of page_ms. GStandard must already be set. TPresets is given only the
// brush and captured libraries; every other slot is null.
struct TShipped {
  std::shared_ptr<TStandardResources> Resources = std::make_shared<TStandardResources>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TMarksLocalization> Localization = std::make_shared<TMarksLocalization>();
  std::shared_ptr<TPreferences> Preferences = std::make_shared<TPreferences>();
  std::shared_ptr<TCapturedLibrary> Captured;
  std::shared_ptr<TBrushLibrary> Brushes;
  std::shared_ptr<IPresets> Presets;
  TShipped() {
    Resources->Initialize(GStandard);
    Captured = std::make_shared<TCapturedLibrary>(Resources, Messenger, Localization);
    Captured->LoadPresets(PathCombine(GStandard, "Captured"));
    Brushes = std::make_shared<TBrushLibrary>(Resources, Messenger);
    Brushes->LoadBrushes(PathCombine(GStandard, "Brushes"));
    Presets = std::make_shared<TPresets>(nullptr, Brushes, Captured, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr);
  }
};

// Opens the manager on its brush page and visits every category. The variant list
// paints its stroke thumbnails in the background: Complete waits in each category
// until every picture is shown (and cached), else the page is left as soon as it is
// built, which is what holds the main thread.
void OpenBrushPage(TShipped& Shipped, const std::shared_ptr<IBitmapCache>& Cache, bool Complete = false) {
  TPresetManagerFormServices services;
  services.Messenger = Shipped.Messenger;
  services.Presets = Shipped.Presets;
  services.Preview = std::make_shared<TPresetPreview>(Cache, Shipped.Presets, Shipped.Resources, Shipped.Preferences);
  services.Localization = Shipped.Localization;
  // This is a shared, current style rather than a per-form one, so it is set again from
  // GStrokeThumbnails before each form is constructed.
  TPresetManagerViewStyles::Current().Variant = GStrokeThumbnails ? TQDLPresetViewStyle::Detailed : TQDLPresetViewStyle::List;
  TPresetManagerForm form(services);
  auto* frame = dynamic_cast<TBrushSelectorFrame*>(form.Frame(TPresetSelectorPreset::Brushes));
  // The count starts at zero here, so the counter ends up holding one opening's variants.
  GVariantsShown = 0;
  for (const auto& category : Shipped.Brushes->Categories()) {
    frame->CategoryView()->SelectItem(category->Id());
    // Runs the events queued by the selection before the variant list is counted.
    QApplication::processEvents();
    if (Complete)
      WaitServing([frame] {
        // The predicate pumps events itself, so pictures handed back to the main thread can
        // arrive. It holds once the list reports no pending previews.
        QApplication::processEvents();
        return frame->VariantView()->PendingPreviews() == 0;
      });
    // Per-category item counts add up; for example, categories of 10, 12 and 8 variants give 30.
    GVariantsShown += size_t(frame->VariantView()->ItemCount());
  }
  benchmark::DoNotOptimize(GVariantsShown);
}

bool GComplete = false;

void BM_BrushPageCold(benchmark::State& State) {
  TShipped shipped;
  const std::string file = PathCombine(GWork, "Preview Cache Cold");
  // Removing the file and creating an empty cache run with timing paused, so each iteration starts
  // with no stored pictures.
  for (auto _ : State) {
    State.PauseTiming();
    fs::remove(file);
    auto cache = std::make_shared<TBitmapCache>();
    cache->Initialize(file);
    State.ResumeTiming();
    // The clock starts after ResumeTiming, so page_ms covers only opening the page and not the
    // cache setup.
    const auto start = std::chrono::steady_clock::now();
    OpenBrushPage(shipped, cache, GComplete);
    GPageMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  State.counters["page_ms"] = benchmark::Counter(GPageMs, benchmark::Counter::kAvgIterations);
  GPageMs = 0;
}

void BM_BrushPageWarm(benchmark::State& State) {
  TShipped shipped;
  const std::string file = PathCombine(GWork, "Preview Cache Warm");
  fs::remove(file);
  {
    auto cache = std::make_shared<TBitmapCache>();
    cache->Initialize(file);
    OpenBrushPage(shipped, cache, true);
  }
  for (auto _ : State) {
    // Unlike the cold run, the clock here also covers creating and initializing a cache over the
    // filled file.
    const auto start = std::chrono::steady_clock::now();
    auto cache = std::make_shared<TBitmapCache>();
    cache->Initialize(file);
    OpenBrushPage(shipped, cache);
    GPageMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  State.counters["page_ms"] = benchmark::Counter(GPageMs, benchmark::Counter::kAvgIterations);
  GPageMs = 0;
}

void BM_BrushPageStrokesCold(benchmark::State& State) {
  // The flag is cleared again afterwards, so benchmarks registered later still get the list style.
  GStrokeThumbnails = true;
  BM_BrushPageCold(State);
  GStrokeThumbnails = false;
}

// Until every stroke of every category is shown: the whole work, main thread and
// the list's own thread together.
void BM_BrushPageStrokesColdComplete(benchmark::State& State) {
  // Both flags are cleared together afterwards, so the warm strokes benchmark priming still waits
  // on its own while its timed openings do not.
  GStrokeThumbnails = GComplete = true;
  BM_BrushPageCold(State);
  GStrokeThumbnails = GComplete = false;
}

void BM_BrushPageStrokesWarm(benchmark::State& State) {
  GStrokeThumbnails = true;
  BM_BrushPageWarm(State);
  GStrokeThumbnails = false;
}

// 1,000 definitions in ten categories, written with "\" between folder and file as
// the program's own packages are.
std::string MakePackage() {
  const std::string file = PathCombine(GWork, "thousand.pbv");
  int error = 0;
  // ZIP_TRUNCATE replaces any earlier file of the same name.
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // libzip reads buffer sources only at zip_close, so every body has to stay alive until then. The
  // reserve keeps the vector from reallocating while it fills.
  std::vector<std::string> bodies;
  bodies.reserve(1000);
  for (int i = 0; i < 1000; ++i) {
    bodies.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Velvorin 8.0 Brush Definition -->\r\n"
                     "<Velvorin-Brush-Definition>\r\n\t<variant-parameters\r\n\t\tvariant-name=\"Brush " +
                     std::to_string(i) + "\">\r\n\t</variant-parameters>\r\n\t<size-parameters\r\n\t\tsize-size=\"" +
                     std::to_string(5 + i % 90) + "\">\r\n\t</size-parameters>\r\n</Velvorin-Brush-Definition>\r\n");
    // For i = 23 the entry is "Set 3\Brush 23.xml" and its size-size is 5 + 23 % 90 = 28. Sizes
    // run from 5 to 94, and the ten folders get 100 entries each.
    const std::string name = "Set " + std::to_string(i % 10) + "\\Brush " + std::to_string(i) + ".xml";
    zip_source_t* source = zip_source_buffer(archive, bodies.back().data(), bodies.back().size(), 0);
    // ZIP_FL_ENC_UTF_8 marks the entry name as UTF-8.
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  zip_close(archive);
  return file;
}

std::string GPackage;

void BM_ImportPackage(benchmark::State& State) {
  int round = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // The round counter gives each iteration its own folder name (import-0, import-1, …). It is
    // set as XDG_DATA_HOME before InitializeApplicationFolders runs, and this setup is kept
    // outside the timing.
    const std::string user = PathCombine(GWork, "import-" + std::to_string(round++));
    ::setenv("XDG_DATA_HOME", user.c_str(), 1);
    InitializeApplicationFolders();
    auto resources = std::make_shared<TStandardResources>();
    auto messenger = std::make_shared<TMessenger>();
    auto localization = std::make_shared<TMarksLocalization>();
    auto brushes = std::make_shared<TBrushLibrary>(resources, messenger);
    auto captured = std::make_shared<TCapturedLibrary>(resources, messenger, localization);
    TPresetsImporterPBVFormat format(brushes, captured, resources, localization);
    State.ResumeTiming();
    const TPresetsImporterResult result = format.Import(GPackage);
    // The import counts only if all 1,000 brushes come back; any other count marks the benchmark
    // as failed.
    if (result.BrushesCount() != 1000) State.SkipWithError("not every brush was imported");
    State.PauseTiming();
    // The round folder is removed with timing paused, so clean-up does not count against the
    // import.
    fs::remove_all(user);
    State.ResumeTiming();
  }
  // Each iteration handles 1,000 entries, and kIsRate divides by elapsed time. For example, 3
  // iterations in 0.5 s give 6,000 entries/s.
  State.counters["entries_per_s"] = benchmark::Counter(1000.0 * double(State.iterations()), benchmark::Counter::kIsRate);
}

void BM_Bsdtar(benchmark::State& State) {
  int round = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const std::string target = PathCombine(GWork, "bsdtar-" + std::to_string(round++));
    // A fresh, empty target per round means bsdtar never extracts over files left by an earlier
    // round.
    fs::create_directories(target);
    State.ResumeTiming();
    pid_t pid = 0;
    const char* argv[] = {"bsdtar", "-xf", GPackage.c_str(), "-C", target.c_str(), nullptr};
    // posix_spawnp searches PATH for bsdtar. Failing to start it ends the loop early with an error
    // instead of timing nothing.
    if (posix_spawnp(&pid, "bsdtar", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      State.SkipWithError("bsdtar is not installed (libarchive-tools)");
      break;
    }
    int status = 0;
    // Timing runs through the wait, so process start-up is part of the bsdtar figure.
    waitpid(pid, &status, 0);
    State.PauseTiming();
    fs::remove_all(target);
    State.ResumeTiming();
  }
  State.counters["entries_per_s"] = benchmark::Counter(1000.0 * double(State.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace
}  // namespace velvorin::bench

int main(int Argc, char** Argv) {
  using namespace velvorin;
  using namespace velvorin::bench;
  // Without a platform already chosen, Qt renders offscreen, so the benchmark needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(Argc, Argv);
  // The lists hand their pictures back to this thread.
  SetMainThread();
  std::vector<char*> args;
  GStandard = VELVORIN_STANDARD_FOLDER;
  // Argv[0] and every other argument pass on to the benchmark library; only --standard= (11
  // characters) is kept back and read here.
  for (int i = 0; i < Argc; ++i) {
    if (std::strncmp(Argv[i], "--standard=", 11) == 0)
      GStandard = Argv[i] + 11;
    else
      args.push_back(Argv[i]);
  }
  // mkdtemp replaces the trailing XXXXXX in place, which is why it is given the string's own
  // buffer.
  GWork = (fs::temp_directory_path() / "transfer-bench-XXXXXX").string();
  if (!::mkdtemp(GWork.data())) return 1;
  // The package is built once and shared by import_1000 and bsdtar_1000, so both work through the
  // same archive.
  GPackage = MakePackage();

  AddRepeated("brush_page_cold", BM_BrushPageCold, 3)->UseRealTime();
  AddRepeated("brush_page_warm", BM_BrushPageWarm, 3)->UseRealTime();
  AddRepeated("brush_page_strokes_cold", BM_BrushPageStrokesCold, 3)->UseRealTime();
  AddRepeated("brush_page_strokes_cold_complete", BM_BrushPageStrokesColdComplete, 3)->UseRealTime();
  AddRepeated("brush_page_strokes_warm", BM_BrushPageStrokesWarm, 3)->UseRealTime();
  AddRepeated("import_1000", BM_ImportPackage, 3)->UseRealTime();
  AddRepeated("bsdtar_1000", BM_Bsdtar, 3)->UseRealTime();
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  // The reporter's Rates and RatesOf are read after the run to print the summary below.
  TRateReporter reporter("entries_per_s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Removing the work folder also deletes the package and both preview cache files.
  fs::remove_all(GWork);

  auto& rates = reporter.Rates;
  // Shows the variant count from the last opening that ran.
  std::printf("\nPreset manager brush page, %zu shipped variants (no public peer: absolute times)\n", GVariantsShown);
  auto& pages = reporter.RatesOf["page_ms"];
  if (pages.count("brush_page_cold")) std::printf("  cold (previews made)      %8.1f ms\n", pages["brush_page_cold"]);
  if (pages.count("brush_page_warm")) std::printf("  warm (previews cached)    %8.1f ms\n", pages["brush_page_warm"]);
  if (pages.count("brush_page_strokes_cold"))
    std::printf("  stroke thumbnails, cold   %8.1f ms (main thread; strokes painted behind)\n",
                pages["brush_page_strokes_cold"]);
  if (pages.count("brush_page_strokes_cold_complete"))
    std::printf("  stroke thumbnails, cold, every stroke shown %8.1f ms\n", pages["brush_page_strokes_cold_complete"]);
  if (pages.count("brush_page_strokes_warm"))
    std::printf("  stroke thumbnails, warm   %8.1f ms\n", pages["brush_page_strokes_warm"]);
  std::printf("Importing a 1,000-entry brush package beside bsdtar -xf of the same archive\n");
  // The ratio is printed only when both benchmarks ran, for example when a filter leaves one out.
  if (rates.count("import_1000") && rates.count("bsdtar_1000"))
    std::printf("  import %10.1f entries/s   bsdtar %10.1f entries/s   ratio import/bsdtar %.3f\n",
                rates["import_1000"], rates["bsdtar_1000"], rates["import_1000"] / rates["bsdtar_1000"]);
  return 0;
}
