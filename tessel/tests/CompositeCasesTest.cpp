// Stated compositing results, through the pixel and the line procedure of each cell.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tessel/Composite.h"
#include "tessel/CompositeHelper.h"
#include "tessel/CompositeGray16.h"
#include "tessel/CompositeGray8.h"
#include "tessel/CompositeRGB16.h"
#include "tessel/CompositeRGB8.h"
#include "tessel/CompositeRGBA16.h"
#include "tessel/CompositeRGBA8.h"
#include "tessel/tests/PixelTestSupport.h"

namespace velvorin {
namespace {

using namespace testing_pixels;

// One stated compositing result: the source and target formats, the mode, the opacity, and one
// source, destination and expected pixel. Full opacity is 255 for 8-bit sources and 32768 for
// 16-bit ones. A case with Pixel or Line set to false is checked through the other procedure only;
// for RGBA8 Multiply onto RGB8, for example, the line procedure writes 64 while the pixel
// procedure leaves the destination as it was.
struct TCase {
  const char* Name;
  F Source, Target;
  M Mode;
  // Kept as an int and cast to uint16_t at the call.
  int Opacity;
  TPx Src, Dst, Expected;
  bool Pixel = true, Line = true;  // which procedures the case holds for
};

// Pixels in memory order B, G, R, A; a grey pixel in the first place.
const TCase Cases[] = {
    // RGBA8 sources
    {"TransparentSourceChangesNothing", F::RGBA8, F::RGBA8, M::Multiply, 255, {{9, 9, 9, 0}}, {{1, 2, 3, 0}}, {{1, 2, 3, 0}}},
    {"BlendOntoTransparent", F::RGBA8, F::RGBA8, M::Blend, 128, {{5, 6, 7, 200}}, {{1, 2, 3, 0}}, {{5, 6, 7, 100}}},
    {"BlendOpaqueCopies", F::RGBA8, F::RGBA8, M::Blend, 255, {{10, 20, 30, 255}}, {{100, 100, 100, 7}}, {{10, 20, 30, 255}}},
    {"BlendAtOpacity254", F::RGBA8, F::RGBA8, M::Blend, 254, {{10, 20, 30, 255}}, {{100, 100, 100, 255}}, {{11, 20, 30, 255}}},
    {"BlendHalfOverHalf", F::RGBA8, F::RGBA8, M::Blend, 255, {{10, 20, 30, 128}}, {{100, 100, 100, 128}}, {{40, 46, 53, 192}}},
    {"SeparableWeighs254", F::RGBA8, F::RGBA8, M::Difference, 255, {{255, 255, 255, 255}}, {{0, 0, 0, 255}}, {{253, 253, 253, 255}}},
    {"SeparableOntoRGB8Replaces", F::RGBA8, F::RGB8, M::Difference, 255, {{255, 255, 255, 255}}, {{0, 0, 0}}, {{255, 255, 255}}, false, true},
    // The spread Max - Min is not stored as a float: a float spread puts these one off.
    {"ColorSpreadInDouble", F::RGBA8, F::RGBA8, M::Color, 255, {{65, 3, 3, 255}}, {{85, 85, 85, 255}}, {{162, 8, 8, 255}}},
    {"ColorSpreadInDoubleBright", F::RGBA8, F::RGBA8, M::Color, 255, {{235, 231, 1, 255}}, {{59, 59, 59, 255}}, {{118, 116, 0, 255}}},
    {"HSLReplacesCompletely", F::RGBA8, F::RGBA8, M::Luminance, 255, {{255, 255, 255, 255}}, {{0, 0, 0, 255}}, {{255, 255, 255, 255}}},
    {"RawGrayOfTransparent", F::RGBA8, F::Gray8, M::Raw, 255, {{30, 60, 91, 0}}, {{7}}, {{0}}},
    {"RawGrayOfAlmostTransparent", F::RGBA8, F::Gray8, M::Raw, 255, {{30, 60, 91, 1}}, {{7}}, {{60}}},
    {"PreMultipliedOntoBlack", F::RGBA8, F::RGBA8, M::BlendPreMult, 255, {{64, 64, 64, 128}}, {{0, 0, 0, 255}}, {{63, 63, 63, 255}}},
    {"MultiplyOntoRGB8LineOnly", F::RGBA8, F::RGB8, M::Multiply, 255, {{128, 128, 128, 255}}, {{128, 128, 128}}, {{64, 64, 64}}, false, true},
    {"MultiplyOntoRGB8NoPixelProc", F::RGBA8, F::RGB8, M::Multiply, 255, {{128, 128, 128, 255}}, {{128, 128, 128}}, {{128, 128, 128}}, true, false},
    {"BlendOntoRGBA16WritesFullAlpha", F::RGBA8, F::RGBA16, M::Blend, 255, {{255, 128, 0, 255}}, {{1, 1, 1, 1}}, {{32768, 16448, 0, 32768}}},
    {"MultiplyOntoRGB16HasNoCell", F::RGBA8, F::RGB16, M::Multiply, 255, {{1, 2, 3, 255}}, {{9, 9, 9}}, {{9, 9, 9}}},
    // Grey and RGB sources
    {"RGB8ToGrayRaw", F::RGB8, F::Gray8, M::Raw, 255, {{10, 20, 31}}, {{0}}, {{20}}},
    {"RGB16ToGrayRaw", F::RGB16, F::Gray8, M::Raw, 32768, {{32768, 32768, 32767}}, {{0}}, {{255}}},
    {"GrayOntoTransparent", F::Gray8, F::RGBA8, M::Blend, 100, {{77}}, {{1, 2, 3, 0}}, {{77, 77, 77, 100}}},
    {"GrayAtZeroOntoTransparent", F::Gray8, F::RGBA8, M::Blend, 0, {{77}}, {{1, 2, 3, 0}}, {{77, 77, 77, 0}}},
    {"GrayAtZeroOntoCovered", F::Gray8, F::RGBA8, M::Blend, 0, {{77}}, {{1, 2, 3, 200}}, {{1, 2, 3, 200}}},
    {"Gray16FullOntoTransparent", F::Gray16, F::RGBA8, M::Blend, 32768, {{16384}}, {{1, 2, 3, 0}}, {{128, 128, 128, 255}}},
    {"Gray16HalfOntoOpaque", F::Gray16, F::RGBA8, M::Blend, 16384, {{16384}}, {{10, 20, 30, 255}}, {{69, 74, 79, 255}}},
    {"RGB8HalfOverHalf", F::RGB8, F::RGBA8, M::Blend, 128, {{10, 20, 30}}, {{200, 200, 200, 128}}, {{73, 80, 87, 192}}},
    {"RGB16HalfOverHalf", F::RGB16, F::RGBA16, M::Blend, 16384, {{1000, 2000, 3000}}, {{30000, 30000, 30000, 16384}}, {{10666, 11333, 12000, 24576}}},
    {"Gray16OntoRGB8HasNoCell", F::Gray16, F::RGB8, M::Raw, 32768, {{100}}, {{1, 2, 3}}, {{1, 2, 3}}},
    {"RGB8MultiplyHasNoCell", F::RGB8, F::RGB8, M::Multiply, 255, {{100, 100, 100}}, {{1, 2, 3}}, {{1, 2, 3}}},
    {"RawOpaqueSetsFullAlpha", F::RGB8, F::RGBA16, M::Raw, 0, {{255, 0, 128}}, {{1, 2, 3, 4}}, {{32768, 0, 16448, 32768}}},
    // RGBA16 sources
    {"RGBA16HalfOverHalf", F::RGBA16, F::RGBA16, M::Blend, 32768, {{10000, 20000, 30000, 16384}}, {{32768, 32768, 32768, 16384}}, {{17589, 24256, 30922, 24576}}},
    {"RGBA16OntoTransparent", F::RGBA16, F::RGBA16, M::Blend, 16384, {{1, 2, 3, 20000}}, {{9, 9, 9, 0}}, {{1, 2, 3, 10000}}},
    {"RGBA16OntoRGB16", F::RGBA16, F::RGB16, M::Blend, 32768, {{10000, 20000, 30000, 16384}}, {{32768, 0, 100}}, {{21384, 10000, 15050}}},
    {"RGBA16DifferenceFullWeight", F::RGBA16, F::RGBA16, M::Difference, 32768, {{32768, 32768, 32768, 32768}}, {{0, 0, 0, 32768}}, {{32768, 32768, 32768, 32768}}},
    {"RGBA16DifferenceOntoRGBA8", F::RGBA16, F::RGBA8, M::Difference, 32768, {{32768, 32768, 32768, 32768}}, {{0, 0, 0, 255}}, {{253, 253, 253, 255}}},
    {"RGBA16Multiply", F::RGBA16, F::RGBA16, M::Multiply, 32768, {{16384, 16384, 16384, 32768}}, {{32768, 16384, 0, 32768}}, {{16384, 8192, 0, 32768}}},
    {"RGBA16HalfOpacityOntoRGBA8", F::RGBA16, F::RGBA8, M::Blend, 16384, {{32768, 32768, 32768, 32768}}, {{0, 0, 0, 255}}, {{126, 126, 126, 255}}},
    {"RGBA16RawNarrows", F::RGBA16, F::RGBA8, M::Raw, 0, {{32768, 16384, 0, 32768}}, {{1, 1, 1, 1}}, {{255, 128, 0, 255}}},
    {"RGBA16RawGreyWithTinyAlpha", F::RGBA16, F::Gray8, M::Raw, 32768, {{8283, 14968, 31411, 1}}, {{0}}, {{142}}},
    {"RGBA16TransparentRawCopies", F::RGBA16, F::RGBA16, M::Raw, 32768, {{1, 2, 3, 0}}, {{9, 9, 9, 9}}, {{1, 2, 3, 0}}},
    {"RGBA16TransparentRawToGray", F::RGBA16, F::Gray8, M::Raw, 32768, {{30000, 30000, 30000, 0}}, {{9}}, {{0}}},
    {"RGBA16Alpha64Composites16", F::RGBA16, F::RGBA16, M::Blend, 32768, {{32768, 32768, 32768, 64}}, {{0, 0, 0, 32768}}, {{64, 64, 64, 32768}}},
    {"RGBA16Alpha64Vanishes8", F::RGBA16, F::RGBA8, M::Blend, 32768, {{32768, 32768, 32768, 64}}, {{0, 0, 0, 255}}, {{0, 0, 0, 255}}},
    {"RGBA16Alpha64VanishesGray", F::RGBA16, F::Gray8, M::Blend, 32768, {{32768, 32768, 32768, 64}}, {{0}}, {{0}}},
    {"RGBA16RawOntoRGB8HasNoCell", F::RGBA16, F::RGB8, M::Raw, 32768, {{1, 2, 3, 32768}}, {{9, 9, 9}}, {{9, 9, 9}}},
    {"RGBA16RawOntoRGB16HasNoCell", F::RGBA16, F::RGB16, M::Raw, 32768, {{1, 2, 3, 32768}}, {{9, 9, 9}}, {{9, 9, 9}}},
    {"RGBA16PreMultHasNoCell", F::RGBA16, F::RGBA16, M::BlendPreMult, 32768, {{1, 2, 3, 32768}}, {{9, 9, 9, 9}}, {{9, 9, 9, 9}}},
    {"RGBA16MergeHasNoCell", F::RGBA16, F::RGBA8, M::Merge, 32768, {{1, 2, 3, 32768}}, {{9, 9, 9, 9}}, {{9, 9, 9, 9}}},
    {"CustomHasNoCell", F::RGBA8, F::RGBA8, M::Custom, 255, {{1, 2, 3, 255}}, {{9, 9, 9, 9}}, {{9, 9, 9, 9}}},
};

class CompositeCasesTest : public ::testing::TestWithParam<TCase> {};

// Each case is packed into the byte layout of its formats by Pack, run through the procedures its
// flags allow, and compared as whole buffers. Cases whose names end in HasNoCell expect the
// destination to be left unchanged.
TEST_P(CompositeCasesTest, GivesStatedPixel) {
  const TCase& c = GetParam();
  const auto src = Pack(c.Source, {c.Src});
  const auto expected = Pack(c.Target, {c.Expected});
  if (c.Pixel) {
    auto dst = Pack(c.Target, {c.Dst});
    // No persistent state is passed. The cast to uint16_t holds both the 255 and the 32768 scale.
    CompositePixelProcs(c.Source, c.Target, c.Mode)(src.data(), dst.data(), uint16_t(c.Opacity), nullptr);
    EXPECT_EQ(dst, expected) << "pixel procedure";
  }
  if (c.Line) {
    // Three copies in a run: every one gets the same result.
    const auto src3 = Pack(c.Source, {c.Src, c.Src, c.Src});
    auto dst3 = Pack(c.Target, {c.Dst, c.Dst, c.Dst});
    // A run of three goes through the line procedure's loop. Every output must equal the
    // single-pixel result, so any state carried from one pixel to the next would show.
    CompositeLineProcs(c.Source, c.Target, c.Mode)(src3.data(), dst3.data(), 3, uint16_t(c.Opacity), nullptr);
    EXPECT_EQ(dst3, Pack(c.Target, {c.Expected, c.Expected, c.Expected})) << "line procedure";
  }
}

// The case Name becomes the test name, so names must stay unique and use only the letters, digits
// and underscores gtest accepts.
INSTANTIATE_TEST_SUITE_P(Stated, CompositeCasesTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A zero count must leave the destination as it was for each kind of mode tried: raw copy, blend,
// separable and HSL.
TEST(CompositeDispatchTest, CountZeroDoesNothing) {
  const auto src = Pack(F::RGBA8, {{{1, 2, 3, 255}}});
  auto dst = Pack(F::RGBA8, {{{9, 9, 9, 9}}});
  const auto before = dst;
  for (M mode : {M::Raw, M::Blend, M::Multiply, M::Hue})
    CompositeLineProcs(F::RGBA8, F::RGBA8, mode)(src.data(), dst.data(), 0, 255, nullptr);
  EXPECT_EQ(dst, before);
}

// The dispatch index is (source × 9 + target) × 35 + mode. For RGBA8 onto RGB8 with Multiply that
// is (3 × 9 + 2) × 35 + 2 = 1017, and there are 9 × 9 × 35 = 2835 cells in all. Format 9 or 200,
// mode 35, and an index equal to the cell count all lie past those ranges, and each gives the
// do-nothing procedure.
TEST(CompositeDispatchTest, OutOfRangeIndicesGiveTheDoNothingCell) {
  EXPECT_EQ(CompositePixelProcs(TTesselColorFormat(9), F::RGBA8, M::Blend), &CompositePixelNone);
  EXPECT_EQ(CompositeLineProcs(F::RGBA8, TTesselColorFormat(200), M::Blend), &CompositeLineNone);
  EXPECT_EQ(CompositeLineProcs(F::RGBA8, F::RGBA8, TTesselBlendMode(35)), &CompositeLineNone);
  EXPECT_EQ(CompositePixelProcs[CompositeCellCount], &CompositePixelNone);
  EXPECT_EQ(CompositeIndex(F::RGBA8, F::RGB8, M::Multiply), (3u * 9 + 2) * 35 + 2);
  EXPECT_EQ(CompositeCellCount, 2835u);
}

// The shared tables are a single object. Filling a fresh TCompositeTables by the same registration
// gives arrays equal cell for cell.
TEST(CompositeDispatchTest, TablesAreBuiltOnceAndShared) {
  EXPECT_EQ(&CompositeTables(), &CompositeTables());
  TCompositeTables fresh;
  RegisterCompositeFunctions(fresh);
  EXPECT_EQ(fresh.Pixel, CompositeTables().Pixel);
  EXPECT_EQ(fresh.Line, CompositeTables().Line);
}

// Vector line procedures must give the bits of the pixel procedure, here over opaque
// destinations, which the vector paths take; the HSL modes, with their float conversions,
// are checked on many random colours.
TEST(CompositeDispatchTest, VectorLinesMatchPixelProcedures) {
  // A fixed seed keeps the random colours the same on every run.
  constexpr int count = 20000;
  std::mt19937 rng(99);
  for (F source : {F::RGBA8, F::RGBA16}) {
    for (F target : {F::RGBA8, F::RGBA16}) {
      // Only pairs with the same channel depth are compared. Because of that, the target's full
      // value is also the top of the source scale used below.
      if (Is16(target) != Is16(source)) continue;
      const int full = FullOf(target);
      std::vector<TPx> s(count), d(count);
      for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c) {
          // rng() % (full + 1) spreads the values over 0 to full inclusive.
          s[i].C[c] = int(rng() % (full + 1));
          // The alpha place is set to full, so every destination is opaque.
          d[i].C[c] = c == 3 ? full : int(rng() % (full + 1));
        }
      const auto src = Pack(source, s);
      for (M mode : {M::Blend, M::Color, M::Hue, M::Saturation, M::Luminance})
       for (uint16_t m : {uint16_t(full), uint16_t(full / 2)}) {
        auto viaLine = Pack(target, d), viaPixel = viaLine;
        CompositeLineProcs(source, target, mode)(src.data(), viaLine.data(), count, m, nullptr);
        const auto pixel = CompositePixelProcs(source, target, mode);
        const int sb = BppOf(source), db = BppOf(target);
        // The pixel procedure walks the same buffers one pixel at a time, stepping by each
        // format's bytes per pixel from BppOf.
        for (int i = 0; i < count; ++i) pixel(&src[i * sb], &viaPixel[i * db], m, nullptr);
        EXPECT_EQ(viaLine, viaPixel) << int(source) << " " << int(mode);
      }
    }
  }
}

// Do-nothing procedures used only as markers: a table filled with them shows which cells a
// registration routine replaced.
void SentinelPixel(const void*, void*, uint16_t, TTesselPersistent*) {}
void SentinelLine(const void*, void*, uint32_t, uint16_t, TTesselPersistent*) {}

// Each registration routine writes only cells of its own source format.
TEST(CompositeDispatchTest, RegistrationStaysInItsSourceRow) {
  const std::pair<F, void (*)(TCompositeTables&)> routines[] = {
      {F::Gray8, &RegisterCompositeGray8}, {F::Gray16, &RegisterCompositeGray16},
      {F::RGB8, &RegisterCompositeRGB8},   {F::RGB16, &RegisterCompositeRGB16},
      {F::RGBA8, &RegisterCompositeRGBA8}, {F::RGBA16, &RegisterCompositeRGBA16}};
  for (const auto& [source, routine] : routines) {
    TCompositeTables tables;
    tables.Pixel.fill(&SentinelPixel);
    tables.Line.fill(&SentinelLine);
    routine(tables);
    for (std::size_t i = 0; i < CompositeCellCount; ++i) {
      // The source format is the slowest-changing part of the index, so each source owns a row of
      // format count × mode count cells. Only cells outside that row are checked, so a routine
      // need not fill its whole row.
      const bool own = i / (TesselColorFormatCount * TesselBlendModeCount) == std::size_t(source);
      if (!own) {
        ASSERT_EQ(tables.Pixel[i], &SentinelPixel) << int(source) << " wrote pixel cell " << i;
        ASSERT_EQ(tables.Line[i], &SentinelLine) << int(source) << " wrote line cell " << i;
      }
    }
  }
}

// Opacities and alphas above the channel scale are outside the contract: they must not
// read past a table or divide by zero.
TEST(CompositeDispatchTest, OutOfScaleValuesStaySafe) {
  // Source values above 32768 and opacity 65535 run through every mode onto five targets. Only the
  // two results at the end are checked exactly; the other calls only have to return.
  const auto src8 = Pack(F::RGBA8, {{{200, 100, 50, 255}}});
  const auto src16 = Pack(F::RGBA16, {{{65535, 40000, 32769, 65535}}});
  for (int mi = 0; mi < TesselBlendModeCount; ++mi) {
    for (F target : {F::Gray8, F::RGB8, F::RGBA8, F::RGB16, F::RGBA16}) {
      // Every place starts at 65535, and the buffer is reused by the next call, so the 16-bit
      // source meets whatever the 8-bit call left behind.
      auto dst = Pack(target, {{{65535, 65535, 65535, 65535}}});
      CompositeLineProcs(F::RGBA8, target, M(mi))(src8.data(), dst.data(), 1, 65535, nullptr);
      CompositeLineProcs(F::RGBA16, target, M(mi))(src16.data(), dst.data(), 1, 65535, nullptr);
      // A destination alpha of 40000, above the scale, is tried with the 16-bit source.
      dst = Pack(target, {{{1, 1, 1, 40000}}});
      CompositeLineProcs(F::RGBA16, target, M(mi))(src16.data(), dst.data(), 1, 65535, nullptr);
    }
  }
  auto gray = Pack(F::Gray8, {{{0}}});
  const auto g16 = Pack(F::Gray16, {{{65535}}});
  // Gray16 at 65535, about twice the scale, narrows to 255, the top 8-bit value.
  CompositeLineProcs(F::Gray16, F::Gray8, M::Raw)(g16.data(), gray.data(), 1, 65535, nullptr);
  EXPECT_EQ(gray[0], 255);
  auto rgba8 = Pack(F::RGBA8, {{{0, 0, 0, 255}}});
  // Blended at opacity 65535 onto opaque black, that grey comes out as opaque white, with every
  // channel at 255.
  CompositeLineProcs(F::Gray16, F::RGBA8, M::Blend)(g16.data(), rgba8.data(), 1, 65535, nullptr);
  EXPECT_EQ(rgba8, Pack(F::RGBA8, {{{255, 255, 255, 255}}}));
}

}  // namespace
}  // namespace velvorin
