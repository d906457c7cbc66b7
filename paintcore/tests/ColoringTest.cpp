// The coloring method: the flood fill that finds the region around the dab centre, and
// strokes that colour line drawings.
#include <algorithm>
#include <string>

#include "paintcore/brushmethod/Coloring.h"
#include "paintcore/tests/MethodTestSupport.h"

namespace velvorin::paint_testing {
namespace {

// Rows of '.' (white), '#' (black), 'n' (near black 1, 1, 1), 't' (transparent black)
// and 'o' (opaque black) as RGBA8 pixels; one string per row.
TPaintCoreBuffer Picture(const std::vector<std::string>& Rows) {
  const int32_t w = int32_t(Rows[0].size()), h = int32_t(Rows.size());
  TPaintCoreBuffer b = CreatePaintCoreBuffer(w, h, TTesselColorFormat::RGBA8);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      TColorRGBA8 c{255, 255, 255, 255};
      switch (Rows[size_t(y)][size_t(x)]) {
        case '#': case 'o': c = TColorRGBA8{0, 0, 0, 255}; break;
        case 'n': c = TColorRGBA8{1, 1, 1, 255}; break;
        case 't': c = TColorRGBA8{0, 0, 0, 0}; break;
        default: break;
      }
      std::memcpy(b.Row(y) + x * 4, &c, 4);
    }
  return b;
}

// The fill as rows of '1' (reached) and '0'.
std::vector<std::string> FillOf(const std::vector<std::string>& Rows, int32_t MaskWidth, int32_t MaskHeight,
                                uint16_t Tolerance = 50) {
  TPaintCoreBuffer pixels = Picture(Rows);
  const TPaintCoreBufferHolder pixelsHolder(pixels);
  TPaintCoreBuffer mask;
  mask.Width = MaskWidth;
  mask.Height = MaskHeight;
  TPaintCoreBuffer fill = TPaintCoreBrushMethodColoring::BuildFillMask(
      TRect{0, 0, pixels.Width, pixels.Height}, TPoint{0, 0}, mask, pixels, Tolerance, TColorRGB8{0, 0, 0});
  const TPaintCoreBufferHolder fillHolder(fill);
  std::vector<std::string> result;
  for (int32_t y = 0; y < fill.Height; ++y) {
    std::string row;
    for (int32_t x = 0; x < fill.Width; ++x) row += fill.Row(y)[x] ? '1' : '0';
    result.push_back(row);
  }
  return result;
}

TEST(ColoringFillTest, TheFillStopsAtBorderPixels) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Picture;
    int32_t MaskWidth, MaskHeight;
    std::vector<std::string> Expected;
  };
  const TCase cases[] = {
      // A centre on the line fills both sides the centre's neighbours touch.
      {"centre on a line", {"..#..", "..#..", "..#.."}, 5, 3, {"11011", "11011", "11011"}},
      // Enclosed centre: nothing, not even the centre.
      {"enclosed centre", {".....", "..#..", ".#.#.", "..#..", "....."}, 5, 5,
       {"00000", "00000", "00000", "00000", "00000"}},
      // The seed is the mask's centre; a region beyond a wall inside the bounds stays.
      {"wall", {"...#.", "...#.", "...#."}, 3, 3, {"11100", "11100", "11100"}},
      // Transparent black is far from opaque black; opaque black is the border.
      {"alpha", {"..o..", "ttott", "..o.."}, 3, 3, {"11000", "11000", "11000"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(FillOf(c.Picture, c.MaskWidth, c.MaskHeight), c.Expected) << c.Name;
}

TEST(ColoringFillTest, ToleranceIsASquaredColourDistance) {
  // Near black lies at distance 3 from black: it stops the fill from tolerance 3 on.
  EXPECT_EQ(FillOf({"..n.."}, 5, 1, 0), (std::vector<std::string>{"11111"}));
  EXPECT_EQ(FillOf({"..n.."}, 5, 1, 2), (std::vector<std::string>{"11111"}));
  EXPECT_EQ(FillOf({"..n.."}, 5, 1, 3), (std::vector<std::string>{"11011"}));
  // Tolerance 0: only exact, opaque border pixels stop it.
  EXPECT_EQ(FillOf({".....", "##.##", "....."}, 5, 1, 0), (std::vector<std::string>{"11111", "00100", "11111"}));
}

class ColoringTest : public MethodTest {
 protected:
  // White with a black vertical line three pixels wide at columns 79..81.
  TPixelLayer* LineDrawing(TTesselColorFormat Format, int32_t Width = 160, int32_t Height = 100) {
    return NewPatternDocument(
        Format,
        [](int32_t X, int32_t) {
          return X >= 79 && X <= 81 ? TColorRGBA8{0, 0, 0, 255} : TColorRGBA8{255, 255, 255, 255};
        },
        Width, Height);
  }
  TPaintCorePaintSettings Coloring(TPaintCoreCategory Category, uint16_t Size, uint8_t Opacity = 100) {
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Coloring, Category, Size);
    s.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
    s.BrushSettings.Opacity_Opacity = Opacity;
    return s;
  }
};

// Full opacity lays the stroke colour itself, only on the dab centre's side of the line.
TEST_F(ColoringTest, ColoursTheCentresSideOfTheLineOnEveryFormat) {
  for (const TTesselColorFormat f :
       {TTesselColorFormat::RGB8, TTesselColorFormat::RGBA8, TTesselColorFormat::RGB16, TTesselColorFormat::RGBA16}) {
    TPixelLayer* layer = LineDrawing(f);
    ASSERT_TRUE(Stroke(Coloring(0, 40), {DabAt(72, 50), DabAt(72, 50)}));
    const auto channels = [&](int32_t X) {
      if (Is16BitFormat(f)) {
        const auto p = PixelAt<TColorRGBA16>(layer->Pixel(), X, 50);
        return std::vector<int>{Channel16To8(p.B), Channel16To8(p.G), Channel16To8(p.R)};
      }
      const auto p = PixelAt<TColorRGBA8>(layer->Pixel(), X, 50);
      return std::vector<int>{p.B, p.G, p.R};
    };
    EXPECT_EQ(channels(72), (std::vector<int>{40, 80, 200})) << int(f);
    EXPECT_EQ(channels(78), (std::vector<int>{40, 80, 200})) << int(f);
    EXPECT_EQ(channels(80), (std::vector<int>{0, 0, 0})) << int(f);
    EXPECT_EQ(channels(83), (std::vector<int>{255, 255, 255})) << int(f);
  }
}

// The target is the mix of the pre-stroke pixel and the stroke colour: more dabs do not
// go beyond it.
TEST_F(ColoringTest, RepeatedDabsConvergeToTheMix) {
  for (const int dabs : {1, 2, 6}) {
    TPixelLayer* layer = LineDrawing(TTesselColorFormat::RGB16);
    TPaintCorePaintSettings s = Coloring(1, 30, 50);
    s.ForegroundColor = TColorRGB8{0, 0, 0};
    ASSERT_TRUE(Stroke(s, std::vector<TPaintCorePaintInput>(size_t(dabs) + 1, DabAt(60, 50))));
    EXPECT_EQ(PixelAt<TColorRGB16>(layer->Pixel(), 60, 50).G, 16384) << dabs;
  }
}

// The Background border colour is the stroke's own background colour, not the one of
// the stroke before.
TEST_F(ColoringTest, TheBackgroundBorderIsTheStrokesOwn) {
  TPixelLayer* layer = NewPatternDocument(TTesselColorFormat::RGB8, [](int32_t X, int32_t) {
    return X == 80 ? TColorRGBA8{0, 200, 0, 255} : TColorRGBA8{255, 255, 255, 255};
  });
  TPaintCorePaintSettings s = Coloring(0, 40);
  s.BrushSettings.Coloring_BorderColor = TPaintCoreColoringBorderColor::Background;
  s.BackgroundColor = TColorRGB8{0, 0, 200};
  ASSERT_TRUE(Stroke(s, {DabAt(20, 20), DabAt(20, 20)}));
  s.BackgroundColor = TColorRGB8{0, 200, 0};
  ASSERT_TRUE(Stroke(s, {DabAt(75, 50), DabAt(75, 50)}));
  EXPECT_EQ(PixelAt<TColorRGB8>(layer->Pixel(), 75, 50).R, 200);
  EXPECT_EQ(PixelAt<TColorRGB8>(layer->Pixel(), 80, 50).G, 200);
  EXPECT_EQ(PixelAt<TColorRGB8>(layer->Pixel(), 85, 50).R, 255);
}

TEST(ColoringBorderTest, BorderColoursByName) {
  const TColorRGB16 background{Channel8To16Table[10], Channel8To16Table[20], Channel8To16Table[30]};
  using B = TPaintCoreColoringBorderColor;
  EXPECT_EQ(TPaintCoreBrushMethodColoring::GetBorderColor(B::Black, background).R, 0);
  EXPECT_EQ(TPaintCoreBrushMethodColoring::GetBorderColor(B::Gray, background).G, 127);
  const TColorRGB8 b = TPaintCoreBrushMethodColoring::GetBorderColor(B::Background, background);
  EXPECT_EQ(b.B, 10);
  EXPECT_EQ(b.G, 20);
  EXPECT_EQ(b.R, 30);
  EXPECT_EQ(TPaintCoreBrushMethodColoring::GetBorderColor(static_cast<B>(9), background).B, 0);
}

// A fill whose frontier runs to about 4000 points at once: the queue grows with it and
// every pixel is reached.
TEST(ColoringFillTest, TheQueueHoldsAnyFrontier) {
  TPaintCoreBuffer pixels = CreatePaintCoreBuffer(2000, 2000, TTesselColorFormat::RGB8);
  const TPaintCoreBufferHolder pixelsHolder(pixels);
  std::memset(pixels.Data, 255, size_t(PaintCoreBufferSize(pixels)));
  TPaintCoreBuffer mask;
  mask.Width = mask.Height = 2000;
  TPaintCoreBuffer fill = TPaintCoreBrushMethodColoring::BuildFillMask(TRect{0, 0, 2000, 2000}, TPoint{0, 0}, mask,
                                                                      pixels, 50, TColorRGB8{0, 0, 0});
  const TPaintCoreBufferHolder fillHolder(fill);
  const auto* reached = static_cast<const uint8_t*>(fill.Data);
  EXPECT_EQ(std::count(reached, reached + 2000 * 2000, 255), 2000 * 2000);
}

// The largest tip: every pixel under it is reached.
TEST_F(ColoringTest, AHugeDabFillsItsWholeRegion) {
  TPixelLayer* layer = NewPatternDocument(TTesselColorFormat::RGB8, [](int32_t, int32_t) {
    return TColorRGBA8{255, 255, 255, 255};
  }, 900, 900);
  ASSERT_TRUE(Stroke(Coloring(0, 999), {DabAt(450, 450), DabAt(450, 450)}));
  const std::vector<uint8_t> after = Bytes(layer->Pixel());
  int64_t missed = 0;
  for (int32_t y = 0; y < 900; ++y)
    for (int32_t x = 0; x < 900; ++x)
      if ((x - 450) * (x - 450) + (y - 450) * (y - 450) < 480 * 480)
        missed += after[(size_t(y) * 900 + x) * 3 + 2] != 200;
  EXPECT_EQ(missed, 0);
}

// Other layouts read as black, which is the border: nothing is filled, nothing raised.
TEST_F(ColoringTest, OtherLayoutsFindOnlyBorder) {
  NewPaintDocument(TTesselColorFormat::RGBA16);
  Doc->Layer()->NewPixel("Grey", 160, 100, TTesselColorFormat::Gray16, Transparent, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  const std::vector<uint8_t> before = Bytes(Doc->Layer()->Active()->Pixel());
  EXPECT_TRUE(Stroke(Coloring(1, 20), {Sample(50, 50), Sample(60, 50)}));
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Bytes(Doc->Layer()->Active()->Pixel()), before);
}

}  // namespace
}  // namespace velvorin::paint_testing
