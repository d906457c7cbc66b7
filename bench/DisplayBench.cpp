// The display pipeline beside pixman in the same run, like for like:
// - render: level 0 of a document of five RGBA8 layers, each with tiles and pixels of its
//   own, on one core (pixman: OVER of each layer's own image onto the destination, one
//   core), and on every core (pixman in as many bands, one thread a band); the scaling
//   of each side from one core to all is printed beside the ratios;
// - stretch: the level the zoom reads, stretched into a 1920 x 1080 back buffer at zoom
//   0.25, 1 and 4 (pixman: scaled OVER with nearest sampling from the same level's
//   pixels, premultiplied), on one thread each, and on every core each (pixman in as
//   many bands of the view, one thread a band);
// - reduce: the 2x reduction of one level (the linear pyramid takes the top-left pixel
//   of each 2 x 2 block; pixman: nearest scaling by 0.5), one thread each.
// Rates are destination Mpix/s, medians of repetitions; the ratios printed at the end
// are engine / pixman.
//
// --size=N sets the document edge (default 8192).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/LevelStretch.h"
#include "tessel/BackBuffer.h"
#include "tessel/BitmapHelper.h"
#include "tessel/BitmapLayer.h"
#include "tessel/Configuration.h"
#include "tessel/Document.h"
#include "tessel/ImageProjection.h"
#include "tessel/MemoryManager.h"
#include "tessel/Parallel.h"
#include "tessel/Transfer.h"

