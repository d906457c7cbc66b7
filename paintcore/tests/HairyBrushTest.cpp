// The hairy brush: the bristle layout, the mask caches, and what a stroke of bristles
// paints (nothing at its first dab, fading in on a transparent canvas, impasto only
// where asked).
#include <set>

#include "paintcore/BrushOperators.h"
#include "paintcore/Bristles.h"
#include "paintcore/brushtype/HairyBrush.h"
#include "paintcore/tests/BrushTypeTestSupport.h"

namespace velvorin::paint_testing {
namespace {

TEST(HairyBristles, FeatureSpreadsTheSpiral) {
  struct TCase {
    // Per the comment on Count, a larger Count yields fewer bristles: about 700–1300 at 100, 20–90
    // at 500, and 1–12 at 2100.
    uint16_t Count;  // Feature x 20 + 100
    int32_t Min, Max;
  };
  for (const TCase c : {TCase{100, 700, 1300}, TCase{500, 20, 90}, TCase{2100, 1, 12}}) {
    TPaintCoreBristleItems items = BuildBristleItems(100, TPaintCoreBrushProfile::Medium, 100, 0, c.Count, 2, 0,
                                                     TPaintCoreBrushProfile::Dull);
    EXPECT_GE(BristleItemCount(items), c.Min) << c.Count;
    EXPECT_LE(BristleItemCount(items), c.Max) << c.Count;
    // Items come out sorted by ascending X.
    for (size_t i = 1; i < items.size(); ++i) ASSERT_LE(items[i - 1].X, items[i].X);
    for (const TPaintCoreBristleItem& b : items) {
      ASSERT_GT(b.Alpha, 0);
      // Every bristle has alpha above 0 and lies strictly within 51 pixels of the centre for size
      // 100.
      ASSERT_LT(b.X * b.X + b.Y * b.Y, 51 * 51);
    }
    ClearBristleItems(items);
  }
}

TEST(HairyBristles, ClumpinessVariesTheBristleSizes) {
  // A fixed seed makes the random bristle widths repeat from run to run.
  RandomSeed(5);
  const auto widths = [](uint16_t Clumpiness) {
    TPaintCoreBristleItems items = BuildBristleItems(60, TPaintCoreBrushProfile::Medium, 100, 0, 300, 6, Clumpiness,
                                                     TPaintCoreBrushProfile::Dull);
    std::set<int32_t> w;
    for (const TPaintCoreBristleItem& b : items) w.insert(b.Data.Width);
    ClearBristleItems(items);
    return w;
  };
  // With clumpiness 0 every bristle has one width. With 40 there are more than three distinct
  // widths.
  EXPECT_EQ(widths(0).size(), 1u);
  EXPECT_GT(widths(40).size(), 3u);
}

TEST(HairyBristles, MainMasksAndCentredCopies) {
  // The round mask for 40 is 41 wide. Changing the third and fourth arguments to 30 and 45 gives a
  // 40×40 mask with a nonzero centre.
  TPaintCoreBuffer round = CreateMainMask(40, TPaintCoreBrushProfile::Medium, 100, 0);
  EXPECT_EQ(round.Width, 41);
  TPaintCoreBuffer squashed = CreateMainMask(40, TPaintCoreBrushProfile::Medium, 30, 45);
  EXPECT_EQ(squashed.Width, 40);
  EXPECT_EQ(squashed.Height, 40);
  EXPECT_GT(squashed.Row<uint16_t>(20)[20], 0);
  FreePaintCoreBuffer(round);
  FreePaintCoreBuffer(squashed);
  // A smaller source lands centred; a larger one keeps its top-left part.
  TPaintCoreBuffer small = CreateZeroPaintCoreBuffer(2, 2, TTesselColorFormat::Gray16);
  std::fill_n(static_cast<uint16_t*>(small.Data), 4, uint16_t(7));
  TPaintCoreBuffer big = CreateZeroPaintCoreBuffer(6, 6, TTesselColorFormat::Gray16);
  // A 2×2 source lands at offset (6 − 2) / 2 = 2 in a 6×6 target, covering (2,2)–(3,3) and leaving
  // (1,1) at 0.
  CopyMaskCentered(small, big);
  EXPECT_EQ(big.Row<uint16_t>(2)[2], 7);
  EXPECT_EQ(big.Row<uint16_t>(3)[3], 7);
  EXPECT_EQ(big.Row<uint16_t>(1)[1], 0);
  big.Row<uint16_t>(0)[0] = 9;
  // Copying the larger 6×6 into 2×2 keeps its top-left part, so the 9 at (0, 0) arrives in the
  // small mask.
  CopyMaskCentered(big, small);
  EXPECT_EQ(small.Row<uint16_t>(0)[0], 9);
  FreePaintCoreBuffer(small);
  FreePaintCoreBuffer(big);
}

TEST(HairyBristles, LayoutsAreBuiltOncePerSetting) {
  // Building twice with size 30 builds once. Changing the size to 31 rebuilds, so BuildCount rises
  // to 2.
  TPaintCoreHairyBrushCachedBristles bristles(nullptr);
  const auto build = [&](uint16_t Size) {
    bristles.Build(Size, TPaintCoreBrushProfile::Medium, 100, 0, 300, 3, 0, TPaintCoreBrushProfile::Dull);
  };
  build(30);
  build(30);
  EXPECT_EQ(bristles.BuildCount(), 1);
  build(31);
  EXPECT_EQ(bristles.BuildCount(), 2);
  EXPECT_GT(bristles.GetCount(), 0);
}

TEST(HairyBristles, ShiftedMaskCacheHoldsOneSizePerSlot) {
  TPaintCoreHairyBrushCache cache;
  TPaintCoreBuffer mask = CreateZeroPaintCoreBuffer(3, 3, TTesselColorFormat::Gray16);
  mask.Row<uint16_t>(1)[1] = 1234;
  const TPaintCoreBuffer* found = nullptr;
  // The empty cache misses on the first lookup.
  EXPECT_FALSE(cache.TryGetData(4, 7, 3, 3, found));
  // SetData stores its own copy, which is why kept.Data differs from mask.Data. The test can then
  // free its mask while the cached copy stays.
  const TPaintCoreBuffer& kept = cache.SetData(4, 7, 3, 3, mask);
  EXPECT_NE(kept.Data, mask.Data);
  ASSERT_TRUE(cache.TryGetData(4, 7, 3, 3, found));
  EXPECT_EQ(found->Row<uint16_t>(1)[1], 1234);
  // A lookup with other dimensions (5×5) or another first argument (26) misses. A hit needs all
  // four values to match.
  EXPECT_FALSE(cache.TryGetData(4, 7, 5, 5, found));
  EXPECT_FALSE(cache.TryGetData(26, 7, 3, 3, found));
  FreePaintCoreBuffer(mask);
}

class HairyBrushTest : public BrushTypeTestBase {
 protected:
  // Hairy turns off resaturation and sets General_Feature to 10 on top of TypeSettings for the
  // hairy type.
  TPaintCorePaintSettings Hairy(uint16_t Size = 30) {
    TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::HairyBrush, Size);
    s.BrushSettings.Well_Resat = 0;
    s.BrushSettings.General_Feature = 10;
    return s;
  }
  TPaintCoreBrushTypeHairyBrush* Type() {
    // The static_cast relies on the operator registered under the HairyBrush ID being a
    // TPaintCoreBrushTypeHairyBrush.
    return static_cast<TPaintCoreBrushTypeHairyBrush*>(Engine->BrushOperators().GetType(PaintCoreTypeID::HairyBrush));
  }
  // AlphaSum adds 16-bit alpha over every row for columns X0 to X1 − 1. It reads pixels as RGBA16,
  // so it fits only RGBA16 layers like the one in the fade test.
  static uint64_t AlphaSum(TTesselBitmap* Bitmap, int32_t X0, int32_t X1) {
    uint64_t sum = 0;
    for (int32_t y = 0; y < Bitmap->Height(); ++y)
      for (int32_t x = X0; x < X1; ++x) sum += PixelAt<TColorRGBA16>(Bitmap, x, y).A;
    return sum;
  }
};

TEST_F(HairyBrushTest, TheFirstDabOnlyRecordsWhereBristlesStart) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8, 80, 60);
  const uint64_t blank = Hash(layer->Pixel());
  TPaintCorePaintSettings s = Hairy();
  s.Document = Doc.get();
  // A half-pixel stroke produces only the first dab, which paints nothing. A 40-pixel stroke
  // afterwards does change the layer.
  ASSERT_TRUE(Stroke(s, {Sample(40, 30), Sample(40.5, 30)}));
  EXPECT_EQ(Hash(layer->Pixel()), blank);
  ASSERT_TRUE(Stroke(s, {Sample(20, 30), Sample(60, 30)}));
  EXPECT_NE(Hash(layer->Pixel()), blank);
}

