/*
 * Checks that TTesselBitmapExtender::Extend grows a bitmap by margins given as left, top, right
 * and bottom in a TRect. Extend returns where the old content now starts and moves painted pixels
 * there. It reuses the existing tile objects instead of copying them, so unwritten tiles stay
 * empty.
 */
#include "document/bitmap/Extender.h"

#include <gtest/gtest.h>

#include "document/bitmap/tests/BitmapTestSupport.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

class ExtenderTest : public DocumentBitmapTest {};

struct TExtendCase {
  TRect Margins;
  int Width, Height;
  TPoint Moved;
};

TEST_F(ExtenderTest, MarginsGrowTheBitmapInWholeTiles) {
  // Left 10 rounds up to one 64-pixel tile, moving content to (64, 0) and giving width 164. Right
  // 30 takes 130 up to 192, and a negative right margin changes nothing. Top 1 moves content down
  // 64, and bottom 1 takes 165 up to 192.
  const TExtendCase cases[] = {
      {{10, 0, 0, 0}, 164, 100, {64, 0}},
      {{0, 0, 30, 0}, 192, 100, {0, 0}},
      {{0, 0, -5, 0}, 100, 100, {0, 0}},
      {{64, 1, 0, 1}, 164, 192, {64, 64}},
  };
  for (const auto& c : cases) {
    TTesselBitmap bitmap;
    bitmap.SetSize(100, 100, F::RGBA8);
    PutPixel(bitmap, 0, 0, TColorRGBA8{1, 2, 3, 4});
    PutPixel(bitmap, 99, 99, TColorRGBA8{5, 6, 7, 8});
    const TPoint moved = TTesselBitmapExtender::Extend(bitmap, c.Margins);
    EXPECT_EQ(moved, c.Moved);
    EXPECT_EQ(bitmap.Width(), c.Width);
    EXPECT_EQ(bitmap.Height(), c.Height);
    EXPECT_EQ(GetPixel<TColorRGBA8>(bitmap, moved.X, moved.Y), (TColorRGBA8{1, 2, 3, 4}));
    EXPECT_EQ(GetPixel<TColorRGBA8>(bitmap, moved.X + 99, moved.Y + 99), (TColorRGBA8{5, 6, 7, 8}));
    if (moved.X > 0) {
      EXPECT_EQ(GetPixel<TColorRGBA8>(bitmap, 0, 0), (TColorRGBA8{0, 0, 0, 0}));
    }
  }
}

TEST_F(ExtenderTest, FullTilesAreSharedNotCopied) {
  TTesselBitmap bitmap;
  bitmap.SetSize(128, 64, F::Gray8);
  PutPixel(bitmap, 5, 5, uint8_t(200));
  TTesselTile* before = bitmap.TileManager()->GetTile(0, 0);
  TTesselBitmapExtender::Extend(bitmap, TRect{64, 0, 0, 0});
  // The tile at the moved position is the same object that held the painted pixel, not a copy.
  EXPECT_EQ(bitmap.TileManager()->GetTile(64, 0, 0), before);
  EXPECT_EQ(GetPixel<uint8_t>(bitmap, 69, 5), 200);
  // Only the written tile came along; the rest stays empty.
  EXPECT_EQ(ValidTiles(bitmap), 1);
}

TEST_F(ExtenderTest, EmptyBitmapGrowsWithoutContent) {
  TTesselBitmap bitmap;
  bitmap.SetSize(0, 0, F::None);
  // A 0 x 0 bitmap without a format stays empty whatever the margins, and Extend reports no move.
  EXPECT_EQ(TTesselBitmapExtender::Extend(bitmap, TRect{0, 0, 0, 0}), (TPoint{0, 0}));
  EXPECT_EQ(TTesselBitmapExtender::Extend(bitmap, TRect{10, 10, 10, 10}), (TPoint{0, 0}));
  EXPECT_EQ(bitmap.Width(), 0);
}

}  // namespace
}  // namespace velvorin
