// The per-stroke components on their own: mirror, jitter, paper, random numbers,
// paint data, colours and the renderer context.
#include <atomic>
#include <cstring>
#include <set>
#include <thread>

#include "document/history/PixelLayerData.h"
#include "paintcore/Colors.h"
#include "paintcore/Jitter.h"
#include "paintcore/Mirror.h"
#include "paintcore/PaperData.h"
#include "paintcore/Random.h"
#include "paintcore/Renderer.h"
#include "paintcore/Undo.h"
#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {
namespace {

using ComponentsTest = PaintCoreTest;

TEST_F(ComponentsTest, MirrorPassesMoveAndFlipThenRestore) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Settings();
  s.MirrorMode = TPaintCoreMirrorMode::DualAxis;
  s.MirrorCenter = TPoint{100, 50};
  ASSERT_TRUE(Engine->StartPainting(s, Sample(30, 20)));
  TPaintCoreMirror& mirror = Engine->Mirror();
  // Dual-axis mirroring gives four passes per dab: the original point and its reflections across
  // the vertical line, the horizontal line and both lines through the centre.
  EXPECT_EQ(mirror.Axes(), 4);
  struct TPass {
    int X, Y;
    TPaintCoreFlipDirection Flip;
  };
  const TPass passes[] = {{30, 20, TPaintCoreFlipDirection::None},
                          {170, 20, TPaintCoreFlipDirection::Vertical},
                          {170, 80, TPaintCoreFlipDirection::VerticalHorizontal},
                          {30, 80, TPaintCoreFlipDirection::Horizontal}};
  // The reflection of X = 30 across centre X = 100 is 2 * 100 - 30 = 170, and of Y = 20 across
  // centre Y = 50 is 80; the fraction 0.25 must come through each pass unchanged.
  TPaintCorePaintPoint point = CreatePaintPoint(30.25f, 20, 1, 0, 0);
  for (int axis = 1; axis <= 4; ++axis) {
    mirror.Apply(axis, point);
    EXPECT_EQ(point.XPos, passes[axis - 1].X) << axis;
    EXPECT_EQ(point.YPos, passes[axis - 1].Y) << axis;
    EXPECT_EQ(mirror.FlipDirection(), passes[axis - 1].Flip) << axis;
    EXPECT_FLOAT_EQ(point.XFrac, 0.25f);
    // Restore must run after each Apply, so the next pass reflects the original point and not an
    // already mirrored one.
    mirror.Restore(point);
    EXPECT_EQ(point.XPos, 30);
  }
  Engine->StopPainting(Sample(30, 20));
}

TEST_F(ComponentsTest, MirrorCentreDefaultsToTheDocumentMiddle) {
  Doc = NewDocument(641, 480);
  Doc->Layer()->NewPixel("L", 641, 480, TTesselColorFormat::RGBA8, Transparent, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  TPaintCorePaintSettings s = Settings();
  s.MirrorMode = TPaintCoreMirrorMode::Vertical;
  ASSERT_TRUE(Engine->StartPainting(s, Sample(30, 20)));
  // With no centre given, the centre is half the document size with integer division, so a width
  // of 641 gives 320.
  EXPECT_EQ(Engine->Mirror().Center(), (TPoint{320, 240}));
  EXPECT_EQ(Engine->Mirror().Axes(), 2);
  Engine->StopPainting(Sample(30, 20));
}

TEST(JitterTest, TableAndRefusals) {
  TPaintCoreJitter jitter;
  TPaintCorePaintSession session;
  // Setup before Initialize throws, and a second Initialize throws too, so Initialize must run
  // exactly once before any Setup.
  EXPECT_THROW(jitter.Setup(session), EPaintCoreInvalidOperation);
  jitter.Initialize();
  EXPECT_THROW(jitter.Initialize(), EPaintCoreInvalidOperation);
  // Entries 0 and 90 hold the unit-circle points for 0 and 90 degrees, with X as the sine and Y as
  // the cosine.
  EXPECT_FLOAT_EQ(jitter.Table()[0].X, 0);
  EXPECT_FLOAT_EQ(jitter.Table()[0].Y, 1);
  EXPECT_FLOAT_EQ(jitter.Table()[90].X, 1);
}

TEST_F(ComponentsTest, JitterWithRateZeroLeavesThePoint) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  ASSERT_TRUE(Engine->StartPainting(Settings(), Sample(30, 20)));
  TPaintCorePaintPoint p = CreatePaintPoint(30, 20, 1, 0, 0);
  // With default settings Apply neither moves the point nor records an offset.
  Engine->Jitter().Apply(p);
  EXPECT_EQ(p.XPos, 30);
  EXPECT_EQ(Engine->Jitter().Offset(), (TPaintCoreFloatPoint{0, 0}));
  Engine->StopPainting(Sample(30, 20));
}

