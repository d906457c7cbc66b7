/*
 * Tests the separable bitmap scaler and the mapping tables that drive it. The MappingTable tests
 * build TMappingTable directly and check each column entry: source positions paired with weights
 * that sum to 256. They also check the values ScaleKernel returns. The ScaleTest fixture scales
 * whole bitmaps with TBitmapScale::Scale and checks the result three ways: against Reference,
 * which rebuilds every destination pixel from the same table; against FNV-1a hashes of pinned
 * outputs; and through alpha, 16-bit, progress and sparse-tile checks. The exact-match case runs
 * at every instruction-set level the processor offers, so each vector path must give the reference
 * bytes.
 */
#include "document/bitmap/Scale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <vector>

#include "document/bitmap/MappingTable.h"
#include "document/bitmap/tests/BitmapTestSupport.h"
#include "tessel/BitmapHelper.h"
#include "tessel/TileCache.h"
#include "testing/InstructionSetLevels.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;
using Q = TBitmapScaleQuality;

constexpr Q AllQualities[] = {Q::Nearest, Q::Linear, Q::Cosine, Q::Spline, Q::Lanczos, Q::Mitchell};
const char* QualityName(Q Quality) {
  // Indexed by int(Quality), so this order has to follow the enumerators' order in
  // TBitmapScaleQuality.
  static const char* names[] = {"Nearest", "Linear", "Cosine", "Spline", "Lanczos", "Mitchell"};
  return names[int(Quality)];
}

class ScaleTest : public DocumentBitmapTest {
 protected:
  void ExpectEveryKernelMatchesTheWeightedSumOfItsEntries();
};

// Copies the whole bitmap into a packed row-major buffer of Width x Height x Bpp bytes, the layout
// that Reference and Fnv work on.
std::vector<uint8_t> ReadBytes(TTesselBitmap& Bitmap) {
  std::vector<uint8_t> bytes(size_t(Bitmap.Width()) * Bitmap.Height() * Bitmap.Bpp());
  TTesselBitmapHelper::ReadRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), bytes.data());
  return bytes;
}

void WriteBytes(TTesselBitmap& Bitmap, const std::vector<uint8_t>& Bytes) {
  TTesselBitmapHelper::WriteRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), Bytes.data());
}

// Deterministic content: smooth ramps with noise, and for RGBA a ragged coverage
// with fully transparent pixels holding random colours.
std::vector<uint8_t> TestPixels(int32_t W, int32_t H, int Bpp, uint32_t Seed) {
  // The seeded engine makes the content repeatable. The order of random() draws (colour channels,
  // then one or two alpha draws) fixes the bytes, so changing that order changes every pinned hash
  // in GoldenHalfAndDoubleSize.
  std::mt19937 random(Seed);
  std::vector<uint8_t> bytes(size_t(W) * H * Bpp);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* p = &bytes[(size_t(y) * W + x) * Bpp];
      // The ramp wraps modulo 256 through the uint8_t cast. For example, x = 40, y = 0, c = 2
      // gives 380 plus noise, which is stored as 124 plus noise.
      for (int c = 0; c < Bpp; ++c) p[c] = uint8_t((x * 7 + y * 3 + c * 50) + random() % 40);
      // For RGBA this replaces the alpha written by the loop above. About one pixel in four
      // becomes fully transparent but keeps its random colour; the rest get alpha 128..255.
      if (Bpp == 4) p[3] = random() % 4 == 0 ? 0 : uint8_t(128 + random() % 128);
    }
  return bytes;
}

