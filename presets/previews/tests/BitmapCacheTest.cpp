// The preview cache file: its layout, reuse of freed slots, reading back at the next
// start, and damaged or hostile files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "presets/previews/BitmapCache.h"
#include "testing/allocation/LargestAllocation.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;
using G = TBitmapCacheGroup;

// Only D3 and the last byte of D4 vary with N, so ids differ for any N below 65536; D1 is the
// value the layout test finds stored little-endian at offset 9 of the file.
TGUID Id(uint32_t N) {
  TGUID id;
  id.D1 = 0x8A27FBBA;
  id.D2 = 0x82D8;
  id.D3 = uint16_t(N);
  id.D4[7] = uint8_t(N);
  return id;
}

// A surface whose pixels depend on seed; noisy surfaces give longer PNGs.
TBitmapSurface Surface(int W, int H, uint32_t Seed, bool Noisy = false) {
  TBitmapSurface s(W, H);
  std::mt19937 random(Seed);
  // Plain pixels repeat one value in all four bytes: Seed plus the pixel index, wrapped to a byte
  // (pixel 300 of seed 1 is 45), so they compress well. Noisy pixels take bytes from a generator
  // seeded with Seed, so equal seeds give equal surfaces.
  for (size_t i = 0; i < s.Pixels.size(); ++i) s.Pixels[i] = Noisy ? uint8_t(random()) : uint8_t(Seed + i / 4);
  return s;
}

class BitmapCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // Uses a folder per process under TMPDIR, or under /tmp when TMPDIR is unset or empty. Any
    // leftover file is removed, so every test starts without a cache file.
    Folder = fs::path(tmp && *tmp ? tmp : "/tmp") / ("cache-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    FileName = (Folder / "Preview Cache").string();
    fs::remove(FileName);
  }
  void TearDown() override { fs::remove_all(Folder); }

  // Returns the whole cache file as it is on disk, for checking its layout byte by byte.
  std::vector<uint8_t> Bytes() {
    std::ifstream in(FileName, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // Overwrites the file with Bytes, so a damaged file is in place before a new cache opens it.
  void SetBytes(const std::vector<uint8_t>& Bytes) {
    std::ofstream(FileName, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
  }
  int64_t Length() { return int64_t(fs::file_size(FileName)); }

  fs::path Folder;
  std::string FileName;
};

TEST_F(BitmapCacheTest, NewFileIsAFreshHeader) {
  TBitmapCache cache;
  EXPECT_TRUE(cache.Initialize(FileName));
  // A new file is only the 8-byte header: the letters, version 4 at byte 3, and byte 7 set to 1
  // while the file holds no record.
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{'B', 'M', 'C', 4, 0, 0, 0, 1}));
  const TBitmapSurface s = Surface(64, 64, 1);
  ASSERT_TRUE(cache.Add(G::Paper, Id(1), &s));
  const std::vector<uint8_t> bytes = Bytes();
  // The first addition clears byte 7; the unreadable-files test shows that a file with records and
  // this byte set reads as empty.
  EXPECT_EQ(bytes[7], 0);
  // The record header: group, id, width, height, size, then the PNG.
  ASSERT_GT(bytes.size(), 8u + 25u + 8u);
  // The offsets follow from the 8-byte header. The group is at 8 (Paper is 5) and the 16-byte id
  // runs from 9 to 24. Width is at 25, height at 27, the 4-byte little-endian size from 29 to 32,
  // and the data starts at 33.
  EXPECT_EQ(bytes[8], 5);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 9, bytes.begin() + 13)), (std::vector<uint8_t>{0xBA, 0xFB, 0x27, 0x8A}));
  EXPECT_EQ(bytes[8 + 17], 64);
  EXPECT_EQ(bytes[8 + 19], 64);
  const uint32_t size = bytes[29] | bytes[30] << 8 | bytes[31] << 16 | uint32_t(bytes[32]) << 24;
  // With one record the data runs to the end of the file, so its size is the file length less 33.
  EXPECT_EQ(size, bytes.size() - 33);
  // Byte 34 is the second byte of the PNG signature.
  EXPECT_EQ(bytes[34], 'P');
}

