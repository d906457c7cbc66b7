// The brush cache: what it writes, that a second start takes variants from it
// without parsing a definition, and that a damaged, empty, unreadable or colliding
// cache is passed by instead of stopping the start.
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "presets/brushes/BrushLibraryCache.h"
#include "presets/brushes/BrushVariant.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/brushes/tests/BrushTestSupport.h"

namespace velvorin::brush_testing {
namespace {

namespace fs = std::filesystem;

// Helpers write one definition per variant under Cat, build a cache from them, and read or patch
// the cache file as raw bytes.
class BrushLibraryCacheTest : public BrushTest {
 protected:
  std::string CacheFile() const { return Path("Brush Settings"); }
  // Writes Cat/Name.xml with the id derived from the name and the given size, then creates the
  // variant from that file.
  std::shared_ptr<TBrushVariant> Variant(const std::string& Name, uint16_t Size) {
    const std::string file = Path("Cat/" + Name + ".xml");
    fs::create_directories(Path("Cat"));
    TPaintCoreBrushSettings s = DefaultBrushSettings();
    s.Size_Size = Size;
    TBrushVariantXMLWriter(file).WriteFile(BrushIDFromName(Name), Name, DefaultBrushVariantInput(),
                                           DefaultBrushVariantPresets(), s);
    return TBrushVariant::CreateFromResource(file, Resources, Messenger);
  }
  // Builds from a single list category; ASSERT_TRUE here only leaves this helper, so the calling
  // test keeps running after a failed build.
  void Build(const TBrushVariantList& Variants) {
    TBrushLibraryCache cache(Messenger, Resources);
    ASSERT_TRUE(cache.BuildCache({std::make_shared<TListCategory>(Variants)}, CacheFile()));
  }
  std::vector<uint8_t> Bytes() {
    const std::string text = ReadText(CacheFile());
    return {text.begin(), text.end()};
  }
  void Store(const std::vector<uint8_t>& Bytes) {
    WriteText(CacheFile(), std::string(Bytes.begin(), Bytes.end()));
  }
  // Reads four bytes in host byte order; memcpy avoids an unaligned load, but Offset + 4 must lie
  // within B.
  static uint32_t At(const std::vector<uint8_t>& B, size_t Offset) {
    uint32_t v;
    std::memcpy(&v, B.data() + Offset, 4);
    return v;
  }
  // Overwrites four bytes at Offset in host byte order, under the same bound as At.
  static void Put(std::vector<uint8_t>& B, size_t Offset, uint32_t Value) { std::memcpy(B.data() + Offset, &Value, 4); }
};

// The header alone: 3 magic bytes, a 4-byte version, the 4-byte table offset, then the table's
// 4-byte count, 3 + 4 + 4 + 4 = 15.
TEST_F(BrushLibraryCacheTest, AnEmptyLibraryWritesFifteenBytesThatLoadAsAnEmptyCache) {
  Build({});
  const std::vector<uint8_t> bytes = Bytes();
  ASSERT_EQ(bytes.size(), 15u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "BLC");
  EXPECT_EQ(At(bytes, 3), 2174u);
  // With no items the table starts right after the 11-byte header.
  EXPECT_EQ(At(bytes, 7), 11u);
  EXPECT_EQ(At(bytes, 11), 0u);
  TBrushLibraryCache cache(Messenger, Resources);
  EXPECT_TRUE(cache.LoadCache(CacheFile()));
  EXPECT_EQ(cache.Count(), 0u);
}

// Items follow the header, each a hash and then its record; the table holds the count and then a
// hash and a position for each item.
TEST_F(BrushLibraryCacheTest, LayoutOfItemsAndTable) {
  const auto a = Variant("A", 11), b = Variant("B", 12);
  Build({a, b});
  const std::vector<uint8_t> bytes = Bytes();
  // Two 138-byte records with one-letter names, each after its 4-byte hash.
  ASSERT_EQ(bytes.size(), 11u + 2 * (4 + 140) + 4 + 16);
  // The table sits at 11 + 2 * 144 = 299, after the header and two items of 4 + 140 bytes; its
  // 4-byte count and two 8-byte entries bring the file to 319 bytes.
  EXPECT_EQ(At(bytes, 7), 11u + 2 * 144);
  EXPECT_EQ(At(bytes, 299), 2u);
  EXPECT_EQ(At(bytes, 303), BrushCacheHash(Path("Cat/A.xml")));
  // Each position points just past the item's hash: A's record starts at 11 + 4 = 15 and B's at 11
  // + 144 + 4 = 159.
  EXPECT_EQ(At(bytes, 307), 15u);
  EXPECT_EQ(At(bytes, 311), BrushCacheHash(Path("Cat/B.xml")));
  EXPECT_EQ(At(bytes, 315), 159u);
  // The hash stored before the first record matches the table's first hash.
  EXPECT_EQ(At(bytes, 11), At(bytes, 303));
}

// A second cache loads only the table; records are decoded on first request, and no definition is
// loaded through Resources.
TEST_F(BrushLibraryCacheTest, ASecondStartTakesTheLiveStateWithoutParsingDefinitions) {
  const auto a = Variant("A", 11), b = Variant("B", 12);
  // Live settings and presets change after the definition was written, so only the cache can hand
  // back 456 and the captured presets.
  TPaintCoreBrushSettings s = a->GetSettings();
  s.Size_Size = 456;
  a->SetSettings(s);
  a->SetPresets({MakeBrushID(9), "Sponge"});
  Build({a, b});

  // Compared at the end to show that no definition was loaded.
  const int loads = Resources->Loads;
  TBrushLibraryCache cache(Messenger, Resources);
  ASSERT_TRUE(cache.LoadCache(CacheFile()));
  EXPECT_EQ(cache.Count(), 2u);
  // Loading alone decodes no record.
  EXPECT_EQ(cache.RecordsRead(), 0u);
  EXPECT_TRUE(cache.ContainsVariant(Path("Cat/A.xml")));
  EXPECT_FALSE(cache.ContainsVariant(Path("Cat/C.xml")));
  const auto cached = cache.GetVariant(Path("Cat/A.xml"));
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->GetSettings().Size_Size, 456);
  EXPECT_EQ(cached->GetPresets(), a->GetPresets());
  EXPECT_EQ(cached->GetName(), "A");
  EXPECT_EQ(cached->Id(), a->Id());
  // The decoded variant keeps its definition's file name, reached through IBrushVariantAccess.
  EXPECT_EQ(std::dynamic_pointer_cast<IBrushVariantAccess>(cached)->GetFileName(), Path("Cat/A.xml"));
  // Decoded once, then the same object.
  EXPECT_EQ(cache.GetVariant(Path("Cat/A.xml")), cached);
  EXPECT_EQ(cache.RecordsRead(), 1u);
  EXPECT_EQ(Resources->Loads, loads);
}

// For one name the first variant added stays, a null variant is not added, and RemoveVariants
// drops entries by the variants they hold.
TEST_F(BrushLibraryCacheTest, AddingAndRemovingVariants) {
  const auto a = Variant("A", 11), b = Variant("B", 12);
  TBrushLibraryCache cache(Messenger, Resources);
  cache.AddVariant(Path("Cat/A.xml"), a);
  cache.AddVariant(Path("Cat/A.xml"), b);
  cache.AddVariant(Path("Cat/B.xml"), nullptr);
  EXPECT_EQ(cache.GetVariant(Path("Cat/A.xml")), a);
  EXPECT_FALSE(cache.ContainsVariant(Path("Cat/B.xml")));
  cache.AddVariant(Path("Cat/B.xml"), b);
  cache.RemoveVariants({a, b});
  EXPECT_EQ(cache.Count(), 0u);
}

// Header damage makes loading fail; damage to the table or to an item still loads and drops only
// the entries that cannot be trusted.
TEST_F(BrushLibraryCacheTest, DamagedCachesCountAsEmptyOrSkipTheirBadEntries) {
  const auto a = Variant("A", 11), b = Variant("B", 12);
  Build({a, b});
  const std::vector<uint8_t> good = Bytes();
  // The table offset of the good file, 299 here: the count sits there, the entries' hashes at +4
  // and +12 and their positions at +8 and +16.
  const size_t table = At(good, 7);
  struct TCase {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Damage;
    bool Loads;
    size_t Entries;
  };
  // Worked cases: cutting at table + 15 keeps the count, the first full entry and three bytes of
  // the second hash, so one entry remains; a count of 0x7FFFFFFF still yields the two entries the
  // bytes hold while 0x80000000 yields none; position 16 lies one byte past where the first record
  // starts.
  const TCase cases[] = {
      {"empty file", [](auto& B) { B.clear(); }, false, 0},
      {"header cut", [](auto& B) { B.resize(10); }, false, 0},
      {"wrong magic", [](auto& B) { B[0] = 'b'; }, false, 0},
      {"other version", [](auto& B) { Put(B, 3, 126); }, false, 0},
      {"unfinished", [](auto& B) { Put(B, 7, 0); }, false, 0},
      {"table past the end", [](auto& B) { Put(B, 7, 100000); }, true, 0},
      {"table cut", [&](auto& B) { B.resize(table + 4 + 8 + 3); }, true, 1},
      {"negative count", [&](auto& B) { Put(B, table, 0x80000000u); }, true, 0},
      {"count beyond the file", [&](auto& B) { Put(B, table, 0x7FFFFFFFu); }, true, 2},
      {"item position 0", [&](auto& B) { Put(B, table + 8, 0); }, true, 1},
      {"item in the header", [&](auto& B) { Put(B, table + 8, 3); }, true, 1},
      {"item running into the table", [&](auto& B) { Put(B, table + 8, uint32_t(table) - 100); }, true, 1},
      {"item past the end", [&](auto& B) { Put(B, table + 8, 0xFFFFFFF0u); }, true, 1},
      {"item not after its hash", [&](auto& B) { Put(B, table + 8, 16); }, true, 1},
      {"same hash twice", [&](auto& B) { Put(B, table + 12, At(B, table + 4)); }, true, 1},
  };
  // Each case damages a fresh copy of the good bytes and loads it into a new cache.
  for (const TCase& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.Damage(bytes);
    Store(bytes);
    TBrushLibraryCache cache(Messenger, Resources);
    EXPECT_EQ(cache.LoadCache(CacheFile()), c.Loads) << c.Name;
    EXPECT_EQ(cache.Count(), c.Entries) << c.Name;
  }
}

// A record whose contents run past its bounds is not decoded: the cache answers null and then
// holds no entry for that file.
TEST_F(BrushLibraryCacheTest, ARecordThatDoesNotFitIsReadFromItsDefinitionInstead) {
  const auto a = Variant("A", 11);
  Build({a});
  std::vector<uint8_t> bytes = Bytes();
  // The name's count claims more code units than lie before the table.
  bytes[15 + 16] = 0xFF;
  // Bytes 31 and 32 are offsets 16 and 17 of the only record, which starts at 15; 0xFFFF code
  // units far exceed the 140 bytes before the table at 155.
  bytes[15 + 17] = 0xFF;
  Store(bytes);
  TBrushLibraryCache cache(Messenger, Resources);
  ASSERT_TRUE(cache.LoadCache(CacheFile()));
  EXPECT_EQ(cache.GetVariant(Path("Cat/A.xml")), nullptr);
  EXPECT_FALSE(cache.ContainsVariant(Path("Cat/A.xml")));
}

// A missing file and one larger than BrushCacheMaxBytes both return false without throwing, and
// the second is logged.
TEST_F(BrushLibraryCacheTest, MissingAndUnreadableCachesNeverStopTheStart) {
  TBrushLibraryCache cache(Messenger, Resources);
  EXPECT_FALSE(cache.LoadCache(Path("none")));
  // Far larger than any cache of ours: refused before it is read.
  { std::ofstream(CacheFile(), std::ios::binary); }
  // resize_file makes the file one byte over the limit without writing its contents, so only its
  // size can refuse it.
  fs::resize_file(CacheFile(), BrushCacheMaxBytes + 1);
  EXPECT_NO_THROW(EXPECT_FALSE(cache.LoadCache(CacheFile())));
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_TRUE(Logged("Failed to load from"));
}

// Two file names of the same 32-bit key.
std::pair<std::string, std::string> CollidingNames(const std::string& Folder) {
  // Tries v0.xml, v1.xml and onward until a key repeats; with 32-bit keys a repeat comes by 2^32 +
  // 1 names at the latest.
  std::unordered_map<uint32_t, std::string> seen;
  for (int i = 0;; ++i) {
    std::string name = Folder + "/v" + std::to_string(i) + ".xml";
    const auto [at, added] = seen.emplace(BrushCacheHash(name), name);
    // emplace keeps the earlier name, so the pair is the earlier name first and then the one that
    // collided with it.
    if (!added) return {at->second, name};
  }
}

TEST_F(BrushLibraryCacheTest, FilesSharingAKeyAreNeverAnsweredFromTheCache) {
  fs::create_directories(Path("Cat"));
  const auto [first, second] = CollidingNames(Path("Cat"));
  ASSERT_EQ(BrushCacheHash(first), BrushCacheHash(second));
  // Variants for both colliding names, created through Resources from their paths.
  const auto a = TBrushVariant::CreateFromResource(first, Resources, Messenger);
  const auto b = TBrushVariant::CreateFromResource(second, Resources, Messenger);
  const auto c = Variant("C", 13);

  // Neither is written.
  Build({a, b, c});
  TBrushLibraryCache both(Messenger, Resources);
  ASSERT_TRUE(both.LoadCache(CacheFile()));
  // The one entry is C's.
  EXPECT_EQ(both.Count(), 1u);

  // A cache written while only the first existed answers neither once both are there.
  Build({a, c});
  TBrushLibraryCache later(Messenger, Resources);
  ASSERT_TRUE(later.LoadCache(CacheFile()));
  // Announcing both names, the second listed first, is what exposes the shared key; C is still
  // answered from this cache.
  later.AnnounceFiles({second, first, Path("Cat/C.xml")});
  EXPECT_EQ(later.GetVariant(first), nullptr);
  EXPECT_EQ(later.GetVariant(second), nullptr);
  EXPECT_NE(later.GetVariant(Path("Cat/C.xml")), nullptr);
  // Adding the second name's variant is refused while its key is shared.
  later.AddVariant(second, b);
  EXPECT_FALSE(later.ContainsVariant(second));

  // Met only when the second name is asked for: that one is passed by, and the next
  // cache holds neither.
  TBrushLibraryCache late(Messenger, Resources);
  ASSERT_TRUE(late.LoadCache(CacheFile()));
  EXPECT_NE(late.GetVariant(first), nullptr);
  EXPECT_EQ(late.GetVariant(second), nullptr);
  ASSERT_TRUE(late.BuildCache({std::make_shared<TListCategory>(TBrushVariantList{a, c})}, CacheFile()));
  TBrushLibraryCache next(Messenger, Resources);
  ASSERT_TRUE(next.LoadCache(CacheFile()));
  EXPECT_EQ(next.Count(), 1u);
  EXPECT_TRUE(Logged("share the cache key"));
}

TEST_F(BrushLibraryCacheTest, AReadOnlyCacheIsReplacedAndAFailedWriteRaises) {
  Build({Variant("A", 11)});
  // Leaves only the owner's read bit, so the file cannot be written in place.
  fs::permissions(CacheFile(), fs::perms::owner_read);
  EXPECT_NO_THROW(Build({}));
  EXPECT_EQ(Bytes().size(), 15u);
  TBrushLibraryCache cache(Messenger, Resources);
  EXPECT_ANY_THROW(cache.BuildCache({}, Path("no such folder/Brush Settings")));
}

}  // namespace
}  // namespace velvorin::brush_testing