// The scaled value by its definition: every destination pixel the weighted sum of
// the source pixels its column and row entries name, colours weighted by alpha.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& Src, int32_t SW, int32_t SH, int32_t DW, int32_t DH,
                               int Bpp, Q Quality) {
  const TMappingTable table(TRect{0, 0, SW, SH}, TRect{0, 0, DW, DH}, Quality, false);
  std::vector<uint8_t> out(size_t(DW) * DH * Bpp);
  const bool alpha = Bpp == 4;
  for (int32_t y = 0; y < DH; ++y)
    for (int32_t x = 0; x < DW; ++x) {
      int64_t sum[4] = {};
      // Column entries come from ValuesX and row entries from ValuesY; each pair of entries
      // contributes the product of their weights.
      for (const TMappingTablePoint& py : table.ValuesY()[size_t(y)])
        for (const TMappingTablePoint& px : table.ValuesX()[size_t(x)]) {
          const uint8_t* p = &Src[(size_t(py.Position) * SW + px.Position) * Bpp];
          // Each weight is scaled by 256, so the product is scaled by 65536, hence the >> 16
          // below. For example, weights 128 and 256 give 32768, half of 65536.
          const int64_t w = int64_t(py.Weight) * px.Weight;
          // Colour channels of RGBA are weighted by their pixel's alpha here, so transparent
          // pixels add nothing to the colour.
          for (int c = 0; c < Bpp; ++c) sum[c] += alpha && c < 3 ? w * p[c] * p[3] : w * p[c];
        }
      uint8_t* o = &out[(size_t(y) * DW + x) * Bpp];
      if (!alpha) {
        // Negative kernel lobes can push a sum below 0 or above 255 x 65536, so each channel is
        // clamped.
        for (int c = 0; c < Bpp; ++c) o[c] = uint8_t(std::clamp<int64_t>(sum[c] >> 16, 0, 255));
        continue;
      }
      const int64_t a = std::clamp<int64_t>(sum[3] >> 16, 0, 255);
      for (int c = 0; c < 3; ++c)
        o[c] = a == 0 ? 0 : uint8_t(std::clamp<int64_t>(std::max<int64_t>(sum[c], 0) / sum[3], 0, 255));
      o[3] = uint8_t(a);
    }
  return out;
}

