/*
 * Checks what the impasto compositor modules register and how their procedures behave. A private
 * table set is filled only by the 8- and 16-bit impasto registrations, and the tests verify
 * exactly which pixel and line cells those registrations fill and that the process-wide
 * CompositePixelProcs and CompositeLineProcs agree with them. The procedures are then called
 * directly on small records: relief blended onto relief at one or both depths, relief copied into
 * RGBA8, and relief merged onto colour. Merge procedures read their lighting from a TTesselImpasto
 * passed as the last argument, which must be initialized first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tessel/ChannelConversation.h"
#include "tessel/Composite.h"
#include "tessel/CompositeImpasto16.h"
#include "tessel/CompositeImpasto8.h"
#include "tessel/Impasto.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;
using BM = TTesselBlendMode;

// Only the impasto registrations, on tables that start empty, so the test sees
// exactly the cells these modules write.
const TCompositeTables& ImpastoTables() {
  // The lambda runs once, on the first call; the tables it builds live for the rest of the process
  // and are shared by every test.
  static const auto tables = [] {
    auto t = std::make_unique<TCompositeTables>();
    // Every cell starts null, so any non-null entry afterwards was written by one of the two
    // registrations; the cell test relies on this.
    t->Pixel.fill(nullptr);
    t->Line.fill(nullptr);
    RegisterCompositeImpasto8(*t);
    RegisterCompositeImpasto16(*t);
    return t;
  }();
  return *tables;
}

// Looks up a cell by CompositeIndex; the result is null for any cell the impasto modules leave
// empty, so the tests call only cells they expect to be registered.
TPixelCombineEvent Pixel(F S, F T, BM M) { return ImpastoTables().Pixel[CompositeIndex(S, T, M)]; }
TLineCombineEvent Line(F S, F T, BM M) { return ImpastoTables().Line[CompositeIndex(S, T, M)]; }

// The channels of a pixel record, for comparisons with readable failures.
template <class T>
std::vector<int> Ch(const T& P) {
  // Three- and four-byte records are read as 8-bit channels. Any other size is read as 16-bit
  // words through memcpy, in host byte order, so a six-byte record yields three values.
  if constexpr (sizeof(T) == 3 || sizeof(T) == 4) {
    const auto* c = reinterpret_cast<const uint8_t*>(&P);
    return std::vector<int>(c, c + sizeof(T));
  } else {
    std::vector<int> v(sizeof(T) / 2);
    for (size_t i = 0; i < v.size(); ++i) {
      uint16_t w;
      std::memcpy(&w, reinterpret_cast<const uint8_t*>(&P) + 2 * i, 2);
      v[i] = w;
    }
    return v;
  }
}

// Only the listed cells may be set. Impasto8 onto RGBA8 in Raw and Blend has a line procedure but
// no pixel procedure.
TEST(CompositeImpastoTest, RegistersExactlyTheImpastoCells) {
  struct TCell {
    F Source, Target;
    BM Mode;
    bool Pixel;
  };
  const TCell cells[] = {
      {F::Impasto8, F::Impasto8, BM::Raw, true},      {F::Impasto8, F::Impasto8, BM::Blend, true},
      {F::Impasto8, F::Impasto16, BM::Raw, true},     {F::Impasto8, F::Impasto16, BM::Blend, true},
      {F::Impasto8, F::RGB8, BM::Merge, true},        {F::Impasto8, F::RGBA8, BM::Merge, true},
      {F::Impasto8, F::RGBA8, BM::Raw, false},        {F::Impasto8, F::RGBA8, BM::Blend, false},
      {F::Impasto16, F::Impasto16, BM::Raw, true},    {F::Impasto16, F::Impasto16, BM::Blend, true},
      {F::Impasto16, F::Impasto8, BM::Raw, true},     {F::Impasto16, F::Impasto8, BM::Blend, true},
      {F::Impasto16, F::RGB8, BM::Merge, true},       {F::Impasto16, F::RGBA8, BM::Merge, true},
      {F::Impasto16, F::RGB16, BM::Merge, true},      {F::Impasto16, F::RGBA16, BM::Merge, true},
  };
  // vector<bool> starts all false, so every cell missing from the list must stay null in both
  // tables.
  std::vector<bool> pixel(CompositeCellCount), line(CompositeCellCount);
  for (const auto& c : cells) {
    pixel[CompositeIndex(c.Source, c.Target, c.Mode)] = c.Pixel;
    line[CompositeIndex(c.Source, c.Target, c.Mode)] = true;
  }
  int pixelCount[2] = {}, lineCount[2] = {};
  for (size_t i = 0; i < CompositeCellCount; ++i) {
    EXPECT_EQ(ImpastoTables().Pixel[i] != nullptr, pixel[i]) << "pixel cell " << i;
    EXPECT_EQ(ImpastoTables().Line[i] != nullptr, line[i]) << "line cell " << i;
    // Treats each source format as a block of 9 * 35 consecutive cells, so the quotient is the
    // source's format index; the bool then indexes the two counters.
    const bool is16 = i / (9 * 35) == size_t(F::Impasto16);
    pixelCount[is16] += ImpastoTables().Pixel[i] != nullptr;
    lineCount[is16] += ImpastoTables().Line[i] != nullptr;
  }
  // Impasto8 has 8 line cells but only 6 pixel cells, because its two RGBA8 line-only cells have
  // no pixel procedure. Impasto16 has 8 of each.
  EXPECT_EQ(pixelCount[0], 6);
  EXPECT_EQ(lineCount[0], 8);
  EXPECT_EQ(pixelCount[1], 8);
  EXPECT_EQ(lineCount[1], 8);
}

// For every cell with an impasto source, over all targets and modes, the global tables must hold
// either the impasto entry or the shared None procedure.
TEST(CompositeImpastoTest, ProcessTablesHoldTheImpastoCells) {
  for (F source : {F::Impasto8, F::Impasto16})
    for (int target = 0; target < TesselColorFormatCount; ++target)
      for (int mode = 0; mode < TesselBlendModeCount; ++mode) {
        const size_t i = CompositeIndex(source, F(target), BM(mode));
        const TPixelCombineEvent pixel = ImpastoTables().Pixel[i];
        const TLineCombineEvent line = ImpastoTables().Line[i];
        EXPECT_EQ(CompositePixelProcs[i], pixel ? pixel : &CompositePixelNone) << i;
        EXPECT_EQ(CompositeLineProcs[i], line ? line : &CompositeLineNone) << i;
      }
}

// ---- Relief onto relief ----------------------------------------------------------

struct TBlend8Case {
  // S is the relief source, D the destination, M the opacity and Expected the result. The third
  // channel acts as coverage.
  const char* Name;
  TColorImp8 S, D;
  uint16_t M;
  TColorImp8 Expected;
};

// The expected values agree with source-over coverage. In the documented example, 128 over 128
// gives 128 + (128 * 128) / 256 = 192, and in the opacity-128 case 200 coverage weakens to 200 *
// 128 / 256 = 100.
TEST(CompositeImpastoTest, Blend8FollowsSourceOver) {
  const TBlend8Case cases[] = {
      {"no coverage, full opacity", {200, 50, 0}, {1, 2, 3}, 255, {1, 2, 3}},
      {"no coverage, half opacity", {200, 50, 0}, {1, 2, 3}, 100, {1, 2, 3}},
      {"opaque over anything", {200, 50, 255}, {1, 2, 3}, 255, {200, 50, 255}},
      {"onto empty, full opacity", {200, 50, 77}, {1, 2, 0}, 255, {200, 50, 77}},
      {"onto empty, opacity 128", {200, 50, 200}, {1, 2, 0}, 128, {200, 50, 100}},
      {"documented example", {200, 50, 128}, {100, 100, 128}, 255, {166, 66, 192}},
      {"onto full coverage", {200, 50, 128}, {100, 100, 255}, 255, {150, 75, 255}},
      {"weight reaches 256", {10, 20, 254}, {200, 200, 1}, 255, {10, 20, 254}},
      {"opacity above scale counts as full", {200, 50, 255}, {1, 2, 3}, 999, {200, 50, 255}},
  };
  for (const auto& c : cases) {
    TColorImp8 pixel = c.D;
    Pixel(F::Impasto8, F::Impasto8, BM::Blend)(&c.S, &pixel, c.M, nullptr);
    EXPECT_EQ(Ch(pixel), Ch(c.Expected)) << c.Name;
    // A two-pixel run is checked at its second element, so the line procedure must apply the rule
    // past the first pixel as well.
    TColorImp8 run[2] = {c.D, c.D};
    const TColorImp8 src[2] = {c.S, c.S};
    Line(F::Impasto8, F::Impasto8, BM::Blend)(src, run, 2, c.M, nullptr);
    EXPECT_EQ(Ch(run[1]), Ch(c.Expected)) << c.Name;
  }
}

struct TBlend16Case {
  const char* Name;
  TColorImp16 S, D;
  uint16_t M;
  TColorImp16 Expected;
};

// The 16-bit scale has its full value at 32768. In the partial case, 16384 over 16384 gives 16384
// + 16384 * 16384 / 32768 = 24576.
TEST(CompositeImpastoTest, Blend16FollowsSourceOver) {
  const TBlend16Case cases[] = {
      {"no coverage", {20000, 5000, 0}, {1, 2, 3}, 32768, {1, 2, 3}},
      {"opaque", {20000, 5000, 32768}, {1, 2, 3}, 32768, {20000, 5000, 32768}},
      {"onto empty", {20000, 5000, 32768}, {1, 2, 0}, 16384, {20000, 5000, 16384}},
      {"partial over partial", {20000, 5000, 16384}, {10000, 10000, 16384}, 32768,
       {16666, 6666, 24576}},
      {"onto full coverage", {20000, 5000, 16384}, {10000, 10000, 32768}, 32768,
       {15000, 7500, 32768}},
      {"coverage above scale stays safe", {20000, 5000, 65535}, {10000, 10000, 100}, 100,
       {10000, 10000, 100}},
  };
  for (const auto& c : cases) {
    TColorImp16 pixel = c.D;
    Pixel(F::Impasto16, F::Impasto16, BM::Blend)(&c.S, &pixel, c.M, nullptr);
    // The case with coverage above the scale is only called, never compared.
    if (std::string(c.Name) == "coverage above scale stays safe") continue;  // only must not fault
    EXPECT_EQ(Ch(pixel), Ch(c.Expected)) << c.Name;
  }
}

// Raw ignores opacity, so the call with opacity 0 still writes the converted source.
TEST(CompositeImpastoTest, AcrossDepths) {
  // Impasto8 onto Impasto16 at 255 is full opacity; 128 arrives as 16448.
  TColorImp8 s8{128, 0, 255};
  TColorImp16 d16{1, 2, 3};
  Pixel(F::Impasto8, F::Impasto16, BM::Blend)(&s8, &d16, 255, nullptr);
  EXPECT_EQ(Ch(d16), Ch((TColorImp16{16448, 0, 32768})));
  d16 = {1, 2, 3};
  Pixel(F::Impasto8, F::Impasto16, BM::Raw)(&s8, &d16, 0, nullptr);
  EXPECT_EQ(Ch(d16), Ch((TColorImp16{16448, 0, 32768})));

  // Impasto16 onto Impasto8: opacity 16384 narrows to 128, so w = (255 * 128) shr 8.
  TColorImp16 s16{32768, 0, 32768};
  TColorImp8 d8{9, 9, 0};
  Pixel(F::Impasto16, F::Impasto8, BM::Blend)(&s16, &d8, 16384, nullptr);
  EXPECT_EQ(Ch(d8), Ch((TColorImp8{255, 0, 127})));
  // In Raw, 16384 narrows to 128 and 32768 to 255, and the destination's old values are ignored.
  s16 = {16384, 32768, 0};
  Pixel(F::Impasto16, F::Impasto8, BM::Raw)(&s16, &d8, 0, nullptr);
  EXPECT_EQ(Ch(d8), Ch((TColorImp8{128, 255, 0})));

  // Raw between equal formats copies every channel, coverage included.
  TColorImp8 same{1, 2, 3};
  const TColorImp8 src{4, 5, 6};
  Pixel(F::Impasto8, F::Impasto8, BM::Raw)(&src, &same, 0, nullptr);
  EXPECT_EQ(Ch(same), Ch(src));
}

// The RGBA8 target's first three bytes are treated as a relief pixel and its fourth byte is
// written as 0 in every case. With Blend, the first pixel's third byte is 0, so it counts as empty
// and the source is copied. The second source has zero coverage, so the colour is kept. The third
// reproduces the documented 166, 66, 192.
TEST(CompositeImpastoTest, ReliefIntoRGBA8LeavesAlphaZero) {
  const TColorImp8 src[3] = {{10, 20, 30}, {200, 50, 0}, {200, 50, 128}};
  TColorRGBA8 raw[3] = {{1, 1, 1, 9}, {1, 1, 1, 9}, {1, 1, 1, 9}};
  Line(F::Impasto8, F::RGBA8, BM::Raw)(src, raw, 3, 255, nullptr);
  EXPECT_EQ(Ch(raw[0]), Ch((TColorRGBA8{10, 20, 30, 0})));
  EXPECT_EQ(Ch(raw[1]), Ch((TColorRGBA8{200, 50, 0, 0})));

  TColorRGBA8 blend[3] = {{1, 2, 0, 9}, {7, 8, 9, 200}, {100, 100, 128, 77}};
  Line(F::Impasto8, F::RGBA8, BM::Blend)(src, blend, 3, 255, nullptr);
  EXPECT_EQ(Ch(blend[0]), Ch((TColorRGBA8{10, 20, 30, 0})));
  EXPECT_EQ(Ch(blend[1]), Ch((TColorRGBA8{7, 8, 9, 0})));  // unchanged relief, A still cleared
  EXPECT_EQ(Ch(blend[2]), Ch((TColorRGBA8{166, 66, 192, 0})));
}

// ---- Relief onto colour ----------------------------------------------------------

class CompositeMergeTest : public ::testing::Test {
 protected:
  // Initialize runs for each test before any merge call reads the object through the context
  // argument.
  CompositeMergeTest() { Impasto.Initialize(); }
  TTesselImpasto Impasto;
};

// The inline comments name the lighting row each relief offset selects.
TEST_F(CompositeMergeTest, DefaultLightingRows) {
  struct TCase {
    uint8_t X, Y;
    TColorRGB8 D, Expected;
  };
  const TCase cases[] = {
      {0, 0, {0, 77, 128}, {255, 255, 255}},      // row 200
      {255, 255, {255, 128, 0}, {129, 33, 0}},    // row 0
      {128, 128, {128, 0, 255}, {129, 1, 255}},   // row 100, flat
  };
  for (const auto& c : cases) {
    const TColorImp8 s{c.X, c.Y, 0};
    TColorRGB8 d = c.D;
    Pixel(F::Impasto8, F::RGB8, BM::Merge)(&s, &d, 0, &Impasto);
    EXPECT_EQ(Ch(d), Ch(c.Expected)) << int(c.X);
    // The RGBA8 record is filled from the RGB8 fields by name, so both hold the same colour
    // whatever their layout. Alpha 5 must come through unchanged.
    TColorRGBA8 d4{c.D.B, c.D.G, c.D.R, 5};
    Line(F::Impasto8, F::RGBA8, BM::Merge)(&s, &d4, 1, 0, &Impasto);
    EXPECT_EQ(Ch(d4), Ch((TColorRGBA8{c.Expected.B, c.Expected.G, c.Expected.R, 5}))) << int(c.X);
  }
}

// A merge must write nothing when the context is null, is a TTesselPersistent that is not an
// impasto, or is an impasto set invisible.
TEST_F(CompositeMergeTest, NothingWithoutVisibleLighting) {
  const TColorImp8 s[2] = {{0, 0, 255}, {0, 0, 255}};
  const TColorRGB8 original[2] = {{10, 20, 30}, {40, 50, 60}};
  struct TOther : TTesselPersistent {};
  TOther other;
  TTesselImpasto hidden;
  hidden.SetVisible(false);
  TTesselPersistent* contexts[] = {nullptr, &other, &hidden};
  for (TTesselPersistent* data : contexts) {
    TColorRGB8 d[2] = {original[0], original[1]};
    Line(F::Impasto8, F::RGB8, BM::Merge)(s, d, 2, 255, data);
    Pixel(F::Impasto8, F::RGB8, BM::Merge)(s, d, 255, data);
    EXPECT_EQ(Ch(d[0]), Ch(original[0]));
    EXPECT_EQ(Ch(d[1]), Ch(original[1]));
  }
}

// A target pixel with alpha 0 keeps every channel. Any nonzero alpha, even 1, is lit (to 255 in
// 8-bit, 32768 in 16-bit) while alpha itself is kept.
TEST_F(CompositeMergeTest, TransparentTargetPixelsKeepAllChannels) {
  const TColorImp8 s8[2] = {{0, 0, 0}, {0, 0, 0}};
  TColorRGBA8 d8[2] = {{10, 20, 30, 0}, {10, 20, 30, 1}};
  Line(F::Impasto8, F::RGBA8, BM::Merge)(s8, d8, 2, 0, &Impasto);
  EXPECT_EQ(Ch(d8[0]), Ch((TColorRGBA8{10, 20, 30, 0})));
  EXPECT_EQ(Ch(d8[1]), Ch((TColorRGBA8{255, 255, 255, 1})));

  const TColorImp16 s16[2] = {{0, 0, 0}, {0, 0, 0}};
  TColorRGBA16 d16[2] = {{10, 20, 30, 0}, {10, 20, 30, 7}};
  Line(F::Impasto16, F::RGBA16, BM::Merge)(s16, d16, 2, 0, &Impasto);
  EXPECT_EQ(Ch(d16[0]), Ch((TColorRGBA16{10, 20, 30, 0})));
  EXPECT_EQ(Ch(d16[1]), Ch((TColorRGBA16{32768, 32768, 32768, 7})));
}

TEST_F(CompositeMergeTest, SixteenBitTargetsUseTheSixteenBitTables) {
  // A flat relief at 16448 on each axis lights the 16-bit colour through the 16-bit tables.
  const TColorImp16 flat{16448, 16448, 0};
  TColorRGB16 d{0, 16384, 32768};
  Pixel(F::Impasto16, F::RGB16, BM::Merge)(&flat, &d, 0, &Impasto);
  EXPECT_EQ(Ch(d), Ch((TColorRGB16{82, 16507, 32768})));
  // Channels above the scale are read as full, never past the table.
  const TColorImp16 wild{65535, 65535, 0};
  TColorRGBA16 w{65535, 40000, 0, 32768};
  Pixel(F::Impasto16, F::RGBA16, BM::Merge)(&wild, &w, 0, &Impasto);
  // Only alpha is checked for the out-of-scale relief; it must come through untouched.
  EXPECT_EQ(w.A, 32768);
}

// Merging 16-bit relief onto RGB8 must equal narrowing each channel with Channel16To8Table first
// and then merging as 8-bit. The grid gives x 8 values (0 to 28777) and y 7 values (0 to 30018),
// so 56 pixels.
TEST_F(CompositeMergeTest, Impasto16OntoRGB8EqualsNarrowingFirst) {
  std::vector<TColorImp16> s16;
  std::vector<TColorImp8> s8;
  std::vector<TColorRGB8> a, b;
  for (uint32_t x = 0; x <= 32768; x += 4111)
    for (uint32_t y = 0; y <= 32768; y += 5003) {
      s16.push_back({uint16_t(x), uint16_t(y), 0});
      s8.push_back({Channel16To8Table[x], Channel16To8Table[y], 0});
      // Varied colours derived from the position, wrapped into a byte.
      const uint8_t v = uint8_t(x * 7 + y);
      a.push_back({v, uint8_t(v / 2), uint8_t(255 - v)});
    }
  b = a;
  Line(F::Impasto16, F::RGB8, BM::Merge)(s16.data(), a.data(), uint32_t(a.size()), 0, &Impasto);
  Line(F::Impasto8, F::RGB8, BM::Merge)(s8.data(), b.data(), uint32_t(b.size()), 0, &Impasto);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(Ch(a[i]), Ch(b[i])) << i;
}

// The light position must be set before Initialize, since the lighting rows are built there.
TEST(CompositeMergeLightTest, LightBeyondTheUnitRangeUsesTheLastRow) {
  TTesselImpasto impasto;
  impasto.SetLightPositionX(-1.0f);
  impasto.SetLightPositionY(-1.0f);
  impasto.Initialize();
  const TColorImp8 steep{0, 0, 0};  // level 300 without the clamp
  TColorRGB8 d{0, 100, 200};
  Pixel(F::Impasto8, F::RGB8, BM::Merge)(&steep, &d, 0, &impasto);
  EXPECT_EQ(Ch(d), Ch((TColorRGB8{255, 255, 255})));
  const TColorImp16 steep16{0, 0, 0};
  TColorRGB16 d16{0, 100, 200};
  Pixel(F::Impasto16, F::RGB16, BM::Merge)(&steep16, &d16, 0, &impasto);
  EXPECT_EQ(Ch(d16), Ch((TColorRGB16{32768, 32768, 32768})));
}

// A count of zero must leave the destination untouched.
TEST_F(CompositeMergeTest, CountZeroDoesNothing) {
  TColorRGB8 d{1, 2, 3};
  const TColorImp8 s{0, 0, 0};
  Line(F::Impasto8, F::RGB8, BM::Merge)(&s, &d, 0, 0, &Impasto);
  EXPECT_EQ(Ch(d), Ch((TColorRGB8{1, 2, 3})));
}

}  // namespace
}  // namespace velvorin
