// The airbrushes: droplet sizes, where droplets and sprayed pixels may land, and the
// pixel brush's no-build-up colour model.
#include <cstring>

#include "paintcore/AirbrushMask.h"
#include "paintcore/BrushOperators.h"
#include "paintcore/PixelMask.h"
#include "paintcore/brushtype/Airbrush.h"
#include "paintcore/tests/BrushTypeTestSupport.h"

namespace velvorin::paint_testing {
namespace {

// The cases show how Get limits sizes: sizes up to 1 give width 5, 6 gives 7, 20 gives 21, and
// anything above 20 returns the size-20 entry itself, down to the same Data pointer.
TEST(AirbrushDroplets, SizesAreLimitedToTheCache) {
  TPaintCoreAirbrushMaskBristles bristles;
  struct TCase {
    int32_t Size, Width;
  };
  for (const TCase c : {TCase{-7, 5}, TCase{0, 5}, TCase{1, 5}, TCase{6, 7}, TCase{20, 21}, TCase{21, 21},
                        TCase{100, 21}, TCase{70000, 21}})
    EXPECT_EQ(bristles.Get(c.Size).Width, c.Width) << c.Size;
  EXPECT_EQ(bristles.Get(100).Data, bristles.Get(20).Data);
  // The size-20 entry stays 21 wide afterwards, so an out-of-range store does not overwrite the
  // last slot.
  bristles.SetItem(25, CreatePixelMask(3));  // outside: freed, not stored
  EXPECT_EQ(bristles.Get(20).Width, 21);
}

// A 21-wide droplet is stamped into a 5 by 5 mask at its centre, its corners, right of it and far
// up-left; only the clipped part may be written.
TEST(AirbrushDroplets, StampingStaysInsideTheSprayMask) {
  TPaintCoreAirbrushMaskBristles bristles;
  const TPaintCoreBuffer& droplet = bristles.Get(20);
  // A 5 x 5 spray mask followed by guard Words that must never change.
  std::vector<uint16_t> store(25 + 64, 0xBEEF);
  std::fill_n(store.begin(), 25, uint16_t(0));
  // The buffer borrows store's memory (5 by 5, 2 bytes per pixel, Gray16), so nothing here is
  // freed.
  TPaintCoreBuffer result{store.data(), 5, 5, 2, TTesselColorFormat::Gray16};
  for (const TPoint at : {TPoint{2, 2}, TPoint{4, 4}, TPoint{0, 0}, TPoint{10, 2}, TPoint{-9, -9}})
    StampDroplet(result, droplet, at.X, at.Y, 32768);
  for (size_t i = 25; i < store.size(); ++i) ASSERT_EQ(store[i], 0xBEEF) << i;
  // Index 12 is the centre pixel (2, 2): 2 * 5 + 2.
  EXPECT_GT(store[12], 0);  // the droplet landed where it fits
}

class SprayTypesTest : public BrushTypeTestBase {
 protected:
  // Spray masks built inside an open stroke of Type.
  template <class TCheck>
  void WithSpray(TPaintCoreType Type, TPaintCoreBrushProfile Profile, uint8_t Flow, uint8_t Feature, TCheck Check) {
    NewPaintDocument(TTesselColorFormat::RGBA8, 80, 80);
    TPaintCorePaintSettings s = TypeSettings(Type, 31);
    s.BrushSettings.General_Profile = Profile;
    s.BrushSettings.Airbrush_Flow = Flow;
    s.BrushSettings.General_Feature = Feature;
    ASSERT_TRUE(Engine->StartPainting(s, Sample(40, 40)));
    // The cast treats both airbrush types as TPaintCoreBrushTypeSpray; Airbrush builds soft masks
    // and every other type builds pixel masks.
    auto* type = static_cast<TPaintCoreBrushTypeSpray*>(Engine->BrushOperators().GetType(Type));
    const TPaintCoreBuffer& brush = Engine->PaintData().BrushData()->Mask();
    for (int round = 0; round < 20; ++round) {
      TPaintCoreBuffer spray = Type == PaintCoreTypeID::Airbrush ? type->AirbrushMask().BuildSoft(Engine->PaintData())
                                                                 : type->AirbrushMask().BuildPixel(Engine->PaintData());
      TPaintCoreBufferHolder holder(spray);
      ASSERT_EQ(spray.Width, brush.Width);
      ASSERT_EQ(spray.Height, brush.Height);
      Check(spray, brush);
    }
    Engine->StopPainting(Sample(40, 40));
  }
  // Counts non-zero words by indexing Width * Height words in a row, which requires rows without
  // padding.
  static int Covered(const TPaintCoreBuffer& M) {
    int n = 0;
    for (int32_t i = 0; i < M.Width * M.Height; ++i) n += static_cast<const uint16_t*>(M.Data)[i] != 0;
    return n;
  }
};

TEST_F(SprayTypesTest, SprayedPixelsTakeTheProfileInsideTheCircle) {
  WithSpray(PaintCoreTypeID::PixelAirbrush, TPaintCoreBrushProfile::Medium, 100, 0,
            [](const TPaintCoreBuffer& Spray, const TPaintCoreBuffer& Brush) {
              // For an odd height h, c = (h - 1) / 2 is the middle row; every sprayed pixel must
              // lie strictly inside radius c and carry the brush mask's own value, so the pixel
              // airbrush only selects pixels and never scales them.
              const int32_t c = (Spray.Height - 1) / 2;
              for (int32_t y = 0; y < Spray.Height; ++y)
                for (int32_t x = 0; x < Spray.Width; ++x) {
                  const uint16_t v = Spray.Row<uint16_t>(y)[x];
                  if (v == 0) continue;
                  // Never the last row or column, never on or outside the circle.
                  ASSERT_LT(x, Spray.Width - 1);
                  ASSERT_LT(y, Spray.Height - 1);
                  ASSERT_LT((x - c) * (x - c) + (y - c) * (y - c), c * c);
                  ASSERT_EQ(v, Brush.Row<uint16_t>(y)[x]);
                }
            });
}

TEST_F(SprayTypesTest, AHardProfileGivesASharpEdgedDisc) {
  WithSpray(PaintCoreTypeID::Airbrush, TPaintCoreBrushProfile::PixelEdge, 100, 3,
            [](const TPaintCoreBuffer& Spray, const TPaintCoreBuffer& Brush) {
              // The droplet of size 3 comes from a cache local to this lambda; only its half width
              // is kept, and the copy is freed at once.
              const TPaintCoreBuffer droplet = [] {
                TPaintCoreAirbrushMaskBristles b;
                return CopyPaintCoreBuffer(b.Get(3));
              }();
              const int32_t reach = droplet.Width / 2;
              TPaintCoreBuffer owned = droplet;
              FreePaintCoreBuffer(owned);
              const int32_t c = (Spray.Height - 1) / 2;
              for (int32_t y = 0; y < Spray.Height; ++y)
                for (int32_t x = 0; x < Spray.Width; ++x)
                  if (Spray.Row<uint16_t>(y)[x] != 0) {
                    const double d = std::hypot(x - c, y - c);
                    // Droplets may reach past the disc, but by no more than 1.5 times half the
                    // droplet width, and each mask must still cover more than 40 pixels.
                    ASSERT_LT(d, c + reach * 1.5) << x << "," << y;
                  }
              EXPECT_GT(Covered(Spray), 40);
              (void)Brush;
            });
}

// At flow 5 every mask stays within one droplet's 25 pixels, yet more than 5 of the 20 rounds must
// spray something.
TEST_F(SprayTypesTest, LowFlowStillTriesOneDropletOfSizeOne) {
  int sprayed = 0;
  WithSpray(PaintCoreTypeID::Airbrush, TPaintCoreBrushProfile::Flat, 5, 0,
            [&](const TPaintCoreBuffer& Spray, const TPaintCoreBuffer&) {
              // One droplet of size 1 covers at most its 5 x 5 mask.
              EXPECT_LE(Covered(Spray), 25);
              sprayed += Covered(Spray) > 0;
            });
  EXPECT_GT(sprayed, 5);
}

// The caller's 3 by 3 tip replaces the size-80 brush; ReleaseBrushData is excluded because tiny is
// a local object the test owns.
TEST_F(SprayTypesTest, ACallersSmallTipSpraysOnlyInsideIt) {
  NewPaintDocument(TTesselColorFormat::RGBA8, 40, 40);
  TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Airbrush, 80);
  s.BrushSettings.General_Feature = 20;
  s.Options.Exclude(TPaintCorePaintSettingsOption::ReleaseBrushData);
  TPaintCoreBrushData tiny(CreatePixelMask(3));
  ASSERT_TRUE(Engine->StartPainting(s, &tiny, Sample(20, 20)));
  auto* type = static_cast<TPaintCoreBrushTypeSpray*>(Engine->BrushOperators().GetType(PaintCoreTypeID::Airbrush));
  for (int i = 0; i < 50; ++i) {
    TPaintCoreBuffer spray = type->AirbrushMask().BuildSoft(Engine->PaintData());
    // The spray mask follows the caller's 3-wide tip, not the size setting; each mask is freed
    // before the stroke moves by up to 2 pixels.
    EXPECT_EQ(spray.Width, 3);
    FreePaintCoreBuffer(spray);
    ASSERT_TRUE(Engine->PaintTo(Sample(20 + i % 3, 20)));
  }
  EXPECT_TRUE(Engine->StopPainting(Sample(20, 20)));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// ---- the pixel brush --------------------------------------------------------------------

TEST(PixelMasks, SquaresOfFullWords) {
  // Size 0 still gives a 1 by 1 mask, since the side is max(1, size), and every word holds 32768.
  for (const uint16_t size : {uint16_t(0), uint16_t(1), uint16_t(7), uint16_t(64)}) {
    TPaintCoreBuffer mask = CreatePixelMask(size);
    const int32_t side = std::max<int32_t>(1, size);
    EXPECT_EQ(mask.Width, side);
    EXPECT_EQ(mask.Height, side);
    for (int32_t i = 0; i < side * side; ++i) ASSERT_EQ(static_cast<uint16_t*>(mask.Data)[i], 32768);
    FreePaintCoreBuffer(mask);
  }
}

class PixelBrushTest : public BrushTypeTestBase {
 protected:
  TPaintCorePaintSettings Pixel(uint16_t Size, uint8_t Opacity) {
    TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Pixel, Size);
    s.BrushSettings.Opacity_Opacity = Opacity;
    return s;
  }
  // The painted run of the row through Y, from the left.
  static int32_t RunLength(TTesselBitmap* Bitmap, int32_t Y) {
    int32_t n = 0;
    for (int32_t x = 0; x < Bitmap->Width(); ++x) n += PixelAt<TColorRGB8>(Bitmap, x, Y).R != 255;
    return n;
  }
};

// At opacity 50 the colour lies half way from white: R is 255 + (200 - 255) / 2 = 227.5, about
// 228, and B is 255 + (40 - 255) / 2 = 147.5, about 148. Crossing (60, 30) three more times in one
// stroke gives the same bytes, so within a stroke the result is taken against the pixels as they
// were when the stroke began.
TEST_F(PixelBrushTest, CrossingTheSamePixelsNeverBuildsUp) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB8, 120, 60);
  ASSERT_TRUE(Stroke(Pixel(6, 50), {Sample(10, 30), Sample(110, 30)}));
  const TColorRGB8 once = PixelAt<TColorRGB8>(layer->Pixel(), 60, 30);
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Stroke(Pixel(6, 50), {Sample(10, 30), Sample(110, 30), Sample(10, 31), Sample(110, 30)}));
  const TColorRGB8 back = PixelAt<TColorRGB8>(layer->Pixel(), 60, 30);
  EXPECT_EQ(std::memcmp(&once, &back, 3), 0);
  // Half way from white to the brush colour (R 200, G 80, B 40).
  EXPECT_NEAR(once.R, 228, 1);
  EXPECT_NEAR(once.B, 148, 1);
  // A new stroke starts from the pixels as they are now.
  ASSERT_TRUE(Stroke(Pixel(6, 50), {Sample(10, 30), Sample(110, 30)}));
  EXPECT_LT(PixelAt<TColorRGB8>(layer->Pixel(), 60, 30).B, back.B);
}

