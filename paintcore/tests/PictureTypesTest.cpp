// The image-stamp and captured brush types: which segments a stamp yields, how stamps
// are coloured and cached, and how captured tips are squashed and scaled.
#include "paintcore/BrushOperators.h"
#include "paintcore/Captured.h"
#include "paintcore/brushtype/Captured.h"
#include "paintcore/brushtype/Imagestamp.h"
#include "paintcore/tests/BrushTypeTestSupport.h"
#include "tessel/ChannelConversation.h"

namespace velvorin::paint_testing {
namespace {

// 32×16 holds two 16×16 cells, so asking for 1000 still gives 2. At 40 wide a third column starts
// at x = 32, inside the sheet. A count of 0 gives the whole 4×2 grid of 64×32. A 32-tall cell fits
// no row of a 16-tall sheet, and a negative count gives 0.
TEST(ImagestampSegments, UsableCountIsLimitedToTheGrid) {
  struct TCase {
    int32_t Width, Height, SegmentWidth, SegmentHeight, Count, Usable;
  };
  const TCase cases[] = {
      {32, 16, 16, 16, 2, 2},     {32, 16, 16, 16, 1000, 2},  // stated beyond the grid
      {40, 16, 16, 16, 9, 3},     // a partial column still starts inside
      {64, 32, 16, 16, 0, 8},     // 0 means the whole grid
      {32, 16, 16, 32, 1, 0},     // no row fits
      {32, 16, 16, 16, -4, 0},    {32, 16, 16, 16, 1, 1},
  };
  for (const TCase& c : cases) {
    TPaintCoreImagestamp stamp =
        CreatePaintCoreImagestamp(c.Width, c.Height, c.SegmentWidth, c.SegmentHeight, c.Count);
    EXPECT_EQ(PaintCoreImagestampUsableCount(stamp), c.Usable) << c.Width << "x" << c.Height << " " << c.Count;
    FreePaintCoreImagestamp(stamp);
  }
  // A Gray16 sheet has no usable segments even with a valid grid, and its segment 0 is an empty
  // buffer.
  TPaintCoreImagestamp gray;
  gray.SegmentSize = TSize{4, 4};
  gray.SegmentCount = 4;
  gray.Stamp = CreateZeroPaintCoreBuffer(8, 8, TTesselColorFormat::Gray16);
  EXPECT_EQ(PaintCoreImagestampUsableCount(gray), 0);
  EXPECT_TRUE(IsPaintCoreBufferEmpty(GetPaintCoreImagestampSegment(gray, 0)));
  FreePaintCoreImagestamp(gray);
}

TEST(ImagestampSegments, DataMustMatchTheSize) {
  // 128 bytes of value 7: exactly 8×4 pixels at 4 bytes each.
  const std::vector<uint8_t> data(8 * 4 * 4, 7);
  struct TCase {
    int32_t Width, Height;
    int64_t Length;
    bool Accepted;
  };
  // Only a length equal to width × height × 4 is accepted. Lengths 127 and 129 fail, 8×5 would
  // need 160, and negative sizes fail even though their product is also 128.
  for (const TCase c : {TCase{8, 4, 128, true}, TCase{8, 4, 127, false}, TCase{8, 4, 129, false},
                        TCase{8, 5, 128, false}, TCase{0, 4, 0, false}, TCase{-8, -4, 128, false}}) {
    TPaintCoreImagestamp stamp;
    EXPECT_EQ(CreatePaintCoreImagestampFromData(c.Width, c.Height, 4, 4, 0, data.data(), c.Length, stamp), c.Accepted)
        << c.Width << "x" << c.Height << " " << c.Length;
    if (c.Accepted) {
      // An 8×4 sheet of 4×4 segments holds two segments, and byte 127 shows all the data was
      // copied.
      EXPECT_EQ(stamp.SegmentCount, 2);
      EXPECT_EQ(static_cast<uint8_t*>(stamp.Stamp.Data)[127], 7);
    } else {
      EXPECT_TRUE(IsPaintCoreImagestampEmpty(stamp));
    }
    FreePaintCoreImagestamp(stamp);
  }
}

class PictureTypesTest : public BrushTypeTestBase {
 protected:
  TPaintCoreBrushTypeImagestamp* StampType() {
    // The cast gives tests access to the stamp type's build counter and its cache of scaled
    // stamps.
    return static_cast<TPaintCoreBrushTypeImagestamp*>(Engine->BrushOperators().GetType(PaintCoreTypeID::Imagestamp));
  }
  // One dab at (40, 30) of a 20-pixel stamp brush.
  TPixelLayer* Dab(TPaintCorePaintSettings S) {
    // Each call makes a new 80×60 document, so earlier dabs never show.
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8, 80, 60);
    S.Document = Doc.get();
    EXPECT_TRUE(Stroke(S, {Sample(40, 30), Sample(40.4, 30)}));
    // gtest evaluates the streamed message only when the check fails, so Errors.front() is only
    // reached when the list is not empty.
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    return layer;
  }
};

TEST_F(PictureTypesTest, FullGrainPaintsTheStampsOwnColours) {
  TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Imagestamp, 20);
  s.BrushSettings.General_AntiAlias = 0;
  TPixelLayer* layer = Dab(s);
  // Segment 0 is R 200, G 40, B 10 with its top-left quarter transparent.
  const auto p = PixelAt<TColorRGBA8>(layer->Pixel(), 45, 35);
  // (45, 35) is in the bottom-right quarter of the 20-pixel dab centred at (40, 30), and (35, 25)
  // is in the transparent top-left quarter.
  EXPECT_EQ(p.R, 200);
  EXPECT_EQ(p.G, 40);
  EXPECT_EQ(p.B, 10);
  EXPECT_EQ(p.A, 255);
  EXPECT_EQ(PixelAt<TColorRGBA8>(layer->Pixel(), 35, 25).A, 0);  // alpha 0 contributes nothing
}

