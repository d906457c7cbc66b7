/*
 * Tests both overloads of TBitmapCopy::Copy. The masked overload replaces the whole target area
 * with source pixels where the mask selects and transparent pixels elsewhere. The blend-mode
 * overload stretches the source rectangle onto the target rectangle. The masked tests push the
 * area past the source and mask edges, and the refusal test covers empty bitmaps and rectangles of
 * unequal size.
 */
#include "document/bitmap/Copy.h"

#include <gtest/gtest.h>

#include <utility>

#include "document/bitmap/tests/BitmapTestSupport.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

class CopyTest : public DocumentBitmapTest {};

TEST_F(CopyTest, MaskedCopyReplacesTheTargetArea) {
  TTesselBitmap src, dst, mask;
  src.SetSize(300, 200, F::RGBA8);
  FillAll(src, TColorRGBA8{10, 20, 30, 255});
  dst.SetSize(300, 200, F::RGBA8);
  FillAll(dst, TColorRGBA8{1, 1, 1, 1});
  mask.SetSize(300, 200, F::Gray8);
  PutPixel(mask, 150, 150, uint8_t(255));
  // Rectangles are right/bottom exclusive: columns 99 and 290 lie outside and must keep the
  // target's old pixels.
  const TRect r{100, 100, 290, 190};
  ASSERT_TRUE(TBitmapCopy::Copy(&src, r, &dst, r, &mask, r, TTesselParallelMode::MultiThreaded));
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 150, 150), (TColorRGBA8{10, 20, 30, 255}));
  // Unselected pixels inside the area lose what the target held: they end transparent.
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 151, 150).A, 0);
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 99, 150), (TColorRGBA8{1, 1, 1, 1}));
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 290, 150), (TColorRGBA8{1, 1, 1, 1}));
}

TEST_F(CopyTest, MaskedCopyOfAnAreaPastTheSourceEdgeCopiesNothingFromOutside) {
  TTesselBitmap src, dst, mask;
  src.SetSize(50, 50, F::RGBA8);
  FillAll(src, TColorRGBA8{10, 20, 30, 255});
  dst.SetSize(200, 200, F::RGBA8);
  mask.SetSize(200, 200, F::Gray8);
  FillAll(mask, uint8_t(255));
  // Source rectangle reaches 150 pixels past the source's right and bottom edges.
  ASSERT_TRUE(TBitmapCopy::Copy(&src, TRect{0, 0, 200, 200}, &dst, TRect{0, 0, 200, 200}, &mask,
                                TRect{0, 0, 200, 200}, TTesselParallelMode::SingleThreaded));
  // Pixel 49 is the last inside the 50 x 50 source; from 50 on, the copy writes all-zero pixels.
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 49, 49), (TColorRGBA8{10, 20, 30, 255}));
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 50, 49), (TColorRGBA8{0, 0, 0, 0}));
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 199, 199), (TColorRGBA8{0, 0, 0, 0}));
}

// The copy works piece by piece with one mask buffer: where the area reaches past
// the mask bitmap nothing is selected, whatever an earlier piece left in the buffer.
TEST_F(CopyTest, MaskedCopyPastTheMaskEdgeSelectsNothingThere) {
  TTesselBitmap src, dst, mask;
  src.SetSize(400, 400, F::RGBA8);
  FillAll(src, TColorRGBA8{10, 20, 30, 255});
  dst.SetSize(400, 400, F::RGBA8);
  mask.SetSize(100, 100, F::Gray8);
  FillAll(mask, uint8_t(255));
  const TRect area{0, 0, 400, 400};
  ASSERT_TRUE(TBitmapCopy::Copy(&src, area, &dst, area, &mask, area, TTesselParallelMode::SingleThreaded));
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 50, 50), (TColorRGBA8{10, 20, 30, 255}));
  // (100, 99) is the first column past the 100 x 100 mask, so even a neighbour of selected pixels
  // must come out unselected.
  for (auto [x, y] : {std::pair{150, 50}, {50, 150}, {250, 250}, {399, 399}, {100, 99}})
    EXPECT_EQ(GetPixel<TColorRGBA8>(dst, x, y).A, 0) << x << "," << y;
}

