// A paint that would render many tiles shows what is ready and leaves the rest to the
// rebuild thread: the paint itself renders nothing, the picture then completes
// bit for bit as a paint that rendered everything draws it, a render asked for by a
// view that has moved on is dropped, and a document closed or a view freed during the
// render is safe.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ostream>
#include <random>
#include <thread>

#include "platform/Thread.h"
#include "tessel/Transfer.h"
#include "tessel/display/ImageRotatingViewer.h"
#include "tessel/display/tests/DisplayTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

struct TViewCase {
  float Zoom;
  int32_t Angle;
  friend void PrintTo(const TViewCase& C, std::ostream* Out) { *Out << "zoom " << C.Zoom << " angle " << C.Angle; }
};

class BackgroundRenderTest : public DisplayTest {
 protected:
  void TearDown() override {
    Progressive.reset();
    Reference.reset();
    DisplayTest::TearDown();
  }

  // Odd sizes, so that pyramid levels drop a last column and row; two layers of noise.
  void MakeNoise(int32_t Width, int32_t Height) {
    std::mt19937 rng(7);
    Document = std::make_unique<TTesselDocument>(nullptr, Width, Height, 72, TTesselColorMode::RGB8);
    static constexpr uint8_t Alphas[] = {0, 255, 255, 128, 40};
    for (int i = 0; i < 2; ++i) {
      auto* layer = Document->Layers()->Add<TTesselBitmapLayer>();
      layer->SetSize(Width, Height, TTesselColorFormat::RGBA8);
      Paint<TColorRGBA8>(*layer->Pixel(), [&](int, int) {
        const uint32_t v = rng();
        return TColorRGBA8{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), Alphas[(v >> 24) % 5]};
      });
    }
  }

  std::unique_ptr<TPaintProbe> MakeView(const TViewCase& Case, int64_t Budget) {
    auto view = std::make_unique<TPaintProbe>();
    view->resize(321, 241);
    view->grab();  // delivers the resize
    view->SetPaintRenderBudget(Budget);
    view->SetDocument(Document.get());
    view->SetScale(Case.Zoom);
    view->SetAngle(Case.Angle);
    view->ScrollToCenter(Document->Width() / 2 + 37, Document->Height() / 2 - 23);
    return view;
  }

  // Serves the event loop (which starts a render once the paint that asked for it is
  // done) and the rebuild thread's hand-overs, and paints what they ask for, until no
  // render is left.
  static void Complete(TPaintProbe& View) {
    for (int round = 0; round < 20; ++round) {
      do QCoreApplication::processEvents();
      while (!WaitServingFor([&] { return !View.RenderPending(); }, std::chrono::milliseconds(5)));
      View.PaintPending();
      if (!View.RenderPending()) return;
    }
    ADD_FAILURE() << "the background render never completed";
  }

  static int Differences(TTesselBackBuffer& A, TTesselBackBuffer& B) {
    int count = 0;
    for (int32_t y = 0; y < A.Height(); ++y)
      for (int32_t x = 0; x < A.Width(); ++x) count += std::memcmp(A.GetPixelPtr(x, y), B.GetPixelPtr(x, y), 4) != 0;
    return count;
  }

  std::unique_ptr<TPaintProbe> Progressive, Reference;
};

