// Throughput of the engine's transformed and stretched draws of a 4096 x 4096 RGBA8
// layer (nearest-neighbour sampling, Blend onto RGBA8) beside pixman drawing the same
// pixels through the same mapping with OVER, bilinear and nearest. Rates are
// destination Mpix/s. The ratios printed at the end are like for like: engine / pixman
// nearest (the engine samples nearest) at the same thread count; the tiled runs use
// every processor, and so does pixman for them, in horizontal bands.
//
// --size=N sets the layer edge (default 4096; the whole program takes well under a
// minute).
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "tessel/BackBuffer.h"
#include "tessel/Bitmap.h"
#include "tessel/BitmapHelper.h"
#include "tessel/Composite.h"
#include "tessel/Configuration.h"
#include "tessel/LowLevel.h"
#include "tessel/MemoryManager.h"
#include "tessel/Transfer.h"
#include "tessel/Transformation.h"

namespace velvorin {
namespace {

// Edge of the square layer in pixels. main may replace it from the command line before Pixels()
// first reads it, and every draw and rate here is derived from it.
int Size = 4096;

using bench::TXorShift;

// The layer pixels (half the pixels at alpha 128) and the same premultiplied for
// pixman.
struct TPixels {
  // Source holds straight-alpha pixels with alpha in the top byte. PreMultiplied holds the same
  // colours scaled by alpha, for pixman. Layer holds Source as the engine's bitmap.
  std::vector<uint32_t> Source, PreMultiplied;
  std::unique_ptr<TTesselBitmap> Layer;
};

// Built on the first call only, with an empty Source marking "not built yet". The cache keeps the
// Size it was first built with, so Size must be final before this runs.
TPixels& Pixels() {
  static TPixels p;
  if (p.Source.empty()) {
    const size_t count = size_t(Size) * Size;
    TXorShift rng{0x9E3779B97F4A7C15ull};
    p.Source.resize(count);
    p.PreMultiplied.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t c = rng();
      // Odd indices get alpha 128 and even ones 255, so neighbouring pixels alternate between half
      // and full coverage.
      const uint32_t a = (i & 1) ? 128 : 255;
      p.Source[i] = (c & 0xFFFFFF) | a << 24;
      uint32_t pm = a << 24;
      // Each colour channel is scaled by alpha with rounding. For example, a channel of 200 with
      // alpha 128 gives (25600 + 127) / 255 = 100. With alpha 255, a channel stays unchanged.
      for (int s = 0; s < 24; s += 8) pm |= ((((c >> s) & 0xFF) * a + 127) / 255) << s;
      p.PreMultiplied[i] = pm;
    }
    p.Layer = std::make_unique<TTesselBitmap>();
    p.Layer->SetSize(Size, Size, TTesselColorFormat::RGBA8);
    // Copies the straight-alpha pixels into the engine bitmap, so the engine and pixman sample the
    // same colours.
    TTesselBitmapHelper::WriteRect(*p.Layer, 0, 0, Size, Size, p.Source.data());
  }
  return p;
}

// The opaque destination both draws start from.
std::vector<uint32_t> Destination(int Side) {
  // The seed is fixed, so every call yields the same pixels. OR-ing in 0xFF000000 makes each one
  // opaque.
  std::vector<uint32_t> pixels(size_t(Side) * Side);
  TXorShift rng{0x2545F4914F6CDD1Dull};
  for (uint32_t& px : pixels) px = rng() | 0xFF000000u;
  return pixels;
}

void SetRate(benchmark::State& State, int64_t Pixels) {
  // kIsIterationInvariantRate multiplies the value by the iteration count and divides by elapsed
  // time. Passing pixels per pass divided by 1e6 therefore reports millions of destination pixels
  // per second.
  State.counters["Mpix/s"] = benchmark::Counter(double(Pixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Rotation by 30 degrees about the layer's centre.
void BuildRotation(TTesselAffineTransformation& T) {
  // Done in this order: source rectangle, then rotation, then PrepareTransform. Both EngineRotate
  // and InverseOf read the transformation only after this.
  T.SetSrcRect(TFloatRect{0, 0, float(Size - 1), float(Size - 1)});
  T.Rotate(float(Size) / 2, float(Size) / 2, 30);
  T.PrepareTransform();
}

void EngineRotate(benchmark::State& State) {
  TPixels& p = Pixels();
  TTesselBuffer dst;
  dst.SetSize(Size, Size, TTesselColorFormat::RGBA8);
  // Copies dst.Size() bytes from a Width x Width destination, so the buffer is taken to be square.
  std::memcpy(dst.Bits(), Destination(dst.Width()).data(), size_t(dst.Size()));
  TTesselAffineTransformation t;
  BuildRotation(t);
  const auto combine = CompositePixelProcs(TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA8, TTesselBlendMode::Blend);
  for (auto _ : State) {
    // The parameters are rebuilt on each pass, so every draw starts from the same settings.
    TTesselTransformParams params{&t, t.GetTransformedBounds(), dst.BoundsRect(), dst.BoundsRect(),
                                  p.Layer->BoundsRect(), {0, 0, 0, 0}, combine};
    TransformTransfer(dst, *p.Layer, params);
    // Keeps the compiler from treating the writes to dst as dead, so each pass really draws.
    benchmark::ClobberMemory();
  }
  // Counts the whole Size x Size destination, as PixmanRotate does, even though the rotated layer
  // covers only part of it. This keeps the two rates comparable.
  SetRate(State, int64_t(Size) * Size);
}

pixman_image_t* PixmanSource(pixman_filter_t Filter, const pixman_transform_t& Transform) {
  TPixels& p = Pixels();
  // pixman wraps PreMultiplied in place with a row stride of Size * 4 bytes. The caller must unref
  // the image before the pixels go away.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, Size, Size, p.PreMultiplied.data(), Size * 4);
  pixman_image_set_transform(src, &Transform);
  pixman_image_set_filter(src, Filter, nullptr, 0);
  return src;
}

using bench::Processors;

// Threads > 1: that many threads draw horizontal bands of the destination.
void PixmanDraw(benchmark::State& State, pixman_filter_t Filter, const pixman_transform_t& Transform, int DstSize,
                int Threads = 1) {
  std::vector<uint32_t> dest = Destination(DstSize);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, DstSize, DstSize, dest.data(), DstSize * 4);
  pixman_image_t* src = PixmanSource(Filter, Transform);
  for (auto _ : State) {
    if (Threads <= 1) {
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, DstSize, DstSize);
    } else {
      std::vector<std::thread> bands;
      // Band height is rounded up. For example, 2048 rows on 6 threads gives bands of 342 rows
      // starting at 0, 342, …, 1710, and the last band has min(342, 338) = 338 rows.
      const int band = (DstSize + Threads - 1) / Threads;
      for (int top = 0; top < DstSize; top += band)
        bands.emplace_back([=] {
          const int rows = std::min(band, DstSize - top);
          pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, top, 0, 0, 0, top, DstSize, rows);
        });
      for (std::thread& t : bands) t.join();
    }
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetRate(State, int64_t(DstSize) * DstSize);
}

// pixman maps destination to source: the engine's prepared inverse.
pixman_transform_t InverseOf(TTesselAffineTransformation& T) {
  // The engine matrix maps source to destination, while pixman samples from destination to source,
  // so the matrix is inverted. Its entries are indexed [column][row], with translation in inv[2],
  // so each one is transposed into pixman's [row][column]. The third row stays the identity's 0 0
  // 1.
  TFloatMatrix inv = T.Matrix();
  MatrixInvert(inv);
  pixman_transform_t m;
  pixman_transform_init_identity(&m);
  m.matrix[0][0] = pixman_double_to_fixed(inv[0][0]);
  m.matrix[0][1] = pixman_double_to_fixed(inv[1][0]);
  m.matrix[0][2] = pixman_double_to_fixed(inv[2][0]);
  m.matrix[1][0] = pixman_double_to_fixed(inv[0][1]);
  m.matrix[1][1] = pixman_double_to_fixed(inv[1][1]);
  m.matrix[1][2] = pixman_double_to_fixed(inv[2][1]);
  return m;
}

void PixmanRotate(benchmark::State& State, pixman_filter_t Filter) {
  TTesselAffineTransformation t;
  BuildRotation(t);
  PixmanDraw(State, Filter, InverseOf(t), Size);
}

// The whole layer onto a back buffer of DstSize x DstSize.
void EngineStretch(benchmark::State& State, int DstSize, TTesselParallelMode Mode) {
  TPixels& p = Pixels();
  TTesselBackBuffer dst;
  dst.SetSize(DstSize, DstSize, TTesselColorFormat::RGBA8);
  std::memcpy(dst.Bits(), Destination(dst.Width()).data(), size_t(dst.Size()));
  TTesselStretchTransferParams params;
  params.SrcRect = p.Layer->BoundsRect();
  params.DstRect = params.DstClip = dst.BoundsRect();
  params.CombineCallBack = CompositeLineProcs(TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA8, TTesselBlendMode::Blend);
  // With the default Size of 4096, the reduce runs (2048) leave Magnification false and the
  // enlarge runs (8192) set it true.
  params.Magnification = DstSize >= Size;
  for (auto _ : State) {
    if (Mode == TTesselParallelMode::MultiThreaded) {
      StretchTransferTiled(dst, *p.Layer, params, Mode);
    } else {
      // Each pass gets a fresh copy, so params itself stays as set for the next pass.
      TTesselStretchTransferParams copy = params;
      StretchTransfer(dst, *p.Layer, copy);
    }
    benchmark::ClobberMemory();
  }
  SetRate(State, int64_t(DstSize) * DstSize);
}

void PixmanStretch(benchmark::State& State, int DstSize, pixman_filter_t Filter, int Threads = 1) {
  pixman_transform_t m;
  // The scale maps destination to source. For Size 4096 and DstSize 2048, f = 2, so destination
  // column 10 samples source column 20. For DstSize 8192, f = 0.5.
  const double f = double(Size) / DstSize;
  pixman_transform_init_scale(&m, pixman_double_to_fixed(f), pixman_double_to_fixed(f));
  PixmanDraw(State, Filter, m, DstSize, Threads);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Size, 64);
  int count = static_cast<int>(args.size());

  // The engine memory stays alive until after the layer is released at the end of main.
  auto memory = std::make_unique<bench::TEngineMemory>(int64_t{2} << 30);

  // Enlarging doubles the edge up to 8192. With --size=8192, twice equals Size: f is 1 and
  // Magnification is still true.
  const int half = Size / 2, twice = Size * 2 > 8192 ? Size : Size * 2;
  auto add = [](const char* Name, auto Fn) {
    // Real time is used because the tiled and threaded runs work on several threads, whose work
    // the main thread's CPU time would miss.
    benchmark::RegisterBenchmark(Name, Fn)->Unit(benchmark::kMillisecond)->MinTime(0.3)->UseRealTime();
  };
  add("engine/rotate30", [](benchmark::State& S) { EngineRotate(S); });
  add("pixman/rotate30/bilinear", [](benchmark::State& S) { PixmanRotate(S, PIXMAN_FILTER_BILINEAR); });
  add("pixman/rotate30/nearest", [](benchmark::State& S) { PixmanRotate(S, PIXMAN_FILTER_NEAREST); });
  add("engine/reduce/single", [half](benchmark::State& S) { EngineStretch(S, half, TTesselParallelMode::SingleThreaded); });
  add("engine/reduce/tiled", [half](benchmark::State& S) { EngineStretch(S, half, TTesselParallelMode::MultiThreaded); });
  add("pixman/reduce/bilinear", [half](benchmark::State& S) { PixmanStretch(S, half, PIXMAN_FILTER_BILINEAR); });
  add("pixman/reduce/nearest", [half](benchmark::State& S) { PixmanStretch(S, half, PIXMAN_FILTER_NEAREST); });
  add("pixman/reduce/nearest/threads", [half](benchmark::State& S) {
    PixmanStretch(S, half, PIXMAN_FILTER_NEAREST, Processors());
  });
  add("engine/enlarge/single", [twice](benchmark::State& S) { EngineStretch(S, twice, TTesselParallelMode::SingleThreaded); });
  add("engine/enlarge/tiled", [twice](benchmark::State& S) { EngineStretch(S, twice, TTesselParallelMode::MultiThreaded); });
  add("pixman/enlarge/bilinear", [twice](benchmark::State& S) { PixmanStretch(S, twice, PIXMAN_FILTER_BILINEAR); });
  add("pixman/enlarge/nearest", [twice](benchmark::State& S) { PixmanStretch(S, twice, PIXMAN_FILTER_NEAREST); });
  add("pixman/enlarge/nearest/threads", [twice](benchmark::State& S) {
    PixmanStretch(S, twice, PIXMAN_FILTER_NEAREST, Processors());
  });

  // Builds the layer once here, after Size is settled by TakeSizeArgument.
  Pixels();
  benchmark::Initialize(&count, args.data());
  velvorin::bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.Rates;
  std::printf("\n%dx%d RGBA8 layer, destination Mpix/s\n", Size, Size);
  // Engine run, its like-for-like pixman run (nearest, same thread count), and the
  // bilinear one for reference.
  struct TPair {
    const char *Engine, *Peer, *Bilinear;
  };
  const TPair pairs[] = {
      {"engine/rotate30", "pixman/rotate30/nearest", "pixman/rotate30/bilinear"},
      {"engine/reduce/single", "pixman/reduce/nearest", "pixman/reduce/bilinear"},
      {"engine/reduce/tiled", "pixman/reduce/nearest/threads", "pixman/reduce/bilinear"},
      {"engine/enlarge/single", "pixman/enlarge/nearest", "pixman/enlarge/bilinear"},
      {"engine/enlarge/tiled", "pixman/enlarge/nearest/threads", "pixman/enlarge/bilinear"},
  };
  for (const TPair& p : pairs) {
    // A row is skipped when either run is missing, for example when a benchmark filter left it
    // out.
    if (!r.count(p.Engine) || !r.count(p.Peer)) continue;
    std::printf("%-22s %9.1f   %-30s %9.1f   ratio engine/pixman nearest %.3f", p.Engine, r[p.Engine], p.Peer,
                r[p.Peer], r[p.Engine] / r[p.Peer]);
    // The bilinear figure is always the one-thread run, even on the tiled rows.
    if (r.count(p.Bilinear)) std::printf("   (bilinear, one thread: %.1f)", r[p.Bilinear]);
    std::printf("\n");
  }
  // The layer bitmap is released before the engine memory, the reverse of the order in which they
  // were created.
  Pixels().Layer.reset();
  memory.reset();
  return 0;
}