TEST_F(PictureTypesTest, ZeroGrainPaintsTheBrushColourThroughTheStampAlpha) {
  TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Imagestamp, 20);
  s.BrushSettings.Grain_Grain = 0;
  s.BrushSettings.General_AntiAlias = 0;
  TPixelLayer* layer = Dab(s);
  const auto p = PixelAt<TColorRGBA8>(layer->Pixel(), 45, 35);
  // The expected values match the foreground colour that Settings sets: B 40, G 80, R 200.
  EXPECT_EQ(p.B, 40);
  EXPECT_EQ(p.G, 80);
  EXPECT_EQ(p.R, 200);
  EXPECT_EQ(p.A, 255);
  EXPECT_EQ(PixelAt<TColorRGBA8>(layer->Pixel(), 35, 25).A, 0);
}

TEST_F(PictureTypesTest, StampsAreScaledOncePerSizeAndStamp) {
  TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Imagestamp, 20);
  // The stamp data outlives each stroke so three strokes can share it, and the test frees it at
  // the end.
  s.Options.Exclude(TPaintCorePaintSettingsOption::ReleaseImagestampData);
  s.ImagestampData.Data();  // one stamp shared by every copy of the settings
  const int built = StampType()->BuildCount();
  Dab(s);
  Dab(s);
  // The second dab uses the same size and the same stamp, so it adds no build.
  EXPECT_EQ(StampType()->BuildCount(), built + 1);
  ASSERT_EQ(StampType()->Stamps().size(), 2u);
  EXPECT_EQ(StampType()->Stamps()[0].Width, 20);
  // A new size forces one more build, after which the cache entries are 30 pixels wide.
  s.BrushSettings.Size_Size = 30;
  Dab(s);
  EXPECT_EQ(StampType()->BuildCount(), built + 2);
  EXPECT_EQ(StampType()->Stamps()[1].Width, 30);
  FreePaintCoreImagestamp(s.ImagestampData.Data());
}

TEST_F(PictureTypesTest, AStampReplacedAtTheSameAddressIsBuiltAgain) {
  // Each call sets the first channel of every pixel of the 32×16 sheet to Red, and reads that
  // channel back as R. Getting each new red back shows the stamp was rebuilt even if it reuses
  // freed memory.
  const auto strokeWith = [&](uint8_t Red) {
    TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Imagestamp, 20);
    s.BrushSettings.General_AntiAlias = 0;
    s.ImagestampData = TPaintCorePreset<TPaintCoreImagestamp>([Red] {
      TPaintCoreImagestamp stamp = MakeStamp(16, 2);
      for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x) stamp.Stamp.Row(y)[x * 4] = Red;
      return stamp;
    });
    // The stroke frees the stamp when it ends, so the next one may get its memory.
    return PixelAt<TColorRGBA8>(Dab(s)->Pixel(), 45, 35).R;
  };
  EXPECT_EQ(strokeWith(200), 200);
  EXPECT_EQ(strokeWith(90), 90);
  EXPECT_EQ(strokeWith(30), 30);
}

