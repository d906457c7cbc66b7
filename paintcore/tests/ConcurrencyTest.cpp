// Strokes from several threads at once: the painting lock serialises the strokes of one
// engine, the flags and the shared random generator stay race-free, and two engines
// painting two documents at once share no state (these tests are run under
// ThreadSanitizer too).
#include <atomic>
#include <thread>

#include "document/history/History.h"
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

// A reader on another thread that shares the layer's tiles into a snapshot under the
// document's pixel gate gets the layer between two dabs: each dab of a stroke of
// separate hard squares is in every snapshot whole or not at all, and the stroke's
// later dabs never reach a snapshot taken before them.
TEST_F(ConcurrencyTest, SnapshotsUnderThePixelGateHoldWholeDabs) {
  constexpr int32_t Edge = 384, Step = 24, Side = 16, PerRow = Edge / Step;
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8, Edge, Edge);
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 0, Side);
  s.BrushSettings.Shape_Shape = TPaintCoreBrushShape::Square;
  s.BrushSettings.Size_Controller = TPaintCoreInputController::None;
  s.BrushSettings.Opacity_Controller = TPaintCoreInputController::None;
  const auto dab = [](int N) {
    return InitPaintInput(TPaintCorePaintSpacing::Ignore, ((N % PerRow) * Step + Step / 2) << 16,
                          ((N / PerRow) * Step + Step / 2) << 16, 65536, 0, 0);
  };
  std::atomic<bool> done{false};
  std::thread painter([&] {
    if (Engine->StartPainting(s, dab(0)))
      for (int n = 0; n < PerRow * PerRow; ++n) Engine->PaintTo(dab(n));
    Engine->StopPainting(dab(PerRow * PerRow - 1));
    done = true;
  });
  TTesselBitmap* pixel = layer->Pixel();
  // Painted pixels per square of a snapshot: 0 or Side x Side, nothing between.
  const auto check = [&](TTesselTileManager* Snapshot) {
    std::vector<uint8_t> bytes(size_t(Edge) * Edge * 4);
    Snapshot->ReadTileData(0, 0, Edge - 1, Edge - 1, bytes.data(), int64_t(Edge) * 4);
    int whole = 0;
    for (int n = 0; n < PerRow * PerRow; ++n) {
      const int32_t cx = (n % PerRow) * Step + Step / 2, cy = (n / PerRow) * Step + Step / 2;
      int painted = 0;
      for (int32_t y = cy - Step / 2; y < cy + Step / 2; ++y)
        for (int32_t x = cx - Step / 2; x < cx + Step / 2; ++x) painted += bytes[(size_t(y) * Edge + x) * 4 + 3] != 0;
      EXPECT_TRUE(painted == 0 || painted == Side * Side) << "square " << n << ": " << painted;
      whole += painted != 0;
    }
    return whole;
  };
  int snapshots = 0, before = -1;
  std::vector<std::pair<TTesselTileManager*, int>> kept;
  while (!done || snapshots == 0) {
    TTesselTileManager* snapshot = new TTesselTileManager(Edge, Edge, pixel->ColorFormat(), TTesselNoTiles{});
    {
      const std::lock_guard gate(Doc->Data()->PixelGate());
      snapshot->MapTiles(pixel->TileManager(), 0, 0, Edge, Edge, false);
    }
    const int whole = check(snapshot);
    EXPECT_GE(whole, before);
    before = whole;
    // A few snapshots are read again after the stroke: its later dabs went to copies.
    if (snapshots % 8 == 0)
      kept.emplace_back(snapshot, whole);
    else
      TTesselTileManager::Unref(snapshot);
    ++snapshots;
  }
  painter.join();
  for (auto& [snapshot, whole] : kept) {
    EXPECT_EQ(check(snapshot), whole);
    TTesselTileManager::Unref(snapshot);
  }
  EXPECT_EQ(check(pixel->TileManager()), PerRow * PerRow);
  EXPECT_TRUE(Errors.empty());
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

