// The layers palette's refresh after a stroke on a 50-layer 4096 x 4096 document: the
// changed layer's row facts are read again and its picture drawn anew on the thumbnail
// worker (the other 49 stay cached), measured beside one full-document render at the
// same thumbnail scale by the display's renderer (the tile pyramid the navigator
// uses), in the same run. Each layer holds a 512 x 512 patch of paint, so the
// document is sparse as a painter's layers are; the "stroke" is a 64 x 64 rectangle.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "platform/Thread.h"
#include "tessel/BitmapHelper.h"
#include "tessel/display/ImageRebuild.h"
#include "ui/palettes/navigator/DocumentPreview.h"
#include "ui/palettes/layers/LayerThumbnails.h"
#include "ui/palettes/layers/LayersPaletteModel.h"

namespace velvorin {
namespace {

constexpr int Side = 4096;
constexpr int Layers = 50;
constexpr TSize Bound{52, 26};  // the picture bound of a default row (30 pixels high)

std::unique_ptr<TDocumentData> MakeDocument() {
  auto data = std::make_unique<TDocumentData>("Bench", Side, Side, 72, TTesselColorMode::RGB8, "New", 0, false, "Velvorin");
  data->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  for (int i = 0; i < Layers - 1; ++i) {
    data->Layer()->NewPixel("Layer", Side, Side, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                            TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    const int x = (i * 613) % (Side - 512), y = (i * 389) % (Side - 512);
    TTesselBitmapHelper::FillRect8(*data->Layer()->Active()->Pixel(), x, y, x + 512, y + 512,
                                   0xFF000000u | uint32_t(i * 5000));
  }
  return data;
}

TDocumentData* GData = nullptr;

void PaletteRefresh(benchmark::State& State) {
  TLayerThumbnails thumbnails;
  TPixelLayer* layer = GData->Layer()->GetLayer(Layers / 2);
  // Every row has its picture, as after the palette was shown.
  for (int i = 0; i < GData->Layer()->Count(); ++i) thumbnails.Get(1, GData, GData->Layer()->GetLayer(i)->ID(), Bound);
  thumbnails.WaitIdle();
  int n = 0;
  for (auto _ : State) {
    const int x = 64 * (n++ % 60);
    TTesselBitmapHelper::FillRect8(*layer->Pixel(), x, 1000, x + 64, 1064, 0xFF3366CCu);
    // What the palette does on the stroke's refresh: the changed layer's row read
    // again, its picture invalidated, requested and delivered.
    benchmark::DoNotOptimize(ReadLayerRow(*layer));
    thumbnails.Invalidate(1, layer->ID());
    thumbnails.Get(1, GData, layer->ID(), Bound);
    thumbnails.WaitIdle();
  }
  State.counters["per_s"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
}

void FullRender(benchmark::State& State) {
  const TSize size = DocumentPictureSize(Side, Side, Bound);
  for (auto _ : State) {
    auto snapshot = TTesselImageRebuildJob::Snapshot(*GData->Data());
    benchmark::DoNotOptimize(RenderDocumentPicture(*snapshot, size));
  }
  State.counters["per_s"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  bench::TEngineMemory memory(int64_t{4} << 30);
  SetMainThread();
  auto data = MakeDocument();
  GData = data.get();
  bench::AddRepeated("palette/refresh", [](benchmark::State& S) { PaletteRefresh(S); })->UseRealTime();
  bench::AddRepeated("renderer/full", [](benchmark::State& S) { FullRender(S); })->UseRealTime();
  int count = Argc;
  benchmark::Initialize(&count, Argv);
  bench::TRateReporter reporter("per_s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.Rates;
  if (r.count("palette/refresh") && r.count("renderer/full"))
    std::printf("\n%d-layer %dx%d document, pictures in %dx%d, medians of 5 repetitions\n"
                "layers palette refresh after a stroke %8.2f ms   full render at thumbnail scale %8.2f ms   "
                "ratio refresh/render %.3f\n",
                Layers, Side, Side, Bound.Width, Bound.Height, 1000 / r["palette/refresh"], 1000 / r["renderer/full"],
                r["renderer/full"] / r["palette/refresh"]);
  GData = nullptr;
  data.reset();
  return 0;
}
