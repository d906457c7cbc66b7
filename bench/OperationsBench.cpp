// Document operations beside libvips on the same pixels and the same thread count:
// scaling a 6000 x 4000 RGB8 layer to half size with each kernel (vips_reduce on the
// same three 8-bit bands, with its nearest kernel), free rotation of an RGBA8 layer by
// 15 degrees with bilinear sampling (vips_rotate), feathering a grey mask
// (vips_gaussblur) and contracting and expanding it (vips_morph erode and dilate with a
// disc). Rates are Mpix/s of the output, medians of three repetitions; each line at the
// end prints the ratio engine / libvips.
//
// Scaling and rotation run on every processor in both (the engine pool;
// vips_concurrency). Feathering and contraction run on one thread in the engine, so
// libvips gets one thread for them too.
//
// Algorithmic cost where the two differ:
// - feather: the engine's blur filters runs of equal samples, O(runs under the
//   window) per pixel and pass, O(r) at worst; vips_gaussblur convolves every sample,
//   O(sigma) per pixel and pass. Sigma = r / sqrt(2 ln 255), the engine's reach.
// - contract/expand: the engine keeps per-column extremes per disc height, O(r) per
//   pixel; vips_morph tests every mask element, O(r^2) per pixel.
// - scaling: both are separable, vertical then horizontal, O(taps) per output pixel
//   and pass, on 8-bit bands without alpha (neither weights colours). Cosine has no
//   vips kernel (linear stands in) and Spline is a B-spline where vips has Catmull-Rom
//   (cubic).
// - rotation weights colours by alpha in the engine; libvips does the same work in its
//   pipeline (vips_premultiply, the operation, vips_unpremultiply and the cast back to
//   bytes), so that both give straight colours of the same weighting.
//
// --size=N sets the layer width (height 2/3 of it; default 6000).
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "document/bitmap/Scale.h"
#include "document/bitmap/Transformation.h"
#include "document/operations/Blur.h"
#include "document/operations/Grow.h"
#include "document/operations/Shrink.h"
#include "tessel/BitmapHelper.h"
#include "tessel/Configuration.h"
#include "tessel/MemoryManager.h"

namespace velvorin {
namespace {

int Width = 6000;
int Height() { return Width * 2 / 3; }

using bench::Processors;

// Smooth colours with noise, a quarter of the pixels transparent in blocks; the same
// colours without alpha for scaling.
struct TPicture {
  std::vector<uint8_t> Bytes;
  std::unique_ptr<TTesselBitmap> Layer, Opaque;
  VipsImage *Image = nullptr, *OpaqueImage = nullptr;
};

TPicture& Picture() {
  static TPicture p;
  if (!p.Bytes.empty()) return p;
  const int w = Width, h = Height();
  p.Bytes.resize(size_t(w) * h * 4);
  bench::TXorShift rng{0x9E3779B97F4A7C15ull};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.Bytes[(size_t(y) * w + x) * 4];
      px[0] = uint8_t(x / 7 + rng() % 16);
      px[1] = uint8_t(y / 5 + rng() % 16);
      px[2] = uint8_t((x + y) / 9);
      px[3] = (x / 97 + y / 89) % 4 == 0 ? 0 : 255;
    }
  p.Layer = std::make_unique<TTesselBitmap>();
  p.Layer->SetSize(w, h, TTesselColorFormat::RGBA8);
  TTesselBitmapHelper::WriteRect(*p.Layer, 0, 0, w, h, p.Bytes.data());
  p.Image = vips_image_new_from_memory_copy(p.Bytes.data(), p.Bytes.size(), w, h, 4, VIPS_FORMAT_UCHAR);
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (size_t i = 0, n = size_t(w) * h; i < n; ++i) std::memcpy(&rgb[i * 3], &p.Bytes[i * 4], 3);
  p.Opaque = std::make_unique<TTesselBitmap>();
  p.Opaque->SetSize(w, h, TTesselColorFormat::RGB8);
  TTesselBitmapHelper::WriteRect(*p.Opaque, 0, 0, w, h, rgb.data());
  p.OpaqueImage = vips_image_new_from_memory_copy(rgb.data(), rgb.size(), w, h, 3, VIPS_FORMAT_UCHAR);
  return p;
}

// Discs of several sizes on 0, values 0 and 255 only: vips_morph works on such
// two-valued images, where its erosion and dilation equal grey minimum and maximum.
struct TMask {
  std::vector<uint8_t> Bytes;
  std::unique_ptr<TTesselBitmap> Bitmap;
  VipsImage* Image = nullptr;
};

TMask& Mask() {
  static TMask m;
  if (!m.Bytes.empty()) return m;
  const int w = Width, h = Height();
  m.Bytes.assign(size_t(w) * h, 0);
  bench::TXorShift rng{0x2545F4914F6CDD1Dull};
  for (int i = 0; i < 400; ++i) {
    const int cx = int(rng() % uint32_t(w)), cy = int(rng() % uint32_t(h)), r = 20 + int(rng() % 200);
    for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y)
      for (int x = std::max(0, cx - r); x < std::min(w, cx + r); ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (d < r) m.Bytes[size_t(y) * w + x] = 255;
      }
  }
  m.Bitmap = std::make_unique<TTesselBitmap>();
  m.Bitmap->SetSize(w, h, TTesselColorFormat::Gray8);
  TTesselBitmapHelper::WriteRect(*m.Bitmap, 0, 0, w, h, m.Bytes.data());
  m.Image = vips_image_new_from_memory_copy(m.Bytes.data(), m.Bytes.size(), w, h, 1, VIPS_FORMAT_UCHAR);
  return m;
}