TEST_F(HairyBrushTest, OnATransparentCanvasTheStrokeFadesIn) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16, 200, 60);
  TPaintCorePaintSettings s = Hairy(24);
  // No resaturation: the load of the (transparent) start colour runs down slowly.
  s.BrushSettings.Well_Resat = 0;
  s.Document = Doc.get();
  ASSERT_TRUE(Stroke(s, {Sample(10, 30), Sample(100, 30), Sample(190, 30)}));
  // Paint fades in along the stroke: the first 40 columns hold less alpha than the last 40.
  EXPECT_LT(AlphaSum(layer->Pixel(), 10, 50), AlphaSum(layer->Pixel(), 150, 190));
}

TEST_F(HairyBrushTest, ImpastoGoesWhereItIsDrawnTo) {
  struct TCase {
    TPaintCoreImpastoDrawTo DrawTo;
    bool Colour, Depth;
  };
  // For each DrawTo value, the colour is expected to change only when Colour is set, and the
  // relief to vary only when Depth is set.
  for (const TCase c : {TCase{TPaintCoreImpastoDrawTo::Color, true, false},
                        TCase{TPaintCoreImpastoDrawTo::Depth, false, true},
                        TCase{TPaintCoreImpastoDrawTo::ColorAndDepth, true, true}}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8, 100, 60);
    TPaintCorePaintSettings s = Hairy(24);
    s.Document = Doc.get();
    s.BrushSettings.Impasto_DrawTo = c.DrawTo;
    s.BrushSettings.Impasto_Depth = 100;
    s.BrushSettings.HairyBrush_BristleSize = 6;
    const uint64_t pixels = Hash(layer->Pixel());
    ASSERT_TRUE(Stroke(s, {Sample(10, 30), Sample(50, 32), Sample(90, 30)}));
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_EQ(Hash(layer->Pixel()) != pixels, c.Colour) << int(c.DrawTo);
    bool tilted = false;
    if (layer->HasImpasto()) {
      // The relief counts as drawn when any pixel's bpp bytes differ from the first pixel's. A
      // uniform impasto bitmap counts as untouched.
      const std::vector<uint8_t> relief = Bytes(layer->Impasto());
      const size_t bpp = layer->Impasto()->Bpp();
      for (size_t i = bpp; i < relief.size() && !tilted; i += bpp)
        tilted = std::memcmp(&relief[i], &relief[0], bpp) != 0;
    }
    EXPECT_EQ(tilted, c.Depth) << int(c.DrawTo);
  }
}

