// The paint bucket beside libvips on the same pixels: a contiguous fill at tolerance
// 0 of an open white field and of the corridor of a one-pixel spiral (walls and
// corridor one pixel wide, so the flood turns at every step), on 4096² and 8192²
// RGBA8 layers, against vips_draw_flood with "equal" (the pixels equal to the start
// pixel). Each run fills the region with the other of two colours, so every run does
// the same work on the same region. Rates are Mpix/s of the canvas; the lines at the
// end print the ratio engine / libvips.
//
// The engine's run is the fill's work without its undo step: the tolerance mask by
// a scanline flood on the calling thread, then the colour laid through the mask on
// the engine pool. vips_draw_flood paints while it floods, on one thread, so the whole
// program is held to one processor: the engine's pool shares the core its caller runs
// on, and both sides have one core.
#include <vips/vips.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "document/DocumentData.h"
#include "tessel/BitmapHelper.h"
#include "tools/painting/paintbucket/Iterator.h"
#include "tools/painting/paintbucket/Mask.h"

namespace velvorin {
namespace {

using bench::Processors;

constexpr TColorRGB8 FillColors[2] = {{40, 90, 200}, {255, 255, 255}};

enum class TField { Open, Spiral };

// The wall of a square spiral: segments right, down, left, then pairs shrinking by 2
// pixels, so wall and corridor are one pixel wide each.
std::vector<uint8_t> FieldBytes(int Side, TField Field) {
  std::vector<uint8_t> bytes(size_t(Side) * Side * 4, 255);
  if (Field == TField::Open) return bytes;
  auto wall = [&](int X, int Y) {
    uint8_t* p = &bytes[(size_t(Y) * Side + X) * 4];
    p[0] = p[1] = p[2] = 0;
  };
  int x = 0, y = 0, dx = 1, dy = 0;
  int length = Side - 1;
  for (int segment = 0; length > 0; ++segment) {
    for (int i = 0; i < length; ++i, x += dx, y += dy) wall(x, y);
    const int t = dx;
    dx = -dy, dy = t;  // turn clockwise
    if (segment >= 2 && segment % 2 == 0) length -= 2;
  }
  wall(x, y);
  return bytes;
}

struct TCase {
  std::unique_ptr<TDocumentData> Document;
  VipsImage* Image = nullptr;
  int Side = 0;
};

TCase MakeCase(int Side, TField Field) {
  const std::vector<uint8_t> bytes = FieldBytes(Side, Field);
  TCase c;
  c.Side = Side;
  c.Document = std::make_unique<TDocumentData>("", Side, Side, 72, TTesselColorMode::RGB8, "Bench", 1, false, "Bench");
  c.Document->Layer()->NewPixel("Field", Side, Side, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                                TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  TTesselBitmapHelper::WriteRect(*c.Document->Layer()->Active()->Pixel(), 0, 0, Side, Side, bytes.data());
  c.Image = vips_image_new_from_memory_copy(bytes.data(), bytes.size(), Side, Side, 4, VIPS_FORMAT_UCHAR);
  return c;
}

// The start lies in the corridor of the spiral (and anywhere on the open field).
constexpr TPoint Start{1, 1};

void SetRate(benchmark::State& State, double Pixels) {
  State.counters["Mpix/s"] = benchmark::Counter(Pixels * double(State.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void EngineFill(benchmark::State& State, TCase& Case) {
  TDocumentData& data = *Case.Document;
  TPixelLayer& layer = *data.Layer()->Active();
  int turn = 0;
  for (auto _ : State) {
    std::unique_ptr<TTesselBitmap> mask = CreateFillMask(data, layer, Start, true, 0);
    TPaintBucketToolIterator::FillColor(data, 0, *mask, FillColors[turn], 255);
    turn ^= 1;
  }
  if (turn) {  // leave the field as it was for the next case
    auto mask = CreateFillMask(data, layer, Start, true, 0);
    TPaintBucketToolIterator::FillColor(data, 0, *mask, FillColors[1], 255);
  }
  SetRate(State, double(Case.Side) * Case.Side);
}

void VipsFill(benchmark::State& State, TCase& Case) {
  int turn = 0;
  for (auto _ : State) {
    const TColorRGB8& c = FillColors[turn];
    double ink[4] = {double(c.B), double(c.G), double(c.R), 255};
    if (vips_draw_flood(Case.Image, ink, 4, Start.X, Start.Y, "equal", TRUE, nullptr)) {
      State.SkipWithError("vips_draw_flood");
      break;
    }
    turn ^= 1;
  }
  if (turn) {
    double ink[4] = {255, 255, 255, 255};
    vips_draw_flood(Case.Image, ink, 4, Start.X, Start.Y, "equal", TRUE, nullptr);
  }
  SetRate(State, double(Case.Side) * Case.Side);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  bench::HoldToOneProcessor();
  if (VIPS_INIT(Argv[0])) return 1;
  vips_cache_set_max(0);
  vips_concurrency_set(1);
  auto memory = std::make_unique<bench::TEngineMemory>(int64_t{3} << 30);
  std::vector<char*> args(Argv, Argv + Argc);
  int count = static_cast<int>(args.size());

  struct TNamed {
    std::string Name;
    int Side;
    TField Field;
  };
  const TNamed named[] = {{"open/4096", 4096, TField::Open},
                          {"spiral/4096", 4096, TField::Spiral},
                          {"open/8192", 8192, TField::Open},
                          {"spiral/8192", 8192, TField::Spiral}};
  std::vector<std::unique_ptr<TCase>> cases;
  for (const TNamed& n : named) {
    cases.push_back(std::make_unique<TCase>(MakeCase(n.Side, n.Field)));
    TCase* c = cases.back().get();
    benchmark::RegisterBenchmark(("engine/fill/" + n.Name).c_str(), [c](benchmark::State& S) { EngineFill(S, *c); })
        ->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3)->UseRealTime();
    benchmark::RegisterBenchmark(("vips/draw_flood/" + n.Name).c_str(), [c](benchmark::State& S) { VipsFill(S, *c); })
        ->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3)->UseRealTime();
  }
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nPaint bucket contiguous fill, tolerance 0, RGBA8 (Mpix/s of the canvas, medians), %d processor\n",
              Processors());
  for (const TNamed& n : named) {
    auto& r = reporter.Rates;
    const std::string e = "engine/fill/" + n.Name, v = "vips/draw_flood/" + n.Name;
    if (r.count(e) && r.count(v))
      std::printf("%-12s engine %9.1f   vips %9.1f   ratio engine/vips %.3f\n", n.Name.c_str(), r[e], r[v],
                  r[e] / r[v]);
  }
  for (auto& c : cases) g_object_unref(c->Image);
  cases.clear();
  vips_shutdown();
  return 0;
}
