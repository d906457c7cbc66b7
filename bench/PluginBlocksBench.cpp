// Plug-in pixel paths beside the engine's own in the same run:
//  - the area iterator block running a no-op routine over an 8192 x 8192 RGBA8 layer
//    in parallel, beside the engine's parallel layer loop with a no-op procedure over
//    the same layer;
//  - our invert filter run through the filter host plug-in (Filter.so, the filter
//    record, the data-access block, undo) on a 4000 x 3000 RGBA8 layer, beside a
//    direct invert loop over a contiguous buffer of the same pixels, and beside the
//    same loop writing into memory taken anew for each run (the filter's new pixels
//    need new memory too: the undo step keeps the old); and the host's run undone
//    after each time, so its new pixels reuse the engine's tile memory.
// Prints MB/s of each (medians of repetitions) and the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "document/DocumentData.h"
#include "document/history/History.h"
#include "document/operations/Iterator.h"
#include "pluginhost/blocks/AreaIteratorBlock.h"
#include "pluginhost/blocks/DataAccessBlock.h"
#include "pluginhost/blocks/DocumentBlock.h"
#include "pluginhost/blocks/LayerBlock.h"
#include "pluginhost/blocks/MemoryBlock.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "pluginhost/blocks/SelectionBlock.h"
#include "pluginhost/blocks/SettingsStorageBlock.h"
#include "pluginhost/core/PluginRegistry.h"
#include "pluginhost/host/PluginHost.h"
#include "pluginhost/host/PluginHostBlock.h"
#include "pluginhost/host/PluginHostFilterData.h"
#include "pluginhost/host/PluginHostSelection.h"
#include "pluginhost/host/PluginHostSession.h"
#include "pluginhost/host/PluginHostStringBuffer.h"
#include "pluginhost/host/PluginHostUndo.h"
#include "pluginhost/host/PluginMenuItems.h"
#include "services/ApplicationFolders.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/Preferences.h"
#include "tessel/BitmapHelper.h"
#include "tessel/MemoryManager.h"
#include "tessel/Platform.h"
#include "testing/DocumentWindows.h"

namespace velvorin {
namespace {

constexpr double MiB = 1024.0 * 1024.0;

// --- the services the host calls, answered plainly ---

class TBenchLocalization : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1033; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t) override { return Input; }
  std::string TranslateText(const std::string& Input) override { return Input; }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
};

class TBenchPreferences : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry) override { return TValue{}; }
  void SetValue(TPreferencesEntry, const TValue&) override {}
};

class TBenchMessenger : public IMessenger {
 public:
  int32_t SubscribeToMessage(TMessageClass, TMessageListener) override { return 1; }
  void Unsubscribe(TMessageClass, int32_t, bool) override {}
  void SendMessage(const void*, TMessage* Message, bool Dispose) override {
    if (Dispose) delete Message;
  }
};

class TBenchCheck : public ICheck {
 public:
  bool IsMemoryOk(TCheckMemory, int64_t) override { return true; }
  bool IsSizeOk(int32_t Width, int32_t Height) override { return Width > 0 && Height > 0; }
};

// The engine, a scratch swap folder and one document with one RGBA8 layer.
struct TBenchEngine {
  std::string Folder;
  TTesselMemoryManager Memory;
  explicit TBenchEngine(int64_t Limit) {
    Folder = TesselTempFolder() + "/velvorin-bench-XXXXXX";
    if (!mkdtemp(Folder.data())) throw std::runtime_error("cannot create a temporary folder");
    Memory.SetMaxMemoryByte(Limit);
    Memory.SetTempDir(Folder);
    Memory.Initialize(TTesselMemoryManagerAllocator::Caching);
  }
  ~TBenchEngine() { std::filesystem::remove_all(Folder); }
};