TEST_F(HairyBrushTest, AColourSetOfOneColourGivesThatColour) {
  NewPaintDocument(TTesselColorFormat::RGBA8, 80, 60);
  TPaintCorePaintSettings s = Hairy(30);
  s.Document = Doc.get();
  s.BrushSettings.Color_Variation = TPaintCoreColorVariation::ColorSet;
  const TColorRGB16 only{1000, 2000, 30000};
  s.ColorSetData = TPaintCorePreset<std::vector<TColorRGB16>>([only] { return std::vector<TColorRGB16>{only}; });
  ASSERT_TRUE(Engine->StartPainting(s, Sample(40, 30)));
  ASSERT_TRUE(Engine->PaintTo(Sample(45, 30)));
  // The bristles are read after one PaintTo while the stroke is still open, before StopPainting.
  const TPaintCoreHairyBrushCachedBristles& bristles = Type()->Bristles();
  int fromSet = 0;
  for (int32_t i = 0; i < bristles.GetCount(); ++i) {
    const TColorRGB16 c = bristles.GetBristles(i)->Color;
    // This counts bristles whose colour equals the set's only colour. At least one must match.
    const bool isSet = c.B == only.B && c.G == only.G && c.R == only.R;
    fromSet += isSet;
  }
  EXPECT_TRUE(Engine->StopPainting(Sample(45, 30)));
  EXPECT_GT(fromSet, 0);
}

