// Two document commands beside the machine's own copy speed, measured in the same run:
//
// - clipboard export: a 2560 x 2048 RGBA8 layer (the largest the clipboard hands out,
//   20 MiB) turned into the image the system clipboard gets (the tiles read row by row
//   into a 32-bit image), beside memcpy of the same 20 MiB;
// - crop: CropDocument run as a command (its undo step included) on an 8192 x 8192
//   RGB8 document of ten layers, each holding a 2048 x 2048 block of paint inside the
//   crop, beside memcpy of the bytes the crop keeps (ten blocks of 2048 x 2048 x 4).
//
// Rates are MB/s of the bytes named (1 MB = 10^6 bytes); one thread for the export and
// memcpy, the engine's own threads for the crop. --size=N sets the document side of
// the crop (default 8192, at least 4096).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "commands/Clipboard.h"
#include "commands/DocumentGeometryCommands.h"
#include "commands/tests/CommandFakes.h"
#include "tessel/BitmapHelper.h"
#include "tessel/Configuration.h"
#include "tessel/MemoryManager.h"

namespace velvorin {
namespace {

using namespace command_testing;

constexpr int ExportWidth = 2560, ExportHeight = 2048;
constexpr int Block = 2048, Layers = 10;
int Side = 8192;

int64_t ExportBytes() { return int64_t(ExportWidth) * ExportHeight * 4; }
int64_t CropBytes() { return int64_t(Block) * Block * 4 * Layers; }

void SetRate(benchmark::State& State, int64_t Bytes) {
  State.counters["MB/s"] =
      benchmark::Counter(double(Bytes) * double(State.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void EngineExport(benchmark::State& State) {
  TTesselBitmap layer;
  layer.SetSize(ExportWidth, ExportHeight, TTesselColorFormat::RGBA8);
  TTesselBitmapHelper::FillRect8(layer, 0, 0, ExportWidth, ExportHeight, 0x80336699u);
  TTesselBitmapHelper::FillRect8(layer, 100, 100, 900, 700, 0xFF102030u);
  TClipboardExporter exporter(nullptr, nullptr, nullptr);
  for (auto _ : State) {
    QImage image = exporter.ExportSurface(layer, nullptr);
    benchmark::DoNotOptimize(image.constBits());
  }
  SetRate(State, ExportBytes());
}

void MemcpyBytes(benchmark::State& State, int64_t Bytes) {
  std::vector<uint8_t> from(static_cast<size_t>(Bytes), 0x5A);
  std::vector<uint8_t> to(static_cast<size_t>(Bytes), 0);
  for (auto _ : State) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetRate(State, Bytes);
}

// A document of Side x Side with a background and nine layers, each with a block of
// paint inside the crop, and the crop's selection.
std::shared_ptr<testing::TDocumentWindow> MakeDocument(TCallLog& Log) {
  auto data =
      std::make_shared<TDocumentData>("Crop", Side, Side, 72, TTesselColorMode::RGB8, "New", 5, false, "Velvorin");
  TLayerAccess& layers = *data->Layer();
  layers.NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  const int inset = Side / 8;
  TTesselBitmapHelper::FillRect8(*layers.GetLayer(0)->Pixel(), inset, inset, inset + Block, inset + Block,
                                 0xFF808080u);
  for (int i = 1; i < Layers; ++i) {
    layers.NewPixel("Layer", Side, Side, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                    TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    const int at = inset + i * (Side / 2 - Block / 2 - inset) / Layers;
    TTesselBitmapHelper::FillRect8(*layers.Active()->Pixel(), at, at, at + Block, at + Block,
                                   0xFF000000u | uint32_t(i * 0x151515));
  }
  data->Selection()->CreateMask(TRect{inset / 2, inset / 2, Side - inset / 2, Side - inset / 2},
                                TColorGray16{32768});
  auto window = std::make_shared<testing::TDocumentWindow>(1, std::move(data));
  window->OnCall = [&Log](const std::string& Line) { Log.Add(Line); };
  return window;
}

void EngineCrop(benchmark::State& State) {
  TCallLog log;
  auto frames = std::make_shared<TFakeFrames>(log);
  TCropDocumentCommand command(frames, std::make_shared<TFakeLocalization>(), std::make_shared<TFakeCheck>(),
                               std::make_shared<TFakeProgress>());
  for (auto _ : State) {
    State.PauseTiming();
    std::shared_ptr<IDocument> document = MakeDocument(log);
    TCropDocumentCommandParameter parameter;
    State.ResumeTiming();
    if (!command.Execute(document, &parameter)) State.SkipWithError("crop refused");
    State.PauseTiming();
    document.reset();
    State.ResumeTiming();
  }
  SetRate(State, CropBytes());
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Side, 4096);
  int count = static_cast<int>(args.size());
  std::string folder = (std::filesystem::temp_directory_path() / "velvorin-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  auto memory = std::make_unique<TTesselMemoryManager>();
  memory->SetMaxMemoryByte(int64_t{6} << 30);
  memory->SetTempDir(folder);
  memory->Initialize(TTesselMemoryManagerAllocator::Caching);
  SetStartupParallelModes();

  auto add = [](const char* Name, auto Fn, double MinTime) {
    benchmark::RegisterBenchmark(Name, Fn)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(MinTime)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
  };
  add("engine/export", [](benchmark::State& S) { EngineExport(S); }, 0.5);
  add("memcpy/export", [](benchmark::State& S) { MemcpyBytes(S, ExportBytes()); }, 0.5);
  add("engine/crop", [](benchmark::State& S) { EngineCrop(S); }, 1.0);
  add("memcpy/crop", [](benchmark::State& S) { MemcpyBytes(S, CropBytes()); }, 0.5);
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter reporter("MB/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.Rates;
  const auto line = [&](const char* Title, const std::string& Name) {
    const std::string e = "engine/" + Name, m = "memcpy/" + Name;
    if (r.count(e) && r.count(m))
      std::printf("%-44s engine %9.1f   memcpy %9.1f   ratio engine/memcpy %.3f\n", Title, r[e], r[m], r[e] / r[m]);
  };
  std::printf("\nMB/s, medians of 3 repetitions\n");
  line("clipboard export 2560x2048 RGBA8 (20 MiB)", "export");
  std::printf("crop of a %dx%d ten-layer RGB8 document (kept paint: %d MiB)\n", Side, Side,
              int(CropBytes() >> 20));
  line("  crop command, undo step included", "crop");
  memory.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
