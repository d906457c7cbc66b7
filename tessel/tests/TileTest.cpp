/*
 * Checks the tile record: TileInit sets the size and clears every other field, the reference and
 * share counts packed into Counts read back apart from each other and from Flags, and TileOffset
 * keeps the sign of its input.
 */
#include "tessel/Tile.h"

#include <gtest/gtest.h>

#include "tessel/TileHelper.h"

namespace velvorin {
namespace {

TEST(TileRecordTest, InitSetsSizeAndEmptiesEverything) {
  struct TCase { int W, H, Bpp, Size; };
  for (const TCase c : {TCase{64, 64, 8, 32768}, TCase{10, 3, 4, 120}, TCase{1, 1, 1, 1}}) {
    TTesselTile tile;
    // The fields are made non-empty first, so the checks show that TileInit resets them itself.
    tile.Data = &tile;
    tile.Counts = 0x00050003u;
    tile.SwapIndex = TTesselTileSwapIndex{3, 7};
    // Size is Width times Height times Bpp: 64 * 64 * 8 = 32768 and 10 * 3 * 4 = 120.
    TileInit(&tile, c.W, c.H, c.Bpp);
    EXPECT_EQ(tile.Size, c.Size);
    EXPECT_EQ(tile.Width, c.W);
    EXPECT_EQ(tile.Height, c.H);
    EXPECT_EQ(tile.Bpp, c.Bpp);
    EXPECT_EQ(tile.Flags.load(), 0);
    EXPECT_EQ(tile.ShareCount(), 0);
    EXPECT_EQ(tile.RefCount(), 0);
    EXPECT_EQ(tile.Data, nullptr);
    EXPECT_EQ(tile.Owners, nullptr);
    EXPECT_EQ(tile.SwapIndex.SwapFile, 0);
    EXPECT_FALSE(tile.HasSwapSlot());
    EXPECT_FALSE(tile.Lock.IsLocked());
  }
}

TEST(TileRecordTest, CountersAndFlagsAreIndependent) {
  TTesselTile tile;
  TileInit(&tile, 64, 64, 4);
  tile.Counts += TTesselTile::RefOne * 2 + TTesselTile::ShareOne * 3;
  EXPECT_EQ(tile.RefCount(), 2);
  EXPECT_EQ(tile.ShareCount(), 3);
  tile.Include(TTesselTileFlag::Dirty);
  tile.Include(TTesselTileFlag::Valid);
  tile.Exclude(TTesselTileFlag::Dirty);
  EXPECT_TRUE(tile.Has(TTesselTileFlag::Valid));
  EXPECT_FALSE(tile.Has(TTesselTileFlag::Dirty));
  EXPECT_FALSE(tile.Has(TTesselTileFlag::Validating));
  EXPECT_EQ(tile.Flags.load(), 1);
}

TEST(TileRecordTest, OffsetTableKeepsTheSign) {
  // TileOffset reads a table that BuildTileOffsetTable fills, so the table is built first; each
  // result is the remainder by 64 with the input's sign, e.g. 100 gives 36 and -65 gives -1.
  BuildTileOffsetTable();
  EXPECT_EQ(TileOffset(0), 0);
  EXPECT_EQ(TileOffset(63), 63);
  EXPECT_EQ(TileOffset(64), 0);
  EXPECT_EQ(TileOffset(100), 36);
  EXPECT_EQ(TileOffset(32768), 0);
  EXPECT_EQ(TileOffset(-1), -1);
  EXPECT_EQ(TileOffset(-65), -1);
  EXPECT_EQ(TileOffset(-32767), -63);
}

}  // namespace
}  // namespace velvorin
