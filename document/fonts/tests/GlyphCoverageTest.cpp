// Glyphs drawn by the engine through AGG into Gray8 against FreeType's rendering of
// the same unhinted outlines: per-glyph coverage overlap and advance widths.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/fonts/FontCache.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/VectorTextRenderer.h"
#include "document/fonts/tests/FontTestSupport.h"
#include "tessel/Buffer.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// One parameter set: the font file opened by both the engine and FreeType, and the pixel size both
// render at.
struct TCoverageCase {
  std::string File;
  int Pixels;
};

class GlyphCoverageTest : public ::testing::TestWithParam<TCoverageCase> {
 protected:
  // The library and the face are created in SetUp at the parameter's pixel size. They stay open
  // for the whole test, and TearDown releases the face before the library.
  void SetUp() override {
    ASSERT_EQ(FT_Init_FreeType(&Library), 0);
    ASSERT_EQ(FT_New_Face(Library, GetParam().File.c_str(), 0, &Face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(Face, 0, FT_UInt(GetParam().Pixels)), 0);
  }
  void TearDown() override {
    FT_Done_Face(Face);
    FT_Done_FreeType(Library);
  }

  // FreeType's coverage of one glyph with its origin at (OX, OY) of a canvas. At small
  // sizes FreeType flattens curves to about 1/16 pixel, visibly inside the outline, so
  // the reference there is its rendering at Factor times the size, averaged down.
  void FreeTypeCoverage(char16_t Unit, int OX, int OY, int Factor, TTesselBuffer& Canvas) {
    // The size is raised to Pixels x Factor. With Factor 8 at 12 px, FreeType renders at 96 px and
    // each canvas pixel averages an 8 x 8 block of its output.
    ASSERT_EQ(FT_Set_Pixel_Sizes(Face, 0, FT_UInt(GetParam().Pixels * Factor)), 0);
    ASSERT_EQ(FT_Load_Char(Face, Unit, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER), 0);
    const FT_Bitmap& bitmap = Face->glyph->bitmap;
    std::vector<int> sums(size_t(Canvas.Width()) * Canvas.Height(), 0);
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned col = 0; col < bitmap.width; ++col) {
        // Bitmap pixels are placed in the enlarged canvas. For 12 px at factor 8, ox = 10 puts the
        // origin at x = 80, and bitmap_left shifts the glyph's box from there; integer division by
        // Factor then picks the canvas pixel.
        const int x = OX * Factor + Face->glyph->bitmap_left + int(col);
        const int y = OY * Factor - Face->glyph->bitmap_top + int(row);
        // Each rendered pixel must land inside the canvas scaled by Factor. Otherwise the sums
        // index below would fall outside the vector.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < Canvas.Width() * Factor && y < Canvas.Height() * Factor);
        sums[size_t(y / Factor) * size_t(Canvas.Width()) + size_t(x / Factor)] +=
            bitmap.buffer[row * unsigned(bitmap.pitch) + col];
      }
    // Each sum is divided by Factor², rounded to nearest. At factor 8 that is (sum + 32) / 64, and
    // at factor 1 the byte is copied unchanged.
    for (size_t i = 0; i < sums.size(); ++i) Canvas.Bits()[i] = uint8_t((sums[i] + Factor * Factor / 2) / (Factor * Factor));
    // The face goes back to the test's own size, because the advance check after this call loads
    // glyphs from the same face and compares scaled advances at that size.
    ASSERT_EQ(FT_Set_Pixel_Sizes(Face, 0, FT_UInt(GetParam().Pixels)), 0);
  }

  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
};

// Overlap is the sum of per-pixel minima over the sum of maxima. Identical coverage gives 1; a
// pixel lit in only one buffer adds to the denominator alone.
double IntersectionOverUnion(const TTesselBuffer& A, const TTesselBuffer& B) {
  double both = 0, either = 0;
  for (int64_t i = 0; i < A.Size(); ++i) {
    both += std::min(A.Bits()[i], B.Bits()[i]);
    either += std::max(A.Bits()[i], B.Bits()[i]);
  }
  // Two blank buffers, as for a space, count as full agreement instead of dividing zero by zero.
  return either == 0 ? 1.0 : both / either;
}

