// Strokes under the conditions that change where and how paint lands: mirror axes,
// selections, transparency lock, paper grain, impasto and jitter.
#include <cstring>

#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {
namespace {

// Each test runs once per format listed in the instantiation at the end, RGBA8 and RGBA16, so the
// helpers branch on GetParam() to pick the pixel type that matches the layer.
class VariantsTest : public PaintCoreTest, public ::testing::WithParamInterface<TTesselColorFormat> {
 protected:
  template <class TPixel>
  static std::vector<TPixel> Pixels(TTesselBitmap* Bitmap) {
    // One entry per pixel, filled row by row; the size_t cast keeps Width*Height from being
    // multiplied as int.
    std::vector<TPixel> pixels(size_t(Bitmap->Width()) * Bitmap->Height());
    TTesselBitmapHelper::ReadRect(*Bitmap, 0, 0, Bitmap->Width(), Bitmap->Height(), pixels.data());
    return pixels;
  }
  // Whole-pixel placement, so mirrored dabs land exactly on the mirrored pixels.
  TPaintCorePaintSettings Pixelwise(TPaintCoreMirrorMode Mode) {
    // With anti-aliasing off, dab edges fall on whole pixels. The centre (80, 50) is what makes a
    // reflected x read as 160 - x and a reflected y as 100 - y in ExpectMirrored.
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 1, 15);
    s.BrushSettings.General_AntiAlias = 0;
    s.MirrorMode = Mode;
    s.MirrorCenter = TPoint{80, 50};
    return s;
  }
  // Only coverage matters here: true when the pixel has any alpha, whichever format the test runs
  // in.
  bool Alpha(TTesselBitmap* Bitmap, int32_t X, int32_t Y) {
    if (GetParam() == TTesselColorFormat::RGBA8) return PixelAt<TColorRGBA8>(Bitmap, X, Y).A != 0;
    return PixelAt<TColorRGBA16>(Bitmap, X, Y).A != 0;
  }
  template <class TPixel>
  void ExpectMirrored(TTesselBitmap* Bitmap, bool MirrorX, bool MirrorY) {
    const std::vector<TPixel> p = Pixels<TPixel>(Bitmap);
    const int w = Bitmap->Width(), h = Bitmap->Height();
    int painted = 0;
    // The loops start at 1 because index 0 would reflect to 160 or 100, one past the last column
    // or row; x = 1 pairs with 159, and x = 80 pairs with itself.
    for (int y = 1; y < h; ++y)
      for (int x = 1; x < w; ++x) {
        const TPixel& a = p[size_t(y) * w + x];
        // b is a's mirror partner; with only MirrorY set, (20, 20) pairs with (20, 80).
        const TPixel& b = p[size_t(MirrorY ? 100 - y : y) * w + (MirrorX ? 160 - x : x)];
        painted += a.A != 0;
        // memcmp compares every channel byte, so a copy must match exactly, not just be present.
        // ASSERT stops at the first pixel that differs.
        ASSERT_EQ(std::memcmp(&a, &b, sizeof(TPixel)), 0) << x << "," << y;
      }
    // This guards against a vacuous pass, since an empty layer is trivially symmetric.
    EXPECT_GT(painted, 100);
  }
  template <class TPixel>
  void CheckMirror() {
    struct TCase {
      TPaintCoreMirrorMode Mode;
      bool X, Y;
    };
    // Each case names the reflections its mode must produce: Vertical reflects across x,
    // Horizontal across y, and DualAxis across both.
    for (const TCase c : {TCase{TPaintCoreMirrorMode::Vertical, true, false},
                          TCase{TPaintCoreMirrorMode::Horizontal, false, true},
                          TCase{TPaintCoreMirrorMode::DualAxis, true, true}}) {
      TPixelLayer* layer = NewPaintDocument(GetParam());
      ASSERT_TRUE(Stroke(Pixelwise(c.Mode), {Sample(20, 20), Sample(50, 35), Sample(60, 30)}));
      ExpectMirrored<TPixel>(layer->Pixel(), c.X, c.Y);
      // The first DualAxis check only proves point symmetry about the centre. Adding the x-only
      // reflection proves all four copies, and the y-only reflection then follows.
      if (c.Mode == TPaintCoreMirrorMode::DualAxis) ExpectMirrored<TPixel>(layer->Pixel(), true, false);
    }
  }
};

