/*
 * Tests TBitmapIterator, which cuts an area into pieces of at most 128 x 128 and hands each to a
 * procedure in a TTesselBuffer. Depending on the Read and Write modes, it loads the piece from the
 * source before the call and stores it into the target after. The mask overloads merge the
 * procedure's result back through a Gray8 or Gray16 mask in Blend, BlendNot, Clear or None mode.
 * MultiThreaded runs may call the procedure from several threads, so shared test state is atomic
 * or locked.
 */
#include "document/bitmap/Iterator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "document/bitmap/Buffer.h"
#include "document/bitmap/tests/BitmapTestSupport.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;
using TModes = TBitmapIteratorProcessModes;
constexpr TModes ReadWrite{TBitmapIteratorProcessMode::Read, TBitmapIteratorProcessMode::Write};
constexpr TModes WriteOnly{TBitmapIteratorProcessMode::Write};
constexpr TModes ReadOnly{TBitmapIteratorProcessMode::Read};

class IteratorTest : public DocumentBitmapTest {};

TEST_F(IteratorTest, ClipsCountsPieces) {
  // 300 x 130 needs 3 columns of 128, the last 44 wide, times 2 rows, which is 6. A 128 x 128 area
  // starting at 5 is one piece, since pieces start at the area's corner. An empty area has none.
  EXPECT_EQ(TBitmapIterator::Clips(TRect{0, 0, 300, 130}), 6);
  EXPECT_EQ(TBitmapIterator::Clips(TRect{5, 5, 133, 133}), 1);
  EXPECT_EQ(TBitmapIterator::Clips(TRect{0, 0, 0, 10}), 0);
}

TEST_F(IteratorTest, PiecesAreCutAtTheAreaEdgesAndPackedAtTheirWidth) {
  TTesselBitmap bitmap;
  bitmap.SetSize(300, 130, F::Gray8);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 300; x += 37) PutPixel(bitmap, x, y, uint8_t((x + y) & 0xFF));
  std::mutex mutex;
  std::vector<TRect> pieces;
  std::atomic<int> wrong{0};
  ASSERT_TRUE(TBitmapIterator::Process(&bitmap, &bitmap, TRect{0, 0, 300, 130}, TTesselParallelMode::MultiThreaded,
                                       ReadWrite, [&](TRect area, TTesselBuffer& buffer) {
                                         // The buffer stays 128 x 128 even for narrow or short
                                         // pieces, while the pixels are packed at the piece's own
                                         // width, hence the index y * w + x.
                                         if (buffer.Width() != 128 || buffer.Height() != 128) ++wrong;
                                         const int w = area.Width();
                                         for (int y = 0; y < area.Height(); ++y)
                                           for (int x = 0; x < w; ++x) {
                                             uint8_t& v = buffer.Bits()[y * w + x];
                                             const int gx = area.Left + x, gy = area.Top + y;
                                             if (gx % 37 == 0 && v != uint8_t((gx + gy) & 0xFF)) ++wrong;
                                             v = uint8_t(v + 1);
                                           }
                                         std::lock_guard g(mutex);
                                         pieces.push_back(area);
                                       }));
  EXPECT_EQ(wrong.load(), 0);
  ASSERT_EQ(pieces.size(), 6u);
  int narrow = 0;
  for (const TRect& r : pieces) narrow += r.Width() == 44;
  EXPECT_EQ(narrow, 2);
  // (296 + 129) & 0xFF is 169, so the written-back pixel reads 170; the never-written (1, 1) went
  // from 0 to 1.
  EXPECT_EQ(GetPixel<uint8_t>(bitmap, 296, 129), uint8_t(((296 + 129) & 0xFF) + 1));
  EXPECT_EQ(GetPixel<uint8_t>(bitmap, 1, 1), 1);
}

