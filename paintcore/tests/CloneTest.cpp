// The clone source (its three modes, the getters, the published mapping) and the clone
// method.
#include <atomic>
#include <thread>

#include "paintcore/Clone.h"
#include "paintcore/tests/MethodTestSupport.h"

namespace velvorin::paint_testing {
namespace {

using M = TPaintCoreCloneMode;

// Blue carries the column, green the row.
TColorRGBA8 Coordinates(int32_t X, int32_t Y) {
  return TColorRGBA8{static_cast<uint8_t>(X), static_cast<uint8_t>(Y), 9, 255};
}

class CloneTest : public MethodTest {
 protected:
  TPaintCorePaintSettings CloneSettings(TPaintCoreCategory Category = 0, uint16_t Size = 20) {
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Clone, Category, Size);
    s.CloneDocument = Source.get();
    s.CloneSource = TPoint{0, 0};
    s.CloneDestination = TPoint{0, 0};
    s.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
    return s;
  }
  // The source column a getter answers for buffer position (X, 5), or -1 for False.
  int32_t ColumnRGB(int32_t X) {
    TColorRGB16 c{1, 1, 1};
    if (!Engine->Clone().GetPixelRGB(X, 5, c)) return -1;
    return Channel16To8(c.B);
  }
  // An opaque source whose tiles have all been taken away.
  void NewTilelessSource() {
    TTesselTileManager* tiles =
        NewSource(TTesselColorFormat::RGBA8, 160, 100, Checkerboard())->Layer()->Active()->Pixel()->TileManager();
    for (int32_t n = 0; n < tiles->NrTiles(); ++n) tiles->DetachTile(n);
  }
  int32_t ColumnRGBA(int32_t X) {
    TColorRGBA16 c{1, 1, 1, 1};
    if (!Engine->Clone().GetPixelRGBA(X, 5, c)) return -1;
    return Channel16To8(c.B);
  }
};

// A 100-pixel-wide source: the edge mode repeats the edge pixel, the repeat mode tiles
// with a period of 99 (the last column is never read), the area mode answers False.
TEST_F(CloneTest, TheThreeModesMapPositionsOntoTheSource) {
  struct TCase {
    M Mode;
    int32_t X, Expected;
  };
  const TCase cases[] = {
      {M::SourceAreaOnly, -3, -1},      {M::SourceAreaOnly, 0, 0},        {M::SourceAreaOnly, 99, 99},
      {M::SourceAreaOnly, 100, -1},     {M::RepeatEdgePixels, -500, 0},   {M::RepeatEdgePixels, 500, 99},
      {M::RepeatEdgePixels, 42, 42},    {M::RepeatSourcePixels, 99, 0},   {M::RepeatSourcePixels, -1, 98},
      {M::RepeatSourcePixels, 98, 98},  {M::RepeatSourcePixels, 199, 1},  {M::RepeatSourcePixels, -100, 98},
  };
  NewPaintDocument(TTesselColorFormat::RGB16);
  NewSource(TTesselColorFormat::RGB8, 100, 60, Coordinates);
  for (const TCase& c : cases) {
    TPaintCorePaintSettings s = CloneSettings();
    s.BrushSettings.Color_CloneMode = c.Mode;
    s.BrushSettings.Clone_Mode = c.Mode;
    ASSERT_TRUE(Engine->StartPainting(s, Sample(10, 10)));
    EXPECT_EQ(ColumnRGB(c.X), c.Expected) << int(c.Mode) << " " << c.X;
    EXPECT_EQ(ColumnRGBA(c.X), c.Expected) << int(c.Mode) << " " << c.X;
    // The crosshair position is not limited to the source.
    if (c.Mode == M::SourceAreaOnly) EXPECT_EQ(Engine->Clone().TranslateToSource(c.X, 5).X, c.X);
    Engine->StopPainting(Sample(10, 10));
  }
}

// The RGB getter reads with the colour clone mode, the RGBA getter with the method's.
TEST_F(CloneTest, EachGetterHasItsOwnMode) {
  NewPaintDocument(TTesselColorFormat::RGB16);
  NewSource(TTesselColorFormat::RGB8, 100, 60, Coordinates);
  TPaintCorePaintSettings s = CloneSettings();
  s.BrushSettings.Color_CloneMode = M::RepeatEdgePixels;
  s.BrushSettings.Clone_Mode = M::SourceAreaOnly;
  ASSERT_TRUE(Engine->StartPainting(s, Sample(10, 10)));
  EXPECT_EQ(ColumnRGB(150), 99);
  EXPECT_EQ(ColumnRGBA(150), -1);
  EXPECT_EQ(Engine->Clone().TranslateToSource(150, 5).X, 99);
  Engine->StopPainting(Sample(10, 10));
  EXPECT_EQ(Engine->Clone().TranslateToSource(150, 5), (TPoint{TPaintCoreClone::NotSet, TPaintCoreClone::NotSet}));
}

TEST_F(CloneTest, GettersRaiseUntilASourceIsSetUp) {
  TPaintCoreClone clone;
  TColorRGB16 rgb{};
  TColorRGBA16 rgba{};
  EXPECT_THROW(
      try { clone.GetPixelRGB(0, 0, rgb); } catch (const EPaintCoreInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "No RGB pixel getter specified");
        throw;
      },
      EPaintCoreInvalidOperation);
  EXPECT_THROW(
      try { clone.GetPixelRGBA(0, 0, rgba); } catch (const EPaintCoreInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "No RGBA pixel getter specified");
        throw;
      },
      EPaintCoreInvalidOperation);
  EXPECT_EQ(clone.TranslateToSource(1, 1).X, TPaintCoreClone::NotSet);
}

