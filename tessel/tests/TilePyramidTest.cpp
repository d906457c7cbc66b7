/*
 * Tests for the tile pyramid and the image projection over it. They cover how a level is chosen
 * from scale and size, how rectangles map onto levels, and memory use on a very large document.
 * They also cover linear and average reduction, invalidation and validation, rebuilding, copying
 * and locking, and a check that rendered level 0 matches clearing each tile and drawing every
 * visible layer onto it. The fixture builds a document with one RGBA8 layer, then a projection
 * over it, and reads level pixels after updating the projection. Document must exist before
 * Projection, and TearDown releases them in the reverse order.
 */
#include "tessel/TilePyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "tessel/BitmapHelper.h"
#include "tessel/BitmapLayer.h"
#include "tessel/ImageProjection.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

// One row of the level table: document size, display scale and the level expected for them.
struct TOptimalLevelCase {
  int32_t Width, Height;
  float Scale;
  int32_t Level;
};

TEST(TilePyramidLevels, OptimalLevelFollowsScaleAndSize) {
  // 0.3 gives level 1 but 0.25 gives level 2, so the deepest level whose factor 1/2^level is still
  // at least the scale is taken. Size also caps it: 8192 stops at 6 (8192/64 = 128) rather than 9,
  // 130 wide allows 1 (65), and 100 wide allows none (50). These cases agree with a level existing
  // only while its larger side stays above 64.
  const TOptimalLevelCase cases[] = {
      {4000, 3000, 0.3f, 1}, {4000, 3000, 0.25f, 2}, {4000, 3000, 1.0f, 0}, {4000, 3000, 3.0f, 0},
      {100, 100, 0.01f, 0},  {130, 10, 0.1f, 1},     {8192, 8192, 0.001f, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(TTesselTilePyramid::OptimalLevel(c.Width, c.Height, c.Scale), c.Level)
        << c.Width << "x" << c.Height << " at " << c.Scale;
}

TEST(TilePyramidLevels, LevelRectangleCoversPartlyTouchedPixels) {
  // Arguments are X, Y, Width, Height and Level. The start is divided rounding down and the end
  // rounding up. For the third case at level 2: left 5/4 = 1, top 9/4 = 2, right 15/4 gives 4,
  // bottom 12/4 = 3.
  EXPECT_EQ(PyramidLevelRect(127, 0, 2, 1, 1), (TRect{63, 0, 65, 1}));
  EXPECT_EQ(PyramidLevelRect(0, 0, 1, 1, 3), (TRect{0, 0, 1, 1}));
  EXPECT_EQ(PyramidLevelRect(5, 9, 10, 3, 2), (TRect{1, 2, 4, 3}));
}

class TilePyramidTest : public EngineTest {
 protected:
  // The projection is built from Document.get(), so it must go before the document it points into.
  void TearDown() override {
    Projection.reset();
    Document.reset();
    EngineTest::TearDown();
  }
  // A document with one RGBA8 layer covering it whose pixels come from Value(x, y).
  template <class TValue>
  TTesselBitmapLayer* MakeDocument(int32_t W, int32_t H, TValue Value) {
    Document = std::make_unique<TTesselDocument>(nullptr, W, H, 72, TTesselColorMode::RGB8);
    auto* layer = Document->Layers()->Add<TTesselBitmapLayer>();
    layer->SetSize(W, H, TTesselColorFormat::RGBA8);
    Paint<TColorRGBA8>(*layer->Pixel(), Value);
    return layer;
  }
  void MakeProjection(TTesselTilePyramidQuality Quality) {
    Projection = std::make_unique<TTesselImageProjection>(Document.get(), TTesselColorFormat::RGBA8, Quality);
  }
  // Update runs before reading so the level has been rendered. The premultiplied flag TileManager
  // reports is ignored here, so callers compare raw stored bytes.
  TColorRGBA8 LevelPixel(int32_t Level, int32_t X, int32_t Y) {
    bool premult = false;
    Projection->Update();
    TTesselTileManager* manager = Projection->Pyramid()->TileManager(Level, 0, premult);
    TTesselBitmap bitmap(manager);
    return PixelAt<TColorRGBA8>(bitmap, X, Y);
  }

  std::unique_ptr<TTesselDocument> Document;
  std::unique_ptr<TTesselImageProjection> Projection;
};

// A document too large to hold its full-size composite: a small level is rendered
// through the levels above without keeping them, and an unpainted layer costs no
// memory per tile either, so the whole picture takes about its small level.
TEST_F(TilePyramidTest, ALargeDocumentIsShownSmallWithoutItsFullSizeLevels) {
  // 12000 * 12000 is 144 million pixels, checked against the pass-through size on the next line.
  const int32_t side = 12000;  // 144 million pixels: above the pass-through size
  ASSERT_GE(int64_t(side) * side, TTesselTilePyramid::PassThroughPixels);
  Document = std::make_unique<TTesselDocument>(nullptr, side, side, 72, TTesselColorMode::RGB8);
  auto* layer = Document->Layers()->Add<TTesselBitmapLayer>();
  layer->SetSize(side, side, TTesselColorFormat::RGBA8);
  TTesselBitmapHelper::SetFillColorRGBA8(*layer->Pixel(), 0xFF336699u);
  MakeProjection(TTesselTilePyramidQuality::Linear);
  const int64_t before = Cache().CurrentSize();
  const float scale = 1.0f / 64;
  ASSERT_TRUE(Projection->Validate(scale, TRect{0, 0, side, side}));
  const int32_t level = Projection->LevelFor(scale);
  // 12000 / 64 = 187.5 still exceeds 64, so scale 1/64 lands on level 6 itself.
  ASSERT_EQ(level, 6);
  const TRect whole{0, 0, side, side};
  EXPECT_EQ(Projection->RenderCost(scale, whole), 0) << "the level asked for is rendered";
  // Level 0 still has waiting tiles after level 6 is valid, so it was rendered through and not
  // kept.
  EXPECT_GT(Projection->Pyramid()->WaitingTiles(0, whole), 0) << "the full-size level was not kept";
  EXPECT_LT(Cache().CurrentSize() - before, int64_t(8) << 20);
  const TColorRGBA8 p = LevelPixel(level, 10, 10);
  // The packed fill reads back with its low byte in B and its high byte in A. As in the other
  // tests, the first TColorRGBA8 field is B.
  EXPECT_EQ((std::array<int, 4>{p.B, p.G, p.R, p.A}), (std::array<int, 4>{0x99, 0x66, 0x33, 0xFF}));
}

TEST_F(TilePyramidTest, LevelsStopWhenSmallAndSixteenBitStaysAtTheTop) {
  TTesselTilePyramid pyramid(TTesselColorFormat::RGBA8, 3000, 2000, TTesselTilePyramidQuality::Linear);
  pyramid.Lock();
  // For 3000x2000 the levels stop at 6 (3000/64 is under 64), and asking for fewer builds only
  // that many. EnsureLevels is called between Lock and Unlock.
  EXPECT_EQ(pyramid.EnsureLevels(9), 6);
  EXPECT_EQ(pyramid.EnsureLevels(3), 3);
  pyramid.Unlock();
  // Deeper 16-bit levels would never be reduced, so reading them gave garbage.
  TTesselTilePyramid deep(TTesselColorFormat::RGBA16, 3000, 2000, TTesselTilePyramidQuality::Linear);
  bool premult = true;
  // For RGBA16 any level request falls back to level 0, reports non-premultiplied data, and no
  // levels are created.
  EXPECT_EQ(deep.TileManager(4, 0, premult), deep.Level(0));
  EXPECT_FALSE(premult);
  EXPECT_EQ(deep.Levels(), 0);
}

TEST_F(TilePyramidTest, LinearLevelKeepsTheTopLeftPixelOfEachBlock) {
  // Each pixel stores its own X in B and Y in G, so a level pixel shows which source pixel it came
  // from.
  MakeDocument(256, 256, [](int X, int Y) { return TColorRGBA8{uint8_t(X), uint8_t(Y), 7, 255}; });
  MakeProjection(TTesselTilePyramidQuality::Linear);
  EXPECT_TRUE(Projection->Validate(0.5f, TRect{0, 0, 256, 256}));
  bool premult = true;
  // Linear quality reports its levels as not premultiplied.
  Projection->TileManager(0.5f, 0, premult);
  EXPECT_FALSE(premult);
  for (auto [x, y] : {std::pair{0, 0}, {5, 9}, {63, 64}, {127, 127}}) {
    const TColorRGBA8 p = LevelPixel(1, x, y);
    // Level 1 pixel (5, 9) must hold B 10 and G 18, the top-left pixel of its 2x2 block.
    EXPECT_EQ(p.B, 2 * x);
    EXPECT_EQ(p.G, 2 * y);
    EXPECT_EQ(p.A, 255);
  }
}

TEST_F(TilePyramidTest, AverageLevelsArePremultipliedAverages) {
  // Columns alternate opaque red-ish and transparent; rows alternate two blues.
  MakeDocument(256, 256, [](int X, int Y) {
    if (X >= 128) return TColorRGBA8{0, 0, 0, 0};
    if (X >= 64) return TColorRGBA8{uint8_t(10 + (X & 1)), uint8_t(20 + (Y & 1) * 3), 200, 255};
    return (X & 1) ? TColorRGBA8{0, 0, 0, 0} : TColorRGBA8{100, 50, 250, 255};
  });
  MakeProjection(TTesselTilePyramidQuality::Average);
  bool premult = false;
  // Average quality reports premultiplied levels.
  Projection->TileManager(0.5f, 0, premult);
  EXPECT_TRUE(premult);
  // Two opaque and two transparent: colour sum of (a + 1) * c over 1024.
  const TColorRGBA8 half = LevelPixel(1, 0, 0);
  // Block x 0 to 1: two opaque pixels with B 100, so (256 * 100 * 2) >> 10 = 50, and R gives
  // 128000 >> 10 = 125. Alpha is (255 + 255 + 2) >> 2 = 128.
  EXPECT_EQ(half.B, (256 * 100 * 2 + 2 * 0) >> 10);
  EXPECT_EQ(half.R, (256 * 250 * 2) >> 10);
  EXPECT_EQ(half.A, (510 + 2) >> 2);
  // Four opaque: the rounded average with alpha 255.
  const TColorRGBA8 full = LevelPixel(1, 40, 0);
  // Level 1 x 40 covers source x 80 and 81, both opaque, giving B 44 >> 2 = 11 and G 88 >> 2 = 22.
  EXPECT_EQ(full.B, (10 + 11 + 10 + 11 + 2) >> 2);
  EXPECT_EQ(full.G, (20 + 20 + 23 + 23 + 2) >> 2);
  EXPECT_EQ(full.A, 255);
  // Four transparent: all zero.
  const TColorRGBA8 none = LevelPixel(1, 100, 0);
  EXPECT_EQ((std::array{none.B, none.G, none.R, none.A}), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  // Deeper levels average the premultiplied values as they are.
  const TColorRGBA8 deeper = LevelPixel(2, 0, 0);
  // Level 2 x 0 covers source x 0 to 3, the same half-opaque pattern, so alpha stays 128.
  EXPECT_EQ(deeper.A, half.A);
}

TEST_F(TilePyramidTest, NothingHappensForEmptyRectanglesOrBeforeAnyRender) {
  MakeDocument(100, 100, [](int, int) { return TColorRGBA8{1, 2, 3, 255}; });
  MakeProjection(TTesselTilePyramidQuality::Linear);
  // Invalidating before any render creates no pyramid.
  Projection->Invalidate(TRect{0, 0, 100, 100});
  EXPECT_EQ(Projection->Pyramid(), nullptr);
  // The expectations read Validate's result as whether it had something to render. Empty or
  // outside rectangles give false, and a second call on the same clean rectangle also gives false.
  EXPECT_FALSE(Projection->Validate(1, TRect{}));
  EXPECT_FALSE(Projection->Validate(1, TRect{200, 200, 300, 300}));
  EXPECT_TRUE(Projection->Validate(1, TRect{0, 0, 10, 10}));
  EXPECT_FALSE(Projection->Validate(1, TRect{0, 0, 10, 10}));
}

TEST_F(TilePyramidTest, AnInvisibleOnlyLayerRendersTransparent) {
  auto* layer = MakeDocument(70, 70, [](int, int) { return TColorRGBA8{9, 9, 9, 255}; });
  layer->SetVisible(false);
  MakeProjection(TTesselTilePyramidQuality::Linear);
  // x 65 lies past the first 64 pixels of a 70-wide document, so a partial edge tile is checked as
  // well.
  const TColorRGBA8 p = LevelPixel(0, 65, 3);
  EXPECT_EQ(p.A, 0);
  EXPECT_EQ(p.B, 0);
}

TEST_F(TilePyramidTest, ARebuildFromAnotherSizeIsRefused) {
  MakeDocument(100, 100, [](int, int) { return TColorRGBA8{1, 2, 3, 255}; });
  MakeProjection(TTesselTilePyramidQuality::Linear);
  // 50x100 differs from the projection's 100x100 document, which makes Rebuild throw.
  TTesselDocument other(nullptr, 50, 100, 72, TTesselColorMode::RGB8);
  TTesselImageProjectionUserData data = Projection->UserData();
  data.Document = &other;
  try {
    Projection->Rebuild(data, TRect{0, 0, 10, 10}, TRect{0, 0, 10, 10});
    FAIL() << "no exception";
  } catch (const ETesselInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "UserData is not the same as Pyramid data");
  }
}

TEST_F(TilePyramidTest, KeepLockedHoldsOffInvalidation) {
  MakeDocument(100, 100, [](int, int) { return TColorRGBA8{1, 2, 3, 255}; });
  MakeProjection(TTesselTilePyramidQuality::Linear);
  // PyramidKeepLocked leaves the pyramid locked after the call, until Unlock is called below.
  Projection->TileManager(1, PyramidKeepLocked);
  std::atomic<bool> done{false};
  std::thread other([&] {
    Projection->Invalidate(TRect{0, 0, 10, 10});
    done = true;
  });
  // The other thread gets 50 ms to finish. If the lock did not hold it off, done would already be
  // true.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done.load());
  Projection->Pyramid()->Unlock();
  other.join();
  EXPECT_TRUE(done.load());
}

TEST_F(TilePyramidTest, AnEditAtATileEdgeReachesEveryLevel) {
  auto* layer = MakeDocument(512, 512, [](int, int) { return TColorRGBA8{10, 10, 10, 255}; });
  MakeProjection(TTesselTilePyramidQuality::Linear);
  // Validating at 0.25 renders levels 1 and 2 first, so the edits below must reach levels that are
  // already valid.
  ASSERT_TRUE(Projection->Validate(0.25f, TRect{0, 0, 512, 512}));
  ASSERT_EQ(LevelPixel(1, 64, 0).B, 10);
  ASSERT_EQ(LevelPixel(2, 64, 0).B, 10);
  // Pixels 127 and 128: the right one starts the second tile of level 1 (x 64) and
  // the first pixel of the second tile of level 2 comes from it too.
  Paint<TColorRGBA8>(*layer->Pixel(), [](int X, int) {
    // Linear reduction maps level 1 x 64 to source x 128 and level 2 x 64 to source x 256. Those
    // are the two columns changed here.
    return (X == 128 || X == 256) ? TColorRGBA8{99, 99, 99, 255} : TColorRGBA8{10, 10, 10, 255};
  });
  // Each invalidated rectangle straddles the edited column and the one before it.
  Projection->Invalidate(TRect{127, 0, 129, 1});
  Projection->Invalidate(TRect{255, 0, 257, 1});
  EXPECT_EQ(LevelPixel(1, 64, 0).B, 99);
  EXPECT_EQ(LevelPixel(2, 64, 0).B, 99);
}

TEST_F(TilePyramidTest, RebuildSwapsInANewTopLevelAndOldReadersKeepTheirs) {
  auto* layer = MakeDocument(128, 128, [](int, int) { return TColorRGBA8{10, 10, 10, 255}; });
  MakeProjection(TTesselTilePyramidQuality::Linear);
  ASSERT_TRUE(Projection->Validate(1, TRect{0, 0, 128, 128}));
  // Ref keeps the old top level alive after Rebuild replaces it. It is paired with Unref at the
  // end.
  TTesselTileManager* old = TTesselTileManager::Ref(Projection->TopLevelTileManager(0));
  Paint<TColorRGBA8>(*layer->Pixel(), [](int, int) { return TColorRGBA8{50, 50, 50, 255}; });
  EXPECT_TRUE(Projection->Rebuild(TRect{0, 0, 128, 128}, TRect{0, 0, 64, 64}));
  // An empty changed rectangle makes Rebuild return false.
  EXPECT_FALSE(Projection->Rebuild(TRect{}, TRect{0, 0, 64, 64}));
  EXPECT_EQ(LevelPixel(0, 1, 1).B, 50);
  EXPECT_EQ(LevelPixel(0, 100, 100).B, 50);  // outside the rebuilt part: rendered lazily
  {
    TTesselBitmap oldBitmap(old);
    EXPECT_EQ(PixelAt<TColorRGBA8>(oldBitmap, 1, 1).B, 10);
  }
  TTesselTileManager::Unref(old);
}

TEST_F(TilePyramidTest, ACopiedProjectionStartsWithTheRenderedTiles) {
  MakeDocument(200, 200, [](int X, int) { return TColorRGBA8{uint8_t(X), 0, 0, 255}; });
  MakeProjection(TTesselTilePyramidQuality::Linear);
  ASSERT_TRUE(Projection->Validate(0.5f, TRect{0, 0, 200, 200}));
  // The copy starts from the source projection's rendered tiles, so validating the same area finds
  // nothing left to do.
  TTesselImageProjection copy(Document.get(), Projection.get());
  ASSERT_NE(copy.Pyramid(), nullptr);
  EXPECT_FALSE(copy.Validate(0.5f, TRect{0, 0, 200, 200}));
  bool premult = false;
  TTesselBitmap level1(copy.Pyramid()->TileManager(1, 0, premult));
  // Level 1 x 30 comes from source x 60, whose B holds 60.
  EXPECT_EQ(PixelAt<TColorRGBA8>(level1, 30, 3).B, 60);
}

// Random colours with every kind of alpha, colour bytes left under alpha 0 too.
TColorRGBA8 AnyPixel(uint32_t Seed, int X, int Y) {
  // Mixes seed and coordinates into 32 bits. The low three bytes give the colour, and the top
  // three bits pick an alpha from the table, which is weighted towards 0 and 255.
  uint32_t h = Seed ^ (uint32_t(X) * 0x9E3779B1u) ^ (uint32_t(Y) * 0x85EBCA77u);
  h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
  const uint8_t alphas[] = {0, 0, 1, 128, 254, 255, 255, uint8_t(h >> 24)};
  return TColorRGBA8{uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), alphas[(h >> 29) & 7]};
}

// Level 0 as clearing every tile and drawing each visible layer onto it makes it.
std::vector<uint8_t> TilesClearedAndDrawn(TTesselDocument& Document) {
  // This is a reference result built without the pyramid. It walks the document in TesselTileSize
  // steps, clips edge tiles, draws every visible layer in order onto a zeroed buffer, and copies
  // the rows into a full image.
  const int32_t w = Document.Width(), h = Document.Height();
  std::vector<uint8_t> image(size_t(w) * h * 4);
  for (int32_t y = 0; y < h; y += TesselTileSize)
    for (int32_t x = 0; x < w; x += TesselTileSize) {
      const TRect clip{x, y, std::min(w, x + TesselTileSize), std::min(h, y + TesselTileSize)};
      std::vector<uint8_t> cleared(size_t(clip.Width()) * clip.Height() * 4, 0);
      TTesselBuffer tile(clip.Width(), clip.Height(), TTesselColorFormat::RGBA8, cleared.data());
      for (int32_t i = 0; i < Document.Layers()->Count(); ++i)
        if (Document.Layers()->Items(i)->Visible()) Document.Layers()->Items(i)->Draw(&tile, nullptr, clip);
      for (int32_t r = 0; r < clip.Height(); ++r)
        std::memcpy(&image[(size_t(y + r) * w + x) * 4], tile.GetPixelPtr(0, r), size_t(clip.Width()) * 4);
    }
  return image;
}

// The lowest visible layer is drawn onto tiles as onto cleared ones where it covers them,
// without clearing them first: what comes out is what clearing gives, also where the
// tiles' memory held an earlier render, and where the layer cannot cover a tile.
TEST_F(TilePyramidTest, TilesComeOutAsIfClearedBeforeTheLayersAreDrawn) {
  struct TCase {
    const char* Name;
    void (*Arrange)(TTesselBitmapLayer& First, TTesselBitmapLayer& Second);
  };
  const TCase cases[] = {
      {"covering", [](TTesselBitmapLayer&, TTesselBitmapLayer&) {}},
      {"half opacity", [](TTesselBitmapLayer& First, TTesselBitmapLayer&) { First.Pixel()->SetMasterAlpha(128); }},
      {"opacity 0", [](TTesselBitmapLayer& First, TTesselBitmapLayer&) { First.Pixel()->SetMasterAlpha(0); }},
      {"invisible", [](TTesselBitmapLayer& First, TTesselBitmapLayer&) { First.SetVisible(false); }},
      {"moved",
       [](TTesselBitmapLayer& First, TTesselBitmapLayer&) {
         First.SetLocation(TFloatRect{70, 10, 220, 140});
       }},
      {"multiply",
       [](TTesselBitmapLayer& First, TTesselBitmapLayer&) { First.Pixel()->SetBlendMode(TTesselBlendMode::Multiply); }},
  };
  // Each case gets a fresh two-layer document. Arrange changes only the lower layer, whose drawing
  // is the one the pyramid may do without clearing first.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    constexpr int32_t W = 150, H = 130;
    Document = std::make_unique<TTesselDocument>(nullptr, W, H, 72, TTesselColorMode::RGB8);
    TTesselBitmapLayer* layers[2];
    for (TTesselBitmapLayer*& layer : layers) {
      layer = Document->Layers()->Add<TTesselBitmapLayer>();
      layer->SetSize(W, H, TTesselColorFormat::RGBA8);
    }
    c.Arrange(*layers[0], *layers[1]);
    MakeProjection(TTesselTilePyramidQuality::Linear);
    // The second seed repaints and invalidates everything, so its render lands on tiles that still
    // hold the first render.
    for (uint32_t seed : {1u, 2u}) {
      for (int k = 0; k < 2; ++k)
        Paint<TColorRGBA8>(*layers[k]->Pixel(), [&](int X, int Y) { return AnyPixel(seed * 7 + uint32_t(k), X, Y); });
      Projection->Invalidate(TRect{0, 0, W, H});
      ASSERT_TRUE(Projection->Validate(1, TRect{0, 0, W, H}));
      TTesselBitmap level(Projection->TopLevelTileManager(0));
      EXPECT_EQ(ReadAll(level), TilesClearedAndDrawn(*Document)) << "seed " << seed;
    }
    // The projection must be released before the next case replaces the document it points into.
    Projection.reset();
  }
}

}  // namespace
}  // namespace velvorin