TEST(PaperTest, TheGrainTilesThePlane) {
  TPaintCoreBuffer paper = CreatePaintCoreBuffer(4, 3, TTesselColorFormat::Gray8);
  for (int i = 0; i < 12; ++i) static_cast<uint8_t*>(paper.Data)[i] = uint8_t(i);
  TPaintCorePaperData data(paper);
  // The grain wraps in both directions: (-1, -1) wraps to (3, 2), byte 2 * 4 + 3 = 11, and (5, 4)
  // wraps to (1, 1), byte 1 * 4 + 1 = 5.
  EXPECT_EQ(*data.GetValue(-1, -1), 11);  // pixel (3, 2)
  EXPECT_EQ(*data.GetValue(5, 4), 5);     // pixel (1, 1)
  // Paper data built without a buffer reads 255 at any position.
  TPaintCorePaperData none;
  EXPECT_EQ(*none.GetValue(7, 7), 255);
  TPaintCoreBuffer one = CreateZeroPaintCoreBuffer(1, 1, TTesselColorFormat::Gray8);
  TPaintCorePaperData single(one);
  // On a 1 x 1 grain, Update(true) leaves the offset at (0, 0).
  single.Update(true);
  EXPECT_EQ(single.Offset(), (TPoint{0, 0}));
  FreePaintCoreBuffer(one);
  FreePaintCoreBuffer(paper);
}

TEST(RandomTest, RangesAndThreads) {
  EXPECT_EQ(TPaintCoreRandom::Value(5, 5), 5);
  // The integer upper bound is exclusive, so Value(0, 1) can only give 0, and the 2000 draws from
  // (-3, 3) reach -3 through 2 but never 3.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(TPaintCoreRandom::Value(0, 1), 0);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const float f = TPaintCoreRandom::Value(0.0f, 1.0f);
    ASSERT_GE(f, 0);
    // Float draws stay in [0, 0.9991] and never reach 1.
    ASSERT_LE(f, 0.9991f);
    seen.insert(TPaintCoreRandom::Value(-3, 3));
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
  // Draws from several threads at once stay in range (and are race-free under TSan).
  std::vector<std::thread> threads;
  std::atomic<int> bad{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i)
        if (unsigned(RandomInteger(7)) >= 7u) ++bad;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
  // A bound of 0 returns 0.
  EXPECT_EQ(RandomInteger(0), 0);
}

TEST_F(ComponentsTest, PaintDataPerSampleValues) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Settings();
  s.BrushSettings.Opacity_Opacity = 50;
  TPaintCorePaintData data;
  data.Setup(s, nullptr, TPaintCoreQuality::Linear, TPaintCoreFeatures{TPaintCoreFeature::Opacity});
  data.UpdateForPainting();
  // Only when the Opacity feature is enabled is the 50 % setting applied: 50 % of 32768 gives
  // 16384. Without the feature, opacity stays at full scale, 32768.
  EXPECT_EQ(data.Opacity(), 16384);
  EXPECT_EQ(data.Grain(), 32768);
  data.Setup(s, nullptr, TPaintCoreQuality::Linear, TPaintCoreFeatures{});
  data.UpdateForPainting();
  EXPECT_EQ(data.Opacity(), 32768);
  EXPECT_EQ(data.LayerLocation(), (TRect{0, 0, 160, 100}));
}

