// Applying a layer transform: the bilinear resampling of a 4096 x 4096 RGBA8 layer
// (turned by 30 degrees, scaled by 0.5 and by 2) as the layer transform tool's apply
// step runs it, beside libvips vips_affine with its bilinear interpolator writing the
// same transformed area to memory. The same thread count each: the apply resamples
// its pieces on the engine pool (one worker per processor), and libvips gets as many
// threads (run the program under "taskset -c 0" for one thread each). Rates are Mpix/s
// of the source; the last lines print the ratio engine / libvips for each transform,
// with the engine's kernels at the best level the processor runs and at SSE2. The
// same transforms of a 4096 x 4096 grey mask (a selection being transformed) follow,
// beside vips_affine on a one-band image.
#include <vips/vips.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "document/operations/GeometryHelper.h"
#include "tessel/BitmapHelper.h"
#include "tessel/InstructionSet.h"
#include "tools/transform/LayerApply.h"

namespace velvorin {
namespace {

int Side = 4096;

struct TPicture {
  std::vector<uint8_t> Bytes;
  std::unique_ptr<TTesselBitmap> Layer;
  VipsImage* Image = nullptr;
};

// A soft picture with noise; opaque with a few transparent patches.
TPicture& Picture() {
  static TPicture p;
  if (!p.Bytes.empty()) return p;
  const int n = Side;
  p.Bytes.resize(size_t(n) * n * 4);
  bench::TXorShift rng{0x9E3779B97F4A7C15ull};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* px = &p.Bytes[(size_t(y) * n + x) * 4];
      px[0] = uint8_t(x * 255 / n);
      px[1] = uint8_t(y * 255 / n);
      px[2] = uint8_t(rng() & 255);
      px[3] = ((x / 256 + y / 256) % 7 == 0) ? 0 : 255;
    }
  p.Layer = std::make_unique<TTesselBitmap>();
  p.Layer->SetSize(n, n, TTesselColorFormat::RGBA8);
  TTesselBitmapHelper::WriteRect(*p.Layer, 0, 0, n, n, p.Bytes.data());
  p.Image = vips_image_new_from_memory_copy(p.Bytes.data(), p.Bytes.size(), n, n, 4, VIPS_FORMAT_UCHAR);
  return p;
}

// A soft-edged selection: ramps and noise between fully selected and unselected.
TPicture& Mask() {
  static TPicture p;
  if (!p.Bytes.empty()) return p;
  const int n = Side;
  p.Bytes.resize(size_t(n) * n);
  bench::TXorShift rng{0xD1B54A32D192ED03ull};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int band = (x / 128 + y / 96) % 5;
      p.Bytes[size_t(y) * n + x] = band == 0 ? 0 : band == 1 ? 255 : uint8_t((x + y + (rng() & 31)) & 255);
    }
  p.Layer = std::make_unique<TTesselBitmap>();
  p.Layer->SetSize(n, n, TTesselColorFormat::Gray8);
  TTesselBitmapHelper::WriteRect(*p.Layer, 0, 0, n, n, p.Bytes.data());
  p.Image = vips_image_new_from_memory_copy(p.Bytes.data(), p.Bytes.size(), n, n, 1, VIPS_FORMAT_UCHAR);
  return p;
}

struct TCase {
  const char* Name;
  float Angle;
  float Scale;
};
constexpr TCase Cases[] = {{"rotate30", 30, 1}, {"scale0.5", 0, 0.5f}, {"scale2", 0, 2}};