TEST_F(IteratorTest, WriteOnlyWritesWhatTheProcedurePuts) {
  TTesselBitmap bitmap;
  bitmap.SetSize(200, 10, F::RGBA8);
  ASSERT_TRUE(TBitmapIterator::Process(&bitmap, &bitmap, TRect{10, 2, 150, 8}, TTesselParallelMode::SingleThreaded,
                                       WriteOnly, [](TRect area, TTesselBuffer& buffer) {
                                         auto* p = reinterpret_cast<TColorRGBA8*>(buffer.Bits());
                                         for (int i = 0; i < area.Width() * area.Height(); ++i) p[i] = {1, 2, 3, 4};
                                       }));
  // Right and bottom are exclusive: column 149 is written, while column 150 and column 9, left of
  // the area, are untouched.
  EXPECT_EQ(GetPixel<TColorRGBA8>(bitmap, 149, 7), (TColorRGBA8{1, 2, 3, 4}));
  EXPECT_EQ(GetPixel<TColorRGBA8>(bitmap, 150, 7), (TColorRGBA8{0, 0, 0, 0}));
  EXPECT_EQ(GetPixel<TColorRGBA8>(bitmap, 9, 2), (TColorRGBA8{0, 0, 0, 0}));
}

TEST_F(IteratorTest, RefusedCalls) {
  TTesselBitmap a, b, c, empty;
  a.SetSize(10, 10, F::RGB8);
  b.SetSize(10, 10, F::RGBA8);
  c.SetSize(20, 10, F::RGB8);
  auto proc = [](TRect, TTesselBuffer&) {};
  const TRect area{0, 0, 10, 10};
  const auto st = TTesselParallelMode::SingleThreaded;
  // Refused: empty source, empty area, null procedure, a format mismatch with Write, and a size
  // mismatch with Read plus Write. A size mismatch passes for Write alone, and a format mismatch
  // passes for Read alone. The last call shows an empty mask is refused as well.
  EXPECT_FALSE(TBitmapIterator::Process(&empty, &a, area, st, ReadWrite, proc));
  EXPECT_FALSE(TBitmapIterator::Process(&a, &a, TRect{}, st, ReadWrite, proc));
  EXPECT_FALSE(TBitmapIterator::Process(&a, &a, area, st, ReadWrite, nullptr));
  EXPECT_FALSE(TBitmapIterator::Process(&a, &b, area, st, WriteOnly, proc));
  EXPECT_FALSE(TBitmapIterator::Process(&a, &c, area, st, ReadWrite, proc));
  EXPECT_TRUE(TBitmapIterator::Process(&a, &c, area, st, WriteOnly, proc));
  EXPECT_TRUE(TBitmapIterator::Process(&a, &b, area, st, ReadOnly, proc));
  EXPECT_FALSE(TBitmapIterator::Process(&a, &a, &empty, area, area, st, ReadWrite, TBitmapIteratorMergeMode::Blend,
                                        TColorRGB16{}, proc));
}

// An area running past the bitmap hands the procedure zeros there, not stale memory.
TEST_F(IteratorTest, PositionsOutsideTheBitmapReadAsZero) {
  TTesselBitmap bitmap;
  bitmap.SetSize(10, 10, F::Gray8);
  FillAll(bitmap, uint8_t(9));
  std::atomic<int> nonZero{0};
  ASSERT_TRUE(TBitmapIterator::Process(&bitmap, &bitmap, TRect{5, 5, 40, 40}, TTesselParallelMode::SingleThreaded,
                                       ReadOnly, [&](TRect area, TTesselBuffer& buffer) {
                                         for (int y = 0; y < area.Height(); ++y)
                                           for (int x = 0; x < area.Width(); ++x)
                                             if (area.Left + x >= 10 || area.Top + y >= 10)
                                               nonZero += buffer.Bits()[y * area.Width() + x] != 0;
                                       }));
  EXPECT_EQ(nonZero.load(), 0);
}

