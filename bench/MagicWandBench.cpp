// The magic wand's global colour mask beside libvips on the same pixels, with the same
// thread count (the processors the program may use; run it under "taskset -c 0" for
// one thread each): every pixel of an opaque RGBA8 image within a per-channel tolerance of one
// reference colour. The engine builds the mask the wand selects with (full or 0 per
// pixel, tolerance 32); libvips compares each colour band with the reference minus
// and plus the tolerance (vips_relational_const, more-or-equal and less-or-equal),
// joins the two answers (vips_boolean and) and then the bands (vips_bandbool and).
// The engine tests the tiles on its pool, libvips its regions on as many threads.
// Rates are Mpix/s; the last lines print the ratio engine / libvips.
//
// --size=N sets the side (default 4096; 8192 is the large case).
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "document/operations/ToleranceMask.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {
namespace {

int Side = 4096;
constexpr int Tolerance = 32;
// B, G, R, A as the bitmap stores them.
constexpr uint8_t Reference[4] = {96, 128, 160, 255};

// Smooth colour fields with noise, opaque: about a third of the pixels match.
struct TPicture {
  std::vector<uint8_t> Bytes;
  std::unique_ptr<TTesselBitmap> Layer;
  VipsImage* Image = nullptr;
};

TPicture& Picture() {
  static TPicture p;
  if (!p.Bytes.empty()) return p;
  const int n = Side;
  p.Bytes.resize(size_t(n) * n * 4);
  bench::TXorShift rng{0x2545F4914F6CDD1Dull};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* px = &p.Bytes[(size_t(y) * n + x) * 4];
      px[0] = uint8_t(64 + (x * 64 / n) + rng() % 16);
      px[1] = uint8_t(96 + (y * 64 / n) + rng() % 16);
      px[2] = uint8_t(128 + ((x + y) * 32 / n) + rng() % 16);
      px[3] = 255;
    }
  p.Layer = std::make_unique<TTesselBitmap>();
  p.Layer->SetSize(n, n, TTesselColorFormat::RGBA8);
  TTesselBitmapHelper::WriteRect(*p.Layer, 0, 0, n, n, p.Bytes.data());
  p.Image = vips_image_new_from_memory_copy(p.Bytes.data(), p.Bytes.size(), n, n, 4, VIPS_FORMAT_UCHAR);
  return p;
}

void SetRate(benchmark::State& State) {
  State.counters["Mpix/s"] = benchmark::Counter(double(Side) * Side * State.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
}

void EngineGlobalMask(benchmark::State& State) {
  TTesselBitmap& source = *Picture().Layer;
  const TPixelPointers colors{Reference};
  for (auto _ : State) {
    std::unique_ptr<TTesselBitmap> mask =
        CreateGlobalMask(source, colors, TPoint{0, 0}, TRect{0, 0, Side, Side}, Tolerance, false, true);
    benchmark::DoNotOptimize(mask.get());
  }
  SetRate(State);
}

void VipsGlobalMask(benchmark::State& State) {
  vips_concurrency_set(bench::Processors());
  const double low[3] = {double(Reference[0] - Tolerance), double(Reference[1] - Tolerance),
                         double(Reference[2] - Tolerance)};
  const double high[3] = {double(Reference[0] + Tolerance), double(Reference[1] + Tolerance),
                          double(Reference[2] + Tolerance)};
  for (auto _ : State) {
    VipsImage* bands = nullptr;
    VipsImage* above = nullptr;
    VipsImage* below = nullptr;
    VipsImage* both = nullptr;
    VipsImage* mask = nullptr;
    bool failed = vips_extract_band(Picture().Image, &bands, 0, "n", 3, nullptr) ||
                  vips_relational_const(bands, &above, VIPS_OPERATION_RELATIONAL_MOREEQ, low, 3, nullptr) ||
                  vips_relational_const(bands, &below, VIPS_OPERATION_RELATIONAL_LESSEQ, high, 3, nullptr) ||
                  vips_boolean(above, below, &both, VIPS_OPERATION_BOOLEAN_AND, nullptr) ||
                  vips_bandbool(both, &mask, VIPS_OPERATION_BOOLEAN_AND, nullptr);
    size_t size = 0;
    void* memory = failed ? nullptr : vips_image_write_to_memory(mask, &size);
    if (!memory) State.SkipWithError("vips mask");
    g_free(memory);
    for (VipsImage* image : {bands, above, below, both, mask})
      if (image) g_object_unref(image);
  }
  SetRate(State);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  if (VIPS_INIT(Argv[0])) return 1;
  vips_cache_set_max(0);
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Side, 64);
  int count = static_cast<int>(args.size());
  auto memory = std::make_unique<bench::TEngineMemory>(int64_t{2} << 30);

  for (const auto& [name, fn] : {std::pair{"engine/wand-global", &EngineGlobalMask},
                                 std::pair{"vips/relational-boolean", &VipsGlobalMask}})
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(3);
  Picture();
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.Rates;
  std::printf("\n%dx%d pixels, Mpix/s, %d threads each\n", Side, Side, bench::Processors());
  if (r.count("engine/wand-global") && r.count("vips/relational-boolean"))
    std::printf("%-24s %9.1f   %-24s %9.1f   ratio engine/libvips %.3f\n", "engine/wand-global",
                r["engine/wand-global"], "vips/relational-boolean", r["vips/relational-boolean"],
                r["engine/wand-global"] / r["vips/relational-boolean"]);
  g_object_unref(Picture().Image);
  Picture().Layer.reset();
  memory.reset();
  vips_shutdown();
  return 0;
}