void SetRate(benchmark::State& State) {
  State.counters["Mpix/s"] =
      benchmark::Counter(double(Side) * Side * State.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void EngineApply(benchmark::State& State, TPicture& Source, const TCase& Case, TTesselInstructionSet Level) {
  const TTesselInstructionSet saved = InstructionSet();
  if (SetInstructionSet(Level) != Level) {
    SetInstructionSet(saved);
    State.SkipWithError("instruction set not supported");
    return;
  }
  TTransformValues values;
  values.PivotPoint = TFloatPoint{float(Side) / 2, float(Side) / 2};
  values.Scaling = TFloatPoint{Case.Scale, Case.Scale};
  values.Angle = Case.Angle;
  for (auto _ : State) {
    // The apply resamples into the layer's own bitmap from a shared-tile copy of it.
    std::unique_ptr<TTesselBitmap> layer = TemporaryCopy(*Source.Layer);
    TTesselAffineTransformation t;
    TRect bounds;
    BuildItemResampling(t, values, Side, Side, bounds);
    if (!TransformBitmap(*layer, t, TBitmapTransformQuality::Linear, nullptr)) State.SkipWithError("transform");
    benchmark::DoNotOptimize(layer.get());
  }
  SetInstructionSet(saved);
  SetRate(State);
}

void VipsAffine(benchmark::State& State, TPicture& Source, const TCase& Case) {
  vips_concurrency_set(bench::Processors());
  const double a = double(Case.Angle) * M_PI / 180.0;
  // The engine's turn is anticlockwise on screen for a positive angle: x' = c x + s y.
  const double c = std::cos(a) * Case.Scale, s = std::sin(a) * Case.Scale;
  VipsInterpolate* bilinear = vips_interpolate_new("bilinear");
  for (auto _ : State) {
    VipsImage* out = nullptr;
    if (vips_affine(Source.Image, &out, c, s, -s, c, "interpolate", bilinear, nullptr)) {
      State.SkipWithError("vips_affine");
      break;
    }
    size_t size = 0;
    void* memory = vips_image_write_to_memory(out, &size);
    if (!memory) State.SkipWithError("vips write");
    g_free(memory);
    g_object_unref(out);
  }
  g_object_unref(bilinear);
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
  auto memory = std::make_unique<bench::TEngineMemory>(int64_t{3} << 30);

  const TTesselInstructionSet best = SupportedInstructionSet();
  struct TSource {
    const char* Prefix;
    TPicture& (*Get)();
  };
  const TSource sources[] = {{"", &Picture}, {"mask-", &Mask}};
  for (const TSource& src : sources)
    for (const TCase& c : Cases) {
      const std::string name = std::string(src.Prefix) + c.Name;
      auto get = src.Get;
      bench::AddRepeated("engine/" + name, [c, best, get](benchmark::State& S) { EngineApply(S, get(), c, best); }, 3)
          ->UseRealTime();
      // The baseline of every x86-64 processor, for machines without AVX2.
      bench::AddRepeated("engine-sse2/" + name,
                         [c, get](benchmark::State& S) { EngineApply(S, get(), c, TTesselInstructionSet::SSE2); }, 3)
          ->UseRealTime();
      bench::AddRepeated("vips/" + name, [c, get](benchmark::State& S) { VipsAffine(S, get(), c); }, 3)->UseRealTime();
    }
  Picture();
  Mask();
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.Rates;
  for (const TSource& src : sources) {
    std::printf("\n%dx%d %s source, bilinear, Mpix/s of the source, %d threads each\n", Side, Side,
                src.Prefix[0] ? "Gray8 mask" : "RGBA8", bench::Processors());
    for (const TCase& c : Cases) {
      const std::string name = std::string(src.Prefix) + c.Name;
      const std::string e = "engine/" + name, v = "vips/" + name, e2 = "engine-sse2/" + name;
      if (r.count(e) && r.count(v))
        std::printf("%-15s engine %9.1f   vips_affine %9.1f   ratio engine/libvips %.3f\n", name.c_str(), r[e], r[v],
                    r[e] / r[v]);
      if (r.count(e2) && r.count(v))
        std::printf("%-15s engine at SSE2 %9.1f   ratio engine/libvips %.3f\n", name.c_str(), r[e2], r[e2] / r[v]);
    }
  }
  for (const TSource& src : sources) {
    g_object_unref(src.Get().Image);
    src.Get().Layer.reset();
  }
  memory.reset();
  vips_shutdown();
  return 0;
}