class MaskedIteratorTest : public IteratorTest {
 protected:
  // Layer 4 x 1 of RGBA8 (100, 100, 100, 200); mask values per column; the procedure
  // paints (0, 0, 0, 255).
  void Run(TBitmapIteratorMergeMode Mode, std::vector<uint8_t> MaskValues) {
    Layer.SetSize(4, 1, F::RGBA8);
    FillAll(Layer, TColorRGBA8{100, 100, 100, 200});
    Mask.SetSize(10, 10, F::Gray8);
    // Mask values go to row 4, columns 3 to 6, the mask rectangle below, which maps column by
    // column onto the 4 x 1 layer.
    Mask.TileManager()->WriteTileData(3, 4, 6, 4, MaskValues.data(), 4);
    ASSERT_TRUE(TBitmapIterator::Process(&Layer, &Layer, &Mask, TRect{0, 0, 4, 1}, TRect{3, 4, 7, 5},
                                         TTesselParallelMode::SingleThreaded, ReadWrite, Mode, TColorRGB16{},
                                         [](TRect area, TTesselBuffer& buffer) {
                                           auto* p = reinterpret_cast<TColorRGBA8*>(buffer.Bits());
                                           for (int i = 0; i < area.Width(); ++i) p[i] = {0, 0, 0, 255};
                                         }));
  }
  TColorRGBA8 At(int X) { return GetPixel<TColorRGBA8>(Layer, X, 0); }
  // The bitmaps give their tiles back before the engine memory goes.
  void TearDown() override {
    // Layer and Mask are members destroyed only after TearDown, so they must be emptied before the
    // base fixture tears its memory down.
    Layer.Delete();
    Mask.Delete();
    IteratorTest::TearDown();
  }
  TTesselBitmap Layer, Mask;
};

TEST_F(MaskedIteratorTest, BlendLaysTheResultOverThroughTheMask) {
  // Mask 0 keeps the old pixel; mask 255 takes the procedure's opaque black.
  Run(TBitmapIteratorMergeMode::Blend, {0, 255, 0, 0});
  EXPECT_EQ(At(0), (TColorRGBA8{100, 100, 100, 200}));
  EXPECT_EQ(At(1), (TColorRGBA8{0, 0, 0, 255}));
}

TEST_F(MaskedIteratorTest, BlendNotTakesEffectWhereTheMaskIsNotSet) {
  Run(TBitmapIteratorMergeMode::BlendNot, {0, 255, 0, 0});
  // Mask 0 takes the black outright; under the full mask each channel is 100 * 200 / 255 = 78.4,
  // which comes out as 78.
  EXPECT_EQ(At(0), (TColorRGBA8{0, 0, 0, 255}));
  // Under a full mask the old pixel (alpha 200) is laid over the procedure's black.
  EXPECT_EQ(At(1), (TColorRGBA8{78, 78, 78, 255}));
}

TEST_F(MaskedIteratorTest, ClearLowersAlphaByTheMask) {
  // A full mask clears the pixel to all zero. Mask 128 scales alpha 200 by (255 - 128) / 255, and
  // 25400 / 255 = 99.6 comes out as 99 with the colour kept. The procedure's black shows nowhere.
  Run(TBitmapIteratorMergeMode::Clear, {0, 255, 128, 0});
  EXPECT_EQ(At(0), (TColorRGBA8{100, 100, 100, 200}));
  EXPECT_EQ(At(1), (TColorRGBA8{0, 0, 0, 0}));
  EXPECT_EQ(At(2), (TColorRGBA8{100, 100, 100, 99}));
}

TEST_F(MaskedIteratorTest, NoneIgnoresTheMask) {
  // The mask is all zero, yet the procedure's result lands on every pixel.
  Run(TBitmapIteratorMergeMode::None, {0, 0, 0, 0});
  EXPECT_EQ(At(0), (TColorRGBA8{0, 0, 0, 255}));
}