TEST_F(BitmapCacheTest, RoundTripAcrossStarts) {
  const TBitmapSurface big = Surface(64, 64, 3), small = Surface(32, 32, 4), other = Surface(22, 22, 5);
  {
    TBitmapCache cache;
    cache.Initialize(FileName);
    ASSERT_TRUE(cache.Add(G::GradientIcon, Id(1), &big));
    // The same group and id at another size is added as a separate entry rather than a
    // replacement, so three entries come back.
    ASSERT_TRUE(cache.Add(G::GradientIcon, Id(1), &small));
    ASSERT_TRUE(cache.Add(G::CustomShape, Id(2), &other));
  }
  // A second cache, opened after the first is destroyed, reads the entries back from the file.
  TBitmapCache cache;
  cache.Initialize(FileName);
  ASSERT_EQ(cache.Entries().size(), 3u);
  EXPECT_TRUE(cache.Exists(G::GradientIcon, Id(1), {64, 64}));
  EXPECT_TRUE(cache.Exists(G::GradientIcon, Id(1), {32, 32}));
  // Lookups match group, id and size together; a size or group never added is missing.
  EXPECT_FALSE(cache.Exists(G::GradientIcon, Id(1), {22, 22}));
  EXPECT_FALSE(cache.Exists(G::Paper, Id(2), {22, 22}));
  const auto got = cache.Get(G::GradientIcon, Id(1), {32, 32});
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Pixels, small.Pixels);
  EXPECT_EQ(cache.Get(G::CustomShape, Id(2), {22, 22})->Pixels, other.Pixels);
  EXPECT_FALSE(cache.Get(G::CustomShape, Id(3), {22, 22}));

  EXPECT_TRUE(cache.Delete(G::GradientIcon, Id(1)));  // frees both sizes
  EXPECT_FALSE(cache.Exists(G::GradientIcon, Id(1), {64, 64}));
  EXPECT_FALSE(cache.Exists(G::GradientIcon, Id(1), {32, 32}));
  // Nothing is left to delete, so Delete reports false.
  EXPECT_FALSE(cache.Delete(G::GradientIcon, Id(1)));
}

TEST_F(BitmapCacheTest, FreedSlotsAreReused) {
  // Noisy pixels make the 48x48 PNG longer than the 16x16 one, so the smaller image fits the freed
  // slot.
  const TBitmapSurface large = Surface(48, 48, 7, true), smaller = Surface(16, 16, 8, true);
  TBitmapCache cache;
  cache.Initialize(FileName);
  ASSERT_TRUE(cache.Add(G::Imagestamp, Id(1), &large));
  ASSERT_TRUE(cache.Delete(G::Imagestamp, Id(1)));
  const int64_t length = Length();
  ASSERT_TRUE(cache.Add(G::Captured, Id(2), &smaller));
  // The freed slot is written over instead of the file growing.
  EXPECT_EQ(Length(), length);
  ASSERT_EQ(cache.Entries().size(), 1u);
  EXPECT_EQ(cache.Entries()[0].Size, length - 33);  // the slot keeps its length

  TBitmapCache again;
  again.Initialize(FileName);
  // After a restart the reused slot reads back with its new group, id and pixels, even though it
  // is longer than the new PNG.
  ASSERT_EQ(again.Entries().size(), 1u);
  EXPECT_EQ(again.Get(G::Captured, Id(2), {16, 16})->Pixels, smaller.Pixels);
}

TEST_F(BitmapCacheTest, UpdateInPlaceOrMoved) {
  const TBitmapSurface plain = Surface(32, 32, 1), noisy = Surface(32, 32, 3, true);
  TBitmapSurface plain2(32, 32);  // one colour: a shorter PNG
  std::fill(plain2.Pixels.begin(), plain2.Pixels.end(), uint8_t(7));
  const TBitmapSurface other = Surface(16, 16, 4);
  TBitmapCache cache;
  cache.Initialize(FileName);
  ASSERT_TRUE(cache.Add(G::BrushVariantTip, Id(1), &plain));
  // Two sizes of one preset are stored, so the updates below can show which of them survive.
  ASSERT_TRUE(cache.Add(G::BrushVariantTip, Id(1), &other));
  const int64_t length = Length();
  // The one-colour PNG of plain2 is shorter than the PNG of plain, so Update writes it in place
  // and the file length holds.
  ASSERT_TRUE(cache.Update(G::BrushVariantTip, Id(1), &plain2));
  EXPECT_EQ(Length(), length);
  EXPECT_EQ(cache.Get(G::BrushVariantTip, Id(1), {32, 32})->Pixels, plain2.Pixels);
  // A longer PNG frees every size of the preset and is appended.
  ASSERT_TRUE(cache.Update(G::BrushVariantTip, Id(1), &noisy));
  EXPECT_GT(Length(), length);
  EXPECT_EQ(cache.Get(G::BrushVariantTip, Id(1), {32, 32})->Pixels, noisy.Pixels);
  // The 16x16 size was freed together with the moved 32x32 record.
  EXPECT_FALSE(cache.Exists(G::BrushVariantTip, Id(1), {16, 16}));
  // Update only changes a preset that is already cached; an unknown id is not added.
  EXPECT_FALSE(cache.Update(G::BrushVariantTip, Id(9), &plain));
}