// One document with one RGBA8 layer whose every tile holds pixels of its own.
std::unique_ptr<TDocumentData> MakeDocument(int32_t Width, int32_t Height) {
  auto doc = std::make_unique<TDocumentData>("", Width, Height, 72, TTesselColorMode::RGB8, "New", 2, false, "Velvorin");
  doc->Layer()->NewPixel("Layer 1", Width, Height, TTesselColorFormat::RGBA8, TColorRGBA8{0x10, 0x20, 0x40, 0xFF}, 100,
                         TLayerColor::Default(), TTesselBlendMode::Blend, false, 0);
  bench::TXorShift random{0x9E3779B97F4A7C15ull};
  std::vector<uint32_t> rows(size_t(Width) * 64);
  TTesselBitmap& pixels = *doc->Layer()->Active()->Pixel();
  for (int32_t y = 0; y < Height; y += 64) {
    for (uint32_t& p : rows) p = random() | 0xFF000000u;
    TTesselBitmapHelper::WriteRect(pixels, 0, y, Width, std::min(Height, y + 64), rows.data());
  }
  return doc;
}

// --- area iterator beside the engine's parallel loop ---

extern "C" void NoOpRoutine(TPluginRect, uint8_t* B, int32_t, void*) { benchmark::DoNotOptimize(B); }

struct TIteratorFixture {
  static constexpr int32_t Side = 8192;
  std::unique_ptr<TDocumentData> Doc = MakeDocument(Side, Side);
  std::shared_ptr<TPluginHostSession> Session = std::make_shared<TPluginHostSession>();
  std::shared_ptr<TPluginHostUndo> Undo = std::make_shared<TPluginHostUndo>(Session);
  TPluginAreaIteratorBlockFactory Iterator{Session, Undo, nullptr, nullptr};
  TPluginAreaIteratorBlock* Block = nullptr;
  pPluginLayerObject Layer = nullptr;

  TIteratorFixture() {
    Iterator.Initialize(Session);
    Block = static_cast<TPluginAreaIteratorBlock*>(Iterator.BlockPtr());
    Layer = NewLayerObject(Doc->Layer()->Active(), Doc.get());
  }
  ~TIteratorFixture() { TPluginHandles::Instance().Release(TPluginHandleKind::Layer); }
  double Bytes() const { return double(Side) * Side * 4; }
};

// Made at first use, freed by main before the engine goes.
std::unique_ptr<TIteratorFixture> Iterating;
TIteratorFixture& IteratorFixture() {
  if (!Iterating) Iterating = std::make_unique<TIteratorFixture>();
  return *Iterating;
}

