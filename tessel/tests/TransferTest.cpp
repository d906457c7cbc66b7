/*
 * Tests block and stretch transfers into back buffers and tiled bitmaps. Src is painted with Code
 * so that each pixel names its own coordinates, and the back buffer is zeroed so that unwritten
 * pixels read 0. The checks cover how TransferBlock clips and writes back its rectangles, the two
 * nearest-neighbour rules (magnification truncates with a ratio of sizes; reduction rounds halves
 * to even with an end-to-end ratio), clipped and tiled pieces matching whole transfers, extreme
 * rectangles, parallel clip sizes, bounded temporaries, and the geometry helpers and engine
 * globals.
 */
#include "tessel/Transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tessel/EngineNames.h"
#include "tessel/tests/EngineTestSupport.h"
#include "tessel/tests/LargestAllocation.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using F = TTesselColorFormat;

class TransferTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Src.SetSize(100, 80, F::RGBA8);
    Paint<uint32_t>(Src, Code);
  }
  void TearDown() override {
    Src.Delete();
    EngineTest::TearDown();
  }
  void MakeBackBuffer(int W, int H) {
    Back.SetSize(W, H, F::RGBA8);
    std::memset(Back.Bits(), 0, size_t(Back.Size()));
  }
  uint32_t At(int X, int Y) { return BufferPixel<uint32_t>(Back, X, Y); }
  // The clip defaults to the destination rectangle; tests that need another clip overwrite DstClip
  // afterwards.
  TTesselStretchTransferParams Stretch(TRect Src, TRect Dst, bool Magnification) {
    TTesselStretchTransferParams p;
    p.SrcRect = Src;
    p.DstRect = Dst;
    p.DstClip = Dst;
    // The template argument of CopyLine is the pixel size in bytes: 4 for RGBA8 here, and 1 or 8
    // elsewhere.
    p.CombineCallBack = &CopyLine<4>;
    p.Magnification = Magnification;
    return p;
  }

  TTesselBitmap Src;
  TTesselBackBuffer Back;
};

TEST_F(TransferTest, BlockTransferWithNegativeDestinationSkipsTheCutPart) {
  MakeBackBuffer(64, 64);
  TTesselBlockTransferParams p{{-10, -10}, Back.BoundsRect(), {0, 0, 64, 64}, &CopyLine<4>};
  TransferBlock(Back, Src, p);
  // TransferBlock writes the clipped rectangles back into p: the 10 rows and columns above and
  // left of the buffer are cut, so the source starts at 10 and the destination ends at 64 - 10 =
  // 54.
  EXPECT_EQ(p.DstClip, (TRect{0, 0, 54, 54}));
  EXPECT_EQ(p.SrcRect, (TRect{10, 10, 64, 64}));
  EXPECT_EQ(At(0, 0), Code(10, 10));
  EXPECT_EQ(At(53, 53), Code(63, 63));
  EXPECT_EQ(At(54, 0), 0u);
  EXPECT_EQ(At(0, 54), 0u);
}

TEST_F(TransferTest, BlockTransferOfASourcePartlyOutsideKeepsCorrespondence) {
  MakeBackBuffer(40, 40);
  TTesselBlockTransferParams p{{5, 5}, Back.BoundsRect(), {90, -3, 120, 20}, &CopyLine<4>};
  TransferBlock(Back, Src, p);
  // The source is clipped to the 100 by 80 bitmap: 10 columns (90 to 99) and 20 rows (0 to 19)
  // remain.
  EXPECT_EQ(p.SrcRect, (TRect{90, 0, 100, 20}));
  // Source (90, 0) lies 3 rows below the requested top-left (90, -3).
  EXPECT_EQ(At(5, 8), Code(90, 0));
  // The last copied pixel sits at (5 + 9, 8 + 19).
  EXPECT_EQ(At(14, 27), Code(99, 19));
  EXPECT_EQ(At(15, 8), 0u);
  EXPECT_EQ(At(5, 7), 0u);
}

