// How long the first picture of a large document holds the window, and how long until
// it is whole: a rotating viewer of 1600 x 1000 pixels (as the document windows use)
// shows a document of three RGBA8 layers, zoomed to fit, on the offscreen platform.
// Per document size (4096 and 8192 by default):
// - sync: the paint renders everything it shows (budget off, as the control did
//   before it rendered in the background): the paint event's time is both the block
//   and the whole picture;
// - progressive: the paint shows what is ready and the rebuild thread renders the
//   rest: the paint event's time (the block), and the time until the last piece is
//   painted (the whole picture);
// - zoom out: the view shown whole at zoom 1 is zoomed out to fit, both ways;
// - reference: the display's renderer alone, no widget: the projection validates the
//   visible rectangle on every core and the level is stretched into a back buffer.
// Every run starts from a fresh projection. Medians of the repetitions, milliseconds;
// the ratios printed at the end are progressive / sync and sync / reference. The
// progressive picture is compared with the sync one pixel for pixel.
// Cold: the first picture of a process, whose projection takes memory the process
// never touched before (as the first document opened in the program does); measured
// once per way in a fresh process of this program (--cold=sync or --cold=progressive).
//
// --size=N runs one document size only.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/LevelStretch.h"
#include "bench/EngineMemory.h"
#include "platform/Thread.h"
#include "platform/ui/QtApplication.h"
#include "tessel/BitmapHelper.h"
#include "tessel/BitmapLayer.h"
#include "tessel/Configuration.h"
#include "tessel/Document.h"
#include "tessel/Transfer.h"
#include "tessel/display/ImageRotatingViewer.h"