// Offsets of both layers and of source and destination add up; an unset destination
// comes from the start point where the source names an offset, else 0.
TEST_F(CloneTest, TheDestinationFollowsTheStartPointOnlyWhereTheSourceIsSet) {
  struct TCase {
    TPoint Source;
    TPoint Expected;
  };
  for (const TCase c : {TCase{{0, 0}, {0, 0}}, TCase{{40, 0}, {30 - 80, 0}}, TCase{{0, 7}, {0, 20 - 50}},
                        TCase{{5, 5}, {-50, -30}}}) {
    NewPaintDocument(TTesselColorFormat::RGBA8);
    NewSource(TTesselColorFormat::RGBA8, 100, 60, Coordinates);
    TPaintCorePaintSettings s = CloneSettings();
    s.CloneSource = c.Source;
    s.CloneDestination = TPoint{TPaintCoreClone::NotSet, TPaintCoreClone::NotSet};
    ASSERT_TRUE(Engine->StartPainting(s, Sample(30, 20)));
    EXPECT_EQ(Engine->PaintData().Settings().CloneDestination, c.Expected) << c.Source.X << "," << c.Source.Y;
    EXPECT_EQ(Engine->Clone().TranslateToSource(3, 4),
              (TPoint{3 + c.Source.X - c.Expected.X, 4 + c.Source.Y - c.Expected.Y}));
    Engine->StopPainting(Sample(30, 20));
  }
}

TEST_F(CloneTest, LayerOffsetsShiftTheMapping) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  Doc->Layer()->Active()->SetLocation(TFloatRect{7, 2, 167, 102});
  NewSource(TTesselColorFormat::RGBA8, 100, 60, Coordinates);
  Source->Layer()->Active()->SetLocation(TFloatRect{-4, 1, 96, 61});
  TPaintCorePaintSettings s = CloneSettings();
  s.Options.Exclude(TPaintCorePaintSettingsOption::ExpandLayer);
  s.CloneSource = TPoint{20, 10};
  s.CloneDestination = TPoint{5, 6};
  ASSERT_TRUE(Engine->StartPainting(s, Sample(30, 20)));
  EXPECT_EQ(Engine->Clone().DestinationOffset(), (TPoint{7, 2}));
  EXPECT_EQ(Engine->Clone().SourceOffset(), (TPoint{-4, 1}));
  EXPECT_EQ(Engine->Clone().TranslateToSource(0, 0), (TPoint{7 + 20 - 5 + 4, 2 + 10 - 6 - 1}));
  Engine->StopPainting(Sample(30, 20));
}