// 64-bit FNV-1a over the bytes, used to pin whole outputs as one number.
uint64_t Fnv(const std::vector<uint8_t>& Bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : Bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

TEST(MappingTableTest, OnePixelSourceMapsEveryColumnToItWithFullWeight) {
  for (Q quality : AllQualities) {
    // A one-pixel-wide source has only position 0 to sample, so every kernel must collapse each
    // entry to that position with the full weight 256.
    const TMappingTable table(TRect{0, 0, 1, 5}, TRect{0, 0, 9, 5}, quality, false);
    ASSERT_EQ(table.ValuesX().size(), 9u);
    for (const TMappingTableEntry& e : table.ValuesX()) {
      ASSERT_EQ(e.size(), 1u) << QualityName(quality);
      EXPECT_EQ(e[0].Position, 0);
      EXPECT_EQ(e[0].Weight, 256);
    }
  }
}

TEST(MappingTableTest, NearestTwoToFourRepeatsEachSourceColumnTwice) {
  const TMappingTable table(TRect{0, 0, 2, 1}, TRect{0, 0, 4, 1}, Q::Nearest, false);
  const int32_t expected[] = {0, 0, 1, 1};
  ASSERT_EQ(table.ValuesX().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(table.ValuesX()[i].size(), 1u);
    EXPECT_EQ(table.ValuesX()[i][0].Position, expected[i]) << i;
    EXPECT_EQ(table.ValuesX()[i][0].Weight, 256);
  }
  // The expected scaling is 1/3, not the size ratio 2/4.
  EXPECT_FLOAT_EQ(table.Scaling().X, 1.0f / 3.0f);
}

struct TAxisCase {
  int32_t Src, Dst;
  // Passed as the table's fourth argument.
  bool FullEdge;
};

// For every kernel and each listed ratio (shrink, enlarge, extreme and near-identity), an entry's
// weights must add up to exactly 256, with no rounding loss, and its positions must be ascending
// and lie in [0, Src).
TEST(MappingTableTest, WeightsOfEveryEntryAddUpTo256WithPositionsInsideTheSource) {
  const TAxisCase cases[] = {{100, 50, false}, {50, 100, false}, {7, 3, false},   {3, 7, true},
                             {1000, 9, false}, {9, 1000, true},  {64, 63, false}, {2, 200, false}};
  for (Q quality : AllQualities)
    for (const TAxisCase& c : cases) {
      const TMappingTable table(TRect{0, 0, c.Src, 1}, TRect{0, 0, c.Dst, 1}, quality, c.FullEdge);
      for (const TMappingTableEntry& e : table.ValuesX()) {
        int32_t sum = 0;
        for (size_t i = 0; i < e.size(); ++i) {
          sum += e[i].Weight;
          EXPECT_GE(e[i].Position, 0);
          EXPECT_LT(e[i].Position, c.Src);
          if (i > 0) EXPECT_GE(e[i].Position, e[i - 1].Position);
        }
        EXPECT_EQ(sum, 256) << QualityName(quality) << " " << c.Src << " -> " << c.Dst;
      }
    }
}

TEST(MappingTableTest, LanczosNeverWeighsLessThanItsFloorInsideTheSupport) {
  const TMappingTable up(TRect{0, 0, 10, 1}, TRect{0, 0, 37, 1}, Q::Lanczos, false);
  // The middle tap (size - 1) / 2 is excluded; every other tap must keep at least weight 1.
  for (const TMappingTableEntry& e : up.ValuesX())
    for (size_t i = 0; i < e.size(); ++i)
      if (i != (e.size() - 1) / 2) EXPECT_GE(e[i].Weight, 1);  // Round(0.005 x 256)
  // Inside the support the kernel is floored at 0.005; from 3 on it is exactly 0.
  EXPECT_FLOAT_EQ(ScaleKernel(Q::Lanczos, 1.5f), 0.005f);
  EXPECT_FLOAT_EQ(ScaleKernel(Q::Lanczos, 2.9f), 0.005f);
  EXPECT_EQ(ScaleKernel(Q::Lanczos, 3.0f), 0.0f);
}

TEST(MappingTableTest, KernelsTakeTheirGivenValues) {
  struct TKernelCase {
    Q Quality;
    float X, Value;
  } cases[] = {{Q::Nearest, 0.5f, 1},     {Q::Nearest, -0.5f, 0},       {Q::Linear, -0.25f, 0.75f},
               {Q::Linear, 1, 0},         {Q::Cosine, 0.5f, 0.7071068f}, {Q::Spline, 0, 2.0f / 3.0f},
               {Q::Spline, 1.5f, 1.0f / 48}, {Q::Lanczos, 0, 1},        {Q::Mitchell, 0, 16.0f / 18},
               {Q::Mitchell, 1, 1.0f / 18}};
  // Nearest is 1 at +0.5 but 0 at -0.5, so the boundary belongs to one side only. Spline at 0 is
  // 2/3 and Mitchell at 0 is 16/18.
  for (const TKernelCase& c : cases)
    EXPECT_NEAR(ScaleKernel(c.Quality, c.X), c.Value, 1e-6) << QualityName(c.Quality) << " at " << c.X;
  // Mitchell's negative lobe between 1 and 2 produces the overshoot that the clamps in Reference
  // must absorb.
  EXPECT_LT(ScaleKernel(Q::Mitchell, 1.5f), 0);
}

TEST_F(ScaleTest, SameSizeIsRefusedAndLeavesTheTargetAlone) {
  TTesselBitmap src, dst;
  src.SetSize(20, 10, F::RGB8);
  dst.SetSize(20, 10, F::RGB8);
  FillAll(src, TColorRGB8{1, 2, 3});
  FillAll(dst, TColorRGB8{9, 9, 9});
  // Equal source and destination sizes are refused with false, and dst keeps its own fill.
  EXPECT_FALSE(TBitmapScale::Scale(src, dst, Q::Linear));
  EXPECT_EQ(GetPixel<TColorRGB8>(dst, 5, 5), (TColorRGB8{9, 9, 9}));
}

struct TScaleCase {
  int32_t SW, SH, DW, DH;
  F Format;
};

// Pieces, their source areas and both passes against the definition, for shrinking,
// enlarging and axes scaled very differently (the source area of a piece must reach
// as far as its row entries do, not only as far as the horizontal scaling says), on
// every instruction-set level this processor runs.
TEST_F(ScaleTest, EveryKernelMatchesTheWeightedSumOfItsEntries) {
  const testing::TInstructionSetGuard guard;
  for (const TTesselInstructionSet level : testing::InstructionSetLevels) {
    // SetInstructionSet returns the level actually in effect, so a level the processor lacks is
    // skipped instead of being run again at a lower level.
    if (SetInstructionSet(level) != level) continue;
    ExpectEveryKernelMatchesTheWeightedSumOfItsEntries();
  }
}

void ScaleTest::ExpectEveryKernelMatchesTheWeightedSumOfItsEntries() {
  // The cases are halving, doubling, keeping the width while shrinking the height tenfold, and a
  // tall narrow source widened 7.5 times while its height drops from 600 to 7. The two RGBA cases
  // exercise the alpha-weighted path.
  const TScaleCase cases[] = {{300, 200, 150, 100, F::RGB8},  {90, 70, 180, 140, F::RGB8},
                              {300, 300, 290, 20, F::RGB8},   {40, 600, 300, 7, F::RGB8},
                              {300, 200, 150, 100, F::RGBA8}, {33, 47, 260, 9, F::RGBA8}};
  for (const TScaleCase& c : cases) {
    const int bpp = c.Format == F::RGB8 ? 3 : 4;
    // Each case gets its own seed, so the cases do not share noise.
    const std::vector<uint8_t> pixels = TestPixels(c.SW, c.SH, bpp, uint32_t(c.SW * 31 + c.DH));
    TTesselBitmap src;
    src.SetSize(c.SW, c.SH, c.Format);
    WriteBytes(src, pixels);
    for (Q quality : AllQualities) {
      TTesselBitmap dst;
      dst.SetSize(c.DW, c.DH, c.Format);
      ASSERT_TRUE(TBitmapScale::Scale(src, dst, quality));
      // Bytes must match exactly, so any rounding difference in a vector path fails here.
      EXPECT_EQ(ReadBytes(dst), Reference(pixels, c.SW, c.SH, c.DW, c.DH, bpp, quality))
          << QualityName(quality) << " " << c.SW << "x" << c.SH << " -> " << c.DW << "x" << c.DH;
    }
  }
}

// Pinned results of a fixed picture at half and double size for each kernel.
TEST_F(ScaleTest, GoldenHalfAndDoubleSize) {
  struct TGolden {
    Q Quality;
    uint64_t Half, Double;
  } goldens[] = {
      {Q::Nearest, 7691060576675400936ull, 10981966509689473619ull},
      {Q::Linear, 1372049028368650447ull, 12855838925465722058ull},
      {Q::Cosine, 1026314617329825363ull, 8648573051895918296ull},
      {Q::Spline, 15117748534383511840ull, 5259152712762865880ull},
      {Q::Lanczos, 14126463576494814142ull, 5029841649296080379ull},
      {Q::Mitchell, 16426614237066835401ull, 12584017871373196061ull},
  };
  // The seed 2024 and the 64 x 48 size are part of the pinned results; changing either changes
  // every hash.
  const std::vector<uint8_t> pixels = TestPixels(64, 48, 4, 2024);
  TTesselBitmap src;
  src.SetSize(64, 48, F::RGBA8);
  WriteBytes(src, pixels);
  for (const TGolden& g : goldens) {
    TTesselBitmap half, twice;
    half.SetSize(32, 24, F::RGBA8);
    twice.SetSize(128, 96, F::RGBA8);
    ASSERT_TRUE(TBitmapScale::Scale(src, half, g.Quality));
    ASSERT_TRUE(TBitmapScale::Scale(src, twice, g.Quality));
    EXPECT_EQ(Fnv(ReadBytes(half)), g.Half) << QualityName(g.Quality);
    EXPECT_EQ(Fnv(ReadBytes(twice)), g.Double) << QualityName(g.Quality);
  }
}

// Transparent pixels hold colours nobody sees; shrinking must not mix them into the
// visible edge (neither their own colour nor white).
TEST_F(ScaleTest, TransparentPixelsLendNoColourToTheEdge) {
  for (F format : {F::RGBA8, F::RGBA16}) {
    TTesselBitmap src;
    src.SetSize(64, 32, format);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        // Columns 0..29 hold the opaque colour; columns 30..63 are transparent with another colour
        // behind them. Shrinking 64 to 16 by 4 puts the boundary inside destination column 7 (30 /
        // 4 = 7.5).
        const bool red = x < 30;
        if (format == F::RGBA8)
          PutPixel(src, x, y, red ? TColorRGBA8{0, 0, 255, 255} : TColorRGBA8{0, 255, 0, 0});
        else
          PutPixel(src, x, y, red ? TColorRGBA16{0, 0, 32768, 32768} : TColorRGBA16{32768, 32768, 32768, 0});
      }
    for (Q quality : AllQualities) {
      TTesselBitmap dst;
      dst.SetSize(16, 8, format);
      ASSERT_TRUE(TBitmapScale::Scale(src, dst, quality));
      for (int x = 0; x < 16; ++x) {
        if (format == F::RGBA8) {
          const auto p = GetPixel<TColorRGBA8>(dst, x, 4);
          // An uncovered pixel must be all zero. A covered pixel must carry exactly the opaque
          // side's colour, with only alpha varying.
          if (p.A == 0) EXPECT_EQ(p, (TColorRGBA8{0, 0, 0, 0}));
          else EXPECT_EQ(p, (TColorRGBA8{0, 0, 255, p.A})) << QualityName(quality) << " x " << x;
        } else {
          const auto p = GetPixel<TColorRGBA16>(dst, x, 4);
          // The 16-bit case checks only covered pixels.
          if (p.A != 0) EXPECT_EQ(p, (TColorRGBA16{0, 0, 32768, p.A})) << QualityName(quality) << " x " << x;
        }
      }
    }
  }
}