void SetRate(benchmark::State& State, double Pixels) {
  State.counters["Mpix/s"] = benchmark::Counter(Pixels * double(State.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// In weighted by alpha, filtered by Filter, and back to straight 8-bit colours.
template <class TFilter>
int AlphaWeighted(VipsImage* In, VipsImage** Out, TFilter Filter) {
  VipsImage *weighted = nullptr, *filtered = nullptr, *straight = nullptr;
  int error = vips_premultiply(In, &weighted, nullptr);
  if (!error) error = Filter(weighted, &filtered);
  if (!error) error = vips_unpremultiply(filtered, &straight, nullptr);
  if (!error) error = vips_cast_uchar(straight, Out, nullptr);
  for (VipsImage* image : {weighted, filtered, straight})
    if (image) g_object_unref(image);
  return error;
}

// Runs a vips pipeline to its end in memory.
void Realise(VipsImage* Out) {
  size_t size = 0;
  void* memory = vips_image_write_to_memory(Out, &size);
  benchmark::DoNotOptimize(memory);
  g_free(memory);
  g_object_unref(Out);
}

void EngineScale(benchmark::State& State, TBitmapScaleQuality Quality) {
  TTesselBitmap& src = *Picture().Opaque;
  for (auto _ : State) {
    TTesselBitmap dst;
    dst.SetSize(src.Width() / 2, src.Height() / 2, TTesselColorFormat::RGB8);
    TBitmapScale::Scale(src, dst, Quality);
  }
  SetRate(State, double(src.Width() / 2) * (src.Height() / 2));
}

void VipsScale(benchmark::State& State, VipsKernel Kernel) {
  vips_concurrency_set(Processors());
  for (auto _ : State) {
    VipsImage* out = nullptr;
    if (vips_reduce(Picture().OpaqueImage, &out, 2.0, 2.0, "kernel", Kernel, nullptr))
      State.SkipWithError("vips_reduce");
    else
      Realise(out);
  }
  SetRate(State, double(Width / 2) * (Height() / 2));
}

void EngineRotate(benchmark::State& State) {
  TTesselBitmap& src = *Picture().Layer;
  TTesselAffineTransformation t;
  t.SetSrcRect(TFloatRect{0, 0, float(src.Width()), float(src.Height())});
  t.Rotate(src.Width() / 2.0f, src.Height() / 2.0f, 15);
  t.PrepareTransform();
  const TRect b = t.GetTransformedBounds();
  t.Translate(float(-b.Left), float(-b.Top));
  t.PrepareTransform();
  const TBitmapTransformColor color(TColorRGBA8{0, 0, 0, 0});
  for (auto _ : State) {
    TTesselBitmap dst;
    dst.SetSize(b.Width(), b.Height(), TTesselColorFormat::RGBA8);
    TBitmapTransformation::Transform(src, dst, t, TBitmapTransformQuality::Linear, color);
  }
  SetRate(State, double(b.Width()) * b.Height());
}

void VipsRotate(benchmark::State& State) {
  vips_concurrency_set(Processors());
  VipsInterpolate* bilinear = vips_interpolate_new("bilinear");
  double pixels = 0;
  for (auto _ : State) {
    VipsImage* out = nullptr;
    auto rotate = [bilinear](VipsImage* In, VipsImage** Out) {
      return vips_rotate(In, Out, 15.0, "interpolate", bilinear, nullptr);
    };
    if (AlphaWeighted(Picture().Image, &out, rotate)) {
      State.SkipWithError("vips_rotate");
      break;
    }
    pixels = double(vips_image_get_width(out)) * vips_image_get_height(out);
    Realise(out);
  }
  g_object_unref(bilinear);
  SetRate(State, pixels);
}

// The mask operations work in place: each run starts from a copy sharing the tiles.
template <class TOperation>
void EngineMask(benchmark::State& State, TOperation Operation) {
  for (auto _ : State) {
    State.PauseTiming();
    TTesselBitmap copy;
    copy.Assign(Mask().Bitmap.get());
    State.ResumeTiming();
    Operation(copy);
  }
  SetRate(State, double(Width) * Height());
}

void VipsBlur(benchmark::State& State, int Radius) {
  vips_concurrency_set(1);
  const double sigma = Radius / std::sqrt(2 * std::log(255.0));
  for (auto _ : State) {
    VipsImage* out = nullptr;
    if (vips_gaussblur(Mask().Image, &out, sigma, "min_ampl", 1.0 / 255, nullptr)) State.SkipWithError("vips_gaussblur");
    else Realise(out);
  }
  SetRate(State, double(Width) * Height());
}

VipsImage* Disc(int Radius) {
  const int side = 2 * Radius + 1;
  VipsImage* disc = vips_image_new_matrix(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      *VIPS_MATRIX(disc, x, y) = std::hypot(x - Radius, y - Radius) <= Radius ? 255 : 128;
  return disc;
}

void VipsMorph(benchmark::State& State, int Radius, VipsOperationMorphology Kind) {
  vips_concurrency_set(1);
  VipsImage* disc = Disc(Radius);
  for (auto _ : State) {
    VipsImage* out = nullptr;
    if (vips_morph(Mask().Image, &out, disc, Kind, nullptr)) State.SkipWithError("vips_morph");
    else Realise(out);
  }
  g_object_unref(disc);
  SetRate(State, double(Width) * Height());
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  if (VIPS_INIT(Argv[0])) return 1;
  vips_cache_set_max(0);  // every run computes
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Width, 300);
  int count = static_cast<int>(args.size());

  auto memory = std::make_unique<bench::TEngineMemory>(int64_t{2} << 30);

  auto add = [](const std::string& Name, auto Fn) {
    bench::AddRepeated(Name, Fn, 3)->UseRealTime();
  };
  struct TKernel {
    const char* Name;
    TBitmapScaleQuality Quality;
    VipsKernel Peer;
  };
  const TKernel kernels[] = {
      {"nearest", TBitmapScaleQuality::Nearest, VIPS_KERNEL_NEAREST},
      {"linear", TBitmapScaleQuality::Linear, VIPS_KERNEL_LINEAR},
      {"cosine", TBitmapScaleQuality::Cosine, VIPS_KERNEL_LINEAR},
      {"spline", TBitmapScaleQuality::Spline, VIPS_KERNEL_CUBIC},
      {"lanczos", TBitmapScaleQuality::Lanczos, VIPS_KERNEL_LANCZOS3},
      {"mitchell", TBitmapScaleQuality::Mitchell, VIPS_KERNEL_MITCHELL},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const TKernel& k : kernels) {
    const std::string engine = std::string("engine/scale-half-rgb8/") + k.Name;
    const std::string peer = std::string("vips/scale-half-rgb8/") + k.Name;
    add(engine, [q = k.Quality](benchmark::State& S) { EngineScale(S, q); });
    add(peer, [v = k.Peer](benchmark::State& S) { VipsScale(S, v); });
    pairs.emplace_back(engine, peer);
  }
  add("engine/rotate15/bilinear", [](benchmark::State& S) { EngineRotate(S); });
  add("vips/rotate15/bilinear", [](benchmark::State& S) { VipsRotate(S); });
  pairs.emplace_back("engine/rotate15/bilinear", "vips/rotate15/bilinear");
  for (int r : {10, 50}) {
    const std::string engine = "engine/feather/r" + std::to_string(r), peer = "vips/gaussblur/r" + std::to_string(r);
    add(engine, [r](benchmark::State& S) { EngineMask(S, [r](TTesselBitmap& B) { Blur(B, float(r)); }); });
    add(peer, [r](benchmark::State& S) { VipsBlur(S, r); });
    pairs.emplace_back(engine, peer);
  }
  for (int r : {5, 25}) {
    const std::string rs = std::to_string(r);
    add("engine/contract/r" + rs, [r](benchmark::State& S) { EngineMask(S, [r](TTesselBitmap& B) { Shrink(B, r); }); });
    add("vips/erode/r" + rs, [r](benchmark::State& S) { VipsMorph(S, r, VIPS_OPERATION_MORPHOLOGY_ERODE); });
    add("engine/expand/r" + rs, [r](benchmark::State& S) { EngineMask(S, [r](TTesselBitmap& B) { Grow(B, r); }); });
    add("vips/dilate/r" + rs, [r](benchmark::State& S) { VipsMorph(S, r, VIPS_OPERATION_MORPHOLOGY_DILATE); });
    pairs.emplace_back("engine/contract/r" + rs, "vips/erode/r" + rs);
    pairs.emplace_back("engine/expand/r" + rs, "vips/dilate/r" + rs);
  }

  Picture();
  Mask();
  benchmark::Initialize(&count, args.data());
  velvorin::bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.Rates;
  std::printf("\n%dx%d pixels, output Mpix/s, %d processors\n", Width, Height(), Processors());
  for (const auto& [engine, peer] : pairs) {
    if (!r.count(engine) || !r.count(peer)) continue;
    std::printf("%-34s %9.1f   %-32s %9.1f   ratio engine/libvips %.3f\n", engine.c_str(), r[engine], peer.c_str(),
                r[peer], r[engine] / r[peer]);
  }
  g_object_unref(Picture().Image);
  g_object_unref(Picture().OpaqueImage);
  g_object_unref(Mask().Image);
  Picture().Layer.reset();
  Picture().Opaque.reset();
  Mask().Bitmap.reset();
  memory.reset();
  vips_shutdown();
  return 0;
}