TEST_F(HairyBrushTest, TheDabAreaCoversTheSegmentAndStaysInTheLayer) {
  struct TCase {
    double X, Y;
  };
  for (const TCase c : {TCase{60, 50}, TCase{3, 40}, TCase{97, 78}}) {
    NewPaintDocument(TTesselColorFormat::RGBA8, 100, 80);
    TPaintCorePaintSettings s = Hairy(20);
    s.Document = Doc.get();
    s.BrushSettings.HairyBrush_BristleSize = 4;
    s.BrushSettings.Spacing_Spacing = 1;  // a dab at every pixel
    ASSERT_TRUE(Engine->StartPainting(s, Sample(c.X - 3, c.Y)));
    ASSERT_TRUE(Engine->PaintTo(Sample(c.X, c.Y)));
    // The dab area is read before the stop. With half the bristle size 2 plus half the tip 10, h =
    // 12. For (60, 50) that gives Left 47, Top 38, Right 72, Bottom 63.
    const TRect area = Type()->GetDabArea(1);
    EXPECT_TRUE(Engine->StopPainting(Sample(c.X, c.Y)));
    // Half the bristle size and half the tip (21 pixels) around both ends.
    const int32_t x = int32_t(c.X), y = int32_t(c.Y), h = 2 + 10;
    // The other cases exercise clamping: at x = 3, Left is max(0, −10) = 0; at (97, 78), Right
    // becomes 100 and Bottom 80.
    EXPECT_EQ(area.Left, std::max(0, x - 1 - h)) << c.X;
    EXPECT_EQ(area.Top, std::max(0, y - h)) << c.X;
    EXPECT_EQ(area.Right, std::min(100, x + h)) << c.X;
    EXPECT_EQ(area.Bottom, std::min(80, y + h + 1)) << c.X;
  }
}

