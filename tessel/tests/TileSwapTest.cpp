/*
 * Tests for the tile swap, which stores tile pixels in fixed-size slots of temporary files kept
 * separately for each byte depth. Writes take the lowest free slot, rewrites keep it, deletes free
 * it for reuse, and reads restore the bytes exactly and mark the tile valid. Limits on slots per
 * file, files per depth and total bytes come from TTesselTileSwapLimits. A callback receives a
 * byte charge for each file, which is given back on destruction. Each test runs in its own
 * temporary folder, which TearDown removes, and it also checks file naming, permissions, refusal
 * of existing names and links, error messages and concurrent use.
 */
#include "tessel/TileSwap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tessel/TileHelper.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;

// A tile with its own pixel block filled from a seed.
struct TPixelTile : TTesselTile {
  // TileInit sets the tile's dimensions and Size, and Data then points into Pixels. Pixels must
  // not be resized afterwards, or Data would dangle.
  TPixelTile(int Width, int Height, int Bpp, unsigned Seed) : TTesselTile() {
    TileInit(this, Width, Height, Bpp);
    Pixels.resize(Size);
    std::mt19937 random(Seed);
    for (auto& b : Pixels) b = static_cast<uint8_t>(random());
    Data = Pixels.data();
  }
  std::vector<uint8_t> Pixels;
};

class TileSwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // Uses TMPDIR when it is set and non-empty, and /tmp otherwise. mkdtemp replaces the Xs in
    // place, which writes through pattern.data().
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/swap-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
    Base = Dir + "/Velvorin";
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::unique_ptr<TTesselTileSwap> MakeSwap(TTesselTileSwapLimits Limits = {}) {
    // Charges arrive as signed byte counts; the total returns to 0 once every file is released.
    return std::make_unique<TTesselTileSwap>(Base, Limits, [this](int64_t Bytes) { Charged += Bytes; });
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // Names are sorted so that comparisons do not depend on directory order.
    for (const auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Dir;
  std::string Base;
  int64_t Charged = 0;
};

TEST_F(TileSwapTest, WrittenTilesReadBackBitExact) {
  auto swap = MakeSwap();
  std::vector<std::unique_ptr<TPixelTile>> tiles;
  // Each row is width, height and bytes per pixel. Partial tiles and all of depths 1, 2, 4, 6 and
  // 8 are covered.
  const int shapes[][3] = {{64, 64, 8}, {10, 7, 4}, {1, 1, 1}, {64, 3, 6}, {33, 64, 2}, {64, 64, 4}};
  unsigned seed = 1;
  for (const auto& s : shapes) {
    tiles.push_back(std::make_unique<TPixelTile>(s[0], s[1], s[2], seed++));
    tiles.back()->Include(TTesselTileFlag::Dirty);
    ASSERT_TRUE(swap->WriteTile(tiles.back().get()));
    // A successful write clears Dirty.
    EXPECT_FALSE(tiles.back()->Has(TTesselTileFlag::Dirty));
  }
  for (auto& t : tiles) {
    const std::vector<uint8_t> expected = t->Pixels;
    std::fill(t->Pixels.begin(), t->Pixels.end(), 0);
    // The buffer is zeroed and Valid cleared, so the read has to restore both.
    t->Exclude(TTesselTileFlag::Valid);
    ASSERT_TRUE(swap->ReadTile(t.get()));
    EXPECT_TRUE(t->Has(TTesselTileFlag::Valid));
    EXPECT_EQ(t->Pixels, expected);
  }
}

// Each file is unlinked as soon as it is open: a process that is killed leaves none
// behind.
TEST_F(TileSwapTest, FilesAreNumberedAcrossDepthsPrivateAndNeverLeftBehind) {
  auto swap = MakeSwap();
  // Swap files are named from the base with a number and a .tmp suffix.
  EXPECT_EQ(swap->SwapFileName(), Base + "-%d.tmp");
  TPixelTile rgba(64, 64, 4, 1), gray(64, 64, 1, 2);
  swap->WriteTile(&rgba);
  swap->WriteTile(&gray);
  // The files are written yet none are visible, because each is unlinked once open.
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(swap->File(4, 1)->Id, 1);
  // Depth 4 got file 1 and depth 1 got file 2, so the numbers run across depths.
  EXPECT_EQ(swap->File(1, 1)->Id, 2);
  struct stat info {};
  ASSERT_EQ(fstat(swap->File(4, 1)->Handle, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_nlink, 0u);
  // Both files are charged, and destroying the swap brings the total back to zero.
  EXPECT_EQ(Charged, 2 * TTesselTileSwap::FileRecordCharge);
  swap.reset();
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(Charged, 0);
}

// A name that exists already, or a symbolic link planted under it, is left alone.
TEST_F(TileSwapTest, ExistingNamesAndLinksAreNeverOpened) {
  const std::string victim = Dir + "/victim";
  std::ofstream(victim) << "keep";
  // Names 1 and 2 are taken, one by a link to victim, so the swap must move on to number 3 and
  // touch neither.
  ASSERT_EQ(symlink(victim.c_str(), (Base + "-1.tmp").c_str()), 0);
  std::ofstream(Base + "-2.tmp") << "other";
  auto swap = MakeSwap();
  TPixelTile tile(64, 64, 4, 3);
  ASSERT_TRUE(swap->WriteTile(&tile));
  EXPECT_EQ(swap->File(4, 1)->Id, 3);
  swap.reset();
  EXPECT_EQ(Files(), (std::vector<std::string>{"Velvorin-1.tmp", "Velvorin-2.tmp", "victim"}));
  std::string text;
  std::ifstream(victim) >> text;
  EXPECT_EQ(text, "keep");
  std::ifstream(Base + "-2.tmp") >> text;
  EXPECT_EQ(text, "other");
}

TEST_F(TileSwapTest, UnwritableFolderRaisesTheSystemError) {
  // The folder does not exist, so opening a file fails. WriteTile throws std::system_error and the
  // tile gets no slot.
  TTesselTileSwap swap(Dir + "/missing/Velvorin");
  TPixelTile tile(8, 8, 1, 4);
  EXPECT_THROW(swap.WriteTile(&tile), std::system_error);
  EXPECT_FALSE(tile.HasSwapSlot());
}

TEST_F(TileSwapTest, RewriteKeepsTheSlotAndDeleteFreesTheLowestForReuse) {
  auto swap = MakeSwap();
  TPixelTile a(64, 64, 4, 1), b(64, 64, 4, 2), c(64, 64, 4, 3), d(64, 64, 4, 4);
  for (TPixelTile* t : {&a, &b, &c}) swap->WriteTile(t);
  // The unary plus prints small integer fields as numbers. Tiles a, b and c take slots 0, 1 and 2
  // of file 1.
  EXPECT_EQ(+b.SwapIndex.SwapFile, 1);
  EXPECT_EQ(+b.SwapIndex.SwapPos, 1);
  swap->WriteTile(&b);
  EXPECT_EQ(+b.SwapIndex.SwapPos, 1);
  EXPECT_EQ(swap->File(4, 1)->Table.Count(), 3);

  // Deleting frees slot 1 and resets the tile's position to 0. The next write, from d, reuses that
  // lowest free slot.
  swap->DeleteTile(&b);
  EXPECT_FALSE(b.HasSwapSlot());
  EXPECT_EQ(+b.SwapIndex.SwapPos, 0);
  swap->WriteTile(&d);
  EXPECT_EQ(+d.SwapIndex.SwapFile, 1);
  EXPECT_EQ(+d.SwapIndex.SwapPos, 1);
  swap->DeleteTile(&b);  // no slot: nothing
  swap->DeleteTile(nullptr);
}

TEST_F(TileSwapTest, AvailableCountsSlotsInUse) {
  // The third limit is the byte budget. Each depth-4 slot costs 64 * 64 * 4 = 16384 bytes, even
  // for the 8x8 tile.
  auto swap = MakeSwap({TTesselSwapFileTable::MaxSlots, 255, 40000});
  EXPECT_EQ(swap->Available(), 40000);
  TPixelTile a(64, 64, 4, 1), b(8, 8, 4, 2), c(64, 64, 4, 3);
  swap->WriteTile(&a);
  EXPECT_EQ(swap->Available(), 40000 - 16384);
  swap->WriteTile(&b);  // a whole slot, however small the tile
  EXPECT_EQ(swap->Available(), 40000 - 2 * 16384);
  swap->WriteTile(&c);
  // Three slots make 49152 bytes, over the budget of 40000, and Available reports 0.
  EXPECT_EQ(swap->Available(), 0);
  swap->DeleteTile(&a);
  EXPECT_EQ(swap->Available(), 40000 - 2 * 16384);
  EXPECT_EQ(MakeSwap()->Available(), int64_t{68719476736});
}

TEST_F(TileSwapTest, FullFilesLeadToNewFilesUpToTheLimit) {
  // Three slots per file and two files per depth: the six depth-2 tiles fill files 1 and 2 at
  // positions 0 to 2.
  auto swap = MakeSwap({3, 2, int64_t{1} << 40});
  std::vector<std::unique_ptr<TPixelTile>> tiles;
  for (int i = 0; i < 6; ++i) {
    tiles.push_back(std::make_unique<TPixelTile>(16, 16, 2, i));
    swap->WriteTile(tiles.back().get());
    EXPECT_EQ(+tiles.back()->SwapIndex.SwapFile, 1 + i / 3);
    EXPECT_EQ(+tiles.back()->SwapIndex.SwapPos, i % 3);
  }
  TPixelTile extra(16, 16, 2, 9);
  try {
    swap->WriteTile(&extra);
    FAIL() << "no room expected";
  } catch (const ETesselAssertion& e) {
    EXPECT_STREQ(e.what(), "Max number of swap files reached");
  }
  EXPECT_FALSE(extra.HasSwapSlot());
  EXPECT_EQ(swap->FileCount(2), 2);

  TPixelTile otherDepth(16, 16, 3, 10);  // depths have separate limits
  EXPECT_TRUE(swap->WriteTile(&otherDepth));
  // tiles[4] held file 2 position 1, which extra then takes.
  swap->DeleteTile(tiles[4].get());
  EXPECT_TRUE(swap->WriteTile(&extra));
  EXPECT_EQ(+extra.SwapIndex.SwapFile, 2);
  EXPECT_EQ(+extra.SwapIndex.SwapPos, 1);
}

// The last slot of a full-size file of depth 8 lies beyond 2 GiB.
TEST_F(TileSwapTest, LastSlotOfAFullFileAndTheFileAfterIt) {
  auto swap = MakeSwap();
  TPixelTile first(64, 64, 8, 1);
  swap->WriteTile(&first);
  TTesselSwapFileTable& table = swap->File(8, 1)->Table;
  int32_t slot = 0;
  while (table.Count() < TTesselSwapFileTable::MaxSlots - 1) ASSERT_TRUE(table.TryAllocate(slot));
  TPixelTile last(64, 64, 8, 2);
  swap->WriteTile(&last);
  EXPECT_EQ(+last.SwapIndex.SwapPos, 65534);
  const std::vector<uint8_t> expected = last.Pixels;
  std::fill(last.Pixels.begin(), last.Pixels.end(), 0);
  swap->ReadTile(&last);
  EXPECT_EQ(last.Pixels, expected);
  struct stat info {};
  ASSERT_EQ(fstat(swap->File(8, 1)->Handle, &info), 0);
  // The file ends where the last slot does: 65535 slots of 64 * 64 * 8 = 32768 bytes.
  EXPECT_EQ(uint64_t(info.st_size), uint64_t{65535} * 32768);

  TPixelTile next(64, 64, 8, 3);
  swap->WriteTile(&next);
  EXPECT_EQ(+next.SwapIndex.SwapFile, 2);
  EXPECT_EQ(+next.SwapIndex.SwapPos, 0);
}

TEST_F(TileSwapTest, ConsistencyChecks) {
  auto swap = MakeSwap();
  TPixelTile tile(64, 64, 4, 1);
  // Runs Call and expects an ETesselAssertion carrying exactly Message.
  auto expectAssertion = [](auto&& Call, const char* Message) {
    try {
      Call();
      ADD_FAILURE() << "expected " << Message;
    } catch (const ETesselAssertion& e) {
      EXPECT_STREQ(e.what(), Message);
    }
  };
  expectAssertion([&] { swap->ReadTile(&tile); }, "Tile has no valid swap index");
  swap->WriteTile(&tile);
  // The slot lies in range but was never allocated.
  tile.SwapIndex.SwapPos = 5;  // a slot nobody took
  expectAssertion([&] { swap->ReadTile(&tile); }, "Invalid tile swap index");
  expectAssertion([&] { swap->DeleteTile(&tile); }, "Invalid tile swap index");
  tile.SwapIndex.SwapFile = 7;  // a file that does not exist
  expectAssertion([&] { swap->ReadTile(&tile); }, "Invalid tile swap index");
  // File 1 position 0 is the slot really written, so reading works again.
  tile.SwapIndex = {1, 0};
  EXPECT_TRUE(swap->ReadTile(&tile));

  TPixelTile empty(64, 64, 4, 2);
  // Without pixel data, or with no tile at all, reads and writes return false and assign no slot.
  empty.Data = nullptr;
  EXPECT_FALSE(swap->WriteTile(&empty));
  EXPECT_FALSE(swap->ReadTile(&empty));
  EXPECT_FALSE(swap->WriteTile(nullptr));
  EXPECT_FALSE(swap->ReadTile(nullptr));
  EXPECT_FALSE(empty.HasSwapSlot());
}

TEST_F(TileSwapTest, LimitedSwapPositionIsOutOfRange) {
  // With 4 slots per file, position 4 is past the end and the message names it.
  auto swap = MakeSwap({4, 255, int64_t{1} << 40});
  TPixelTile tile(8, 8, 1, 1);
  swap->WriteTile(&tile);
  tile.SwapIndex.SwapPos = 4;
  try {
    swap->ReadTile(&tile);
    FAIL();
  } catch (const ETesselAssertion& e) {
    EXPECT_STREQ(e.what(), "Swap position out of range: 4");
  }
}

TEST_F(TileSwapTest, ConcurrentWritesAndReadsStayBitExact) {
  auto swap = MakeSwap({50, 255, int64_t{1} << 40});
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      std::vector<std::unique_ptr<TPixelTile>> tiles;
      for (int i = 0; i < 40; ++i) {
        // Depths 1 to 4 repeat across the six threads, so pairs of threads share the files of a
        // depth.
        tiles.push_back(std::make_unique<TPixelTile>(64, 64, 1 + (t % 4), t * 100 + i));
        swap->WriteTile(tiles.back().get());
      }
      for (int round = 0; round < 2; ++round)
        for (auto& tile : tiles) {
          const std::vector<uint8_t> expected = tile->Pixels;
          std::fill(tile->Pixels.begin(), tile->Pixels.end(), 0);
          swap->ReadTile(tile.get());
          if (tile->Pixels != expected) ++mismatches;
          // After the first check, each tile is deleted and written again. The second round then
          // reads from slots that may have been reused.
          if (round == 0) swap->DeleteTile(tile.get()), swap->WriteTile(tile.get());
        }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace velvorin
