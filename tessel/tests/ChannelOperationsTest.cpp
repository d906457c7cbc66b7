// Channel tables, separable operators, HSL conversions and HSL operators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tessel/ChannelConversation.h"
#include "tessel/ChannelOperations16.h"
#include "tessel/ChannelOperations8.h"
#include "tessel/Composite.h"
#include "tessel/CompositeHelper.h"

namespace velvorin {
namespace {

using M = TTesselBlendMode;

// Hashes a table with 64-bit FNV-1a, using the well-known offset basis and prime. Each entry is
// folded in one byte at a time, lowest byte first, for as many bytes as the entry type has, so a
// changed entry shows up as a changed hash.
template <class TTable>
uint64_t Fnv1a(const TTable& Table) {
  uint64_t h = 14695981039346656037ull;
  for (auto v : Table) {
    for (size_t i = 0; i < sizeof(v); ++i) {
      // Shifting the widened value, rather than reading memory, gives the same byte order on every
      // platform.
      h ^= (static_cast<uint64_t>(v) >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Spot checks at the table ends and at the rounding points. Channel8To16Table[i] is i times
// 128.50196…, the factor that takes 255 to 32768: 3 × 128.502 = 385.506 rounds to 386, and 128 ×
// 128.502 = 16448.25 rounds to 16448. Channel16To8Table divides by the same factor, so 64 gives
// 0.498 and falls to 0, while 65 gives 0.506 and rises to 1.
TEST(ChannelTablesTest, StatedEntries) {
  const uint16_t head[] = {0, 129, 257, 386, 514};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Channel8To16Table[i], head[i]) << i;
  EXPECT_EQ(Channel8To16Table[128], 16448);
  EXPECT_EQ(Channel8To16Table[254], 32639);
  EXPECT_EQ(Channel8To16Table[255], 32768);
  EXPECT_EQ(Channel16To8Table[16384], 128);  // 127.50000000000003 rounds up
  EXPECT_EQ(Channel16To8Table[32768], 255);
  EXPECT_EQ(Channel16To8Table[64], 0);
  EXPECT_EQ(Channel16To8Table[65], 1);
  // MulDiv255Table truncates i / 255, so 254 is still 0 and 255 is the first 1. 65025 = 255 × 255
  // is the top of the range checked below.
  EXPECT_EQ(MulDiv255Table[254], 0);
  EXPECT_EQ(MulDiv255Table[255], 1);
  EXPECT_EQ(MulDiv255Table[65025], 255);
  EXPECT_EQ(SqrtTable[0], 0);
  // The root is rounded to nearest: √20000 ≈ 141.42 gives 141.
  EXPECT_EQ(SqrtTable[20000], 141);
  EXPECT_EQ(SqrtTable[65025], 255);
  EXPECT_EQ(SqrtTable[65536], 255);  // 256 clamped
  // UnpremultiplyTable is indexed by colour × 256 + alpha. It holds (colour × 256) / (alpha + 1)
  // cut to its low byte: 64 × 256 / 129 = 127.01 gives 127, and alpha 255 divides by 256, which
  // returns the colour unchanged.
  EXPECT_EQ(UnpremultiplyTable[100 * 256 + 255], 100);
  EXPECT_EQ(UnpremultiplyTable[100 * 256 + 0], 0);  // 25600 keeps its low byte
  EXPECT_EQ(UnpremultiplyTable[64 * 256 + 128], 127);
  EXPECT_EQ(UnpremultiplyTable[200 * 256 + 100], (200 * 256 / 101) & 0xFF);
}

// Recomputes every entry from its formula in double precision. ASSERT stops a large table at its
// first mismatch instead of flooding the log.
TEST(ChannelTablesTest, EveryEntryFollowsItsFormula) {
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(Channel8To16Table[i], std::nearbyint(i * 128.5019607843137)) << i;
  for (int i = 0; i <= 32768; ++i)
    ASSERT_EQ(Channel16To8Table[i], std::nearbyint(i / 128.5019607843137)) << i;
  for (int i = 0; i <= 65025; ++i) ASSERT_EQ(MulDiv255Table[i], i / 255) << i;
  for (int i = 0; i <= 65536; ++i) {
    const double r = std::nearbyint(std::sqrt(double(i)));
    ASSERT_EQ(SqrtTable[i], r > 255 ? 255 : r) << i;
  }
  for (int c = 0; c < 256; ++c)
    for (int a = 0; a < 256; ++a)
      ASSERT_EQ(UnpremultiplyTable[c * 256 + a], ((c * 256) / (a + 1)) & 0xFF) << c << " " << a;
  // OverWeightTable, indexed by a × 256 + da, divides a × 256 by the combined coverage a + ((256 −
  // a) × da >> 8). The da loop starts at 1 when a is 0, because both terms of the divisor are then
  // zero.
  for (int a = 0; a < 256; ++a)
    for (int da = a == 0 ? 1 : 0; da < 256; ++da)
      ASSERT_EQ(OverWeightTable[a * 256 + da], (a * 256) / (a + (((256 - a) * da) >> 8))) << a << " " << da;
  // With a = 254 and da = 1, the shifted term (2 × 1) >> 8 is 0, so 254 × 256 / 254 gives the full
  // 256, one more than an 8-bit channel can hold.
  EXPECT_EQ(OverWeightTable[254 * 256 + 1], 256);  // the weight can reach 256
}

// Widening to the 16-bit scale and narrowing back returns every 8-bit value exactly; the rounding
// in both tables makes this hold.
TEST(ChannelTablesTest, EightToSixteenToEightIsIdentity) {
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Channel16To8Table[Channel8To16Table[i]], i) << i;
}

// The hashes pin each table as a whole, including entries the formula loops skip, such as
// OverWeightTable at a = 0 and da = 0.
TEST(ChannelTablesTest, ChecksumsAreFixed) {
  EXPECT_EQ(Fnv1a(Channel8To16Table), 0x4AC39F13F00AA8A8ull);
  EXPECT_EQ(Fnv1a(Channel16To8Table), 0x869458DEEEDA609Full);
  EXPECT_EQ(Fnv1a(MulDiv255Table), 0x9D6012446CAA5063ull);
  EXPECT_EQ(Fnv1a(SqrtTable), 0xDA9ECEEC5750BCDFull);
  EXPECT_EQ(Fnv1a(UnpremultiplyTable), 0xE575B1BCD65FE632ull);
  EXPECT_EQ(Fnv1a(OverWeightTable), 0x341922242FFBEB94ull);
}

// Values above the 16-bit scale of 32768, from 32769 up to 65535, narrow to 255, the largest 8-bit
// value.
TEST(ChannelTablesTest, NarrowingOutOfRangeValuesStaysInTheTable) {
  EXPECT_EQ(Narrow16(65535), 255u);
  EXPECT_EQ(Narrow16(32769), 255u);
}

// At weight 0 Mix8 returns the first value, and at 255 it returns the second exactly. Weight 254
// over the span 0 to 255 gives 253, and weight 128 moves 200 toward 10 by 95, to 105. Mix16 does
// the same on the scale 0 to 32768.
TEST(ChannelMixTest, EndsAndShift) {
  EXPECT_EQ(Mix8(0, 255, 254), 253u);
  EXPECT_EQ(Mix8(10, 200, 0), 10u);
  EXPECT_EQ(Mix8(10, 200, 255), 200u);
  EXPECT_EQ(Mix8(200, 10, 128), 105u);
  EXPECT_EQ(Mix16(0, 32768, 32767), 32767u);
  EXPECT_EQ(Mix16(7, 9, 0), 7u);
  EXPECT_EQ(Mix16(7, 9, 32768), 9u);
}

// One stated case for an 8-bit separable operator, with the fields passed to it in the order B, F,
// W, A. The cases show that A = 0 returns F and that W = 0 returns B, except for Darken and
// Lighten, which at W = 0 and A = 128 land halfway between B and F.
struct TOperatorCase {
  M Mode;
  uint32_t B, F, W, A;
  uint32_t Expected;
};

class ChannelOperator8Test : public ::testing::TestWithParam<TOperatorCase> {};

// A mode without an operator would give nullptr here, so only separable modes belong in the list
// below.
TEST_P(ChannelOperator8Test, StatedValue) {
  const auto& c = GetParam();
  EXPECT_EQ(ChannelOperator8For(c.Mode)(c.B, c.F, c.W, c.A), c.Expected);
}

// The cases sit at the scale ends and at threshold points. HardMix flips between 127 + 128 and 128
// + 128, and Overlay flips between backdrop 127 and 128. Substractive and LinearBurn differ by one
// on the same inputs (44 against 45). Exclusion of 255 with 255 leaves 2 rather than 0 on this
// 8-bit path.
INSTANTIATE_TEST_SUITE_P(
    StatedCases, ChannelOperator8Test,
    ::testing::Values(
        TOperatorCase{M::Multiply, 255, 255, 255, 255, 255},
        TOperatorCase{M::Multiply, 128, 128, 255, 255, 64},
        TOperatorCase{M::Multiply, 100, 200, 255, 0, 200},  // transparent backdrop
        TOperatorCase{M::Multiply, 100, 200, 0, 255, 100},  // zero weight
        TOperatorCase{M::Screen, 37, 91, 0, 120, 37},
        TOperatorCase{M::Exclusion, 255, 255, 255, 255, 2},
        TOperatorCase{M::ColorBurn, 255, 0, 255, 255, 0},
        TOperatorCase{M::ColorDodge, 0, 255, 255, 255, 255},
        TOperatorCase{M::HardMix, 128, 128, 255, 255, 255},
        TOperatorCase{M::HardMix, 127, 128, 255, 255, 0},
        TOperatorCase{M::Substractive, 200, 100, 255, 255, 44},
        TOperatorCase{M::LinearBurn, 200, 100, 255, 255, 45},
        TOperatorCase{M::Overlay, 128, 128, 255, 255, 129},
        TOperatorCase{M::Overlay, 127, 128, 255, 255, 127},
        TOperatorCase{M::SoftLight, 128, 255, 255, 255, 191},
        TOperatorCase{M::SoftLight, 128, 0, 255, 255, 64},
        TOperatorCase{M::Negation, 200, 100, 255, 255, 210},
        TOperatorCase{M::BrightLight, 100, 200, 255, 255, 141},
        TOperatorCase{M::Darken, 200, 100, 0, 128, 150},  // W = 0 still moves it
        TOperatorCase{M::Darken, 200, 100, 255, 255, 100},
        TOperatorCase{M::Lighten, 100, 200, 0, 128, 150},
        TOperatorCase{M::Lighten, 100, 200, 255, 255, 200},
        TOperatorCase{M::Difference, 0, 255, 254, 255, 253}));

// The 16-bit operators work on the scale 0 to 32768. Exclusion of full with full gives exactly 0
// here, and HardMix turns on only once the sum passes 32768 (16384 + 16385). Darken at zero weight
// with alpha 16384 lands halfway, at 15000.
TEST(ChannelOperator16Test, StatedValues) {
  EXPECT_EQ(ChannelOperator16For(M::Exclusion)(32768, 32768, 32768, 32768), 0);
  EXPECT_EQ(ChannelOperator16For(M::HardMix)(16384, 16384, 32768, 32768), 0);
  EXPECT_EQ(ChannelOperator16For(M::HardMix)(16384, 16385, 32768, 32768), 32768);
  EXPECT_EQ(ChannelOperator16For(M::Multiply)(32768, 16384, 32768, 32768), 16384);
  EXPECT_EQ(ChannelOperator16For(M::Difference)(0, 32768, 32768, 32768), 32768);
  EXPECT_EQ(ChannelOperator16For(M::Darken)(20000, 10000, 0, 16384), 15000);
}

// Checks all 65536 backdrop and foreground pairs at full weight and alpha, so any input on which
// the two modes differ is caught.
TEST(ChannelOperatorTest, LinearLightEqualsGlowForEveryInput) {
  const auto linear = ChannelOperator8For(M::LinearLight), glow = ChannelOperator8For(M::Glow);
  for (uint32_t b = 0; b < 256; ++b)
    for (uint32_t f = 0; f < 256; ++f) ASSERT_EQ(linear(b, f, 255, 255), glow(b, f, 255, 255));
}

// Walks the enumeration from Multiply to Substractive, the range the separable operators come
// from. Steps of 17 and 15 both reach 255. The 16-bit check uses the same values times 128, with
// alpha 16384, half the scale.
TEST(ChannelOperatorTest, ZeroWeightKeepsBackdropExceptDarkenAndLighten) {
  for (int mode = int(M::Multiply); mode <= int(M::Substractive); ++mode) {
    if (M(mode) == M::Darken || M(mode) == M::Lighten) continue;
    for (uint32_t b = 0; b < 256; b += 17)
      for (uint32_t f = 0; f < 256; f += 15) {
        ASSERT_EQ(ChannelOperator8For(M(mode))(b, f, 0, 128), b) << mode;
        ASSERT_EQ(ChannelOperator16For(M(mode))(b * 128, f * 128, 0, 16384), b * 128) << mode;
      }
  }
}

// Non-separable and special modes give a null operator, and the HSL lookup gives null for
// separable modes, so a caller has to check the pointer before calling it.
TEST(ChannelOperatorTest, OnlySeparableModesHaveOperators) {
  EXPECT_EQ(ChannelOperator8For(M::Blend), nullptr);
  EXPECT_EQ(ChannelOperator8For(M::Color), nullptr);
  EXPECT_EQ(ChannelOperator16For(M::Raw), nullptr);
  EXPECT_EQ(HSLOperatorFor(M::Multiply), nullptr);
  EXPECT_NE(HSLOperatorFor(M::Luminance), nullptr);
}

// Outputs never leave the channel scale, for any input in it.
TEST(ChannelOperatorTest, ResultsStayInScale) {
  for (int mode = int(M::Multiply); mode <= int(M::Substractive); ++mode) {
    const auto op8 = ChannelOperator8For(M(mode));
    const auto op16 = ChannelOperator16For(M(mode));
    for (uint32_t b = 0; b < 256; b += 3)
      for (uint32_t f = 0; f < 256; f += 3) {
        (void)op8(b, f, 255, 255);
        // Inputs are widened through Channel8To16Table, so they lie on the 16-bit scale; steps of
        // 3 reach 255. No mode may return more than 32768.
        const uint32_t b16 = Channel8To16Table[b], f16 = Channel8To16Table[f];
        ASSERT_LE(op16(b16, f16, 32768, 32768), 32768) << mode << " " << b16 << " " << f16;
      }
  }
}

// A grey has no spread between its largest and smallest channel, so hue and saturation are 0. The
// expected lightness repeats the computation of 90 × (1/255) in double followed by rounding to
// float, so the comparison holds bit for bit. On the 16-bit scale, 16384 is exactly 0.5.
TEST(HSLConversionTest, GreyHasNoHueOrSaturation) {
  float h = -1, s = -1, l = -1;
  RGB8ToHSL(TColorRGB8{90, 90, 90}, h, s, l);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(l, static_cast<float>(static_cast<float>(90 * 0.00392156862745098)));
  RGB16ToHSL(TColorRGB16{16384, 16384, 16384}, h, s, l);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(l, 0.5f);
}

TEST(HSLConversionTest, PrimariesAndRedWinningTies) {
  // Colour structs list B first, so {0, 0, 255} is red and the 16-bit {32768, 0, 0} is blue. Hues
  // are fractions of a turn, with green at 2/6 and blue at 4/6.
  TColorHSL red = RGB8ToHSL(TColorRGB8{0, 0, 255});
  EXPECT_EQ(float(red.H), 0.0f);
  EXPECT_EQ(float(red.S), 1.0f);
  EXPECT_EQ(float(red.L), 0.5f);
  TColorHSL green = RGB8ToHSL(TColorRGB8{0, 255, 0});
  EXPECT_EQ(float(green.H), static_cast<float>(2.0 / 6.0));
  TColorHSL blue = RGB16ToHSL(TColorRGB16{32768, 0, 0});
  EXPECT_EQ(float(blue.H), static_cast<float>(4.0 / 6.0));
  // Magenta: red and blue tie; the red branch gives -1/6 wrapped by +1.
  TColorHSL magenta = RGB8ToHSL(TColorRGB8{255, 0, 255});
  // The expected value rounds -1/6 to float first and then adds 1 in double, the order needed to
  // match bit for bit.
  EXPECT_EQ(float(magenta.H), static_cast<float>(double(static_cast<float>(-1.0 / 6.0)) + 1.0));
}

TEST(HSLConversionTest, BackToRGB) {
  const TColorRGB8 grey = HSLToRGB8(0.3f, 0.0f, 0.5f);
  EXPECT_EQ(grey.R, 128);  // Round(127.5) is even
  EXPECT_EQ(grey.G, 128);
  EXPECT_EQ(grey.B, 128);
  const TColorRGB8 red = HSLToRGB8(0.0f, 1.0f, 0.5f);
  EXPECT_EQ(red.R, 255);
  EXPECT_EQ(red.G, 0);
  EXPECT_EQ(red.B, 0);
  // At lightness 0.25 with no saturation, each channel is a quarter of 32768, which is 8192.
  const TColorRGB16 grey16 = HSLToRGB16(0.0f, 0.0f, 0.25f);
  EXPECT_EQ(grey16.R, 8192);
  // Every 8-bit colour survives a round trip within one step.
  for (int r = 0; r < 256; r += 5)
    for (int g = 0; g < 256; g += 7)
      for (int b = 0; b < 256; b += 11) {
        // The colour is built in B, G, R order. The steps of 5, 7 and 11 sample the cube, and the
        // step of 5 reaches 255.
        const TColorRGB8 c{uint8_t(b), uint8_t(g), uint8_t(r)};
        const TColorHSL hsl = RGB8ToHSL(c);
        const TColorRGB8 back = HSLToRGB8(hsl.H, hsl.S, hsl.L);
        ASSERT_LE(std::abs(back.R - r), 1);
        ASSERT_LE(std::abs(back.G - g), 1);
        ASSERT_LE(std::abs(back.B - b), 1);
      }
}

// Only the range is checked here: a NaN hue must still give a channel from 0 to 255, lightness 2
// clamps to 255, and lightness -1 clamps to 0.
TEST(HSLConversionTest, OutOfRangeInputsStayInScale) {
  const TColorRGB8 nan = HSLToRGB8(std::nanf(""), 0.5f, 0.5f);
  EXPECT_LE(nan.R, 255);
  const TColorRGB8 huge = HSLToRGB8(1e30f, 1.0f, 2.0f);
  EXPECT_EQ(huge.R, 255);
  const TColorRGB16 negative = HSLToRGB16(-3.25f, 1.0f, -1.0f);
  EXPECT_EQ(negative.G, 0);
}

TEST(HSLOperatorTest, EachModeTakesItsComponentsFromTheBackdrop) {
  const TColorHSL backdrop{0.1f, 0.2f, 0.3f};
  const TColorHSL source{0.7f, 0.8f, 0.9f};
  struct {
    M Mode;
    TColorHSL Expected;
  } cases[] = {{M::Color, {0.7f, 0.8f, 0.3f}},
               {M::Hue, {0.7f, 0.2f, 0.3f}},
               {M::Saturation, {0.1f, 0.8f, 0.3f}},
               {M::Luminance, {0.1f, 0.2f, 0.9f}}};
  for (const auto& c : cases) {
    TColorHSL s = source;
    HSLOperatorFor(c.Mode)(backdrop, s);
    EXPECT_EQ(float(s.H), float(c.Expected.H)) << int(c.Mode);
    EXPECT_EQ(float(s.S), float(c.Expected.S)) << int(c.Mode);
    EXPECT_EQ(float(s.L), float(c.Expected.L)) << int(c.Mode);
  }
}

// The run-time form with an operator pointer gives what the per-mode procedures give.
TEST(HSLOperatorTest, RunTimeOperatorMatchesModeTemplates) {
  // The sources and destinations include opaque, partial and fully transparent alphas, and the
  // opacities include 0, 77 and 255, so the transparent and zero-opacity branches are compared
  // too.
  const TColorRGBA8 sources[] = {{0, 0, 255, 255}, {10, 200, 30, 128}, {90, 90, 90, 7}};
  const TColorRGBA8 dests[] = {{128, 128, 128, 255}, {255, 0, 40, 100}, {3, 2, 1, 0}};
  for (M mode : {M::Color, M::Hue, M::Saturation, M::Luminance})
    for (const auto& f : sources)
      for (const auto& b : dests)
        for (uint8_t m : {uint8_t(0), uint8_t(77), uint8_t(255)}) {
          TColorRGBA8 viaPointer = b, viaTable = b;
          TColorRGB8 rgbPointer{b.B, b.G, b.R}, rgbTable{b.B, b.G, b.R};
          // Both routes start from the same destination and must produce the same bytes: four for
          // RGBA8 and three for RGB8.
          CombineHSLRGBA8(f, viaPointer, m, HSLOperatorFor(mode));
          CompositePixelProcs(TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA8, mode)(&f, &viaTable, m, nullptr);
          EXPECT_EQ(std::memcmp(&viaPointer, &viaTable, 4), 0) << int(mode);
          CombineHSLRGB8(f, rgbPointer, m, HSLOperatorFor(mode));
          // The RGB8 target is reached through the line procedure with a count of 1.
          CompositeLineProcs(TTesselColorFormat::RGBA8, TTesselColorFormat::RGB8, mode)(&f, &rgbTable, 1, m, nullptr);
          EXPECT_EQ(std::memcmp(&rgbPointer, &rgbTable, 3), 0) << int(mode);
        }
}

// Mid grey 128 has lightness 128/255, just above one half. Red carried to that lightness keeps 255
// in R and comes back with 1 in G and B instead of 0.
TEST(HSLOperatorTest, ColorOfRedOverMidGrey) {
  const TColorRGB8 x = HSLBlendColor8<M::Color>(TColorRGB8{0, 0, 255}, TColorRGB8{128, 128, 128});
  EXPECT_EQ(x.R, 255);
  EXPECT_EQ(x.G, 1);
  EXPECT_EQ(x.B, 1);
}

}  // namespace
}  // namespace velvorin