// The layer's hashes after painting, after undoing every step and after redoing them.
struct TUndoHashes {
  uint64_t Painted = 0, Undone = 0, Redone = 0;
  bool operator==(const TUndoHashes&) const = default;
};

class TwoDocumentsTest : public PaintCoreTest {
 protected:
  // The same kind of strokes with their undo steps recorded, then every step undone
  // and redone.
  static TUndoHashes PaintUndoAndRedo(uint8_t Opacity, std::atomic<bool>* Go, std::vector<std::string>& Errors) {
    auto doc = NewLayerDocument(TTesselColorFormat::RGBA8, 200, 120);
    doc->History()->Start("New");
    const uint64_t blank = Hash(doc->Layer()->Active()->Pixel());
    TPaintCore engine;
    engine.Initialize();
    engine.SetOnError([&](TPaintCore&, const std::exception& E) { Errors.push_back(E.what()); });
    TPaintCorePaintSettings s = DefaultPaintSettings();
    s.Document = doc.get();
    s.UndoCaption = "Stroke";
    s.UndoKind = THistoryEntryKind::BrushTool;
    s.BrushSettings.Size_Size = 30;
    s.BrushSettings.Stroke_Opacity = Opacity;
    s.BrushSettings.Opacity_Opacity = Opacity;
    while (Go && !Go->load()) std::this_thread::yield();
    TUndoHashes hashes;
    for (double y = 20; y <= 100; y += 20) {
      s.ForegroundColor = TColorRGB8{uint8_t(y), Opacity, uint8_t(255 - y)};
      if (!engine.StartPainting(s, Sample(10, y))) continue;
      for (int x = 20; x <= 190; x += 6) engine.PaintTo(Sample(x, y + x / 20.0, 0.5 + x / 500.0));
      engine.StopPainting(Sample(190, y));
    }
    hashes.Painted = Hash(doc->Layer()->Active()->Pixel());
    if (hashes.Painted == blank) Errors.push_back("nothing was painted");
    THistoryItemRestoreOptions options;
    THistory& history = *doc->History();
    while (history.StepBack(options)) {
    }
    hashes.Undone = Hash(doc->Layer()->Active()->Pixel());
    if (hashes.Undone != blank) Errors.push_back("undoing every stroke did not give the blank layer back");
    while (history.StepForward(options)) {
    }
    hashes.Redone = Hash(doc->Layer()->Active()->Pixel());
    return hashes;
  }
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

// Two documents painted at once, each by its own engine on its own thread, then each
// undone and redone step by step while the other is: each comes out as painted alone.
TEST_F(TwoDocumentsTest, PaintingUndoAndRedoAtOnceChangeNeitherDocument) {
  std::vector<std::string> errorsA, errorsB;
  const TUndoHashes aloneA = PaintUndoAndRedo(40, nullptr, errorsA);
  const TUndoHashes aloneB = PaintUndoAndRedo(90, nullptr, errorsB);
  ASSERT_NE(aloneA.Painted, aloneB.Painted);
  EXPECT_EQ(aloneA.Redone, aloneA.Painted);
  for (int round = 0; round < 3; ++round) {
    std::atomic<bool> go{false};
    TUndoHashes a, b;
    std::thread first([&] { a = PaintUndoAndRedo(40, &go, errorsA); });
    std::thread second([&] { b = PaintUndoAndRedo(90, &go, errorsB); });
    go = true;
    first.join();
    second.join();
    EXPECT_EQ(a, aloneA) << round;
    EXPECT_EQ(b, aloneB) << round;
  }
  EXPECT_TRUE(errorsA.empty()) << (errorsA.empty() ? "" : errorsA.front());
  EXPECT_TRUE(errorsB.empty()) << (errorsB.empty() ? "" : errorsB.front());
}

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