TEST_F(BitmapCacheTest, RefusedCalls) {
  TBitmapCache closed;
  const TBitmapSurface s = Surface(8, 8, 1), empty;
  EXPECT_FALSE(closed.Add(G::Paper, Id(1), &s));  // never initialised: no file
  EXPECT_FALSE(closed.Get(G::Paper, Id(1), {8, 8}));
  // Clear succeeds even without a file.
  EXPECT_TRUE(closed.Clear());

  TBitmapCache cache;
  cache.Initialize(FileName);
  // Add, Update and Delete refuse the Deleted group; Add also refuses a null or empty surface.
  EXPECT_FALSE(cache.Add(G::Deleted, Id(1), &s));
  EXPECT_FALSE(cache.Add(G::Paper, Id(1), nullptr));
  EXPECT_FALSE(cache.Add(G::Paper, Id(1), &empty));
  EXPECT_FALSE(cache.Update(G::Deleted, Id(1), &s));
  EXPECT_FALSE(cache.Delete(G::Deleted, Id(1)));
  // No refused call wrote anything: the file is still only the header.
  EXPECT_EQ(Length(), 8);
}

TEST_F(BitmapCacheTest, ClearEmptiesTheFile) {
  TBitmapCache cache;
  cache.Initialize(FileName);
  const TBitmapSurface s = Surface(8, 8, 1);
  cache.Add(G::Paper, Id(1), &s);
  EXPECT_TRUE(cache.Clear());
  EXPECT_TRUE(cache.Entries().empty());
  // Clear rewrites the file as a fresh header, with byte 7 set again.
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{'B', 'M', 'C', 4, 0, 0, 0, 1}));
}

TEST_F(BitmapCacheTest, UnreadableFilesStartEmpty) {
  const TBitmapSurface s = Surface(8, 8, 1);
  std::vector<uint8_t> good;
  {
    TBitmapCache cache;
    cache.Initialize(FileName);
    cache.Add(G::Paper, Id(1), &s);
    // Two records are written, so the cases below can damage the second one or cut it short.
    cache.Add(G::Paper, Id(2), &s);
    good = Bytes();
  }
  const std::vector<uint8_t> fresh = {'B', 'M', 'C', 4, 0, 0, 0, 1};
  std::vector<uint8_t> cutShort = good;
  // Dropping the last 3 bytes leaves the second record's data running past the end of the file.
  cutShort.resize(good.size() - 3);
  std::vector<uint8_t> badGroup = good;
  badGroup[8] = 9;
  std::vector<uint8_t> interrupted = good;  // the second record's size never written
  // The second record starts after the header, the first record's 25-byte header and its data; the
  // low two bytes of the size are enough for an 8x8 PNG. Bytes 21 to 24 of a record hold its size,
  // which are zeroed below.
  const size_t second = 8 + 25 + (good[29] | good[30] << 8);
  std::fill(interrupted.begin() + long(second) + 21, interrupted.begin() + long(second) + 25, 0);
  std::vector<uint8_t> freshFlag = good;
  // Byte 7 claims a fresh file even though records follow.
  freshFlag[7] = 1;
  std::vector<uint8_t> version3 = good;
  version3[3] = 3;
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"five bytes", {'B', 'M', 'C', 4, 0}},
      {"cut inside a record", cutShort},
      {"unknown group", badGroup},
      {"interrupted addition", interrupted},
      {"fresh flag set", freshFlag},
      {"other version", version3},
      {"foreign file", std::vector<uint8_t>(100, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetBytes(c.Bytes);
    TBitmapCache cache;
    // Each unreadable file still initialises, is rewritten as a fresh header with no entries, and
    // accepts additions again.
    EXPECT_TRUE(cache.Initialize(FileName));
    EXPECT_TRUE(cache.Entries().empty());
    EXPECT_EQ(Bytes(), fresh);
    EXPECT_TRUE(cache.Add(G::Paper, Id(3), &s));  // and it works again
  }
}