TEST(ColorsTest, GammaAndVariationTables) {
  const TPaintCoreGammaTable g = TPaintCoreGammaTable::Create(1.5f);
  EXPECT_EQ(g.Values[0], 0);
  EXPECT_EQ(g.Values[32768], 32768);
  // Gamma 1.5 keeps both ends fixed and maps the midpoint to 0.5^1.5 * 32768 ≈ 11585.
  EXPECT_EQ(g.Values[16384], 11585);
  TPaintCoreColorTable table;
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  s.Color_VariationA = 100;
  table.BuildRGB(TColorRGB16{0, 0, 16384}, s);
  // Full variation spreads the base red over 512 entries: entry 0 is 0, entry 256 is the base
  // 16384, and entry 511 is full scale 32768.
  ASSERT_EQ(table.Count(), 512);
  const TColorRGB16 first = table.GetItem(0), mid = table.GetItem(256), last = table.GetItem(511);
  EXPECT_EQ(first.R, 0);
  EXPECT_EQ(mid.R, 16384);
  EXPECT_EQ(last.R, 32768);
  // Indexing past the last entry throws std::out_of_range.
  EXPECT_THROW(table.GetItem(512), std::out_of_range);
  TPaintCoreColorTable none;
  s.Color_VariationA = 0;
  none.BuildHSL(TColorHSL{30, 0.5f, 0.5f}, s);
  // With zero variation the HSL build leaves the table empty.
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(ComponentsTest, DryoutFadesTheOpacityOverTheDabs) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Settings();
  s.BrushSettings.Well_Dryout = 10;
  // Turning the opacity controller off leaves dryout as the only thing that changes the opacity
  // from dab to dab.
  s.BrushSettings.Opacity_Controller = TPaintCoreInputController::None;
  ASSERT_TRUE(Engine->StartPainting(s, Sample(30, 20)));
  std::vector<int> opacities;
  TPaintCorePaintPoint p = CreatePaintPoint(30, 20, 1, 0, 0);
  for (int i = 0; i < 12; ++i) {
    Engine->PaintData().UpdateForPainting();
    Engine->Colors().Update(p);
    opacities.push_back(Engine->PaintData().Opacity());
  }
  // Dryout 10 removes a tenth of full opacity per dab: 32768 * 0.9 ≈ 29491 at dab 1 and 32768 *
  // 0.1 ≈ 3277 at dab 9, reaching 0 by dab 11.
  EXPECT_EQ(opacities[0], 32768);
  EXPECT_NEAR(opacities[1], 29491, 2);
  EXPECT_NEAR(opacities[9], 3277, 2);
  EXPECT_EQ(opacities[11], 0);
  Engine->StopPainting(Sample(30, 20));
}

TEST_F(ComponentsTest, RendererContextBounds) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  ASSERT_TRUE(Engine->StartPainting(Settings(), Sample(30, 20)));
  TPaintCoreRendererContext& context = *Engine->Renderer().Context();
  struct TCase {
    int X, Y, W;
    TRect Bounds;
    TPoint Offset;
  };
  // Bounds start at the position minus half the width, using integer halves (9 gives 4, 10 gives
  // 5), and are clipped to the 160 x 100 layer. For (2, 2) the start is -2, clipped to 0, and the
  // offset records the 2 clipped pixels. A dab entirely outside gives empty bounds.
  const TCase cases[] = {{4, 4, 9, {0, 0, 9, 9}, {0, 0}},
                         {2, 2, 9, {0, 0, 7, 7}, {2, 2}},
                         {100, 50, 10, {95, 45, 105, 55}, {0, 0}},
                         {-10, -10, 9, {0, 0, 0, 0}, {16, 16}}};
  for (const TCase& c : cases) {
    context.Initialize(c.X, c.Y, c.W, c.W, 1);
    EXPECT_EQ(context.Bounds(), c.Bounds) << c.X;
    // The offset is checked only for non-empty bounds.
    if (!c.Bounds.IsEmpty()) EXPECT_EQ(context.Offset(), c.Offset) << c.X;
    // Each Initialize is paired with Finalize before the context is reused.
    context.Finalize();
  }
  Engine->StopPainting(Sample(30, 20));
}