TEST_F(BackgroundRenderTest, AWideFirstPaintShowsSquaresAndCompletesAsAFullRender) {
  MakeNoise(1001, 701);
  for (const TViewCase c : {TViewCase{0.3f, 0}, TViewCase{1, 0}, TViewCase{2.5f, 0}, TViewCase{0.45f, 30},
                            TViewCase{1.7f, 270}}) {
    SCOPED_TRACE(::testing::PrintToString(c));
    Progressive = MakeView(c, 0);
    Reference = MakeView(c, -1);
    Progressive->PaintView();
    // The paint rendered nothing: the document area shows the squares alone.
    ASSERT_TRUE(Progressive->RenderPending());
    if (c.Angle == 0) {
      const TRect b = IntersectRect(Progressive->CachedBitRect(), Progressive->GetViewportRect());
      const int ox = int(std::nearbyint(Progressive->OffsetHorz())), oy = int(std::nearbyint(Progressive->OffsetVert()));
      int other = 0;
      for (int32_t y = b.Top; y < b.Bottom; ++y)
        for (int32_t x = b.Left; x < b.Right; ++x) {
          uint32_t p;
          std::memcpy(&p, Progressive->Buffer()->GetPixelPtr(x, y), 4);
          other += p != SquareAt(x, y, ox, oy);
        }
      EXPECT_EQ(other, 0);
    }
    Reference->PaintView();
    EXPECT_FALSE(Reference->RenderPending());
    EXPECT_GT(Differences(*Progressive->Buffer(), *Reference->Buffer()), 0);
    Complete(*Progressive);
    EXPECT_EQ(Differences(*Progressive->Buffer(), *Reference->Buffer()), 0);
    // Everything is rendered now: a paint of the whole view stays on the main thread.
    Progressive->PaintView();
    EXPECT_FALSE(Progressive->RenderPending());
    EXPECT_EQ(Differences(*Progressive->Buffer(), *Reference->Buffer()), 0);
  }
}

TEST_F(BackgroundRenderTest, ARenderedLevelStandsInForTheOneBeingRendered) {
  MakeNoise(1001, 701);
  const TViewCase c{0.3f, 0};
  Progressive = MakeView(c, 0);
  Progressive->PaintView();
  Complete(*Progressive);
  // A change of every pixel re-rendered at once: level 0 holds it, the reduced level the
  // view reads waits.
  auto* layer = static_cast<TTesselBitmapLayer*>(Document->Layers()->Items(0));
  Paint<TColorRGBA8>(*layer->Pixel(), [](int X, int Y) { return TColorRGBA8{uint8_t(X), uint8_t(Y), 90, 255}; });
  Progressive->Rebuild(TRect{0, 0, 1001, 701}, 0);
  Progressive->PaintView();
  ASSERT_TRUE(Progressive->RenderPending());
  // What a view reading level 0 at this zoom shows.
  Reference = MakeView(c, -1);
  Reference->Projection()->SetUseLevels(false);
  Reference->PaintView();
  EXPECT_EQ(Differences(*Progressive->Buffer(), *Reference->Buffer()), 0);
  Complete(*Progressive);
  Reference = MakeView(c, -1);
  Reference->PaintView();
  EXPECT_EQ(Differences(*Progressive->Buffer(), *Reference->Buffer()), 0);
}

TEST_F(BackgroundRenderTest, SmallPaintsWithinTheBudgetRenderAtOnce) {
  MakeNoise(301, 201);
  Progressive = MakeView(TViewCase{1, 0}, TTesselCustomImage::DefaultPaintRenderBudget);
  Progressive->CenterViewport();
  Progressive->PaintView();
  EXPECT_FALSE(Progressive->RenderPending());
  EXPECT_EQ(Progressive->Projection()->RenderCost(1, TRect{0, 0, 301, 201}), 0);
}