TEST_F(CopyTest, MaskedCopyWithAGray16MaskIntoRGB16) {
  TTesselBitmap src, dst, mask;
  src.SetSize(4, 4, F::RGBA16);
  FillAll(src, TColorRGBA16{100, 200, 300, 32768});
  dst.SetSize(8, 8, F::RGB16);
  mask.SetSize(4, 4, F::Gray16);
  FillAll(mask, uint16_t(32768));
  // The source rectangle at (0, 0) lands on the target at (4, 4). A full Gray16 mask of 32768
  // copies the colour, and the alpha has no place in RGB16.
  ASSERT_TRUE(TBitmapCopy::Copy(&src, TRect{0, 0, 4, 4}, &dst, TRect{4, 4, 8, 8}, &mask, TRect{0, 0, 4, 4},
                                TTesselParallelMode::SingleThreaded));
  EXPECT_EQ(GetPixel<TColorRGB16>(dst, 7, 7), (TColorRGB16{100, 200, 300}));
}

TEST_F(CopyTest, RefusedCopies) {
  TTesselBitmap a, b, m, empty;
  a.SetSize(10, 10, F::RGB8);
  b.SetSize(10, 10, F::RGB8);
  m.SetSize(10, 10, F::Gray8);
  const TRect r{0, 0, 5, 5};
  const auto st = TTesselParallelMode::SingleThreaded;
  // In order: empty source, empty mask, target rectangle 5 x 6 against 5 x 5, mask rectangle 4 x
  // 5, and then, for the blend-mode overload, an empty source rectangle and an empty target.
  EXPECT_FALSE(TBitmapCopy::Copy(&empty, r, &b, r, &m, r, st));
  EXPECT_FALSE(TBitmapCopy::Copy(&a, r, &b, r, &empty, r, st));
  EXPECT_FALSE(TBitmapCopy::Copy(&a, r, &b, TRect{0, 0, 5, 6}, &m, r, st));
  EXPECT_FALSE(TBitmapCopy::Copy(&a, r, &b, r, &m, TRect{0, 0, 4, 5}, st));
  EXPECT_FALSE(TBitmapCopy::Copy(&a, TRect{}, &b, r, TTesselBlendMode::Raw));
  EXPECT_FALSE(TBitmapCopy::Copy(&a, r, &empty, r, TTesselBlendMode::Raw));
}

TEST_F(CopyTest, BlendModeCopyStretches) {
  TTesselBitmap src, dst;
  src.SetSize(2, 2, F::RGB8);
  PutPixel(src, 0, 0, TColorRGB8{1, 1, 1});
  PutPixel(src, 1, 0, TColorRGB8{2, 2, 2});
  PutPixel(src, 0, 1, TColorRGB8{3, 3, 3});
  PutPixel(src, 1, 1, TColorRGB8{4, 4, 4});
  dst.SetSize(10, 10, F::RGB8);
  // 2 x 2 onto 4 x 4 doubles each pixel: (5, 2) falls on source (1, 0) and reads 2, (5, 5) reads
  // 4, and (6, 6) lies past the exclusive edge and stays 0.
  ASSERT_TRUE(TBitmapCopy::Copy(&src, TRect{0, 0, 2, 2}, &dst, TRect{2, 2, 6, 6}, TTesselBlendMode::Raw));
  EXPECT_EQ(GetPixel<TColorRGB8>(dst, 2, 2), (TColorRGB8{1, 1, 1}));
  EXPECT_EQ(GetPixel<TColorRGB8>(dst, 5, 2), (TColorRGB8{2, 2, 2}));
  EXPECT_EQ(GetPixel<TColorRGB8>(dst, 5, 5), (TColorRGB8{4, 4, 4}));
  EXPECT_EQ(GetPixel<TColorRGB8>(dst, 6, 6), (TColorRGB8{0, 0, 0}));
  // UpdateCount is back at 0 once the copy returns.
  EXPECT_EQ(dst.UpdateCount(), 0);
}

}  // namespace
}  // namespace velvorin