namespace velvorin {
namespace {

using TClock = std::chrono::steady_clock;
constexpr int ViewWidth = 1600, ViewHeight = 1000;
constexpr int LayerCount = 3;

double Ms(TClock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

double Median(std::vector<double> V) {
  if (V.empty()) return 0;
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

std::map<std::string, std::vector<double>>& Results() {
  static std::map<std::string, std::vector<double>> results;
  return results;
}

// Three layers: opaque noise below, the same noise half transparent twice above (the
// upper layers share the lower one's tiles; every layer is still composed per tile).
std::unique_ptr<TTesselDocument> MakeDocument(int Size) {
  auto document = std::make_unique<TTesselDocument>(nullptr, Size, Size, 72, TTesselColorMode::RGB8);
  bench::TXorShift rng{0x9E3779B97F4A7C15ull};
  std::vector<uint32_t> opaque(size_t(Size) * TesselTileSize), half(opaque.size());
  auto* bottom = document->Layers()->Add<TTesselBitmapLayer>();
  bottom->SetSize(Size, Size, TTesselColorFormat::RGBA8);
  std::vector<TTesselBitmapLayer*> upper;
  for (int i = 1; i < LayerCount; ++i) {
    upper.push_back(document->Layers()->Add<TTesselBitmapLayer>());
    upper.back()->SetSize(Size, Size, TTesselColorFormat::RGBA8);
  }
  for (int y = 0; y < Size; y += TesselTileSize) {
    const int rows = std::min(TesselTileSize, Size - y);
    for (size_t i = 0; i < size_t(Size) * rows; ++i) {
      const uint32_t c = rng();
      opaque[i] = c | 0xFF000000u;
      half[i] = (c & 0xFFFFFF) | uint32_t((i & 1) ? 128 : 0) << 24;
    }
    TTesselBitmapHelper::WriteRect(*bottom->Pixel(), 0, y, Size, y + rows, opaque.data());
    TTesselBitmapHelper::WriteRect(*upper.front()->Pixel(), 0, y, Size, y + rows, half.data());
  }
  for (size_t i = 1; i < upper.size(); ++i) upper[i]->Pixel()->Map(upper.front()->Pixel());
  return document;
}

TTesselDocument& Document(int Size) {
  static std::map<int, std::unique_ptr<TTesselDocument>> documents;
  auto& d = documents[Size];
  if (!d) d = MakeDocument(Size);
  return *d;
}

float FitScale(int Size) { return 0.95f * float(std::min(ViewWidth, ViewHeight)) / float(Size); }

// The viewer with its first picture to come.
std::unique_ptr<TTesselImageRotatingViewer> MakeViewer(int Size, int64_t Budget, float Scale) {
  auto viewer = std::make_unique<TTesselImageRotatingViewer>();
  viewer->resize(ViewWidth, ViewHeight);
  viewer->show();
  QCoreApplication::processEvents();
  viewer->SetPaintRenderBudget(Budget);
  viewer->SetDocument(&Document(Size));
  viewer->SetScale(Scale);
  viewer->CenterViewport();
  return viewer;
}

// Serves the event loop and the rebuild thread's hand-overs until the last piece is
// painted.
void ServeUntilWhole(TTesselImageRotatingViewer& Viewer) {
  do {
    WaitServingFor([&] { return !Viewer.RenderPending(); }, std::chrono::milliseconds(1));
    QCoreApplication::processEvents();
  } while (Viewer.RenderPending());
  QCoreApplication::processEvents();
}

// One paint event of the whole view: its time on the main thread, and until whole.
struct TPaintTimes {
  double BlockMs = 0, WholeMs = 0;
};

TPaintTimes TimeFirstPicture(TTesselImageRotatingViewer& Viewer) {
  const auto start = TClock::now();
  Viewer.repaint();
  const auto returned = TClock::now();
  ServeUntilWhole(Viewer);
  return TPaintTimes{Ms(returned - start), Ms(TClock::now() - start)};
}

void Record(const std::string& Name, double Value) { Results()[Name].push_back(Value); }

void FirstPicture(benchmark::State& State, int Size, bool Progressive) {
  const std::string kind = std::to_string(Size) + (Progressive ? "/progressive" : "/sync");
  for (auto _ : State) {
    auto viewer = MakeViewer(Size, Progressive ? TTesselCustomImage::DefaultPaintRenderBudget : -1, FitScale(Size));
    const TPaintTimes t = TimeFirstPicture(*viewer);
    Record(kind + "/block", t.BlockMs);
    Record(kind + "/whole", t.WholeMs);
    State.SetIterationTime(t.WholeMs / 1000);
  }
}

void ZoomOut(benchmark::State& State, int Size, bool Progressive) {
  const std::string kind = std::to_string(Size) + (Progressive ? "/zoomout/progressive" : "/zoomout/sync");
  for (auto _ : State) {
    auto viewer = MakeViewer(Size, Progressive ? TTesselCustomImage::DefaultPaintRenderBudget : -1, 1);
    TimeFirstPicture(*viewer);
    viewer->SetScale(FitScale(Size));
    viewer->CenterViewport();
    const TPaintTimes t = TimeFirstPicture(*viewer);
    Record(kind + "/block", t.BlockMs);
    Record(kind + "/whole", t.WholeMs);
    State.SetIterationTime(t.WholeMs / 1000);
  }
}

// The display's renderer without a widget: the projection validates what the view
// shows (on every core) and the level is stretched into a back buffer.
void Reference(benchmark::State& State, int Size) {
  TTesselDocument& document = Document(Size);
  const float scale = FitScale(Size);
  const int32_t side = int32_t(double(Size) * scale);
  TTesselBackBuffer buffer;
  buffer.SetSize(ViewWidth, ViewHeight, TTesselColorFormat::RGBA8);
  for (auto _ : State) {
    const auto start = TClock::now();
    TTesselImageProjection projection(&document, TTesselColorFormat::RGBA8, TTesselTilePyramidQuality::Linear);
    projection.Validate(scale, TRect{0, 0, Size, Size});
    bool premultiplied = false;
    TTesselBitmap level(projection.TileManager(scale, 0, premultiplied));
    StretchTransferTiled(buffer, level, bench::LevelStretch(level, buffer, side, premultiplied, false),
                         TTesselParallelMode::MultiThreaded);
    const double ms = Ms(TClock::now() - start);
    Record(std::to_string(Size) + "/reference", ms);
    State.SetIterationTime(ms / 1000);
  }
}

// Whether the progressive picture, once whole, is the sync one.
bool SamePicture(int Size) {
  auto sync = MakeViewer(Size, -1, FitScale(Size));
  auto progressive = MakeViewer(Size, TTesselCustomImage::DefaultPaintRenderBudget, FitScale(Size));
  TimeFirstPicture(*sync);
  TimeFirstPicture(*progressive);
  TTesselBackBuffer& a = *sync->Buffer();
  TTesselBackBuffer& b = *progressive->Buffer();
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.GetPixelPtr(0, y), b.GetPixelPtr(0, y), size_t(a.Width()) * 4) != 0) return false;
  return true;
}

// This program again, in a fresh process, for one cold first picture.
TPaintTimes ColdFirstPicture(int Size, const char* Way) {
  TPaintTimes t;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self + "' --size=" + std::to_string(Size) + " --cold=" + Way + " 2>/dev/null";
  FILE* child = popen(command.c_str(), "r");
  if (!child) return t;
  std::array<char, 256> line{};
  while (std::fgets(line.data(), int(line.size()), child))
    if (std::sscanf(line.data(), "cold block %lf whole %lf", &t.BlockMs, &t.WholeMs) == 2) break;
  pclose(child);
  return t;
}

int RunCold(int Size, const std::string& Way) {
  auto viewer = MakeViewer(Size, Way == "sync" ? -1 : TTesselCustomImage::DefaultPaintRenderBudget, FitScale(Size));
  const TPaintTimes t = TimeFirstPicture(*viewer);
  std::printf("cold block %.3f whole %.3f\n", t.BlockMs, t.WholeMs);
  return 0;
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  int size = 0;
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, size, 256);
  int count = static_cast<int>(args.size());
  static char name[] = "bench_firstpaint";
  static char* qtArgv[] = {name, nullptr};
  int qtArgc = 1;
  if (!qgetenv("QT_QPA_PLATFORM").size()) qputenv("QT_QPA_PLATFORM", "offscreen");
  TQtApplication app(qtArgc, qtArgv);
  bench::TEngineMemory memory(int64_t{6} << 30);
  for (int i = 1; i < count; ++i)
    if (std::strncmp(args[size_t(i)], "--cold=", 7) == 0 && size) return RunCold(size, args[size_t(i)] + 7);
  const std::vector<int> sizes = size ? std::vector<int>{size} : std::vector<int>{4096, 8192};
  for (int s : sizes) {
    Document(s);  // made before anything is timed
    const std::string n = std::to_string(s);
    auto add = [](const std::string& Name, auto Fn) {
      benchmark::RegisterBenchmark(Name.c_str(), Fn)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(
          benchmark::kMillisecond);
    };
    add("reference/" + n, [s](benchmark::State& S) { Reference(S, s); });
    add("sync/" + n, [s](benchmark::State& S) { FirstPicture(S, s, false); });
    add("progressive/" + n, [s](benchmark::State& S) { FirstPicture(S, s, true); });
    add("zoomout/sync/" + n, [s](benchmark::State& S) { ZoomOut(S, s, false); });
    add("zoomout/progressive/" + n, [s](benchmark::State& S) { ZoomOut(S, s, true); });
  }
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& r = Results();
  auto m = [&](const std::string& K) { return Median(r[K]); };
  std::printf("\nfirst picture of a %dx%d view at fit, %d RGBA8 layers, %d processors, medians in ms\n", ViewWidth,
              ViewHeight, LayerCount, bench::Processors());
  for (int s : sizes) {
    const std::string n = std::to_string(s);
    if (!r.count(n + "/reference") || !r.count(n + "/sync/block") || !r.count(n + "/progressive/block")) continue;
    std::printf("%s^2 reference renderer %8.1f\n", n.c_str(), m(n + "/reference"));
    for (const std::string k : {"", "/zoomout"}) {
      const std::string sync = n + k + "/sync", prog = n + k + "/progressive";
      const char* what = k.empty() ? "first paint" : "zoom out to fit";
      std::printf("%s^2 %-16s sync: block %8.1f whole %8.1f | progressive: block %8.1f whole %8.1f\n", n.c_str(),
                  what, m(sync + "/block"), m(sync + "/whole"), m(prog + "/block"), m(prog + "/whole"));
      std::printf("%s^2 %-16s ratio block progressive/sync %.3f   ratio whole progressive/sync %.3f\n", n.c_str(),
                  what, m(prog + "/block") / m(sync + "/block"), m(prog + "/whole") / m(sync + "/whole"));
    }
    const TPaintTimes coldSync = ColdFirstPicture(s, "sync"), coldProgressive = ColdFirstPicture(s, "progressive");
    std::printf("%s^2 %-16s sync: block %8.1f whole %8.1f | progressive: block %8.1f whole %8.1f\n", n.c_str(),
                "cold first paint", coldSync.BlockMs, coldSync.WholeMs, coldProgressive.BlockMs,
                coldProgressive.WholeMs);
    std::printf("%s^2 %-16s ratio block progressive/sync %.3f   ratio whole progressive/sync %.3f\n", n.c_str(),
                "cold first paint", coldProgressive.BlockMs / coldSync.BlockMs,
                coldProgressive.WholeMs / coldSync.WholeMs);
    std::printf("%s^2 ratio sync first paint / reference renderer %.3f\n", n.c_str(),
                m(n + "/sync/block") / m(n + "/reference"));
    std::printf("%s^2 progressive picture equals the sync one: %s\n", n.c_str(), SamePicture(s) ? "yes" : "NO");
  }
  return 0;
}
