// Round dabs and stroke start+stop of the paint engine beside libmypaint 1.6, measured in
// the same run, one thread on both sides.
//
// Dabs: an iteration is one whole stroke of 64 dabs along a path, its start and stop
// included: on the engine's side StartPainting, 64 PaintTo and StopPainting (undo off);
// on libmypaint's side begin_atomic, the same 64 dabs and end_atomic, which renders
// them. The paths are 16 waves spread over the layer, taken in turn, each a quarter of a
// diameter from one dab to the next (closer where the layer has no room for that), at
// sub-pixel positions, so strokes overlap themselves as a painter's do. Both paint round
// dabs of diameter 4, 32 and 128, hardness 1 (the engine's flat cover) and 0.5 (its soft
// cover), opacity 1 and 0.5, one colour, onto a layer that starts transparent: RGBA8 on
// the engine's side, libmypaint's fixed tiled surface (15-bit channels, its only kind)
// on the other. The rate is box pixels per second: the dab's square, diameter², on both
// sides.
//
// Start+stop: a stroke opened and closed on a 10000 x 10000 layer with no dab (undo
// off and on) and with one 4-pixel dab (undo on), beside begin_atomic/end_atomic with
// no dab and with the same dab on a surface of the same size.
//
// Ratios are engine rate / libmypaint rate of the medians of 5 repetitions.
// --size=N sets the dab layer's edge (default 2048).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "bench/BenchSupport.h"
#include "document/DocumentData.h"
#include "document/history/History.h"
#include "paintcore/PaintCore.h"
#include "paintcore/PaintSettings.h"
#include "tessel/MemoryManager.h"