// A flat clone at full opacity copies the source exactly, displaced by source minus
// destination.
TEST_F(CloneTest, FlatCloneCopiesTheSourceOnEveryFormat) {
  for (const TTesselColorFormat f :
       {TTesselColorFormat::RGB8, TTesselColorFormat::RGBA8, TTesselColorFormat::RGB16, TTesselColorFormat::RGBA16}) {
    TPixelLayer* layer = NewPatternDocument(f, Checkerboard());
    NewSource(TTesselColorFormat::RGBA8, 160, 100, Coordinates);
    TPaintCorePaintSettings s = CloneSettings();
    s.CloneSource = TPoint{12, 4};
    s.CloneDestination = TPoint{2, 1};
    ASSERT_TRUE(Stroke(s, {Sample(40, 50), Sample(100, 50)}));
    for (const int32_t x : {45, 70, 95}) {
      const TColorRGBA8 expected = Coordinates(x + 10, 50 + 3);
      uint8_t got[2];
      if (Is16BitFormat(f)) {
        const auto p = PixelAt<TColorRGBA16>(layer->Pixel(), x, 50);
        got[0] = Channel16To8(p.B), got[1] = Channel16To8(p.G);
      } else {
        const auto p = PixelAt<TColorRGBA8>(layer->Pixel(), x, 50);
        got[0] = p.B, got[1] = p.G;
      }
      EXPECT_EQ(got[0], expected.B) << int(f) << " " << x;
      EXPECT_EQ(got[1], expected.G) << int(f) << " " << x;
    }
  }
}

// A source one pixel wide has no repeat period; cloning from it must not divide by zero.
TEST_F(CloneTest, RepeatingASourceOnePixelWideOrHighPaintsItsFirstPixel) {
  for (const TSize size : {TSize{1, 40}, TSize{40, 1}, TSize{1, 1}}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB8);
    NewSource(TTesselColorFormat::RGB8, size.Width, size.Height, Coordinates);
    TPaintCorePaintSettings s = CloneSettings();
    s.BrushSettings.Color_CloneMode = M::RepeatSourcePixels;
    ASSERT_TRUE(Stroke(s, {Sample(40, 50), Sample(100, 50)}));
    EXPECT_TRUE(Errors.empty());
    // The other direction still repeats with its period.
    const TColorRGB8 p = PixelAt<TColorRGB8>(layer->Pixel(), 70, 50);
    EXPECT_EQ(p.B, size.Width > 1 ? 70 % (size.Width - 1) : 0) << size.Width << "x" << size.Height;
    EXPECT_EQ(p.G, size.Height > 1 ? 50 % (size.Height - 1) : 0) << size.Width << "x" << size.Height;
  }
}

// On a layer without alpha the source is composited over the pixel: transparent source
// pixels leave it alone; a source area without any tile reads as black there and as
// transparent paint on a layer with alpha.
TEST_F(CloneTest, TransparentAndMissingSourcePixels) {
  TPixelLayer* rgb = NewPatternDocument(TTesselColorFormat::RGB8, Checkerboard());
  const std::vector<uint8_t> before = Bytes(rgb->Pixel());
  NewSource(TTesselColorFormat::RGBA8, 160, 100, [](int32_t, int32_t) { return TColorRGBA8{1, 2, 3, 0}; });
  ASSERT_TRUE(Stroke(CloneSettings(), {Sample(40, 50), Sample(100, 50)}));
  EXPECT_EQ(Bytes(rgb->Pixel()), before);

  rgb = NewPatternDocument(TTesselColorFormat::RGB8, Checkerboard());
  NewTilelessSource();
  ASSERT_TRUE(Stroke(CloneSettings(), {Sample(40, 50), Sample(100, 50)}));
  const TColorRGB8 black = PixelAt<TColorRGB8>(rgb->Pixel(), 70, 50);
  EXPECT_EQ(black.B + black.G + black.R, 0);

  // On a layer with alpha the missing source is transparent paint: nothing shows.
  TPixelLayer* rgba = NewPatternDocument(TTesselColorFormat::RGBA8, Checkerboard());
  const std::vector<uint8_t> opaque = Bytes(rgba->Pixel());
  NewTilelessSource();
  ASSERT_TRUE(Stroke(CloneSettings(), {Sample(40, 50), Sample(100, 50)}));
  EXPECT_EQ(Bytes(rgba->Pixel()), opaque);
}