TEST_F(TransferTest, EnlargingWithMagnificationRepeatsBlocks) {
  MakeBackBuffer(4, 4);
  // The ratio is 2 / 4 = 0.5 and offsets are truncated, so destination x takes source x / 2.
  auto p = Stretch({0, 0, 2, 2}, {0, 0, 4, 4}, true);
  StretchTransfer(Back, Src, p);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(x, y), Code(x / 2, y / 2)) << x << "," << y;
}

TEST_F(TransferTest, EnlargingWithoutMagnificationSpreadsTheEnds) {
  MakeBackBuffer(4, 4);
  auto p = Stretch({0, 0, 2, 2}, {0, 0, 4, 4}, false);
  StretchTransfer(Back, Src, p);
  // The end-to-end ratio is (2 - 1) / (4 - 1) = 1/3: offsets 0, 0.33, 0.67 and 1 round to 0, 0, 1
  // and 1.
  const int column[4] = {0, 0, 1, 1};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(At(x, 0), Code(column[x], 0)) << x;
  auto q = Stretch({0, 0, 3, 1}, {0, 0, 5, 1}, false);  // ratio 0.5: 0, 0.5, 1, 1.5, 2
  MakeBackBuffer(5, 1);
  StretchTransfer(Back, Src, q);
  const int spread[5] = {0, 0, 1, 2, 2};  // halves to even
  for (int x = 0; x < 5; ++x) EXPECT_EQ(At(x, 0), Code(spread[x], 0)) << x;
}

TEST_F(TransferTest, OneColumnOrRowTakesTheMiddleOfTheSource) {
  MakeBackBuffer(1, 1);
  for (bool magnification : {true, false}) {
    auto p = Stretch({0, 0, 100, 1}, {0, 0, 1, 1}, magnification);
    StretchTransfer(Back, Src, p);
    // A single destination pixel takes the lower middle of the source under both rules: index 49
    // of 0..99 and row 39 of 0..79.
    EXPECT_EQ(At(0, 0), Code(49, 0));
    auto q = Stretch({3, 0, 4, 80}, {0, 0, 1, 1}, magnification);
    StretchTransfer(Back, Src, q);
    EXPECT_EQ(At(0, 0), Code(3, 39));
  }
}

TEST_F(TransferTest, EqualSizesCopyUnscaledWhateverTheSampling) {
  for (bool magnification : {true, false}) {
    MakeBackBuffer(30, 20);
    // A 30 by 20 source onto a 30 by 20 destination gives ratio 1 under both rules, so it is a
    // plain copy offset by (40, 30).
    auto p = Stretch({40, 30, 70, 50}, {0, 0, 30, 20}, magnification);
    StretchTransfer(Back, Src, p);
    EXPECT_EQ(At(0, 0), Code(40, 30));
    EXPECT_EQ(At(29, 19), Code(69, 49));
  }
}

TEST_F(TransferTest, TheSamplingTravelsWithTheParametersNotWithTheLastView) {
  MakeBackBuffer(4, 1);
  StretchMagnification = false;
  auto p = Stretch({0, 0, 2, 1}, {0, 0, 4, 1}, true);
  StretchTransfer(Back, Src, p);
  // The global is restored before the checks, so later tests do not inherit false.
  StretchMagnification = true;
  EXPECT_EQ(At(1, 0), Code(0, 0));
  EXPECT_EQ(At(2, 0), Code(1, 0));
  EXPECT_EQ(At(3, 0), Code(1, 0));
}