TEST_F(MaskedIteratorTest, ClearOfAGray16MaskOnRGB16UsesTheClearColor) {
  TTesselBitmap layer, mask;
  layer.SetSize(2, 1, F::RGB16);
  FillAll(layer, TColorRGB16{0, 0, 0});
  mask.SetSize(2, 1, F::Gray16);
  PutPixel(mask, 1, 0, uint16_t(32768));
  ASSERT_TRUE(TBitmapIterator::Process(&layer, &layer, &mask, TRect{0, 0, 2, 1}, TRect{0, 0, 2, 1},
                                       TTesselParallelMode::SingleThreaded, ReadWrite, TBitmapIteratorMergeMode::Clear,
                                       TColorRGB16{32768, 16384, 0}, [](TRect, TTesselBuffer&) {}));
  // Under mask 0 the layer keeps its black; the full Gray16 mask of 32768 puts the given clear
  // colour on this layer without alpha.
  EXPECT_EQ(GetPixel<TColorRGB16>(layer, 0, 0), (TColorRGB16{0, 0, 0}));
  EXPECT_EQ(GetPixel<TColorRGB16>(layer, 1, 0), (TColorRGB16{32768, 16384, 0}));
}

// Reading a wide source into a narrower target buffer stays inside that buffer.
TEST_F(IteratorTest, MaskedReadIntoANarrowerFormatStaysInItsBuffer) {
  TTesselBitmap src, dst, mask;
  src.SetSize(200, 200, F::RGBA16);
  dst.SetSize(200, 200, F::Gray8);
  mask.SetSize(200, 200, F::Gray8);
  std::atomic<int> calls{0};
  // 200 x 200 makes 4 pieces of 128, and each buffer must carry the Gray8 target's format, not the
  // RGBA16 source's.
  EXPECT_TRUE(TBitmapIterator::Process(&src, &dst, &mask, TRect{0, 0, 200, 200}, TRect{0, 0, 200, 200},
                                       TTesselParallelMode::MultiThreaded, ReadOnly, TBitmapIteratorMergeMode::Blend,
                                       TColorRGB16{}, [&](TRect, TTesselBuffer& buffer) {
                                         if (buffer.ColorFormat() == F::Gray8) ++calls;
                                       }));
  EXPECT_EQ(calls.load(), 4);
}

// A plain TEST without the fixture, so the manager is never started; the buffer helpers work here
// with no tile manager running.
TEST(BufferHelperTest, FillsEveryPixelOfEachFormat) {
  TTesselBuffer buffer;
  buffer.SetSize(3, 2, F::RGB16);
  TTesselBufferHelper::Fill(buffer, TColorRGB16{1, 2, 3});
  const auto* p = reinterpret_cast<const TColorRGB16*>(buffer.Bits());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p[i], (TColorRGB16{1, 2, 3}));
  // The same buffer is resized to another format, and its fifth RGBA8 pixel shows the fill reaches
  // the end.
  buffer.SetSize(5, 1, F::RGBA8);
  TTesselBufferHelper::Fill(buffer, TColorRGBA8{1, 2, 3, 4});
  EXPECT_EQ(reinterpret_cast<const TColorRGBA8*>(buffer.Bits())[4], (TColorRGBA8{1, 2, 3, 4}));
  buffer.SetSize(7, 1, F::Impasto8);
  // For Impasto8, FillEmpty leaves byte 18 at 128 and byte 20 at 0, and Clear then zeroes byte 18.
  TTesselBufferHelper::FillEmpty(buffer);
  EXPECT_EQ(buffer.Bits()[18], 128);
  EXPECT_EQ(buffer.Bits()[20], 0);
  TTesselBufferHelper::Clear(buffer);
  EXPECT_EQ(buffer.Bits()[18], 0);
  // A never-sized buffer must take Fill and Clear without failing.
  TTesselBuffer empty;
  TTesselBufferHelper::Fill(empty, TColorRGB8{1, 2, 3});
  TTesselBufferHelper::Clear(empty);
}

}  // namespace
}  // namespace velvorin