TEST_P(GlyphCoverageTest, MatchesFreeTypePerGlyph) {
  const int px = GetParam().Pixels;
  auto font = std::make_shared<TFontEngineNativeFont>(Shared(FileBytes(GetParam().File)), 0);
  ASSERT_TRUE(font->IsValid());
  auto cache = std::make_shared<TFontEngineCache>(font, px);
  TVectorTextRenderer renderer(cache);
  // Full white is used so that the Gray8 values compared against FreeType's bytes stand for
  // coverage alone.
  renderer.SetFontColor(TColorRGBA8{255, 255, 255, 255});
  // The canvas is twice the size plus 16 on each side. The origin sits half a size plus 4 in from
  // the left and 1.5 sizes down (18 at 12 px), which leaves room above the baseline for ascenders
  // and below it for descenders.
  const int size = px * 2 + 16;
  const int ox = px / 2 + 4, oy = px + px / 2;
  TTesselBuffer ours, theirs;
  ours.SetSize(size, size, TTesselColorFormat::Gray8);
  theirs.SetSize(size, size, TTesselColorFormat::Gray8);
  const std::u16string text = u"Velvorin The quick brown fox jumps over the lazy dog";
  double worst = 1.0;
  for (char16_t unit : text) {
    // Failures carry the character being checked. Every unit of the text is ASCII, so the
    // narrowing to char keeps it readable.
    SCOPED_TRACE(std::string(1, char(unit)));
    std::fill_n(ours.Bits(), ours.Size(), 0);
    std::fill_n(theirs.Bits(), theirs.Size(), 0);
    renderer.Attach(&ours);
    renderer.RenderText(TFloatPoint{float(ox), float(oy)}, std::u16string(1, unit));
    renderer.Detach();
    // Below 32 px the supersampled reference is used; from 32 px up, FreeType's direct rendering
    // is.
    FreeTypeCoverage(unit, ox, oy, px < 32 ? 8 : 1, theirs);
    const double iou = IntersectionOverUnion(ours, theirs);
    worst = std::min(worst, iou);
    // Each glyph must reach an overlap of at least 0.97.
    EXPECT_GE(iou, 0.97);
    // Unhinted advances: FreeType's 16.16 linear advance and ours in pixels.
    const pGlyphInfo glyph = cache->GetGlyph(unit);
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(FT_Load_Char(Face, unit, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    // The engine's advance in font units, times the cache's scale, must match FreeType's unhinted
    // linear advance, a 16.16 value divided by 65536, to within a thousandth of a pixel.
    EXPECT_NEAR(glyph->Metrics.AdvanceWidth * cache->Scale(), Face->glyph->linearHoriAdvance / 65536.0, 1e-3);
    // With FT_LOAD_NO_SCALE, horiAdvance is in font units, so the raw advances must be equal
    // exactly.
    ASSERT_EQ(FT_Load_Char(Face, unit, FT_LOAD_NO_SCALE), 0);
    EXPECT_EQ(glyph->Metrics.AdvanceWidth, Face->glyph->metrics.horiAdvance);
  }
  // The smallest overlap over all glyphs is reported as a test property, even when every glyph
  // passes.
  RecordProperty("WorstOverlap", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(Faces, GlyphCoverageTest,
                         ::testing::Values(TCoverageCase{DejaVuSans, 12}, TCoverageCase{DejaVuSans, 48},
                                           TCoverageCase{DejaVuSans, 200}, TCoverageCase{LiberationSerif, 12},
                                           TCoverageCase{LiberationSerif, 48}, TCoverageCase{LiberationSerif, 200}),
                         [](const auto& info) {
                           // Cases are named by face family and size, such as DejaVuSans48, taken
                           // from whether the path contains "DejaVu".
                           return std::string(info.param.File.find("DejaVu") != std::string::npos ? "DejaVuSans"
                                                                                                  : "LiberationSerif") +
                                  std::to_string(info.param.Pixels);
                         });

}  // namespace
}  // namespace velvorin
