// Content-aware narrowing of an 800 x 600 RGB8 picture to 700 x 600: the engine's
// seam order and carving (CalculateSeams + ApplySeams, tiled bitmaps in and out)
// beside liblqr resizing the same pixels (luma gradient-norm energy, no rigidity),
// output read back in both. Both run on one thread: the engine's seam computation
// runs on the calling thread, and liblqr has no threads. The engine computes the
// complete seam order (all 800 seams, one cost pass per seam, updated only where a
// seam changed it), so one computation serves any width; liblqr computes the seams
// it needs for the asked width, so the work the two do differs. Rates are picture
// Mpix/s (800 x 600 per run).
//
// --size=N sets the picture width (height 3/4 of it; default 800; the carve always
// removes an eighth of the width).
#include <benchmark/benchmark.h>
#include <lqr.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "document/operations/SeamCarving.h"
#include "tessel/Bitmap.h"
#include "tessel/BitmapHelper.h"
#include "tessel/Configuration.h"
#include "tessel/MemoryManager.h"

namespace velvorin {
namespace {

int Width = 800;
int Height() { return Width * 3 / 4; }
int NewWidth() { return Width - Width / 8; }

// A scene: a smooth sky, textured ground, and a few discs; seams have flat parts to
// run through and detail to avoid.
const std::vector<uint8_t>& Scene() {
  static std::vector<uint8_t> pixels;
  if (!pixels.empty()) return pixels;
  const int w = Width, h = Height();
  pixels.resize(size_t(w) * h * 3);
  bench::TXorShift rng{0x2545F4914F6CDD1Dull};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pixels[(size_t(y) * w + x) * 3];
      int b = 230 - y / 4, g = 180 - y / 6, r = 120 + x / 10;
      if (y > h * 2 / 3) {
        const int n = int(rng() & 63);
        b = 40 + n, g = 90 + n, r = 50 + n / 2;
      }
      for (int k = 0; k < 5; ++k) {
        const int cx = w * (k + 1) / 6, cy = h / 3 + (k % 2) * h / 5, radius = h / 10;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius) b = 20 * k, g = 200 - 30 * k, r = 240;
      }
      p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r);  // B, G, R in memory
    }
  return pixels;
}

void EngineCarve(benchmark::State& State) {
  TTesselBitmap source;
  source.SetSize(Width, Height(), TTesselColorFormat::RGB8);
  TTesselBitmapHelper::WriteRect(source, 0, 0, Width, Height(), Scene().data());
  std::vector<uint8_t> out(size_t(NewWidth()) * Height() * 3);
  for (auto _ : State) {
    const std::unique_ptr<TSeams> seams = CalculateSeams(&source, TSeamsDirection::Horizontal, nullptr);
    TTesselBitmap dest;
    dest.SetSize(NewWidth(), Height(), TTesselColorFormat::RGB8);
    ApplySeams(&source, &dest, seams.get(), nullptr);
    TTesselBitmapHelper::ReadRect(dest, 0, 0, NewWidth(), Height(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  State.counters["Mpix/s"] =
      benchmark::Counter(double(Width) * Height() * State.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void LqrCarve(benchmark::State& State) {
  // liblqr takes RGB in R, G, B order.
  std::vector<uint8_t> rgb(Scene());
  for (size_t i = 0; i < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
  std::vector<uint8_t> out(size_t(NewWidth()) * Height() * 3);
  for (auto _ : State) {
    LqrCarver* carver = lqr_carver_new(rgb.data(), Width, Height(), 3);
    lqr_carver_set_preserve_input_image(carver);
    lqr_carver_init(carver, 1, 0);
    lqr_carver_set_energy_function_builtin(carver, LQR_EF_LUMA_GRAD_NORM);
    lqr_carver_resize(carver, NewWidth(), Height());
    lqr_carver_scan_reset(carver);
    gint n = 0;
    guchar* line = nullptr;
    lqr_carver_scan_by_row(carver);
    while (lqr_carver_scan_line(carver, &n, &line))
      std::copy(line, line + size_t(NewWidth()) * 3, out.begin() + ptrdiff_t(size_t(n) * NewWidth() * 3));
    lqr_carver_destroy(carver);
    benchmark::DoNotOptimize(out.data());
  }
  State.counters["Mpix/s"] =
      benchmark::Counter(double(Width) * Height() * State.iterations() / 1e6, benchmark::Counter::kIsRate);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Width, 64);
  int count = static_cast<int>(args.size());
  std::string folder = (std::filesystem::temp_directory_path() / "velvorin-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  auto memory = std::make_unique<TTesselMemoryManager>();
  memory->SetMaxMemoryByte(int64_t{1} << 30);
  memory->SetTempDir(folder);
  memory->Initialize(TTesselMemoryManagerAllocator::Caching);
  SetStartupParallelModes();

  auto add = [](const char* Name, auto Fn) {
    benchmark::RegisterBenchmark(Name, Fn)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
  };
  add("engine/seamcarve", [](benchmark::State& S) { EngineCarve(S); });
  add("liblqr/seamcarve", [](benchmark::State& S) { LqrCarve(S); });
  Scene();
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.Rates;
  std::printf("\n%dx%d RGB8 to %dx%d, one thread each, picture Mpix/s\n", Width, Height(), NewWidth(), Height());
  if (r.count("engine/seamcarve") && r.count("liblqr/seamcarve"))
    std::printf("engine %.2f   liblqr %.2f   ratio engine/liblqr %.3f\n", r["engine/seamcarve"], r["liblqr/seamcarve"],
                r["engine/seamcarve"] / r["liblqr/seamcarve"]);
  std::printf("(the engine computes the whole seam order, all %d seams; liblqr only the %d it removes)\n", Width,
              Width - NewWidth());
  memory.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
