// Smear dabs per second of the paint engine beside libmypaint 1.6's smudge, on the same
// layer size with 16-bit channels on both sides (RGBA16 layer; libmypaint's fixed tiled
// surface), the same dab diameters and the same dabs: 64 per iteration, 2 pixels apart
// along a line, single thread. A libmypaint smudge dab is what its brush engine does per
// dab when smudging: the average colour under the previous dab (get_color over the
// radius), then a dab of that colour at the current place. Prints dabs per second of
// each and the ratio engine / libmypaint.
//
// --size=N sets the layer edge (default 1024).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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
#include "tessel/TileManager.h"

namespace velvorin {
namespace {

int Size = 1024;
constexpr int DabsPerIteration = 64;
constexpr double Step = 2.0;
const int Diameters[] = {8, 32, 128};

std::vector<std::pair<double, double>> Positions(int Diameter) {
  std::vector<std::pair<double, double>> p;
  for (int i = 0; i < DabsPerIteration; ++i) p.emplace_back(Diameter + i * Step + 0.37, Size / 2 + 0.61);
  return p;
}

void SetRate(benchmark::State& State) {
  State.counters["dabs/s"] =
      benchmark::Counter(double(DabsPerIteration), benchmark::Counter::kIsIterationInvariantRate);
}

// Stripes, so the smear has something to drag.
void FillStripes(TTesselBitmap* Bitmap) {
  std::vector<TColorRGBA16> row(size_t(Bitmap->Width()));
  for (size_t x = 0; x < row.size(); ++x)
    row[x] = x % 16 < 8 ? TColorRGBA16{4000, 20000, 30000, 32768} : TColorRGBA16{30000, 9000, 2000, 32768};
  for (int32_t y = 0; y < Bitmap->Height(); ++y)
    Bitmap->TileManager()->WriteTileData(0, y, Bitmap->Width() - 1, y, row.data(), int64_t(row.size()) * 8);
}

void Engine(benchmark::State& State, int Diameter) {
  TDocumentData doc("", Size, Size, 72, TTesselColorMode::RGB16, "New", 2, false, "Velvorin");
  const TColorRGBA8 clear{0, 0, 0, 0};
  doc.Layer()->NewPixel("Layer", Size, Size, TTesselColorFormat::RGBA16, clear, 100, TLayerColor::Default(),
                        TTesselBlendMode::Blend, false, -1);
  FillStripes(doc.Layer()->Active()->Pixel());
  TPaintCore engine;
  engine.Initialize();
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  settings.Document = &doc;
  settings.Options.Exclude(TPaintCorePaintSettingsOption::Undo);
  settings.BrushSettings.Size_Size = static_cast<uint16_t>(Diameter);
  settings.BrushSettings.General_BrushMethod = PaintCoreMethodID::Smear;
  settings.BrushSettings.General_BrushCategory = 1;  // soft smear
  settings.BrushSettings.Opacity_Opacity = 60;
  std::vector<TPaintCorePaintInput> samples;
  for (const auto& [x, y] : Positions(Diameter))
    samples.push_back(InitPaintInput(TPaintCorePaintSpacing::Ignore, int32_t(x * 65536), int32_t(y * 65536), 65536,
                                     0, 0));
  for (auto _ : State) {
    engine.StartPainting(settings, samples.front());
    for (const auto& s : samples) engine.PaintTo(s);
    engine.StopPainting(samples.back());
  }
  SetRate(State);
}

void MyPaintSmudge(benchmark::State& State, int Diameter) {
  MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(Size, Size);
  MyPaintSurface* s = reinterpret_cast<MyPaintSurface*>(surface);
  mypaint_surface_begin_atomic(s);
  for (int x = 0; x < Size; x += 16)
    for (int y = 8; y < Size; y += 16)
      mypaint_surface_draw_dab(s, float(x), float(y), 8.0f, 0.9f, 0.3f, 0.1f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
  MyPaintRectangle roi;
  mypaint_surface_end_atomic(s, &roi);
  const auto positions = Positions(Diameter);
  const float radius = Diameter / 2.0f;
  for (auto _ : State) {
    mypaint_surface_begin_atomic(s);
    std::pair<double, double> previous = positions.front();
    for (const auto& [x, y] : positions) {
      float r, g, b, a;
      mypaint_surface_get_color(s, float(previous.first), float(previous.second), radius, &r, &g, &b, &a);
      mypaint_surface_draw_dab(s, float(x), float(y), radius, r, g, b, 0.6f * a, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f,
                               0.0f);
      previous = {x, y};
    }
    mypaint_surface_end_atomic(s, &roi);
  }
  mypaint_surface_unref(s);
  SetRate(State);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  // libmypaint spreads its tile work over OpenMP threads; the comparison is single thread.
  setenv("OMP_NUM_THREADS", "1", 1);
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Size, 512);
  TTesselMemoryManager memory;
  memory.SetMaxMemoryByte(int64_t(2) << 30);
  memory.Initialize(TTesselMemoryManagerAllocator::Caching);
  bench::RunBesidePeer(args, {std::begin(Diameters), std::end(Diameters)}, "libmypaint-smudge", "dabs/s",
                       std::to_string(Size) + "x" + std::to_string(Size) + " layer, 16-bit channels, smear dabs per second (" +
                           std::to_string(DabsPerIteration) + " per stroke, 2 px apart)",
                       Engine, MyPaintSmudge);
  return 0;
}