// A stroke costs the tiles it touches, not the layer's: opening it captures nothing, and
// the history entry of one dab holds the few tiles under the dab.
TEST_F(ComponentsTest, AStrokeCapturesOnlyTheTilesItTouches) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8, 2000, 1500);
  // The layer must span hundreds of tiles, so capturing all of them would be clearly different
  // from capturing a few.
  ASSERT_GT(layer->Pixel()->TileManager()->NrTiles(), 700);
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 1, 20);
  TPaintCorePaintInput dab = Sample(1000.5, 700.5);
  // Spacing Ignore makes this single repeated point paint a dab.
  dab.Spacing = TPaintCorePaintSpacing::Ignore;
  ASSERT_TRUE(Engine->StartPainting(s, dab));
  // Starting a stroke captures no tiles; the undo tile store appears only after the first paint.
  EXPECT_EQ(Engine->Undo().PixelTiles(), nullptr);
  ASSERT_TRUE(Engine->PaintTo(dab));
  ASSERT_NE(Engine->Undo().PixelTiles(), nullptr);
  ASSERT_TRUE(Engine->StopPainting(dab));
  THistory* history = Doc->History();
  THistoryItem* item = history->Entries(history->EntryIndex())->HistoryItem();
  ASSERT_NE(item, nullptr);
  TTesselTileManager* captured = item->Data<THistoryItemPixelLayerDataData>(THistoryItemData::PixelLayerData)
                                     .GetData(layer, TPixelDataItemContent::Pixel);
  ASSERT_NE(captured, nullptr);
  // A 20-pixel dab can overlap at most a 2 x 2 block of tiles, so between 1 and 4 tiles are
  // captured.
  const size_t tiles = captured->Tiles().UsedTileNumbers().size();
  EXPECT_GE(tiles, 1u);
  EXPECT_LE(tiles, 4u);
  // Undo still gives the layer back as it was.
  EXPECT_GT(PixelAt<TColorRGBA8>(layer->Pixel(), 1000, 700).A, 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(PixelAt<TColorRGBA8>(layer->Pixel(), 1000, 700).A, 0);
}

TEST_F(ComponentsTest, UndoReadsThePixelsFromBeforeTheStroke) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16);
  ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 0), {Sample(10, 50), Sample(150, 50)}));
  const std::vector<uint8_t> before = Bytes(layer->Pixel());
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Eraser, 0);
  // The undo option is excluded, yet the engine still keeps the original pixels that the stroke
  // overwrites.
  s.Options.Exclude(TPaintCorePaintSettingsOption::Undo);
  ASSERT_TRUE(Engine->StartPainting(s, Sample(20, 50)));
  ASSERT_TRUE(Engine->PaintTo(Sample(80, 50)));
  // Painting back over tiles already captured must keep the first copy, so the data still shows
  // the cover stroke rather than partly erased pixels.
  ASSERT_TRUE(Engine->PaintTo(Sample(20, 50)));  // the same tiles twice
  const TRect area{0, 0, 160, 100};
  TPaintCoreBuffer old = Engine->Undo().ReadPixelData(area);
  EXPECT_EQ(std::memcmp(old.Data, before.data(), before.size()), 0);
  EXPECT_EQ(Engine->Undo().Mode(), TPaintCoreUndoMode::Partial);
  // The caller owns the buffer returned by ReadPixelData and must free it.
  FreePaintCoreBuffer(old);
  Engine->StopPainting(Sample(20, 50));
}

}  // namespace
}  // namespace velvorin::paint_testing
