// Round-brush dab throughput of the paint engine beside libmypaint 1.6, on the same
// layer size with 16-bit channels on both sides (RGBA16 layer; libmypaint's fixed tiled
// surface), one dab per sample, single thread, diameters 8, 32, 128 and 512. Prints
// covered pixels per second of each and the ratio engine / libmypaint.
//
// --size=N sets the layer edge (default 2048).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "bench/BenchSupport.h"
#include "document/DocumentData.h"
#include "paintcore/PaintCore.h"
#include "paintcore/PaintSettings.h"
#include "tessel/MemoryManager.h"

namespace velvorin {
namespace {

int Size = 2048;
constexpr int DabsPerIteration = 64;
const int Diameters[] = {8, 32, 128, 512};

// Dab centres on a diagonal that keeps every dab inside the layer.
std::vector<std::pair<double, double>> Positions(int Diameter) {
  std::vector<std::pair<double, double>> p;
  const double lo = Diameter, hi = Size - Diameter;
  for (int i = 0; i < DabsPerIteration; ++i) {
    const double t = lo + (hi - lo) * i / (DabsPerIteration - 1);
    p.emplace_back(t + 0.37, t * 0.5 + Size / 4 + 0.61);
  }
  return p;
}

void SetRate(benchmark::State& State, int Diameter) {
  const double covered = M_PI * Diameter * Diameter / 4.0 * DabsPerIteration;
  State.counters["Mpix/s"] = benchmark::Counter(covered / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Engine(benchmark::State& State, int Diameter) {
  TDocumentData doc("", Size, Size, 72, TTesselColorMode::RGB16, "New", 2, false, "Velvorin");
  const TColorRGBA8 clear{0, 0, 0, 0};
  doc.Layer()->NewPixel("Layer", Size, Size, TTesselColorFormat::RGBA16, clear, 100, TLayerColor::Default(),
                        TTesselBlendMode::Blend, false, -1);
  TPaintCore engine;
  engine.Initialize();
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  settings.Document = &doc;
  settings.Options.Exclude(TPaintCorePaintSettingsOption::Undo);
  settings.BrushSettings.Size_Size = static_cast<uint16_t>(Diameter);
  settings.BrushSettings.General_BrushCategory = 1;  // soft cover
  settings.BrushSettings.Opacity_Opacity = 60;
  settings.ForegroundColor = TColorRGB8{40, 90, 200};
  std::vector<TPaintCorePaintInput> samples;
  for (const auto& [x, y] : Positions(Diameter))
    samples.push_back(InitPaintInput(TPaintCorePaintSpacing::Ignore, int32_t(x * 65536), int32_t(y * 65536), 65536,
                                     0, 0));
  for (auto _ : State) {
    engine.StartPainting(settings, samples.front());
    for (const auto& s : samples) engine.PaintTo(s);
    engine.StopPainting(samples.back());
  }
  SetRate(State, Diameter);
}

void MyPaint(benchmark::State& State, int Diameter) {
  MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(Size, Size);
  MyPaintSurface* s = reinterpret_cast<MyPaintSurface*>(surface);
  const auto positions = Positions(Diameter);
  for (auto _ : State) {
    mypaint_surface_begin_atomic(s);
    for (const auto& [x, y] : positions)
      mypaint_surface_draw_dab(s, float(x), float(y), Diameter / 2.0f, 0.78f, 0.35f, 0.16f, 0.6f, 0.5f, 1.0f, 1.0f,
                               0.0f, 0.0f, 0.0f);
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(s, &roi);
  }
  mypaint_surface_unref(s);
  SetRate(State, Diameter);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  // libmypaint spreads its tile work over OpenMP threads; the comparison is single thread.
  setenv("OMP_NUM_THREADS", "1", 1);
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Size, 1024);
  TTesselMemoryManager memory;
  memory.SetMaxMemoryByte(int64_t(2) << 30);
  memory.Initialize(TTesselMemoryManagerAllocator::Caching);
  bench::RunBesidePeer(args, {std::begin(Diameters), std::end(Diameters)}, "libmypaint", "Mpix/s",
                       std::to_string(Size) + "x" + std::to_string(Size) + " layer, 16-bit channels, covered Mpix/s",
                       Engine, MyPaint);
  return 0;
}
