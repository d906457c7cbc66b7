// Dab throughput of the hairy brush and the watercolour wash, each beside libmypaint 1.6
// round dabs of the same diameter measured in the same run.
//
// What is compared, plainly: libmypaint has neither a bristle brush nor a layered wash,
// so there is no like-for-like peer. Its round dab (mypaint_surface_draw_dab, soft
// edge, 16-bit tiled surface, one thread) is the reference unit of "one dab of this
// diameter"; the ratio says how many of our hairy or watercolour dabs cost as much as
// one such round dab. A hairy dab draws every bristle's line from the previous dab
// (Feature 1: spacing factor 0.12, some 800 bristles at size 100); a watercolour
// dab rasterises and layers 75 random polygons (Rate 50).
//
// Hairy brush: whole engine dabs (sizes 20, 100, 300), RGBA16 layer; a wide brush walks
// its bristles and lays their stamps on every engine thread.
// Watercolour: the dab mask alone on 1 thread, 2 threads and every engine thread, and
// whole engine dabs on every thread, at size 60 and at the shipped "Wet Wash" shape
// (flow 60, fringe 30) at size 120, the size painters reach for.
//
// Second peer: the layer rasteriser beside AGG's scanline cell rasteriser (which gives
// the same coverage), both rasterising the 75 layer outlines of "Wet Wash" 120 dabs
// into a Gray16 mask on one thread; the ratio is layers/s of ours over AGG's.
//
// --size=N sets the layer edge (default 1024).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <agg_rasterizer_scanline_aa.h>
#include <agg_scanline_u.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "bench/BenchSupport.h"
#include "document/DocumentData.h"
#include "paintcore/CoverageRasterizer.h"
#include "paintcore/PaintCore.h"
#include "paintcore/PaintSettings.h"
#include "paintcore/WatercolorPolygons.h"
#include "platform/Random.h"
#include "tessel/ChannelConversation.h"
#include "tessel/MemoryManager.h"
#include "tessel/ThreadPool.h"