namespace velvorin {
namespace {

int Size = 2048;
constexpr int LargeSize = 10000;
constexpr int DabsPerIteration = 64;
constexpr int StrokeCount = 16;

struct TDabCase {
  int Diameter;
  bool Hard;
  bool HalfOpacity;
  std::string Name() const {
    return std::to_string(Diameter) + (Hard ? "/hard" : "/soft") + (HalfOpacity ? "/opacity0.5" : "/opacity1");
  }
};

std::vector<TDabCase> DabCases() {
  std::vector<TDabCase> cases;
  for (int d : {4, 32, 128})
    for (bool hard : {true, false})
      for (bool half : {false, true}) cases.push_back({d, hard, half});
  return cases;
}

using TPath = std::vector<std::pair<double, double>>;

// The dab centres of the strokes: stroke k a wave from left to right at its own height,
// dabs a quarter of a diameter apart (closer when the layer is too narrow for that).
std::vector<TPath> Strokes(int Diameter, int Edge) {
  const double lo = Diameter + 2, hi = Edge - Diameter - 2;
  const double step = std::min(Diameter / 4.0, (hi - lo) / DabsPerIteration);
  const double amplitude = std::min(3.0 * Diameter, (hi - lo) / 8);
  std::vector<TPath> strokes(StrokeCount);
  for (int k = 0; k < StrokeCount; ++k) {
    const double top = lo + amplitude + (hi - lo - 2 * amplitude) * k / (StrokeCount - 1);
    const double left = lo + 0.37 + 0.13 * k;
    for (int i = 0; i < DabsPerIteration; ++i) {
      const double x = left + step * i;
      strokes[size_t(k)].emplace_back(x, top + 0.61 + amplitude * std::sin((x - left) / (8.0 * Diameter) * 6.2832));
    }
  }
  return strokes;
}

void SetBoxRate(benchmark::State& State, int Diameter) {
  State.counters["Mpix/s"] = benchmark::Counter(double(Diameter) * Diameter * DabsPerIteration / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

std::unique_ptr<TDocumentData> NewLayerDocument(int Edge) {
  auto doc = std::make_unique<TDocumentData>("", Edge, Edge, 72, TTesselColorMode::RGB8, "New", 2, false,
                                             "Velvorin");
  const TColorRGBA8 clear{0, 0, 0, 0};
  doc->Layer()->NewPixel("Layer", Edge, Edge, TTesselColorFormat::RGBA8, clear, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  doc->History()->Start("New");
  return doc;
}

TPaintCorePaintSettings DabSettings(TDocumentData* Doc, int Diameter, bool Hard, bool HalfOpacity) {
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  settings.Document = Doc;
  settings.Options.Exclude(TPaintCorePaintSettingsOption::Undo);
  settings.BrushSettings.Size_Size = static_cast<uint16_t>(Diameter);
  settings.BrushSettings.General_BrushCategory = Hard ? 0 : 1;  // flat or soft cover
  settings.BrushSettings.Opacity_Opacity = HalfOpacity ? 50 : 100;
  settings.ForegroundColor = TColorRGB8{40, 90, 200};
  return settings;
}

TPaintCorePaintInput DabAt(double X, double Y) {
  return InitPaintInput(TPaintCorePaintSpacing::Ignore, int32_t(X * 65536), int32_t(Y * 65536), 65536, 0, 0);
}

void EngineDabs(benchmark::State& State, const TDabCase& Case) {
  auto doc = NewLayerDocument(Size);
  TPaintCore engine;
  engine.Initialize();
  const TPaintCorePaintSettings settings = DabSettings(doc.get(), Case.Diameter, Case.Hard, Case.HalfOpacity);
  std::vector<std::vector<TPaintCorePaintInput>> strokes;
  for (const TPath& path : Strokes(Case.Diameter, Size)) {
    auto& samples = strokes.emplace_back();
    for (const auto& [x, y] : path) samples.push_back(DabAt(x, y));
  }
  size_t turn = 0;
  for (auto _ : State) {
    const auto& samples = strokes[turn++ % strokes.size()];
    engine.StartPainting(settings, samples.front());
    for (const auto& s : samples) engine.PaintTo(s);
    engine.StopPainting(samples.back());
  }
  SetBoxRate(State, Case.Diameter);
}

void MyPaintDab(MyPaintSurface* Surface, double X, double Y, const TDabCase& Case) {
  mypaint_surface_draw_dab(Surface, float(X), float(Y), Case.Diameter / 2.0f, 0.78f, 0.35f, 0.16f,
                           Case.HalfOpacity ? 0.5f : 1.0f, Case.Hard ? 1.0f : 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
}

void MyPaintDabs(benchmark::State& State, const TDabCase& Case) {
  MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(Size, Size);
  MyPaintSurface* s = reinterpret_cast<MyPaintSurface*>(surface);
  const std::vector<TPath> strokes = Strokes(Case.Diameter, Size);
  size_t turn = 0;
  for (auto _ : State) {
    mypaint_surface_begin_atomic(s);
    for (const auto& [x, y] : strokes[turn++ % strokes.size()]) MyPaintDab(s, x, y, Case);
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(s, &roi);
  }
  mypaint_surface_unref(s);
  SetBoxRate(State, Case.Diameter);
}

// ---- stroke start and stop ---------------------------------------------------------

enum class TStrokeCase { NoDab, NoDabUndo, OneDabUndo };

const char* StrokeCaseName(TStrokeCase Case) {
  switch (Case) {
    case TStrokeCase::NoDab: return "start+stop";
    case TStrokeCase::NoDabUndo: return "start+stop/undo";
    case TStrokeCase::OneDabUndo: return "start+dab+stop/undo";
  }
  return "";
}

void SetStrokeRate(benchmark::State& State) {
  State.counters["strokes/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// Strokes kept in the history between two clearings of it.
constexpr int64_t HistoryBatch = 64;

void EngineStrokes(benchmark::State& State, TStrokeCase Case) {
  auto doc = NewLayerDocument(LargeSize);
  TPaintCore engine;
  engine.Initialize();
  TPaintCorePaintSettings settings = DabSettings(doc.get(), 4, false, false);
  if (Case != TStrokeCase::NoDab) settings.Options.Include(TPaintCorePaintSettingsOption::Undo);
  settings.UndoCaption = "Stroke";
  const TPaintCorePaintInput at = DabAt(5000.37, 5000.61);
  int64_t strokes = 0;
  for (auto _ : State) {
    engine.StartPainting(settings, at);
    if (Case == TStrokeCase::OneDabUndo) engine.PaintTo(at);
    engine.StopPainting(at);
    // The history keeps every entry; dropping them is not part of a stroke. Pausing the
    // clock reads the thread's processor time, a system call that lands inside the timed
    // span, so it is done once per batch of strokes rather than after every one.
    if (Case == TStrokeCase::OneDabUndo && ++strokes % HistoryBatch == 0) {
      State.PauseTiming();
      doc->History()->Clear();
      State.ResumeTiming();
    }
  }
  SetStrokeRate(State);
}

void MyPaintStrokes(benchmark::State& State, TStrokeCase Case) {
  MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(LargeSize, LargeSize);
  MyPaintSurface* s = reinterpret_cast<MyPaintSurface*>(surface);
  const TDabCase dab{4, false, false};
  for (auto _ : State) {
    mypaint_surface_begin_atomic(s);
    if (Case == TStrokeCase::OneDabUndo) MyPaintDab(s, 5000.37, 5000.61, dab);
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(s, &roi);
  }
  mypaint_surface_unref(s);
  SetStrokeRate(State);
}

void Register(const std::string& Name, std::function<void(benchmark::State&)> Run, double MinTime) {
  benchmark::RegisterBenchmark(Name.c_str(), std::move(Run))
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(MinTime)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  // libmypaint spreads its tile work over OpenMP threads; the comparison is one thread.
  setenv("OMP_NUM_THREADS", "1", 1);
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Size, 512);
  TTesselMemoryManager memory;
  memory.SetMaxMemoryByte(int64_t(3) << 30);
  memory.Initialize(TTesselMemoryManagerAllocator::Caching);
  for (const TDabCase& c : DabCases()) {
    Register("engine/" + c.Name(), [c](benchmark::State& S) { EngineDabs(S, c); }, 0.1);
    Register("libmypaint/" + c.Name(), [c](benchmark::State& S) { MyPaintDabs(S, c); }, 0.1);
  }
  for (TStrokeCase c : {TStrokeCase::NoDab, TStrokeCase::NoDabUndo, TStrokeCase::OneDabUndo}) {
    Register(std::string("engine/") + StrokeCaseName(c), [c](benchmark::State& S) { EngineStrokes(S, c); }, 0.05);
    Register(std::string("libmypaint/") + StrokeCaseName(c), [c](benchmark::State& S) { MyPaintStrokes(S, c); },
             0.05);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter dabs("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&dabs);
  benchmark::Shutdown();
  auto& r = dabs.Rates;
  std::printf("\nRound dabs in whole strokes of %d, %dx%d layer, box Mpix/s (diameter squared per dab), one thread\n",
              DabsPerIteration, Size, Size);
  for (const TDabCase& c : DabCases()) {
    const std::string e = "engine/" + c.Name(), m = "libmypaint/" + c.Name();
    if (r.count(e) && r.count(m))
      std::printf("%-24s engine %9.1f   libmypaint %9.1f   ratio engine/libmypaint %.3f\n", c.Name().c_str(), r[e],
                  r[m], r[e] / r[m]);
  }
  std::printf("\nStroke start+stop, %dx%d layer, strokes/s\n", LargeSize, LargeSize);
  auto& s = dabs.RatesOf["strokes/s"];
  for (TStrokeCase c : {TStrokeCase::NoDab, TStrokeCase::NoDabUndo, TStrokeCase::OneDabUndo}) {
    const std::string name = StrokeCaseName(c);
    const std::string e = "engine/" + name, m = "libmypaint/" + name;
    if (s.count(e) && s.count(m))
      std::printf("%-24s engine %9.0f   libmypaint %9.0f   ratio engine/libmypaint %.3f\n", name.c_str(), s[e], s[m],
                  s[e] / s[m]);
  }
  return 0;
}