TEST_F(ScaleTest, SixteenBitChannelsKeepTheirRange) {
  TTesselBitmap src, dst;
  src.SetSize(50, 50, F::RGB16);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x)
      PutPixel(src, x, y, (x / 5 + y / 5) % 2 ? TColorRGB16{32768, 32768, 32768} : TColorRGB16{0, 0, 0});
  dst.SetSize(123, 77, F::RGB16);
  ASSERT_TRUE(TBitmapScale::Scale(src, dst, Q::Mitchell));
  const std::vector<uint8_t> bytes = ReadBytes(dst);
  const auto* v = reinterpret_cast<const uint16_t*>(bytes.data());
  for (size_t i = 0; i < bytes.size() / 2; ++i) ASSERT_LE(v[i], 32768);
  // Pixel (0, 0) lies in a square of value 0, and no lobe may lift it.
  EXPECT_EQ(GetPixel<TColorRGB16>(dst, 0, 0), (TColorRGB16{0, 0, 0}));
}

TEST_F(ScaleTest, ProgressRisesToHundredOnce) {
  TTesselBitmap src, dst;
  src.SetSize(700, 300, F::RGB8);
  dst.SetSize(900, 350, F::RGB8);
  std::atomic<int> last{0}, calls{0};
  ASSERT_TRUE(TBitmapScale::Scale(src, dst, Q::Linear, [&](uint8_t Percent) {
    ++calls;
    int seen = last.load();
    // Raises last to Percent only when Percent is larger. The atomics let the callback be called
    // from several threads, and out of order, without lowering the maximum.
    while (Percent > seen && !last.compare_exchange_weak(seen, Percent)) {}
  }));
  EXPECT_EQ(last.load(), 100);
  // The number of calls is bounded by 100.
  EXPECT_LE(calls.load(), 100);
}