// Each case strokes across a fresh RGBA16 layer with no engine errors. A count of 100000 on a
// two-segment sheet caches 2 stamps, and 16×16 one-pixel segments cache 256. Empty, zero-sized or
// grey sheets cache none and leave the layer unchanged.
TEST_F(PictureTypesTest, CountsBeyondTheGridAndBrokenStampsPaintSafely) {
  struct TCase {
    const char* Name;
    std::function<TPaintCoreImagestamp()> Make;
    size_t Stamps;
  };
  const TCase cases[] = {
      {"beyond the grid", [] { return MakeStamp(16, 2, 100000); }, 2},
      {"empty", [] { return TPaintCoreImagestamp{}; }, 0},
      {"one-pixel segments",
       [] {
         TPaintCoreImagestamp s = CreatePaintCoreImagestamp(16, 16, 1, 1, 0);
         std::fill_n(static_cast<uint8_t*>(s.Stamp.Data), 16 * 16 * 4, uint8_t(255));
         return s;
       },
       256},
      {"no segment size", [] { return CreatePaintCoreImagestamp(16, 16, 0, 0, 3); }, 0},
      {"grey strip",
       [] {
         TPaintCoreImagestamp s;
         s.SegmentSize = TSize{4, 4};
         s.SegmentCount = 50;
         s.Stamp = CreateZeroPaintCoreBuffer(4, 4, TTesselColorFormat::Gray8);
         return s;
       },
       0},
  };
  for (const TCase& c : cases) {
    TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Imagestamp, 24);
    s.ImagestampData = TPaintCorePreset<TPaintCoreImagestamp>(c.Make);
    s.BrushSettings.ImageStamp_Controller = TPaintCoreInputController::Sequential;
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16, 80, 60);
    s.Document = Doc.get();
    const uint64_t before = Hash(layer->Pixel());
    // Clears errors left by earlier cases, so each case is checked on its own.
    Errors.clear();
    EXPECT_TRUE(Stroke(s, {Sample(10, 30), Sample(70, 30)})) << c.Name;
    EXPECT_TRUE(Errors.empty()) << c.Name;
    EXPECT_EQ(StampType()->Stamps().size(), c.Stamps) << c.Name;
    // The layer must change if and only if some stamp was cached.
    EXPECT_EQ(Hash(layer->Pixel()) != before, c.Stamps > 0) << c.Name;
  }
}

TEST(ImagestampSegments, ScaledCopiesStayWithinTheMemoryBudget) {
  struct TCase {
    int32_t Usable;
    uint16_t Size;
    int32_t Scaled;
  };
  // 4096 one-pixel segments at size 999 would take 16 GiB once scaled.
  for (const TCase c : {TCase{4096, 999, 33}, TCase{4096, 100, 3355}, TCase{2, 999, 2}, TCase{0, 999, 0},
                        TCase{4096, 0, 4096}, TCase{100000, 1, 100000}})
    EXPECT_EQ(TPaintCoreBrushTypeImagestamp::ScaledStampCount(c.Usable, c.Size), c.Scaled) << c.Usable << " " << c.Size;
}

TEST(CapturedMasks, SquashingKeepsRowsByNearestSampling) {
  struct TCase {
    int32_t Height;
    uint8_t Ratio;
    int32_t Rows;
  };
  for (const TCase c : {TCase{149, 1, 2}, TCase{10, 50, 5}, TCase{3, 10, 2}, TCase{100, 99, 99}, TCase{100, 100, 100},
                        TCase{7, 100, 7}, TCase{1, 30, 2}}) {
    TPaintCoreBuffer tip = CreatePaintCoreBuffer(5, c.Height, TTesselColorFormat::Gray8);
    // Row y of the tip holds the value y, so each mask row shows which source row it came from.
    for (int32_t y = 0; y < c.Height; ++y) std::fill_n(tip.Row(y), 5, uint8_t(y));
    TPaintCoreBuffer mask = CreateCapturedMask(tip, c.Ratio);
    ASSERT_EQ(mask.Format, TTesselColorFormat::Gray16);
    EXPECT_EQ(mask.Width, 5);
    // Ratio 100 keeps every row. Below 100 these cases never drop under 2 rows, even when the tip
    // has only 1 row.
    ASSERT_EQ(mask.Height, c.Rows) << c.Height << " " << int(c.Ratio);
    const float q = static_cast<float>(double(c.Height) / c.Rows);
    for (int32_t g = 0; g < c.Rows; ++g) {
      // Row g comes from row floor(g × Height / Rows), capped at the last row. For example, height
      // 10 at ratio 50 gives rows 0, 2, 4, 6 and 8.
      const int32_t source = c.Ratio >= 100 ? g : std::min(c.Height - 1, int32_t(double(g) * double(q)));
      // Column 4 is the last column; its 8-bit value is widened through the 8-to-16 channel table.
      EXPECT_EQ(mask.Row<uint16_t>(g)[4], Channel8To16Table[size_t(source)]) << g;
    }
    FreePaintCoreBuffer(mask);
    FreePaintCoreBuffer(tip);
  }
}