TEST_F(TransferTest, ClipOutsideTheRectangleOrDestinationWritesNothing) {
  MakeBackBuffer(10, 10);
  auto p = Stretch({0, 0, 20, 20}, {0, 0, 10, 10}, false);
  // The clip lies wholly outside the 10 by 10 buffer; the second transfer's destination rectangle
  // does too.
  p.DstClip = TRect{20, 20, 30, 30};
  StretchTransfer(Back, Src, p);
  auto q = Stretch({0, 0, 20, 20}, {10, 10, 20, 20}, false);
  StretchTransfer(Back, Src, q);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(At(x, y), 0u);
}

TEST_F(TransferTest, ClippedPiecesSampleLikeTheWholeTransfer) {
  // A reduction drawn whole and drawn as a part at a negative destination offset.
  MakeBackBuffer(30, 25);
  // The destination rectangle is 33 by 27 and starts at (-10, -5), so buffer pixel x sits at
  // offset x + 10 into it.
  auto whole = Stretch({0, 0, 100, 80}, {-10, -5, 23, 22}, false);
  StretchTransfer(Back, Src, whole);
  std::vector<uint32_t> expected(Back.Width() * Back.Height());
  std::memcpy(expected.data(), Back.Bits(), size_t(Back.Size()));
  // End-to-end ratios (100 - 1) / (33 - 1) and (80 - 1) / (27 - 1), cast to float as the engine's
  // ratio is.
  const float rx = float(99.0 / 32.0), ry = float(79.0 / 26.0);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 23; ++x) {
      const int sx = int(std::nearbyint(double(x + 10) * rx)), sy = int(std::nearbyint(double(y + 5) * ry));
      ASSERT_EQ(At(x, y), Code(sx, sy)) << x << "," << y;
    }
  MakeBackBuffer(30, 25);
  auto part = whole;
  // Only the clip changes, so the pixels inside it must equal the same pixels of the whole
  // transfer, and a pixel just left of it must stay 0.
  part.DstClip = TRect{4, 3, 9, 20};
  StretchTransfer(Back, Src, part);
  EXPECT_EQ(At(4, 3), expected[3 * 30 + 4]);
  EXPECT_EQ(At(8, 19), expected[19 * 30 + 8]);
  EXPECT_EQ(At(3, 3), 0u);
}

// Source index of destination offset Offset on one axis, by the sampling rule.
int SampledIndex(int SrcStart, int SrcEnd, int64_t DstSize, int64_t Offset, bool Magnification) {
  const int64_t srcSize = SrcEnd - SrcStart;
  // Magnification, or a destination of fewer than 2 pixels, uses source size over destination
  // size; otherwise the first and last pixels are matched, e.g. 100 onto 237 gives 99 / 236.
  const float ratio = Magnification || DstSize < 2 ? float(double(srcSize) / double(DstSize))
                                                   : float(double(srcSize - 1) / double(DstSize - 1));
  const double v = double(SrcStart) + double(Offset) * double(ratio);
  // Magnification truncates, e.g. offset 236 at ratio 100 / 237 is 99.58 and gives 99; reduction
  // rounds halves to even.
  const double s = Magnification ? std::trunc(v) : std::nearbyint(v);
  // Clamps the result into the source rectangle, so float error cannot step past its last column
  // or row.
  return int(std::clamp<double>(s, SrcStart, SrcEnd - 1));
}

