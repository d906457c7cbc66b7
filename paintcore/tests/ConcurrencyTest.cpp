// Strokes from several threads at once: the painting lock serialises them, and the
// flags and the shared random generator stay race-free (this test is run under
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

}  // namespace
}  // namespace velvorin::paint_testing