namespace velvorin {
namespace {

int Size = 1024;
constexpr int DabsPerIteration = 32;
const int HairySizes[] = {20, 100, 300};
// A wash's diameter and the flow and fringe its base polygon is made with.
struct TWashCase {
  int Size;
  uint8_t Flow, Fringe;
  std::string Name() const { return "wash-" + std::to_string(Size); }
};
const TWashCase WashCases[] = {{60, 50, 25}, {120, 60, 30}};

// Dab centres on a diagonal, a quarter of the diameter apart, inside the layer.
std::vector<std::pair<double, double>> Positions(int Diameter) {
  std::vector<std::pair<double, double>> p;
  const double step = std::max(1.0, Diameter / 4.0);
  for (int i = 0; i < DabsPerIteration; ++i) {
    const double t = Diameter + step * i;
    p.emplace_back(std::fmod(t, Size - 2.0 * Diameter) + Diameter + 0.37, Size / 2 + 0.61);
  }
  return p;
}

void SetRate(benchmark::State& State) {
  State.counters["dabs/s"] = benchmark::Counter(DabsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}

struct TEngineDabs {
  TDocumentData Doc{"", Size, Size, 72, TTesselColorMode::RGB16, "New", 2, false, "Velvorin"};
  TPaintCore Engine;
  TPaintCorePaintSettings Settings = DefaultPaintSettings();
  std::vector<TPaintCorePaintInput> Samples;

  TEngineDabs(TPaintCoreType Type, int Diameter, uint8_t Flow = 0, uint8_t Fringe = 0) {
    const TColorRGBA8 clear{0, 0, 0, 0};
    Doc.Layer()->NewPixel("Layer", Size, Size, TTesselColorFormat::RGBA16, clear, 100, TLayerColor::Default(),
                          TTesselBlendMode::Blend, false, -1);
    Engine.Initialize();
    Settings.Document = &Doc;
    Settings.Options.Exclude(TPaintCorePaintSettingsOption::Undo);
    Settings.BrushSettings.General_BrushType = Type;
    Settings.BrushSettings.Size_Size = static_cast<uint16_t>(Diameter);
    Settings.BrushSettings.Opacity_Opacity = 60;
    Settings.ForegroundColor = TColorRGB8{40, 90, 200};
    if (Type == PaintCoreTypeID::Watercolor) {
      Settings.BrushSettings.Water_Rate = 50;
      Settings.BrushSettings.Water_Flow = Flow;
      Settings.BrushSettings.Water_Fringe = Fringe;
    }
    for (const auto& [x, y] : Positions(Diameter))
      Samples.push_back(
          InitPaintInput(TPaintCorePaintSpacing::Ignore, int32_t(x * 65536), int32_t(y * 65536), 65536, 0, 0));
  }
  // One stroke of DabsPerIteration dabs (the hairy brush's first dab only places its
  // bristles, so the stroke starts one dab early).
  void Stroke() {
    Engine.StartPainting(Settings, Samples.front());
    Engine.PaintTo(Samples.front());
    for (const auto& s : Samples) Engine.PaintTo(s);
    Engine.StopPainting(Samples.back());
  }
};

void EngineDabs(benchmark::State& State, TPaintCoreType Type, int Diameter, uint8_t Flow = 0, uint8_t Fringe = 0) {
  TEngineDabs dabs(Type, Diameter, Flow, Fringe);
  for (auto _ : State) dabs.Stroke();
  SetRate(State);
}

// The wash's dab mask on Pool (the calling thread alone when null).
void WashMasks(benchmark::State& State, const TWashCase& Wash, TTesselThreadPool* Pool) {
  const auto size = static_cast<uint16_t>(Wash.Size);
  for (auto _ : State)
    for (int i = 0; i < DabsPerIteration; ++i) {
      TPaintCoreBuffer mask = BuildWatercolorMask(CreateBasePolygon(size, Wash.Flow, Wash.Fringe), size, 50, Pool);
      benchmark::DoNotOptimize(mask.Data);
      FreePaintCoreBuffer(mask);
    }
  SetRate(State);
}

// The layer outlines of a few "Wet Wash" 120 dabs, centred in their mask and clipped
// to it, in 1/256 pixel, and the mask they are rasterised into.
struct TWashLayers {
  static constexpr int Dabs = 4;
  TPaintCoreBuffer Mask{};
  std::vector<std::vector<TPoint>> Outlines;

  TWashLayers() {
    RandomSeed(49);
    const TWashCase& wash = WashCases[1];
    const auto size = static_cast<uint16_t>(wash.Size);
    TSize maskSize{};
    std::vector<TPaintCorePolygonList> dabs;
    for (int i = 0; i < Dabs; ++i) {
      dabs.push_back(BuildLayerPolygons(CreateBasePolygon(size, wash.Flow, wash.Fringe), 50));
      const TSize s = WatercolorMaskSize(dabs.back(), size);
      maskSize = TSize{std::max(maskSize.Width, s.Width), std::max(maskSize.Height, s.Height)};
    }
    Mask = CreateZeroPaintCoreBuffer(maskSize.Width, maskSize.Height, TTesselColorFormat::Gray16);
    const TPaintCoreRectF clip{-0.05f, -0.05f, float(maskSize.Width) - 0.95f, float(maskSize.Height) - 0.95f};
    for (const TPaintCorePolygonList& layers : dabs)
      for (TPaintCorePolygon polygon : layers) {
        OffsetPolygon(polygon, float(maskSize.Width / 2.0), float(maskSize.Height / 2.0));
        std::vector<TPoint> outline;
        for (const TPaintCoreFloatPoint& p : ClipPolygon(polygon, clip))
          outline.push_back(TPoint{int32_t(std::trunc(double(p.X) * 256)), int32_t(std::trunc(double(p.Y) * 256))});
        Outlines.push_back(std::move(outline));
      }
  }
  ~TWashLayers() { FreePaintCoreBuffer(Mask); }
  TRect Whole() const { return TRect{0, 0, Mask.Width, Mask.Height}; }
};

void SetLayerRate(benchmark::State& State, const TWashLayers& Layers) {
  State.counters["layers/s"] =
      benchmark::Counter(double(Layers.Outlines.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void CoverageLayers(benchmark::State& State) {
  TWashLayers layers;
  TCoverageRasterizer rasterizer;
  const uint16_t* to16 = Channel8To16Table.data();
  for (auto _ : State)
    for (const std::vector<TPoint>& outline : layers.Outlines) {
      if (!rasterizer.Begin(outline.data(), outline.size(), TCoverageFillRule::NonZero, layers.Whole())) continue;
      TCoverageRow span;
      while (rasterizer.NextRow(span)) {
        uint16_t* row = layers.Mask.Row<uint16_t>(span.Y);
        for (int32_t x = span.First; x < span.Last; ++x) row[x] = to16[span.Coverage[x - span.First]];
      }
    }
  SetLayerRate(State, layers);
}

void AggLayers(benchmark::State& State) {
  TWashLayers layers;
  agg::rasterizer_scanline_aa<> rasterizer;
  agg::scanline_u8 scanline;
  const uint16_t* to16 = Channel8To16Table.data();
  for (auto _ : State)
    for (const std::vector<TPoint>& outline : layers.Outlines) {
      if (outline.empty()) continue;
      rasterizer.reset();
      rasterizer.move_to(outline[0].X, outline[0].Y);
      for (size_t i = 1; i < outline.size(); ++i) rasterizer.line_to(outline[i].X, outline[i].Y);
      if (!rasterizer.rewind_scanlines()) continue;
      scanline.reset(rasterizer.min_x(), rasterizer.max_x());
      while (rasterizer.sweep_scanline(scanline)) {
        if (scanline.y() < 0 || scanline.y() >= layers.Mask.Height) continue;
        uint16_t* row = layers.Mask.Row<uint16_t>(scanline.y());
        auto span = scanline.begin();
        for (unsigned n = scanline.num_spans(); n > 0; --n, ++span)
          for (int x = std::max(0, int(span->x)); x < std::min(layers.Mask.Width, span->x + int(span->len)); ++x)
            row[x] = to16[span->covers[x - span->x]];
      }
    }
  SetLayerRate(State, layers);
}

void MyPaintDabs(benchmark::State& State, int Diameter) {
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
  SetRate(State);
}

void Register(const std::string& Name, std::function<void(benchmark::State&)> Body) {
  benchmark::RegisterBenchmark(Name.c_str(), std::move(Body))
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.3)
      ->UseRealTime();
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  // libmypaint spreads its tile work over OpenMP threads; its reference is one thread.
  setenv("OMP_NUM_THREADS", "1", 1);
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Size, 768);
  int count = static_cast<int>(args.size());
  TTesselMemoryManager memory;
  memory.SetMaxMemoryByte(int64_t(2) << 30);
  memory.Initialize(TTesselMemoryManagerAllocator::Caching);
  // Two threads: the calling thread and one worker.
  TTesselThreadPool pair(1);
  const int all = TesselThreadPool().WorkerCount() + 1;
  for (int d : HairySizes) {
    Register("hairy/" + std::to_string(d), [d](benchmark::State& S) { EngineDabs(S, PaintCoreTypeID::HairyBrush, d); });
    Register("libmypaint/" + std::to_string(d), [d](benchmark::State& S) { MyPaintDabs(S, d); });
  }
  for (const TWashCase& w : WashCases) {
    Register(w.Name() + "-mask/1", [&w](benchmark::State& S) { WashMasks(S, w, nullptr); });
    Register(w.Name() + "-mask/2", [&w, &pair](benchmark::State& S) { WashMasks(S, w, &pair); });
    Register(w.Name() + "-mask/all", [&w](benchmark::State& S) { WashMasks(S, w, &TesselThreadPool()); });
    Register(w.Name() + "/all",
             [&w](benchmark::State& S) { EngineDabs(S, PaintCoreTypeID::Watercolor, w.Size, w.Flow, w.Fringe); });
    Register("libmypaint/" + std::to_string(w.Size), [&w](benchmark::State& S) { MyPaintDabs(S, w.Size); });
  }
  Register("wash-layers/coverage", CoverageLayers);
  Register("wash-layers/agg", AggLayers);
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter reporter("dabs/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.Rates;
  const auto line = [&](const std::string& Ours, const std::string& Peer, const char* What) {
    if (r.count(Ours) && r.count(Peer))
      std::printf("%-18s %10.1f dabs/s   libmypaint round dab %10.1f dabs/s   ratio %.4f   (%s)\n", Ours.c_str(),
                  r[Ours], r[Peer], r[Ours] / r[Peer], What);
  };
  std::printf("\n%dx%d RGBA16 layer; libmypaint: one thread, round dabs of the same diameter (not the same work)\n",
              Size, Size);
  for (int d : HairySizes)
    line("hairy/" + std::to_string(d), "libmypaint/" + std::to_string(d),
         ("whole engine dab, up to " + std::to_string(all) + " threads").c_str());
  for (const TWashCase& w : WashCases) {
    const std::string peer = "libmypaint/" + std::to_string(w.Size), mask = w.Name() + "-mask/";
    line(mask + "1", peer, "dab mask, 1 thread");
    line(mask + "2", peer, "dab mask, 2 threads");
    line(mask + "all", peer, ("dab mask, " + std::to_string(all) + " threads").c_str());
    line(w.Name() + "/all", peer, ("whole engine dab, " + std::to_string(all) + " threads").c_str());
    if (r.count(mask + "1") && r.count(mask + "2") && r.count(mask + "all"))
      std::printf("%s scaling: 2 threads x%.2f, %d threads x%.2f over 1 thread; %.2f ms a dab mask on 1 thread\n",
                  w.Name().c_str(), r[mask + "2"] / r[mask + "1"], all, r[mask + "all"] / r[mask + "1"],
                  1000.0 / r[mask + "1"]);
  }
  auto& layers = reporter.RatesOf["layers/s"];
  if (layers.count("wash-layers/coverage") && layers.count("wash-layers/agg")) {
    const double ours = layers["wash-layers/coverage"], agg = layers["wash-layers/agg"];
    std::printf(
        "wash layers        %10.1f layers/s   AGG scanline rasteriser %10.1f layers/s   ratio %.2f   (one thread)\n",
        ours, agg, ours / agg);
  }
  return 0;
}