// The no-build-up rule holds with undo switched off, on a fresh row; at opacity 50 the alpha
// reaches 128 of 255 and stays there.
TEST_F(PixelBrushTest, WithoutUndoCrossingStillNeverBuildsUp) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8, 120, 60);
  TPaintCorePaintSettings s = Pixel(6, 50);
  s.Document = Doc.get();
  s.Options.Exclude(TPaintCorePaintSettingsOption::Undo);
  ASSERT_TRUE(Stroke(s, {Sample(10, 30), Sample(110, 30)}));
  const uint8_t once = PixelAt<TColorRGBA8>(layer->Pixel(), 60, 30).A;
  ASSERT_TRUE(Stroke(s, {Sample(10, 40), Sample(110, 40), Sample(10, 41), Sample(110, 40)}));
  EXPECT_EQ(PixelAt<TColorRGBA8>(layer->Pixel(), 60, 40).A, once);
  EXPECT_EQ(once, 128);
}

// The second sample lies 0.2 pixels away, too close for another dab; the run is 12 at full
// pressure and 6 at half pressure, so in these cases the dab side follows pressure linearly.
TEST_F(PixelBrushTest, DabSizeFollowsTheSizeExpression) {
  struct TCase {
    double Pressure;
    int32_t Run;
  };
  for (const TCase c : {TCase{1.0, 12}, TCase{0.5, 6}}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB8, 60, 40);
    // One dab: a stroke too short for a second one.
    ASSERT_TRUE(Stroke(Pixel(12, 100), {Sample(30, 20, c.Pressure), Sample(30.2, 20, c.Pressure)}));
    EXPECT_EQ(RunLength(layer->Pixel(), 20), c.Run) << c.Pressure;
  }
}

// Opacity 40 is reached exactly, as PercentTo16(40), only at full pressure; half pressure gives an
// alpha above 0 but below it.
TEST_F(PixelBrushTest, OpacityExpressionReachesTheTargetAtFullPressure) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16, 60, 40);
  TPaintCorePaintSettings s = Pixel(8, 40);
  ASSERT_TRUE(Stroke(s, {Sample(30, 20, 0.5), Sample(30.2, 20, 0.5)}));
  const uint16_t half = PixelAt<TColorRGBA16>(layer->Pixel(), 30, 20).A;
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Stroke(s, {Sample(30, 20, 1.0), Sample(30.2, 20, 1.0)}));
  const TColorRGBA16 full = PixelAt<TColorRGBA16>(layer->Pixel(), 30, 20);
  EXPECT_EQ(full.A, PercentTo16(40));
  EXPECT_LT(half, full.A);
  EXPECT_GT(half, 0);
}

}  // namespace
}  // namespace velvorin::paint_testing
