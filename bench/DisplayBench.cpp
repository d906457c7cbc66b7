// The display pipeline beside pixman in the same run: rendering level 0 of a document
// of five RGBA8 layers (pixman: OVER of each layer onto the destination), the stretch
// of the suited level into a 1920 x 1080 back buffer at zoom 0.25, 1 and 4 (pixman:
// scaled OVER with nearest sampling from the full image), and the 2x reduction of one
// level (pixman: bilinear scaling by 0.5). The engine runs on every core, pixman on
// one. Rates are destination Mpix/s; the ratios printed at the end are engine / pixman.
//
// --size=N sets the document edge (default 8192).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "tessel/BackBuffer.h"
#include "tessel/BitmapHelper.h"
#include "tessel/BitmapLayer.h"
#include "tessel/Composite.h"
#include "tessel/Configuration.h"
#include "tessel/Document.h"
#include "tessel/ImageProjection.h"
#include "tessel/MemoryManager.h"
#include "tessel/Transfer.h"

namespace velvorin {
namespace {

int Size = 8192;
constexpr int LayerCount = 5;
constexpr int ViewWidth = 1920, ViewHeight = 1080;

struct TScene {
  std::vector<uint32_t> Source, PreMultiplied;
  std::unique_ptr<TTesselDocument> Document;
  std::unique_ptr<TTesselImageProjection> Projection;
};

// Five layers sharing one set of tiles (half the pixels at alpha 128), the same
// pixels premultiplied for pixman, and a rendered projection.
TScene& Scene() {
  static TScene s;
  if (!s.Document) {
    const size_t count = size_t(Size) * Size;
    bench::TXorShift rng{0x9E3779B97F4A7C15ull};
    s.Source.resize(count);
    s.PreMultiplied.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t c = rng();
      const uint32_t a = (i & 1) ? 128 : 255;
      s.Source[i] = (c & 0xFFFFFF) | a << 24;
      uint32_t pm = a << 24;
      for (int sh = 0; sh < 24; sh += 8) pm |= ((((c >> sh) & 0xFF) * a + 127) / 255) << sh;
      s.PreMultiplied[i] = pm;
    }
    s.Document = std::make_unique<TTesselDocument>(nullptr, Size, Size, 72, TTesselColorMode::RGB8);
    TTesselBitmapLayer* first = nullptr;
    for (int i = 0; i < LayerCount; ++i) {
      auto* layer = s.Document->Layers()->Add<TTesselBitmapLayer>();
      layer->SetSize(Size, Size, TTesselColorFormat::RGBA8);
      if (first)
        layer->Pixel()->Map(first->Pixel());
      else
        TTesselBitmapHelper::WriteRect(*layer->Pixel(), 0, 0, Size, Size, s.Source.data());
      if (!first) first = layer;
    }
    s.Projection =
        std::make_unique<TTesselImageProjection>(s.Document.get(), TTesselColorFormat::RGBA8, TTesselTilePyramidQuality::Linear);
    s.Projection->Validate(0.25f, TRect{0, 0, Size, Size});
  }
  return s;
}

void SetRate(benchmark::State& State, int64_t Pixels) {
  State.counters["Mpix/s"] = benchmark::Counter(double(Pixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void EngineRender(benchmark::State& State) {
  TScene& s = Scene();
  for (auto _ : State) {
    s.Projection->Invalidate(TRect{0, 0, Size, Size});
    s.Projection->Validate(1, TRect{0, 0, Size, Size});
    benchmark::ClobberMemory();
  }
  SetRate(State, int64_t(Size) * Size);
}

void PixmanRender(benchmark::State& State) {
  TScene& s = Scene();
  std::vector<uint32_t> dest(size_t(Size) * Size);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, Size, Size, dest.data(), Size * 4);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, Size, Size, s.PreMultiplied.data(), Size * 4);
  for (auto _ : State) {
    std::memset(dest.data(), 0, dest.size() * 4);
    for (int i = 0; i < LayerCount; ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, Size, Size);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetRate(State, int64_t(Size) * Size);
}

// As the image control paints: the level for the zoom stretched over the view.
void EngineStretch(benchmark::State& State, float Zoom) {
  TScene& s = Scene();
  TTesselBackBuffer dst;
  dst.SetSize(ViewWidth, ViewHeight, TTesselColorFormat::RGBA8);
  bool premultiplied = false;
  TTesselBitmap level(s.Projection->TileManager(Zoom, 0, premultiplied));
  const int32_t side = int32_t(double(Size) * Zoom);
  TTesselStretchTransferParams params;
  params.DstRect = TRect{0, 0, side, side};
  params.DstClip = dst.BoundsRect();
  params.SrcRect = level.BoundsRect();
  params.CombineCallBack = CompositeLineProcs(TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA8,
                                              premultiplied ? TTesselBlendMode::BlendPreMult : TTesselBlendMode::Blend);
  params.Magnification = Zoom >= 1;
  for (auto _ : State) {
    StretchTransferTiled(dst, level, params, TTesselParallelMode::MultiThreaded);
    benchmark::ClobberMemory();
  }
  SetRate(State, int64_t(ViewWidth) * ViewHeight);
}

void PixmanStretch(benchmark::State& State, float Zoom) {
  TScene& s = Scene();
  std::vector<uint32_t> dest(size_t(ViewWidth) * ViewHeight, 0xFF808080u);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, ViewWidth, ViewHeight, dest.data(), ViewWidth * 4);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, Size, Size, s.PreMultiplied.data(), Size * 4);
  pixman_transform_t m;
  pixman_transform_init_scale(&m, pixman_double_to_fixed(1.0 / Zoom), pixman_double_to_fixed(1.0 / Zoom));
  pixman_image_set_transform(src, &m);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : State) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, ViewWidth, ViewHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetRate(State, int64_t(ViewWidth) * ViewHeight);
}