namespace velvorin {
namespace {

int Size = 8192;
constexpr int LayerCount = 5;
constexpr int ViewWidth = 1920, ViewHeight = 1080;

struct TScene {
  // Each layer's pixels premultiplied for pixman, one image a layer.
  std::vector<std::vector<uint32_t>> PreMultiplied;
  std::unique_ptr<TTesselDocument> Document;
  std::unique_ptr<TTesselImageProjection> Projection;
};

uint32_t PreMultiply(uint32_t C) {
  const uint32_t a = C >> 24;
  uint32_t pm = a << 24;
  for (int sh = 0; sh < 24; sh += 8) pm |= ((((C >> sh) & 0xFF) * a + 127) / 255) << sh;
  return pm;
}

// Five layers, each with tiles and random colours of its own (half the pixels at alpha
// 128), the same pixels premultiplied for pixman, and a rendered projection.
TScene& Scene() {
  static TScene s;
  if (!s.Document) {
    const size_t count = size_t(Size) * Size;
    std::vector<uint32_t> source(count);
    s.Document = std::make_unique<TTesselDocument>(nullptr, Size, Size, 72, TTesselColorMode::RGB8);
    for (int i = 0; i < LayerCount; ++i) {
      bench::TXorShift rng{0x9E3779B97F4A7C15ull + uint64_t(i) * 0x2545F4914F6CDD1Dull};
      std::vector<uint32_t>& pm = s.PreMultiplied.emplace_back(count);
      for (size_t k = 0; k < count; ++k) {
        const uint32_t a = (k & 1) ? 128 : 255;
        source[k] = (rng() & 0xFFFFFF) | a << 24;
        pm[k] = PreMultiply(source[k]);
      }
      auto* layer = s.Document->Layers()->Add<TTesselBitmapLayer>();
      layer->SetSize(Size, Size, TTesselColorFormat::RGBA8);
      TTesselBitmapHelper::WriteRect(*layer->Pixel(), 0, 0, Size, Size, source.data());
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

// The parallel-mode setting a run reads, for the length of the run.
class TModeFor {
 public:
  TModeFor(TTesselParallelMode& Setting, TTesselParallelMode Mode) : FSetting(Setting), FBefore(Setting) {
    FSetting = Mode;
  }
  ~TModeFor() { FSetting = FBefore; }

 private:
  TTesselParallelMode& FSetting;
  TTesselParallelMode FBefore;
};

void EngineRender(benchmark::State& State, TTesselParallelMode Mode) {
  TScene& s = Scene();
  const TModeFor mode(ParallelModePyramid, Mode);
  for (auto _ : State) {
    s.Projection->Invalidate(TRect{0, 0, Size, Size});
    s.Projection->Validate(1, TRect{0, 0, Size, Size});
    benchmark::ClobberMemory();
  }
  SetRate(State, int64_t(Size) * Size);
}

// Each layer's image laid OVER a cleared destination in turn, in Bands bands of the
// destination run on the engine's pool as its own pieces are (one band: the calling
// thread); a band clears its own rows.
void PixmanRender(benchmark::State& State, int Bands) {
  TScene& s = Scene();
  std::vector<uint32_t> dest(size_t(Size) * Size);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, Size, Size, dest.data(), Size * 4);
  std::vector<pixman_image_t*> sources;
  for (std::vector<uint32_t>& layer : s.PreMultiplied)
    sources.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, Size, Size, layer.data(), Size * 4));
  auto band = [&](int B) {
    const int top = int(int64_t(Size) * B / Bands), bottom = int(int64_t(Size) * (B + 1) / Bands);
    std::memset(dest.data() + size_t(top) * Size, 0, size_t(bottom - top) * Size * 4);
    for (pixman_image_t* src : sources)
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, top, 0, 0, 0, top, Size, bottom - top);
  };
  for (auto _ : State) {
    TTesselParallel::ForEachClip(TRect{0, 0, Bands, 1}, TSize{1, 1},
                                 Bands == 1 ? TTesselParallelMode::SingleThreaded : TTesselParallelMode::MultiThreaded,
                                 [&](const TRect& Piece) { band(Piece.Left); });
    benchmark::ClobberMemory();
  }
  for (pixman_image_t* src : sources) pixman_image_unref(src);
  pixman_image_unref(dst);
  SetRate(State, int64_t(Size) * Size);
}

// The pixels of the level a zoom reads, premultiplied for pixman.
struct TLevelPixels {
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> PreMultiplied;
};

const TLevelPixels& LevelPixels(float Zoom) {
  static std::map<float, TLevelPixels> levels;
  TLevelPixels& l = levels[Zoom];
  if (!l.PreMultiplied.empty()) return l;
  bool premultiplied = false;
  TTesselTileManager* manager = Scene().Projection->TileManager(Zoom, 0, premultiplied);
  l.Width = manager->Width();
  l.Height = manager->Height();
  std::vector<uint32_t> pixels(size_t(l.Width) * l.Height);
  manager->ReadTileData(0, 0, l.Width - 1, l.Height - 1, pixels.data(), int64_t(l.Width) * 4);
  l.PreMultiplied.resize(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) l.PreMultiplied[i] = premultiplied ? pixels[i] : PreMultiply(pixels[i]);
  return l;
}

// As the image control paints: the level for the zoom stretched over the view.
void EngineStretch(benchmark::State& State, float Zoom, TTesselParallelMode Mode) {
  TScene& s = Scene();
  TTesselBackBuffer dst;
  dst.SetSize(ViewWidth, ViewHeight, TTesselColorFormat::RGBA8);
  bool premultiplied = false;
  TTesselBitmap level(s.Projection->TileManager(Zoom, 0, premultiplied));
  const int32_t side = int32_t(double(Size) * Zoom);
  const TTesselStretchTransferParams params = bench::LevelStretch(level, dst, side, premultiplied, Zoom >= 1);
  for (auto _ : State) {
    StretchTransferTiled(dst, level, params, Mode);
    benchmark::ClobberMemory();
  }
  SetRate(State, int64_t(ViewWidth) * ViewHeight);
}

// The same level's pixels scaled over the view by pixman, in Bands bands of the view run
// on the engine's pool as its own pieces are (one band: the calling thread).
void PixmanStretch(benchmark::State& State, float Zoom, int Bands) {
  const TLevelPixels& l = LevelPixels(Zoom);
  std::vector<uint32_t> dest(size_t(ViewWidth) * ViewHeight, 0xFF808080u);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, ViewWidth, ViewHeight, dest.data(), ViewWidth * 4);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, l.Width, l.Height,
                                                 const_cast<uint32_t*>(l.PreMultiplied.data()), l.Width * 4);
  const double factor = double(l.Width) / (double(Size) * Zoom);
  pixman_transform_t m;
  pixman_transform_init_scale(&m, pixman_double_to_fixed(factor), pixman_double_to_fixed(factor));
  pixman_image_set_transform(src, &m);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  auto band = [&](int B) {
    const int top = ViewHeight * B / Bands, bottom = ViewHeight * (B + 1) / Bands;
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, top, 0, 0, 0, top, ViewWidth, bottom - top);
  };
  for (auto _ : State) {
    TTesselParallel::ForEachClip(TRect{0, 0, Bands, 1}, TSize{1, 1},
                                 Bands == 1 ? TTesselParallelMode::SingleThreaded : TTesselParallelMode::MultiThreaded,
                                 [&](const TRect& Piece) { band(Piece.Left); });
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetRate(State, int64_t(ViewWidth) * ViewHeight);
}