TEST_P(VariantsTest, MirrorModesPaintSymmetricCopies) {
  if (GetParam() == TTesselColorFormat::RGBA8)
    CheckMirror<TColorRGBA8>();
  else
    CheckMirror<TColorRGBA16>();
}

TEST_P(VariantsTest, SelectionLimitsThePaint) {
  TPixelLayer* layer = NewPaintDocument(GetParam());
  // The mask spans columns 40 to 99, right edge exclusive, so the probes below sit on either side
  // of both edges.
  Doc->Selection()->CreateMask(TRect{40, 0, 100, 100}, 32768);
  ASSERT_TRUE(Doc->Selection()->IsPresent());
  // The stroke runs along row 50 from x = 10 to 150 and crosses both selection edges.
  ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 0), {Sample(10, 50), Sample(150, 50)}));
  EXPECT_FALSE(Alpha(layer->Pixel(), 30, 50));
  EXPECT_FALSE(Alpha(layer->Pixel(), 39, 50));
  EXPECT_TRUE(Alpha(layer->Pixel(), 40, 50));
  EXPECT_TRUE(Alpha(layer->Pixel(), 99, 50));
  EXPECT_FALSE(Alpha(layer->Pixel(), 100, 50));
}

TEST_P(VariantsTest, TransparencyLockKeepsEveryAlpha) {
  TPixelLayer* layer = NewPaintDocument(GetParam());
  // The first stroke lays down paint, so the lock has both covered and empty pixels to preserve.
  ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 1), {Sample(20, 50), Sample(140, 50)}));
  std::vector<uint16_t> alphas;
  // Every alpha is gathered in row-major order and widened to uint16_t, so the two snapshots
  // compare the same way in either format.
  const auto readAlphas = [&] {
    std::vector<uint16_t> a;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 160; ++x)
        a.push_back(GetParam() == TTesselColorFormat::RGBA8 ? PixelAt<TColorRGBA8>(layer->Pixel(), x, y).A
                                                            : PixelAt<TColorRGBA16>(layer->Pixel(), x, y).A);
    return a;
  };
  alphas = readAlphas();
  const uint64_t before = Hash(layer->Pixel());
  // The lock is set only after the snapshots are taken, so only the second stroke is measured
  // against it.
  layer->SetLocking(TLayerLocking{TLayerLock::Transparency});
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 0, 40);
  s.ForegroundColor = TColorRGB8{250, 10, 10};
  // This vertical stroke crosses the first one at (80, 50). Its colour must land where paint
  // already is, and transparent pixels must stay transparent.
  ASSERT_TRUE(Stroke(s, {Sample(80, 10), Sample(80, 90)}));
  EXPECT_NE(Hash(layer->Pixel()), before);  // colours changed where there was paint
  // Entry for entry, no pixel may gain or lose coverage.
  EXPECT_EQ(readAlphas(), alphas);
}

