/*
 * Checks that TBitmapAreaReader::Read returns the same bytes as a locked tile read without making
 * never-written tiles valid. It also checks that Unwritten tells an area touching written tiles
 * from one that touches none. Each colour format runs the same steps against one fill colour given
 * in 16-bit terms.
 */
#include "document/bitmap/AreaReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/bitmap/tests/BitmapTestSupport.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

class AreaReaderTest : public DocumentBitmapTest {};

// Never-written tiles read as the fill colour, as a lock would have filled them, and
// keep holding no memory.
TEST_F(AreaReaderTest, ReadsWhatTheTilesWouldHoldWithoutFillingThem) {
  for (F format : {F::RGBA8, F::RGB16, F::Gray8}) {
    TTesselBitmap bitmap;
    bitmap.SetSize(300, 200, format);
    bitmap.SetFillColor(TColorRGBA16{1000, 2000, 3000, 32768});
    const int bpp = bitmap.Bpp();
    std::vector<uint8_t> stripe(size_t(30) * 7 * bpp, 0xA5);
    TTesselBitmapHelper::WriteRect(bitmap, 100, 70, 130, 77, stripe.data());
    // Taken before any locked read, so the check after Read measures Read alone.
    const int written = ValidTiles(bitmap);
    const TRect area{50, 40, 250, 150};
    std::vector<uint8_t> sparse(size_t(area.Width()) * area.Height() * bpp);
    TBitmapAreaReader::Read(bitmap, area, sparse.data(), int64_t(area.Width()) * bpp);
    EXPECT_EQ(ValidTiles(bitmap), written);
    EXPECT_FALSE(TBitmapAreaReader::Unwritten(bitmap, area));
    EXPECT_TRUE(TBitmapAreaReader::Unwritten(bitmap, TRect{200, 150, 300, 200}));
    std::vector<uint8_t> locked(sparse.size());
    // ReadTileData takes inclusive right and bottom coordinates, hence Right - 1 and Bottom - 1
    // for the right/bottom-exclusive TRect.
    bitmap.TileManager()->ReadTileData(area.Left, area.Top, area.Right - 1, area.Bottom - 1, locked.data(),
                                       int64_t(area.Width()) * bpp);
    EXPECT_EQ(sparse, locked) << int(format);
  }
}

}  // namespace
}  // namespace velvorin