TEST_F(TransferTest, ScaledTransfersAcrossSourceTilesSampleEveryPixelByTheRule) {
  // Source rectangles crossing the tile edges at 64, destination sides that are no
  // multiples of the tile side, repeated and skipped rows and columns, clips.
  struct TCase {
    TRect SrcRect, DstRect, DstClip;
    bool Magnification;
  };
  const TCase cases[] = {
      {{0, 0, 100, 80}, {0, 0, 237, 203}, {0, 0, 237, 203}, true},
      {{3, 1, 97, 79}, {-11, -7, 229, 190}, {5, 9, 180, 170}, true},
      {{0, 0, 100, 80}, {0, 0, 237, 203}, {0, 0, 237, 203}, false},
      {{0, 0, 100, 80}, {0, 0, 50, 40}, {0, 0, 50, 40}, false},
      {{1, 2, 99, 79}, {-3, 4, 38, 31}, {0, 5, 37, 30}, false},
      {{60, 60, 70, 70}, {2, 3, 33, 37}, {2, 3, 33, 37}, true},
  };
  for (const TCase& c : cases) {
    MakeBackBuffer(240, 210);
    auto p = Stretch(c.SrcRect, c.DstRect, c.Magnification);
    p.DstClip = c.DstClip;
    StretchTransfer(Back, Src, p);
    // Only pixels inside the clip, the destination rectangle and the buffer at once are written;
    // all others must still read 0.
    const TRect inside = IntersectRect(IntersectRect(c.DstClip, c.DstRect), Back.BoundsRect());
    for (int y = 0; y < Back.Height(); ++y)
      for (int x = 0; x < Back.Width(); ++x) {
        uint32_t expected = 0;
        if (x >= inside.Left && x < inside.Right && y >= inside.Top && y < inside.Bottom)
          expected = Code(SampledIndex(c.SrcRect.Left, c.SrcRect.Right, c.DstRect.Width(), x - c.DstRect.Left,
                                       c.Magnification),
                          SampledIndex(c.SrcRect.Top, c.SrcRect.Bottom, c.DstRect.Height(), y - c.DstRect.Top,
                                       c.Magnification));
        ASSERT_EQ(At(x, y), expected) << x << "," << y << " of case " << (&c - cases);
      }
  }
}

// Every pair of these rectangles serves as source and destination for a block, a stretch in both
// samplings and a tiled stretch; the loops check nothing themselves, so the test depends on none
// of these calls reaching outside the buffers.
TEST_F(TransferTest, HostileRectanglesNeverReachOutsideTheMaps) {
  const TRect rects[] = {
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {INT32_MAX - 1, 0, INT32_MAX, 5}, {-5, -5, 0, 0},
      {50, 50, 10, 10},  {0, 0, 100, 80},  {99, 79, 100, 80}, {-1000000, 3, 1000000, 4}, {0, 0, 1, 1},
  };
  MakeBackBuffer(17, 13);
  TTesselBitmap tiled;
  tiled.SetSize(70, 66, F::RGBA8);
  for (const TRect& a : rects)
    for (const TRect& b : rects) {
      // The destination point mixes a's left with b's top, so the block transfer gets offsets that
      // are just as extreme.
      TTesselBlockTransferParams block{{a.Left, b.Top}, b, a, &CopyLine<4>};
      TransferBlock(Back, Src, block);
      for (bool magnification : {true, false}) {
        auto p = Stretch(a, b, magnification);
        StretchTransfer(Back, Src, p);
        p = Stretch(a, b, magnification);
        p.DstClip = a;
        StretchTransferTiled(tiled, Src, p, TTesselParallelMode::MultiThreaded);
      }
    }
  // Only the sane combinations drew: the whole source onto the buffer.
  EXPECT_NE(At(16, 12), 0u);
}

TEST_F(TransferTest, ParallelClipSizeFollowsTheReduction) {
  // A fourfold reduction gives 32, an enlargement and an empty source give 128, and a thousandfold
  // reduction gives 1.
  EXPECT_EQ(GetParallelClipSize({0, 0, 1000, 10}, {0, 0, 250, 10}), (TSize{32, 32}));
  EXPECT_EQ(GetParallelClipSize({0, 0, 1000, 10}, {0, 0, 2000, 10}), (TSize{128, 128}));
  EXPECT_EQ(GetParallelClipSize({0, 0, 1000, 10}, {0, 0, 1, 10}), (TSize{1, 1}));
  EXPECT_EQ(GetParallelClipSize({0, 0, 0, 0}, {0, 0, 1, 10}), (TSize{128, 128}));
}