TEST_F(BitmapCacheTest, DamagedImageDataReadsAsMissing) {
  const TBitmapSurface s = Surface(16, 16, 1);
  {
    TBitmapCache cache;
    cache.Initialize(FileName);
    cache.Add(G::Paper, Id(1), &s);
  }
  std::vector<uint8_t> bytes = Bytes();
  // Every third byte from 40 on is flipped. The record header (bytes 8 to 32) stays intact, so the
  // entry is still listed, but Get returns null.
  for (size_t i = 40; i < bytes.size(); i += 3) bytes[i] ^= 0x5A;
  SetBytes(bytes);
  TBitmapCache cache;
  cache.Initialize(FileName);
  ASSERT_TRUE(cache.Exists(G::Paper, Id(1), {16, 16}));
  EXPECT_FALSE(cache.Get(G::Paper, Id(1), {16, 16}));
}

TEST_F(BitmapCacheTest, ReadOnlyFileIsOpened) {
  {
    TBitmapCache cache;
    cache.Initialize(FileName);
  }
  // A file its owner may only read still leaves a working cache in which Add succeeds.
  fs::permissions(FileName, fs::perms::owner_read);
  TBitmapCache cache;
  cache.Initialize(FileName);
  const TBitmapSurface s = Surface(8, 8, 1);
  EXPECT_TRUE(cache.Add(G::Paper, Id(1), &s));
}

TEST_F(BitmapCacheTest, UnopenableFileLeavesTheCacheWithoutFile) {
  TBitmapCache cache;
  // Initialize reports true even though the file cannot be created; the cache then has no file, so
  // it stores and finds nothing.
  EXPECT_TRUE(cache.Initialize((Folder / "missing folder" / "Preview Cache").string()));
  const TBitmapSurface s = Surface(8, 8, 1);
  EXPECT_FALSE(cache.Add(G::Paper, Id(1), &s));
  EXPECT_FALSE(cache.Exists(G::Paper, Id(1), {8, 8}));
}

// Mutated cache files never crash the reader, and neither opening them nor asking
// for every entry allocates beyond a cap.
TEST_F(BitmapCacheTest, MutatedFiles) {
  std::vector<uint8_t> original;
  {
    TBitmapCache cache;
    cache.Initialize(FileName);
    for (uint32_t i = 0; i < 6; ++i) {
      // Six records of growing sizes, alternating noisy and plain, go into groups 1 to 6, since i
      // stays below 8. Deleting the group-3 record (i = 2) leaves a freed slot in the file.
      const TBitmapSurface s = Surface(8 + int(i) * 4, 8 + int(i) * 2, i, i % 2 == 0);
      cache.Add(G(1 + i % 8), Id(i), &s);
    }
    cache.Delete(G(1 + 2), Id(2));
    original = Bytes();
  }
  // A fixed seed makes the 200 mutated files the same on every run.
  std::mt19937 random(1212);
  // Clearing the allocation record here makes the cap below measure only the handling of the
  // mutated files.
  velvorin::testing::ResetLargestAllocation();
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes = original;
    const int edits = 1 + int(random() % 6);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % bytes.size();
      // Each edit overwrites a byte, truncates at it (keeping at least one byte), writes 0xFF, or
      // inserts a random byte that shifts every later offset.
      switch (random() % 4) {
        case 0: bytes[at] = uint8_t(random()); break;
        case 1: bytes.resize(std::max<size_t>(at, 1)); break;
        case 2: bytes[at] = 0xFF; break;  // large sizes and dimensions
        default: bytes.insert(bytes.begin() + long(at), uint8_t(random())); break;
      }
    }
    SetBytes(bytes);
    TBitmapCache cache;
    ASSERT_TRUE(cache.Initialize(FileName));
    // The loop iterates over a copy of Entries, so it does not depend on the list staying the same
    // while Get runs.
    for (const TBitmapCacheEntry& e : std::vector<TBitmapCacheEntry>(cache.Entries())) {
      if (e.Group == G::Deleted) continue;
      // No entry may claim more data than the mutated file holds.
      EXPECT_LE(int64_t(e.Size), int64_t(bytes.size()));
      const auto surface = cache.Get(e.Group, e.ID, {e.Width, e.Height});
      if (surface) {
        // A surface that decodes must have the width its entry declares.
        EXPECT_EQ(surface->Width, e.Width);
      }
    }
  }
  // 4 << 20 is 4 MiB; sizes and dimensions forged from 0xFF bytes must not cause allocations
  // beyond this.
  EXPECT_LE(velvorin::testing::LargestAllocation(), int64_t(4) << 20);
}

}  // namespace
}  // namespace velvorin