// Clone colouring with another method reads the same source: a cover stroke takes its
// colour from there.
TEST_F(CloneTest, CloneColouringPreparesTheSourceForOtherMethods) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
  NewSource(TTesselColorFormat::RGB16, 160, 100, [](int32_t, int32_t) { return TColorRGBA8{10, 20, 30, 255}; });
  TPaintCorePaintSettings s = CloneSettings();
  s.BrushSettings.General_BrushMethod = PaintCoreMethodID::Cover;
  s.BrushSettings.Color_Clone = 1;
  s.BrushSettings.Color_CloneMethod = TPaintCoreCloneColorMethod::ColorsOnly;
  ASSERT_TRUE(Engine->StartPainting(s, Sample(40, 50)));
  EXPECT_EQ(Engine->Clone().TranslateToSource(3, 4), (TPoint{3, 4}));
  ASSERT_TRUE(Engine->PaintTo(Sample(100, 50)));
  ASSERT_TRUE(Engine->StopPainting(Sample(100, 50)));
  EXPECT_EQ(PixelAt<TColorRGB16>(layer->Pixel(), 70, 50).R, Channel8To16Table[30]);
}

TEST_F(CloneTest, CloneColouringWithoutASourceIsRefused) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB8);
  const std::vector<uint8_t> before = Bytes(layer->Pixel());
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 1);
  s.BrushSettings.Color_Clone = 1;
  EXPECT_FALSE(Stroke(s, {Sample(40, 50), Sample(100, 50)}));
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors.front(), "No clone source is set");
  EXPECT_FALSE(Engine->IsPainting());
  EXPECT_EQ(Bytes(layer->Pixel()), before);
}

TEST_F(CloneTest, UnsupportedTargetsNameTheirKernelFamily) {
  NewPaintDocument(TTesselColorFormat::RGBA16);
  Doc->Layer()->NewPixel("Grey", 160, 100, TTesselColorFormat::Gray16, Transparent, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  NewSource(TTesselColorFormat::RGBA16, 160, 100, Checkerboard());
  ASSERT_TRUE(Engine->StartPainting(CloneSettings(1), Sample(50, 50)));
  EXPECT_FALSE(Engine->PaintTo(Sample(60, 50)));
  Engine->StopPainting(Sample(60, 50));
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors.front(), "Unsupported CloneBlendEx: 5");
}

// The tools translate crosshair positions on their own thread while strokes start and
// stop with other offsets. Each answer must come from one stroke's mapping, never a mix
// of two (the test is also run under ThreadSanitizer).
TEST_F(CloneTest, TranslationFromAnotherThreadSeesWholeMappings) {
  NewPaintDocument(TTesselColorFormat::RGBA8, 64, 48);
  NewSource(TTesselColorFormat::RGBA8, 64, 48, Checkerboard());
  std::atomic<bool> running{true};
  std::atomic<int> torn{0}, seen{0};
  std::thread tool([&] {
    while (running) {
      const TPoint p = Engine->Clone().TranslateToSource(0, 0);
      if (p.X == TPaintCoreClone::NotSet) continue;
      ++seen;
      // Stroke k maps (0, 0) to (7k, -7k).
      if (p.X % 7 != 0 || p.Y != -p.X) ++torn;
    }
  });
  // Strokes until the tool has looked at enough of them (bounded, whatever the timing).
  for (int k = 1; k <= 20000 && (k <= 300 || seen < 2000); ++k) {
    TPaintCorePaintSettings s = CloneSettings(1, 4);
    // Unlimited, so the answer is the plain sum of the offsets.
    s.BrushSettings.Color_CloneMode = M::SourceAreaOnly;
    s.CloneSource = TPoint{7 * k, 0};
    s.CloneDestination = TPoint{0, 7 * k};
    ASSERT_TRUE(Engine->StartPainting(s, Sample(5, 5)));
    Engine->PaintTo(Sample(6, 5));
    Engine->StopPainting(Sample(6, 5));
  }
  running = false;
  tool.join();
  EXPECT_GT(seen.load(), 0);
  EXPECT_EQ(torn.load(), 0) << "of " << seen.load();
}

}  // namespace
}  // namespace velvorin::paint_testing