void BM_AreaIteratorNoOp(benchmark::State& State) {
  TIteratorFixture& f = IteratorFixture();
  const uint32_t options = PLG_ITERATE_PARALLEL | PLG_ITERATE_PIXELS | PLG_ITERATE_NO_UNDO | PLG_ITERATE_NO_PROGRESS;
  for (auto _ : State)
    if (f.Block->ProcessNoSel(f.Layer, options, NoOpRoutine, nullptr) != PLG_RESULT_OK)
      State.SkipWithError("iteration refused");
  State.counters["MBps"] = benchmark::Counter(f.Bytes() / MiB, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EngineParallelLoopNoOp(benchmark::State& State) {
  TIteratorFixture& f = IteratorFixture();
  TLayerIterator iterator(f.Doc.get(), 0);
  const TBitmapIteratorProcedure noOp = [](TRect, TTesselBuffer& Buffer) { benchmark::DoNotOptimize(Buffer.Bits()); };
  for (auto _ : State)
    iterator.Process({TLayerIteratorSource::Pixel}, TTesselParallelMode::MultiThreaded,
                     {TBitmapIteratorProcessMode::Read, TBitmapIteratorProcessMode::Write}, noOp);
  State.counters["MBps"] = benchmark::Counter(f.Bytes() / MiB, benchmark::Counter::kIsIterationInvariantRate);
}

// --- invert through the filter host beside a direct loop ---

struct TFilterFixture {
  static constexpr int32_t Width = 4000, Height = 3000;
  std::string Folder;
  std::unique_ptr<TDocumentData> Doc = MakeDocument(Width, Height);
  std::shared_ptr<TBenchLocalization> Localization = std::make_shared<TBenchLocalization>();
  std::shared_ptr<TBenchPreferences> Preferences = std::make_shared<TBenchPreferences>();
  std::shared_ptr<testing::TDocumentWindows> Documents = std::make_shared<testing::TDocumentWindows>();
  std::shared_ptr<TBenchCheck> Check = std::make_shared<TBenchCheck>();
  std::shared_ptr<TPluginHostStringBuffer> StringBuffer = std::make_shared<TPluginHostStringBuffer>();
  std::shared_ptr<TPluginHostSession> Session = std::make_shared<TPluginHostSession>();
  std::shared_ptr<TPluginHostUndo> Undo = std::make_shared<TPluginHostUndo>(Session);
  std::shared_ptr<TPluginHostBlockHelper> Helper = std::make_shared<TPluginHostBlockHelper>(
      Session, Localization, std::vector<std::shared_ptr<IPluginHostUserInterface>>{});
  std::string SettingsFile = Folder + "/Plugin Settings.xml";
  std::vector<std::shared_ptr<IPluginHostBlock>> Blocks{
      std::make_shared<TPluginHostBlockFactory>(StringBuffer, std::make_shared<TPluginHostFilterData>(), Preferences,
                                                Helper, std::vector<std::shared_ptr<IPluginHostUserInterface>>{}),
      std::make_shared<TPluginDocumentBlockFactory>(Documents, StringBuffer, Localization, Preferences, Check, Session),
      std::make_shared<TPluginHostLayerBlockFactory>(StringBuffer, Localization, Check, nullptr, Session, Undo),
      std::make_shared<TPluginHostDataAccessBlockFactory>(Check, Session, Undo),
      std::make_shared<TPluginSelectionBlockFactory>(Check, Session, Undo),
      std::make_shared<TPluginMemoryBlockFactory>(),
      std::make_shared<TPluginSettingsStorageBlockFactory>(StringBuffer, SettingsFile)};
  TPluginHost Host{Blocks,
                   std::make_shared<TBenchMessenger>(),
                   Localization,
                   StringBuffer,
                   std::make_shared<TPluginMenuItems>(),
                   Session,
                   Undo,
                   std::make_shared<TPluginHostSelection>(Session, Undo)};
  std::string Invert;

  explicit TFilterFixture(std::string ScratchFolder) : Folder(std::move(ScratchFolder)) {
    Documents->Add(Doc.get());
    std::ofstream(SettingsFile) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Velvorin " << GetMajorVersion()
                                << "." << GetMinorVersion()
                                << " Plugin Settings -->\n<Velvorin-Plugin-Settings>\n\t<Data\n\t\tFilterHostFolder2=\""
                                << VELVORIN_TEST_FILTER_DIR << "\">\n\t</Data>\n</Velvorin-Plugin-Settings>\n";
    Host.Initialize();
    Host.RegisterPlugins(Folder + "/Plugin Cache", {{VELVORIN_FILTER_MODULE, true}});
    for (TPluginRegistryItem* item : Host.GetRegistry()->GetAll())
      if (item->Entry(TPluginEntry::MenuItem) == "Test Invert") Invert = item->Name;
    if (Invert.empty()) throw std::runtime_error("the invert filter is not registered");
  }
  ~TFilterFixture() { Host.Release(); }
  double Bytes() const { return double(Width) * Height * 4; }
};

TBenchEngine* Engine = nullptr;
std::unique_ptr<TFilterFixture> Filtering;
TFilterFixture& FilterFixture() {
  if (!Filtering) Filtering = std::make_unique<TFilterFixture>(Engine->Folder);
  return *Filtering;
}

void BM_FilterHostInvert(benchmark::State& State) {
  TFilterFixture& f = FilterFixture();
  for (auto _ : State)
    if (!f.Host.ApplyFilter(f.Doc.get(), f.Invert, {TPluginHostApplyOption::CreateUndo}).Result)
      State.SkipWithError("the filter failed");
  State.counters["MBps"] = benchmark::Counter(f.Bytes() / MiB, benchmark::Counter::kIsIterationInvariantRate);
}

// The same run, each followed (untimed) by its undo: the next run drops the undone
// step, so the engine's tiles come back from its own cache instead of fresh memory.
// What the host's band copies cost without first touching new pages.
void BM_FilterHostInvertReusingMemory(benchmark::State& State) {
  TFilterFixture& f = FilterFixture();
  for (auto _ : State) {
    if (!f.Host.ApplyFilter(f.Doc.get(), f.Invert, {TPluginHostApplyOption::CreateUndo}).Result)
      State.SkipWithError("the filter failed");
    State.PauseTiming();
    THistoryItemRestoreOptions options;
    f.Doc->History()->StepBack(options);
    State.ResumeTiming();
  }
  State.counters["MBps"] = benchmark::Counter(f.Bytes() / MiB, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DirectInvert(benchmark::State& State) {
  TFilterFixture& f = FilterFixture();
  std::vector<uint8_t> pixels(size_t(f.Width) * f.Height * 4);
  TTesselBitmapHelper::ReadRect(*f.Doc->Layer()->Active()->Pixel(), 0, 0, f.Width, f.Height, pixels.data());
  for (auto _ : State) {
    for (size_t i = 0; i < pixels.size(); i += 4)
      for (int c = 0; c < 3; ++c) pixels[i + c] = uint8_t(255 - pixels[i + c]);
    benchmark::ClobberMemory();
  }
  State.counters["MBps"] = benchmark::Counter(f.Bytes() / MiB, benchmark::Counter::kIsIterationInvariantRate);
}

// The same invert written into memory taken anew for each run, as a filter's new
// pixels are (the undo step keeps the old ones): what first touching fresh pages
// costs on this machine, beside the filter host's run.
void BM_DirectInvertIntoNewMemory(benchmark::State& State) {
  TFilterFixture& f = FilterFixture();
  std::vector<uint8_t> pixels(size_t(f.Width) * f.Height * 4);
  TTesselBitmapHelper::ReadRect(*f.Doc->Layer()->Active()->Pixel(), 0, 0, f.Width, f.Height, pixels.data());
  for (auto _ : State) {
    std::unique_ptr<uint8_t[]> fresh(new uint8_t[pixels.size()]);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      for (int c = 0; c < 3; ++c) fresh[i + c] = uint8_t(255 - pixels[i + c]);
      fresh[i + 3] = pixels[i + 3];
    }
    benchmark::DoNotOptimize(fresh.get());
    benchmark::ClobberMemory();
  }
  State.counters["MBps"] = benchmark::Counter(f.Bytes() / MiB, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  InitializeApplicationFolders();
  TBenchEngine engine(int64_t{3} << 30);
  Engine = &engine;
  bench::AddRepeated("area_iterator_noop_8192", BM_AreaIteratorNoOp, 5);
  bench::AddRepeated("engine_parallel_noop_8192", BM_EngineParallelLoopNoOp, 5);
  bench::AddRepeated("filter_host_invert_4000x3000", BM_FilterHostInvert, 5);
  bench::AddRepeated("filter_host_invert_reusing_memory_4000x3000", BM_FilterHostInvertReusingMemory, 5);
  bench::AddRepeated("direct_invert_4000x3000", BM_DirectInvert, 5);
  bench::AddRepeated("direct_invert_into_new_memory_4000x3000", BM_DirectInvertIntoNewMemory, 5);
  benchmark::Initialize(&Argc, Argv);
  bench::TRateReporter reporter("MBps");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Iterating.reset();
  Filtering.reset();
  auto& r = reporter.Rates;
  auto ratio = [&](const char* Title, const std::string& A, const std::string& B) {
    if (r.count(A) && r.count(B))
      std::printf("%s: %s %.1f MB/s, %s %.1f MB/s, ratio %.3f\n", Title, A.c_str(), r[A], B.c_str(), r[B], r[A] / r[B]);
  };
  std::printf("\n");
  ratio("area iterator (no-op) beside the engine's parallel loop", "area_iterator_noop_8192",
        "engine_parallel_noop_8192");
  ratio("invert through the filter host beside a direct loop", "filter_host_invert_4000x3000",
        "direct_invert_4000x3000");
  ratio("invert through the filter host reusing the engine's memory beside a direct loop",
        "filter_host_invert_reusing_memory_4000x3000", "direct_invert_4000x3000");
  ratio("invert through the filter host beside a direct loop into new memory", "filter_host_invert_4000x3000",
        "direct_invert_into_new_memory_4000x3000");
  return 0;
}