void EngineReduce(benchmark::State& State) {
  TScene& s = Scene();
  TTesselTilePyramid& pyramid = *s.Projection->Pyramid();
  TTesselTileManager* level = pyramid.Level(1);
  const int32_t half = Size / 2;
  for (auto _ : State) {
    level->Invalidate(0, 0, half, half);
    TTesselTilePyramid::ValidateRect(level, 0, 0, half, half);
    benchmark::ClobberMemory();
  }
  SetRate(State, int64_t(half) * half);
}

void PixmanReduce(benchmark::State& State) {
  TScene& s = Scene();
  const int half = Size / 2;
  std::vector<uint32_t> dest(size_t(half) * half);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, half, half, dest.data(), half * 4);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, Size, Size, s.PreMultiplied.data(), Size * 4);
  pixman_transform_t m;
  pixman_transform_init_scale(&m, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
  pixman_image_set_transform(src, &m);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : State) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, half, half);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetRate(State, int64_t(half) * half);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Size, 256);
  int count = static_cast<int>(args.size());
  std::string folder = (std::filesystem::temp_directory_path() / "velvorin-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  auto memory = std::make_unique<TTesselMemoryManager>();
  memory->SetMaxMemoryByte(int64_t{6} << 30);
  memory->SetTempDir(folder);
  memory->Initialize(TTesselMemoryManagerAllocator::Caching);
  SetStartupParallelModes();
  auto add = [](const char* Name, auto Fn) {
    benchmark::RegisterBenchmark(Name, Fn)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
  };
  add("engine/render", [](benchmark::State& S) { EngineRender(S); });
  add("pixman/render", [](benchmark::State& S) { PixmanRender(S); });
  for (float zoom : {0.25f, 1.0f, 4.0f}) {
    const std::string z = std::to_string(zoom).substr(0, 4);
    benchmark::RegisterBenchmark(("engine/stretch/" + z).c_str(), [zoom](benchmark::State& S) { EngineStretch(S, zoom); })
        ->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
    benchmark::RegisterBenchmark(("pixman/stretch/" + z).c_str(), [zoom](benchmark::State& S) { PixmanStretch(S, zoom); })
        ->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
  }
  add("engine/reduce", [](benchmark::State& S) { EngineReduce(S); });
  add("pixman/reduce", [](benchmark::State& S) { PixmanReduce(S); });
  Scene();
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.Rates;
  std::printf("\n%dx%d document of %d RGBA8 layers, destination Mpix/s\n", Size, Size, LayerCount);
  for (const char* name : {"render", "stretch/0.25", "stretch/1.00", "stretch/4.00", "reduce"}) {
    const std::string e = std::string("engine/") + name, p = std::string("pixman/") + name;
    if (r.count(e) && r.count(p))
      std::printf("%-16s engine %9.1f   pixman %9.1f   ratio engine/pixman %.3f\n", name, r[e], r[p], r[e] / r[p]);
  }
  Scene().Projection.reset();
  Scene().Document.reset();
  memory.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
