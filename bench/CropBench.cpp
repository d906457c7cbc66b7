// Cropping a ten-layer document beside libvips on the same pixels and the same thread
// count: a background and nine RGBA8 layers of Side x Side, cut to a frame that starts
// and ends off the tile grid. libvips extracts the frame from each of the ten images to
// memory (vips_extract_area, vips_image_write_to_memory). The engine runs two crops:
// - "tool": what the crop tool runs (the canvas-size change): the background is
//   rebuilt at the frame's size and the nine layers keep their pixels and move, which
//   is the program's answer to a crop and shows the same pixels;
// - "cut": every layer cut to the frame (the crop command), pixel for pixel the work
//   libvips does.
// Neither records its undo step. Rates are Mpix/s of the frame times ten layers,
// medians of three repetitions; the lines at the end print the ratio engine / libvips.
//
// --size=N sets the side (default 4096; 8192 is the large case, about 2.7 GB for each
// side of the comparison).
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "document/DocumentData.h"
#include "document/operations/Cropper.h"
#include "document/operations/Resizer.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {
namespace {

using bench::Processors;

int Side = 4096;
constexpr int LayerCount = 10;

TRect Frame() { return TRect{Side / 8 + 3, Side / 8 + 5, Side - Side / 8 - 1, Side - Side / 8 - 7}; }

// Ten pictures of noise over smooth colours: the background in RGB8, the others RGBA8.
struct TPictures {
  std::vector<std::unique_ptr<TTesselBitmap>> Layers;
  std::vector<VipsImage*> Images;
};

TPictures& Pictures() {
  static TPictures p;
  if (!p.Layers.empty()) return p;
  bench::TXorShift rng{0x9E3779B97F4A7C15ull};
  for (int i = 0; i < LayerCount; ++i) {
    const int channels = i == 0 ? 3 : 4;
    std::vector<uint8_t> bytes(size_t(Side) * Side * channels);
    for (int y = 0; y < Side; ++y)
      for (int x = 0; x < Side; ++x) {
        uint8_t* px = &bytes[(size_t(y) * Side + x) * channels];
        const uint32_t noise = rng();
        px[0] = uint8_t(x * 255 / Side + (noise & 15));
        px[1] = uint8_t(y * 255 / Side + ((noise >> 4) & 15));
        px[2] = uint8_t(i * 25 + ((noise >> 8) & 15));
        if (channels == 4) px[3] = uint8_t(noise >> 24);
      }
    auto layer = std::make_unique<TTesselBitmap>();
    layer->SetSize(Side, Side, i == 0 ? TTesselColorFormat::RGB8 : TTesselColorFormat::RGBA8);
    TTesselBitmapHelper::WriteRect(*layer, 0, 0, Side, Side, bytes.data());
    p.Layers.push_back(std::move(layer));
    p.Images.push_back(vips_image_new_from_memory_copy(bytes.data(), bytes.size(), Side, Side, channels,
                                                      VIPS_FORMAT_UCHAR));
  }
  return p;
}

// A document holding the ten pictures; its layers share their tiles with them, so a
// crop copies what it changes and the pictures stay as they are.
std::unique_ptr<TDocumentData> MakeDocument() {
  auto doc = std::make_unique<TDocumentData>("", Side, Side, 72, TTesselColorMode::RGB8, "Bench", 1, false, "Bench");
  TLayerAccess& layers = *doc->Layer();
  layers.NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  for (int i = 1; i < LayerCount; ++i)
    layers.NewPixel("Layer " + std::to_string(i), Side, Side, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                    TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  for (int i = 0; i < LayerCount; ++i) layers.GetLayer(i)->Pixel()->Assign(Pictures().Layers[size_t(i)].get());
  return doc;
}

void SetRate(benchmark::State& State) {
  const TRect f = Frame();
  State.counters["Mpix/s"] = benchmark::Counter(double(f.Width()) * f.Height() * LayerCount * State.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
}

template <class TCrop>
void EngineCrop(benchmark::State& State, TCrop Crop) {
  for (auto _ : State) {
    State.PauseTiming();
    std::unique_ptr<TDocumentData> doc = MakeDocument();
    State.ResumeTiming();
    if (!Crop(*doc)) State.SkipWithError("crop refused");
    State.PauseTiming();
    doc.reset();
    State.ResumeTiming();
  }
  SetRate(State);
}

void ToolCrop(benchmark::State& State) {
  EngineCrop(State, [](TDocumentData& Doc) {
    const TRect f = Frame();
    return TDocumentDataResizer(&Doc).Resize(f.Width(), f.Height(), TPoint{-f.Left, -f.Top},
                                             TColorRGB8{255, 255, 255});
  });
}

void CutCrop(benchmark::State& State) {
  EngineCrop(State, [](TDocumentData& Doc) { return TDocumentDataCropper(&Doc).Crop(Frame()); });
}

void VipsCrop(benchmark::State& State) {
  vips_concurrency_set(Processors());
  const TRect f = Frame();
  for (auto _ : State) {
    for (VipsImage* image : Pictures().Images) {
      VipsImage* part = nullptr;
      size_t size = 0;
      void* memory = vips_extract_area(image, &part, f.Left, f.Top, f.Width(), f.Height(), nullptr)
                         ? nullptr
                         : vips_image_write_to_memory(part, &size);
      if (!memory) State.SkipWithError("vips_extract_area");
      g_free(memory);
      if (part) g_object_unref(part);
    }
  }
  SetRate(State);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  if (VIPS_INIT(Argv[0])) return 1;
  vips_cache_set_max(0);
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Side, 256);
  int count = static_cast<int>(args.size());
  auto memory = std::make_unique<bench::TEngineMemory>(int64_t{6} << 30);
  const std::pair<const char*, void (*)(benchmark::State&)> runs[] = {
      {"engine/crop-tool", &ToolCrop}, {"engine/crop-cut", &CutCrop}, {"vips/extract_area", &VipsCrop}};
  for (const auto& [name, fn] : runs)
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(3);
  Pictures();
  benchmark::Initialize(&count, args.data());
  bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.Rates;
  const TRect f = Frame();
  std::printf("\nCrop of %d layers of %dx%d to %dx%d, Mpix/s of the frame, %d threads each\n", LayerCount, Side, Side,
              f.Width(), f.Height(), Processors());
  for (const char* engine : {"engine/crop-tool", "engine/crop-cut"})
    if (r.count(engine) && r.count("vips/extract_area"))
      std::printf("%-18s %10.1f   vips/extract_area %10.1f   ratio engine/libvips %.3f\n", engine, r[engine],
                  r["vips/extract_area"], r[engine] / r["vips/extract_area"]);
  for (VipsImage* image : Pictures().Images) g_object_unref(image);
  Pictures().Layers.clear();
  memory.reset();
  vips_shutdown();
  return 0;
}