TEST_F(TransferTest, TiledTransfersIntoBitmapsMatchInBothModes) {
  // A 1-byte and an 8-byte format check that the tiled path moves whole pixels of any size.
  for (F format : {F::Gray8, F::RGBA16}) {
    TTesselBitmap src;
    src.SetSize(300, 200, format);
    const int bpp = src.Bpp();
    std::vector<uint8_t> bytes(size_t(300) * 200 * bpp);
    // Consecutive bytes differ, so a misplaced byte shows in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 300);
    TTesselBitmapHelper::WriteRect(src, 0, 0, 300, 200, bytes.data());
    std::vector<uint8_t> results[2];
    for (TTesselParallelMode mode : {TTesselParallelMode::SingleThreaded, TTesselParallelMode::MultiThreaded}) {
      TTesselBitmap dst;
      dst.SetSize(120, 90, format);
      TTesselStretchTransferParams p;
      p.SrcRect = {0, 0, 300, 200};
      p.DstRect = {-7, 3, 90, 64};
      p.DstClip = dst.BoundsRect();
      p.CombineCallBack = bpp == 1 ? &CopyLine<1> : &CopyLine<8>;
      p.Magnification = false;
      StretchTransferTiled(dst, src, p, mode);
      // Results are indexed by the mode's value, so SingleThreaded and MultiThreaded must be 0 and
      // 1.
      results[int(mode)] = ReadAll(dst);
    }
    EXPECT_EQ(results[0], results[1]);
    // Every pixel against the sampling rule: offset (x + 7, y) into the rectangle takes
    // source (round(ox * 299 / 96), round(oy * 199 / 60)); outside it stays 0.
    const float rx = float(299.0 / 96.0), ry = float(199.0 / 60.0);
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x) {
        const uint8_t* got = &results[0][(size_t(y) * 120 + x) * bpp];
        // The destination rectangle covers x from -7 to 89 and y from 3 to 63 inside the 120 by 90
        // bitmap.
        if (x >= 90 || y < 3 || y >= 64) {
          ASSERT_EQ(got[0], 0) << x << "," << y;
          continue;
        }
        const size_t sx = size_t(std::nearbyint(double(x + 7) * rx)), sy = size_t(std::nearbyint(double(y - 3) * ry));
        ASSERT_EQ(std::memcmp(got, &bytes[(sy * 300 + sx) * bpp], size_t(bpp)), 0) << x << "," << y;
      }
  }
}

// Drawing a large bitmap into a tiled one works tile by tile: no temporary grows
// with the size of the bitmaps, scaled or not, and every pixel arrives.
TEST_F(TransferTest, LargeTransfersIntoBitmapsKeepTheirTemporariesSmall) {
  TTesselBitmap src, dst;
  src.SetSize(1500, 1100, F::RGBA8);
  Paint<uint32_t>(src, Code);
  dst.SetSize(1500, 1100, F::RGBA8);
  constexpr size_t Bounded = 256 * 1024;  // far below either bitmap's 6.6 MB
  struct TCase {
    TRect DstRect;
    bool Magnification;
  };
  for (const TCase& c : {TCase{{0, 0, 1500, 1100}, false}, TCase{{-30, 7, 1470, 1107}, false},
                         TCase{{0, 0, 1500, 1100}, true}, TCase{{10, 20, 760, 570}, false}}) {
    TTesselStretchTransferParams p;
    p.SrcRect = src.BoundsRect();
    p.DstRect = c.DstRect;
    p.DstClip = dst.BoundsRect();
    p.CombineCallBack = &CopyLine<4>;
    p.Magnification = c.Magnification;
    // The probe records the largest allocation made while it is alive, so it covers only this
    // StretchTransfer.
    TLargestAllocationProbe probe;
    StretchTransfer(dst, src, p);
    EXPECT_LT(probe.Largest(), Bounded) << c.DstRect.Left << "," << c.DstRect.Right;
  }
  // The last case halved the bitmap: (x, y) holds source (round(x' * 1499/749), ...).
  for (int y : {20, 21, 300, 569})
    for (int x : {10, 11, 400, 759}) {
      // Offset x - 10 at ratio 1499 / 749 in float, e.g. x = 11 gives 2.0013, which rounds to 2.
      const int sx = int(std::nearbyint(double(x - 10) * double(float(1499.0 / 749.0))));
      const int sy = int(std::nearbyint(double(y - 20) * double(float(1099.0 / 549.0))));
      EXPECT_EQ(PixelAt<uint32_t>(dst, x, y), Code(sx, sy)) << x << "," << y;
    }
  // The last case writes only 10..759 by 20..569, so the bottom-right pixel keeps the third case's
  // unscaled copy.
  EXPECT_EQ(PixelAt<uint32_t>(dst, 1499, 1099), Code(1499, 1099));
}