TEST(CapturedMasks, TipsThatAreNotGreyPicturesGiveEmptyMasks) {
  TPaintCoreBuffer rgba = CreateZeroPaintCoreBuffer(4, 4, TTesselColorFormat::RGBA8);
  // Neither ratio 100 nor ratio 50 turns an RGBA8 tip into a mask, and a default buffer gives an
  // empty mask too.
  EXPECT_TRUE(IsPaintCoreBufferEmpty(CreateCapturedMask(rgba, 100)));
  EXPECT_TRUE(IsPaintCoreBufferEmpty(CreateCapturedMask(rgba, 50)));
  EXPECT_TRUE(IsPaintCoreBufferEmpty(CreateCapturedMask(TPaintCoreBuffer{}, 50)));
  FreePaintCoreBuffer(rgba);
}

TEST_F(PictureTypesTest, CapturedTipIsScaledToTheBrushWidth) {
  TPaintCoreBrushType* type = Engine->BrushOperators().GetType(PaintCoreTypeID::Captured);
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Captured, 40);
  s.CapturedData = TPaintCorePreset<TPaintCoreBuffer>([] { return MakeCapturedTip(24, 12); });
  auto data = type->BuildBrushData(s, false);
  // A 24×12 tip at size 40 keeps its 2:1 shape and becomes 40×20.
  EXPECT_EQ(data->Mask().Width, 40);
  EXPECT_EQ(data->Mask().Height, 20);
  s.BrushSettings.Shape_Ratio = 50;  // squashed to 6 rows, then scaled
  // The previous tip is freed before a new preset replaces it.
  FreePaintCoreBuffer(s.CapturedData.Data());
  s.CapturedData = TPaintCorePreset<TPaintCoreBuffer>([] { return MakeCapturedTip(24, 12); });
  data = type->BuildBrushData(s, false);
  EXPECT_EQ(data->Mask().Width, 40);
  // The 6 squashed rows, scaled by 40/24, give 10.
  EXPECT_EQ(data->Mask().Height, 10);
  FreePaintCoreBuffer(s.CapturedData.Data());
}

TEST_F(PictureTypesTest, AnEmptyCapturedTipIsAnEmptyBrush) {
  TPaintCoreBrushType* type = Engine->BrushOperators().GetType(PaintCoreTypeID::Captured);
  // A default buffer, a buffer with a null data pointer, and an RGB16 picture are all expected to
  // give empty masks.
  const std::function<TPaintCoreBuffer()> tips[] = {
      [] { return TPaintCoreBuffer{}; },
      [] { return TPaintCoreBuffer{nullptr, 0, 9, 1, TTesselColorFormat::Gray8}; },
      [] { return CreateZeroPaintCoreBuffer(6, 6, TTesselColorFormat::RGB16); },
  };
  for (const auto& tip : tips) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8, 80, 60);
    // The checkerboard gives the layer content, so any painting at all would change its hash.
    FillCheckerboard(layer->Pixel());
    const uint64_t before = Hash(layer->Pixel());
    TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Captured, 30);
    s.CapturedData = TPaintCorePreset<TPaintCoreBuffer>(tip);
    EXPECT_TRUE(IsPaintCoreBufferEmpty(type->BuildBrushData(s, false)->Mask()));
    Errors.clear();
    EXPECT_TRUE(Stroke(s, {Sample(10, 30), Sample(70, 30)}));
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    // An empty brush leaves every byte of the layer unchanged.
    EXPECT_EQ(Hash(layer->Pixel()), before);
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