// A huge layer holding little paint scales within a small tile budget: tiles never
// painted are read as the fill colour, not given memory.
class ScaleMemoryTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(128 << 20);  // a 256 MiB budget
  }
};

TEST_F(ScaleMemoryTest, TwentyThousandSquareLayerScalesWithinTheBudget) {
  TTesselBitmap src;
  // Fully allocated, a 20000 x 20000 RGBA8 layer would take 1.6e9 bytes; only the tiles under the
  // painted block hold data.
  src.SetSize(20000, 20000, F::RGBA8);
  const TColorRGBA8 paint{10, 200, 30, 255};
  std::vector<TColorRGBA8> block(size_t(640) * 640, paint);
  // WriteRect is given corner coordinates here: 8650 - 8010 = 640, the block's side.
  TTesselBitmapHelper::WriteRect(src, 8010, 8010, 8650, 8650, block.data());
  // The count of tiles holding data before scaling. Reading the unpainted rest as fill must not
  // add any.
  const int painted = ValidTiles(src);
  TTesselBitmap dst;
  dst.SetSize(2500, 2500, F::RGBA8);
  ASSERT_TRUE(TBitmapScale::Scale(src, dst, Q::Linear));
  EXPECT_EQ(ValidTiles(src), painted);
  EXPECT_LE(Cache().CurrentSize(), Cache().MaxSize());
  // The factor is 20000 / 2500 = 8, so the block maps to about 1001.25..1081.25, and 1040 lies
  // well inside it.
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 1040, 1040), paint);
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 10, 2400), (TColorRGBA8{0, 0, 0, 0}));
  // Column 1001 straddles the block's left edge at 1001.25, so it is partly covered: alpha
  // strictly between 0 and 255, colour exactly the paint.
  const TColorRGBA8 edge = GetPixel<TColorRGBA8>(dst, 1001, 1040);
  EXPECT_GT(edge.A, 0);
  EXPECT_LT(edge.A, 255);
  EXPECT_EQ(edge, (TColorRGBA8{10, 200, 30, edge.A}));
}

}  // namespace
}  // namespace velvorin