TEST_F(BackgroundRenderTest, ARenderForAViewThatMovedIsDroppedAndLeavesNoStalePieces) {
  MakeNoise(2001, 1501);
  const TViewCase c{1, 0};
  Progressive = MakeView(c, 0);
  // The rebuild thread is held in an earlier job while the view paints, moves and
  // paints again, so the first render is still queued when its view is gone.
  std::atomic<bool> hold{true}, held{false};
  Progressive->SetOnProjectionRebuild([&](QObject*) {
    held = true;
    while (hold.load()) std::this_thread::yield();
  });
  Progressive->ScrollToCenter(300, 200);
  Progressive->Rebuild(TRect{256, 128, 320, 192}, RebuildAsync);
  ASSERT_TRUE(WaitServingFor([&] { return held.load(); }, std::chrono::seconds(20)))
      << Progressive->GetVisibleBitmapRect().Left << "," << Progressive->GetVisibleBitmapRect().Top;
  Progressive->PaintView();
  const TRect first = Progressive->GetVisibleBitmapRect();
  ASSERT_TRUE(Progressive->RenderPending());
  QCoreApplication::processEvents();  // its render waits behind the held job
  ASSERT_EQ(Progressive->RebuildQueue()->JobCount(), 2);
  Progressive->ScrollToCenter(1700, 1300);
  Progressive->PaintView();
  const TRect second = Progressive->GetVisibleBitmapRect();
  ASSERT_TRUE(IntersectRect(first, second).IsEmpty());
  hold = false;
  Complete(*Progressive);
  // The first view's tiles were never rendered; the second view is whole.
  EXPECT_GT(Progressive->Projection()->RenderCost(1, first), 0);
  EXPECT_EQ(Progressive->Projection()->RenderCost(1, second), 0);
  Reference = MakeView(c, -1);
  Reference->ScrollToCenter(1700, 1300);
  Reference->PaintView();
  EXPECT_EQ(Differences(*Progressive->Buffer(), *Reference->Buffer()), 0);
  Progressive.reset();  // before the flags its handler reads
}

TEST_F(BackgroundRenderTest, ClosingTheDocumentOrTheViewDuringTheRenderIsSafe) {
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    MakeNoise(1201, 901);
    Progressive = MakeView(TViewCase{round % 2 ? 0.4f : 1.0f, round % 3 ? 0 : 45}, 0);
    Progressive->PaintView();
    ASSERT_TRUE(Progressive->RenderPending());
    QCoreApplication::processEvents();  // the render starts
    if (round % 2 == 0) {
      // The document goes while the view stays: the render stops before it is freed.
      Progressive->SetDocument(nullptr);
      EXPECT_FALSE(Progressive->RenderPending());
      EXPECT_FALSE(Progressive->RebuildQueue()->Started());
      Document.reset();
      Progressive->PaintView();
    } else {
      Progressive.reset();
      Document.reset();
    }
    // Hand-overs the render queued before it stopped find nothing to touch.
    WaitServingFor([] { return false; }, std::chrono::milliseconds(5));
  }
}

TEST_F(BackgroundRenderTest, RenderedTilesShareWhatIsReadyAndNothingElse) {
  MakeNoise(300, 200);
  TTesselImageProjection projection(Document.get(), TTesselColorFormat::RGBA8, TTesselTilePyramidQuality::Linear);
  const TRect all{0, 0, 300, 200};
  // 5 x 4 level-0 tiles of two layers each.
  EXPECT_EQ(projection.RenderCost(1, all, 2), 40);
  projection.Validate(1, TRect{0, 0, 128, 64});
  EXPECT_EQ(projection.RenderCost(1, TRect{0, 0, 128, 64}, 2), 0);
  EXPECT_EQ(projection.RenderCost(1, all, 2), 36);
  bool premultiplied = true;
  TTesselTileManager* rendered = projection.RenderedTiles(1, all, premultiplied);
  EXPECT_FALSE(premultiplied);
  EXPECT_TRUE(rendered->Sparse());
  EXPECT_NE(rendered->GetTileAt(1, 0, 0), nullptr);
  EXPECT_EQ(rendered->GetTileAt(2, 0, 0), nullptr);
  EXPECT_EQ(rendered->GetTileAt(0, 1, 0), nullptr);
  TTesselTileManager::Unref(rendered);
  // Nothing was rendered by asking.
  EXPECT_EQ(projection.RenderCost(1, all, 1), 18);
  // Level 0 rendered whole, level 1 (the level for 0.5 of a 300 x 200 document) waiting.
  EXPECT_EQ(projection.RenderedLevelNear(0.5f, all), -1);
  projection.Validate(1, all);
  EXPECT_EQ(projection.RenderedLevelNear(0.5f, all), 0);
  EXPECT_EQ(projection.RenderedLevelNear(0.5f, TRect{0, 0, 64, 64}), 0);
  projection.Validate(0.5f, all);
  EXPECT_EQ(projection.RenderCost(0.5f, all), 0);
}

}  // namespace
}  // namespace velvorin