TEST_F(TransferTest, TiledTransferIntoABackBufferCoversTheClip) {
  MakeBackBuffer(200, 150);
  TTesselStretchTransferParams p = Stretch({0, 0, 100, 80}, {0, 0, 200, 160}, true);
  // The clip reaches far past the 200 by 150 buffer, and the destination rectangle past its
  // bottom; the transfer is cut to the buffer.
  p.DstClip = TRect{0, 0, 1000, 1000};
  StretchTransferTiled(Back, Src, p, TTesselParallelMode::MultiThreaded);
  EXPECT_EQ(At(0, 0), Code(0, 0));
  // The ratio 100 / 200 = 0.5 truncates: 199 gives 99.5 and so 99, and 149 gives 74.
  EXPECT_EQ(At(199, 149), Code(99, 74));
}

TEST(TransferGeometryTest, RectangleHelpers) {
  EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {5, 5, 20, 20}), (TRect{5, 5, 10, 10}));
  // Rectangles that only touch intersect to the empty TRect{}, and UnionRect ignores an empty
  // operand.
  EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {10, 0, 20, 10}), TRect{});
  EXPECT_EQ(UnionRect({0, 0, 10, 10}, {}), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(UnionRect({0, 0, 10, 10}, {-5, 2, 3, 30}), (TRect{-5, 0, 10, 30}));
  // Adding INT32_MAX to a Right of 1 would overflow; OffsetRect stops at INT32_MAX.
  EXPECT_EQ(OffsetRect({0, 0, 1, 1}, INT32_MAX, 0).Right, INT32_MAX);
}

TEST_F(TransferTest, TheMemoryManagerIsKnownWhileInitialised) {
  // MemoryManager returns the manager the fixture created, and returns null once that manager is
  // reset.
  EXPECT_EQ(MemoryManager(), Manager.get());
  Src.Delete();
  Manager.reset();
  EXPECT_EQ(MemoryManager(), nullptr);
}

TEST(TransferNamesTest, EngineSettingsAreTheBaseVariables) {
  // Equal addresses show that each pair of names denotes one variable.
  EXPECT_EQ(&ClearParallelMode, &ParallelModeClear);
  EXPECT_EQ(&ResizeParallelMode, &ParallelModeMaskResize);
  EXPECT_EQ(&CombineParallelMode, &ParallelModeMaskCombine);
  // The conversion tables map 8-bit 255 to 16-bit 32768 and back, and Div255Table[510] is 510 /
  // 255 = 2.
  EXPECT_EQ(Color8To16Table[255], 32768);
  EXPECT_EQ(Color16To8Table[32768], 255);
  EXPECT_EQ(Div255Table[510], 2);
  EXPECT_EQ(EmptyPixelValues.Impasto16.X, 16448);
  uint32_t cells[3] = {};
  // FillLongword writes the value into all 3 words, so the last one holds it as well.
  FillLongword(cells, 3, 0xABCDEF01u);
  EXPECT_EQ(cells[2], 0xABCDEF01u);
}

}  // namespace
}  // namespace velvorin