// Fixed layers for every layer format, a partial selection, a transparent canvas and
// impasto relief, with wells and anti-aliasing on: any change to stamping, merging or
// well arithmetic shows.
TEST_F(HairyBrushTest, EveryFormatSelectionAndReliefGiveFixedLayers) {
  struct TCase {
    TTesselColorFormat Format;
    bool Checkerboard, Selection, Relief;
    uint64_t Pixels, Impasto;
  };
  const TCase cases[] = {
      {TTesselColorFormat::RGB8, true, false, false, 11273690874686412349ull, 0ull},
      {TTesselColorFormat::RGB16, true, false, false, 17291646465118106742ull, 0ull},
      {TTesselColorFormat::RGBA8, false, false, false, 17440270050913536923ull, 0ull},
      {TTesselColorFormat::RGBA16, false, false, false, 8953377427434706915ull, 0ull},
      {TTesselColorFormat::RGBA16, true, true, false, 2548948018638256051ull, 0ull},
      {TTesselColorFormat::RGB8, true, true, false, 14734623208273791308ull, 0ull},
      {TTesselColorFormat::RGBA8, true, false, true, 6146411503917929291ull, 12792193325867449086ull},
  };
  // Each case starts a new document and reseeds with 7 right before the stroke, so the bristle
  // layout and colours repeat. That makes the hashes fixed.
  for (const TCase& c : cases) {
    TPixelLayer* layer = NewPaintDocument(c.Format, 110, 80);
    if (c.Checkerboard) FillCheckerboard(layer->Pixel());
    if (c.Selection) Doc->Selection()->CreateMask(TRect{30, 0, 80, 80}, 20000);
    RandomSeed(7);
    TPaintCorePaintSettings s = Hairy(26);
    s.Document = Doc.get();
    s.BrushSettings.Well_Resat = 40;
    s.BrushSettings.Well_Bleed = 30;
    s.BrushSettings.Opacity_Opacity = 80;
    s.BrushSettings.HairyBrush_Clumpiness = 30;
    s.BrushSettings.General_AntiAlias = true;
    if (c.Relief) {
      s.BrushSettings.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
      s.BrushSettings.Impasto_Depth = 60;
    }
    ASSERT_TRUE(Stroke(s, {Sample(12.3, 40.6, 0.8), Sample(55.25, 22.5, 1.0), Sample(98.7, 55.1, 0.6)}));
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_EQ(Hash(layer->Pixel()), c.Pixels) << int(c.Format) << " " << c.Selection << " " << c.Relief;
    if (c.Relief) {
      // A missing impasto bitmap hashes as 0. The impasto hash is checked only for the relief
      // case.
      EXPECT_EQ(layer->HasImpasto() ? Hash(layer->Impasto()) : 0ull, c.Impasto);
    }
  }
}

// A wide brush on a long stroke stamps enough bristles for the work to be shared out
// in row bands; every pixel must still see its blends in the bristles' order, so the
// layers equal those of stamping one bristle after another (fixed here).
TEST_F(HairyBrushTest, AWideBrushGivesFixedLayersWhereverItsStampsRun) {
  struct TCase {
    TTesselColorFormat Format;
    bool Selection, Relief;
    uint16_t Bleed;
    uint64_t Pixels, Impasto;
  };
  const TCase cases[] = {
      {TTesselColorFormat::RGBA8, false, false, 0, 4143029348718493715ull, 0ull},
      {TTesselColorFormat::RGB16, true, false, 0, 13952608487683213700ull, 0ull},
      {TTesselColorFormat::RGBA8, false, true, 0, 17562594861684755601ull, 4467149966392964691ull},
      {TTesselColorFormat::RGBA8, false, false, 40, 14207017551932842643ull, 0ull},
  };
  // This case follows the same pattern on a 360×260 checkerboard, with a size-150 brush and seed
  // 11. The pixel and relief hashes are fixed per case.
  for (const TCase& c : cases) {
    TPixelLayer* layer = NewPaintDocument(c.Format, 360, 260);
    FillCheckerboard(layer->Pixel());
    if (c.Selection) Doc->Selection()->CreateMask(TRect{90, 0, 250, 260}, 20000);
    RandomSeed(11);
    TPaintCorePaintSettings s = Hairy(150);
    s.Document = Doc.get();
    s.BrushSettings.Well_Resat = 60;
    s.BrushSettings.Well_Bleed = c.Bleed;
    s.BrushSettings.HairyBrush_Clumpiness = 20;
    s.BrushSettings.General_AntiAlias = true;
    if (c.Relief) {
      s.BrushSettings.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
      s.BrushSettings.Impasto_Depth = 60;
    }
    ASSERT_TRUE(Stroke(s, {Sample(60.3, 120.6, 0.8), Sample(180.25, 90.5, 1.0), Sample(300.7, 150.1, 0.6)}));
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_EQ(Hash(layer->Pixel()), c.Pixels) << int(c.Format) << " " << c.Selection << " " << c.Relief;
    if (c.Relief) {
      EXPECT_EQ(layer->HasImpasto() ? Hash(layer->Impasto()) : 0ull, c.Impasto);
    }
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