TEST_P(VariantsTest, PaperGrainShowsInTheGrainyCategories) {
  TPixelLayer* layer = NewPaintDocument(GetParam());
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 3, 30);
  // Columns of paper alternate between no tooth (0) and full tooth (255).
  s.PaperData = TPaintCorePreset<TPaintCoreBuffer>([] {
    // A 2x1 Gray8 buffer. The expectations below tie it to layer columns: column 80 must get no
    // paint and column 81 must get some.
    TPaintCoreBuffer paper = CreatePaintCoreBuffer(2, 1, TTesselColorFormat::Gray8);
    static_cast<uint8_t*>(paper.Data)[0] = 0;
    static_cast<uint8_t*>(paper.Data)[1] = 255;
    return paper;
  });
  s.Options.Include(TPaintCorePaintSettingsOption::ReleasePaperData);
  ASSERT_TRUE(Stroke(s, {Sample(40, 50), Sample(120, 50)}));
  EXPECT_FALSE(Alpha(layer->Pixel(), 80, 50));
  EXPECT_TRUE(Alpha(layer->Pixel(), 81, 50));
}

TEST_P(VariantsTest, ImpastoDepthIsAddedPaintedAndUndone) {
  TPixelLayer* layer = NewPaintDocument(GetParam());
  // A new layer has no impasto plane; the stroke itself must create one.
  ASSERT_FALSE(layer->HasImpasto());
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 1, 24);
  // ColorAndDepth makes the stroke change both the pixels and the relief.
  s.BrushSettings.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
  s.BrushSettings.Impasto_Depth = 100;
  ASSERT_TRUE(Stroke(s, {Sample(40, 50), Sample(120, 50)}));
  ASSERT_TRUE(layer->HasImpasto());
  EXPECT_TRUE(Alpha(layer->Pixel(), 80, 50));
  // Depth near the stroke's edge tilts the surface normal away from flat.
  bool tilted = false;
  // The flat Y value depends on the plane's format: 128 for Impasto8 and 16384 otherwise. The scan
  // down column 80 stops at the first row that differs.
  if (layer->Impasto()->ColorFormat() == TTesselColorFormat::Impasto8) {
    for (int y = 0; y < 100 && !tilted; ++y) tilted = PixelAt<TColorImp8>(layer->Impasto(), 80, y).Y != 128;
  } else {
    for (int y = 0; y < 100 && !tilted; ++y) tilted = PixelAt<TColorImp16>(layer->Impasto(), 80, y).Y != 16384;
  }
  EXPECT_TRUE(tilted);
  // The relief plane the stroke added stays, flat again, like the pixels before the stroke.
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Alpha(layer->Pixel(), 80, 50));
  // Every relief pixel must equal the first one byte for byte, meaning the plane is uniform again.
  // Stepping by bpp walks one pixel at a time.
  const std::vector<uint8_t> relief = Bytes(layer->Impasto());
  const size_t bpp = layer->Impasto()->Bpp();
  for (size_t i = 0; i < relief.size(); i += bpp)
    ASSERT_EQ(std::memcmp(&relief[i], &relief[0], bpp), 0) << i / bpp;
}

TEST_P(VariantsTest, JitteredStrokesRepeatUnderTheSameSeed) {
  TPaintCorePaintSettings s;
  const auto paint = [&] {
    TPixelLayer* layer = NewPaintDocument(GetParam());
    s = Settings(PaintCoreMethodID::Cover, 1, 12);
    s.BrushSettings.Jitter_Rate = 100;
    // The seed is set right before each stroke. Without it, the second run would continue the
    // first run's random sequence, and the jittered dabs would differ.
    RandomSeed(777);
    EXPECT_TRUE(Stroke(s, {Sample(20, 50), Sample(140, 50)}));
    return Hash(layer->Pixel());
  };
  // Each call builds a fresh document, so equal hashes mean the whole layer matched, not just part
  // of it.
  EXPECT_EQ(paint(), paint());
}

INSTANTIATE_TEST_SUITE_P(Formats, VariantsTest,
                         ::testing::Values(TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA16),
                         [](const auto& info) {
                           // Instances are named by format, so a failure reads as, for example,
                           // Formats/VariantsTest.SelectionLimitsThePaint/RGBA16.
                           return std::string(info.param == TTesselColorFormat::RGBA8 ? "RGBA8" : "RGBA16");
                         });

}  // namespace
}  // namespace velvorin::paint_testing