void EngineReduce(benchmark::State& State) {
  TScene& s = Scene();
  const TModeFor mode(ParallelModePyramid, TTesselParallelMode::SingleThreaded);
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
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, Size, Size, s.PreMultiplied.front().data(), Size * 4);
  pixman_transform_t m;
  pixman_transform_init_scale(&m, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
  pixman_image_set_transform(src, &m);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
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
  const int processors = bench::Processors();
  auto add = [](const std::string& Name, auto Fn) { bench::AddRepeated(Name, Fn)->UseRealTime(); };
  using P = TTesselParallelMode;
  add("engine/render", [](benchmark::State& S) { EngineRender(S, P::SingleThreaded); });
  add("engine/render/all", [](benchmark::State& S) { EngineRender(S, P::MultiThreaded); });
  add("pixman/render", [](benchmark::State& S) { PixmanRender(S, 1); });
  add("pixman/render/all", [processors](benchmark::State& S) { PixmanRender(S, processors); });
  std::vector<std::string> stretches;
  for (float zoom : {0.25f, 1.0f, 4.0f}) {
    const std::string z = "stretch/" + std::to_string(zoom).substr(0, 4);
    add("engine/" + z, [zoom](benchmark::State& S) { EngineStretch(S, zoom, P::SingleThreaded); });
    add("pixman/" + z, [zoom](benchmark::State& S) { PixmanStretch(S, zoom, 1); });
    add("engine/" + z + "/all", [zoom](benchmark::State& S) { EngineStretch(S, zoom, P::MultiThreaded); });
    add("pixman/" + z + "/all", [zoom, processors](benchmark::State& S) { PixmanStretch(S, zoom, processors); });
    stretches.push_back(z);
    stretches.push_back(z + "/all");
  }
  add("engine/reduce", [](benchmark::State& S) { EngineReduce(S); });
  add("pixman/reduce", [](benchmark::State& S) { PixmanReduce(S); });
  Scene();
  for (float zoom : {0.25f, 1.0f, 4.0f}) LevelPixels(zoom);
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.Rates;
  std::printf("\n%dx%d document of %d RGBA8 layers, destination Mpix/s, %d processors (\"/all\": every one)\n", Size,
              Size, LayerCount, processors);
  std::vector<std::string> names{"render", "render/all"};
  names.insert(names.end(), stretches.begin(), stretches.end());
  names.push_back("reduce");
  for (const std::string& name : names) {
    const std::string e = "engine/" + name, p = "pixman/" + name;
    if (r.count(e) && r.count(p))
      std::printf("%-18s engine %9.1f   pixman %9.1f   ratio engine/pixman %.3f\n", name.c_str(), r[e], r[p],
                  r[e] / r[p]);
  }
  // The scaling of each side from one core to every core, and the engine's as a share
  // of pixman's.
  for (const char* side : {"engine", "pixman"}) {
    const std::string one = std::string(side) + "/render", all = one + "/all";
    if (r.count(one) && r.count(all))
      std::printf("%-18s %-6s all %9.1f   one core %9.1f   ratio all/one %.3f\n", "render scaling", side, r[all],
                  r[one], r[all] / r[one]);
  }
  if (r.count("engine/render") && r.count("engine/render/all") && r.count("pixman/render") &&
      r.count("pixman/render/all"))
    std::printf("%-18s engine all/one over pixman all/one %.3f\n", "render scaling",
                (r["engine/render/all"] / r["engine/render"]) / (r["pixman/render/all"] / r["pixman/render"]));
  Scene().Projection.reset();
  Scene().Document.reset();
  memory.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
