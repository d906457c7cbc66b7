// Strokes from several threads at once: the painting lock serialises the strokes of one
// engine, the flags and the shared random generator stay race-free, and two engines
// painting two documents at once share no state (these tests are run under
// ThreadSanitizer too).
#include <atomic>
#include <thread>

#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {
namespace {

using ConcurrencyTest = PaintCoreTest;

TEST_F(ConcurrencyTest, StrokesFromSeveralThreadsAreSerialised) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16);
  std::atomic<bool> running{true};
  std::atomic<int> completed{0}, cancelled{0};
  std::thread observer([&] {
    while (running) {
      (void)Engine->IsPainting();
      (void)RandomInteger(100);
      std::this_thread::yield();
    }
  });
  std::thread canceller([&] {
    for (int i = 0; i < 20 && running; ++i) {
      if (Engine->CancelPainting()) ++cancelled;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  std::vector<std::thread> painters;
  for (int t = 0; t < 3; ++t)
    painters.emplace_back([&, t] {
      for (int i = 0; i < 4; ++i) {
        TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 1, 12);
        s.BrushSettings.Jitter_Rate = 50;
        const double y = 10 + 20 * t + i;
        if (!Engine->StartPainting(s, Sample(10, y))) continue;
        for (int x = 20; x < 150; x += 10) Engine->PaintTo(Sample(x, y));
        Engine->StopPainting(Sample(150, y));
        ++completed;
      }
    });
  for (auto& p : painters) p.join();
  running = false;
  canceller.join();
  observer.join();
  EXPECT_EQ(completed.load(), 12);
  EXPECT_FALSE(Engine->IsPainting());
  EXPECT_TRUE(Errors.empty());
  EXPECT_GT(PixelAt<TColorRGBA16>(layer->Pixel(), 15, 10).A, 0);
}

// The brushes that once shared process-wide state: the Coloring method, mild cover and
// the Pixel type build a division table for their opacity, and stroke attributes read
// the stroke's effect weight. Each engine here paints with its own opacities, so a
// table or weight taken from the other engine would change its pixels.
struct TSharedStateBrush {
  TPaintCoreType Type;
  TPaintCoreMethod Method;
  TPaintCoreCategory Category;
  TPaintCoreStrokeAttribute Attribute;
};
constexpr TSharedStateBrush SharedStateBrushes[] = {
    {PaintCoreTypeID::Circular, PaintCoreMethodID::Coloring, 1, TPaintCoreStrokeAttribute::None},
    {PaintCoreTypeID::Circular, PaintCoreMethodID::MildCover, 1, TPaintCoreStrokeAttribute::None},
    {PaintCoreTypeID::Pixel, PaintCoreMethodID::Cover, 0, TPaintCoreStrokeAttribute::None},
    {PaintCoreTypeID::Circular, PaintCoreMethodID::Cover, 1, TPaintCoreStrokeAttribute::Multiply},
};

class TwoDocumentsTest : public PaintCoreTest {
 protected:
  // The strokes of one engine into its own document: a coloured band first (so the
  // mixing methods have colour to mix with), then every shared-state brush at
  // Opacity percent. Returns the layer's hash.
  static uint64_t PaintDocument(uint8_t Opacity, std::atomic<bool>* Go, std::vector<std::string>& Errors) {
    auto doc = NewLayerDocument(TTesselColorFormat::RGBA8, 200, 120);
    TPaintCore engine;
    engine.Initialize();
    engine.SetOnError([&](TPaintCore&, const std::exception& E) { Errors.push_back(E.what()); });
    TPaintCorePaintSettings band = DefaultPaintSettings();
    band.Document = doc.get();
    band.BrushSettings.Size_Size = 60;
    band.ForegroundColor = TColorRGB8{30, 160, 220};
    while (Go && !Go->load()) std::this_thread::yield();
    const auto stroke = [&](const TPaintCorePaintSettings& S, double Y) {
      if (!engine.StartPainting(S, Sample(10, Y))) return;
      for (int x = 20; x <= 190; x += 5) engine.PaintTo(Sample(x, Y, 0.4 + x / 400.0));
      engine.StopPainting(Sample(190, Y));
    };
    stroke(band, 60);
    double y = 20;
    for (const TSharedStateBrush& b : SharedStateBrushes) {
      TPaintCorePaintSettings s = band;
      s.BrushSettings.General_BrushType = b.Type;
      s.BrushSettings.General_BrushMethod = b.Method;
      s.BrushSettings.General_BrushCategory = b.Category;
      s.BrushSettings.Stroke_Attribute = b.Attribute;
      s.BrushSettings.Stroke_Opacity = Opacity;
      s.BrushSettings.Opacity_Opacity = Opacity;
      s.BrushSettings.Size_Size = 24;
      s.ForegroundColor = TColorRGB8{200, 40, 90};
      stroke(s, y);
      y += 25;
    }
    return Hash(doc->Layer()->Active()->Pixel());
  }
};

// Two documents painted at once, each by its own engine on its own thread, come out
// exactly as each does painted alone.
TEST_F(TwoDocumentsTest, PaintingAtOnceChangesNeitherDocument) {
  std::vector<std::string> errorsA, errorsB;
  const uint64_t aloneA = PaintDocument(30, nullptr, errorsA);
  const uint64_t aloneB = PaintDocument(85, nullptr, errorsB);
  ASSERT_NE(aloneA, aloneB);
  for (int round = 0; round < 3; ++round) {
    std::atomic<bool> go{false};
    uint64_t a = 0, b = 0;
    std::thread first([&] { a = PaintDocument(30, &go, errorsA); });
    std::thread second([&] { b = PaintDocument(85, &go, errorsB); });
    go = true;
    first.join();
    second.join();
    EXPECT_EQ(a, aloneA) << round;
    EXPECT_EQ(b, aloneB) << round;
  }
  EXPECT_TRUE(errorsA.empty());
  EXPECT_TRUE(errorsB.empty());
}

}  // namespace
}  // namespace velvorin::paint_testing
