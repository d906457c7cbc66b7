// The fonts cache file: a first start scans and writes it, a second opens no font
// file, and a cache that cannot be trusted for any reason costs only a full scan.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "document/fonts/FontsManager.h"
#include "document/fonts/FontsManagerCache.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/tests/FontTestSupport.h"
#include "platform/Folders.h"
#include "services/ApplicationFolders.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Each test gets its own temporary root holding a fonts folder with three files (DejaVu Sans,
// DejaVu Sans Bold, Liberation Serif) and a cache path under root/cache. TearDown removes the
// whole root, cache included.
class FontsManagerCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Fonts);
    for (const std::string& file : {DejaVuSans, DejaVuSansBold, LiberationSerif})
      std::filesystem::copy_file(file, PathCombine(Fonts, ExtractFileName(file)));
  }
  // Removing Root also removes the cache, so no test sees a cache file left by another.
  void TearDown() override { std::filesystem::remove_all(Root); }

  // One start: a fresh scanner over the folder with the cache file.
  std::unique_ptr<TFontsManagerCache> Start() {
    // Each call builds a new scanner, so the only thing that carries over between starts is the
    // cache file on disk.
    auto scanner = std::make_unique<TFontsManagerCache>(CacheFile);
    scanner->SetFontFolders({Fonts});
    EXPECT_NO_THROW(EXPECT_TRUE(scanner->LoadFonts()));
    return scanner;
  }
  // Collected in index order, so two managers compare equal only with the same faces and styles in
  // the same order.
  static std::vector<TFontManagerItem> Items(const TFontEngineFontManager& Manager) {
    std::vector<TFontManagerItem> items;
    for (int32_t i = 0; i < Manager.Count(); ++i) items.push_back(Manager.GetItem(i));
    return items;
  }
  std::vector<uint8_t> CacheBytes() { return FileBytes(CacheFile); }

  // The members are initialised in declaration order, and Fonts and CacheFile are built from Root,
  // so Root must stay first.
  std::string Root = NewTempFolder("FontsManagerCacheTest");
  std::string Fonts = PathCombine(Root, "fonts");
  std::string CacheFile = PathCombine(PathCombine(Root, "cache"), "Fonts Cache");
};

// The first start reads all three files and writes the header: "FMC", then a byte of the major
// version plus 72 (so version 2 gives 74), then at byte 7 the low byte of a little-endian group
// count that ends at byte 10. The second start reads no file, lists the same items and leaves the
// cache byte for byte as it was.
TEST_F(FontsManagerCacheTest, SecondStartOpensNoFontFile) {
  const auto first = Start();
  EXPECT_EQ(first->FilesRead(), 3);
  const std::vector<uint8_t> bytes = CacheBytes();
  ASSERT_GE(bytes.size(), 11u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "FMC");
  EXPECT_EQ(bytes[3], uint8_t(GetMajorVersion() + 72));
  EXPECT_EQ(bytes[7], 3);  // one group per file
  const auto second = Start();
  EXPECT_EQ(second->FilesRead(), 0);
  EXPECT_EQ(Items(*second), Items(*first));
  EXPECT_EQ(CacheBytes(), bytes);
}

// The new Liberation Sans file and the rewritten serif path count as the 2 files read. The removed
// bold file takes Bold away from DejaVu Sans. The serif path now holds a Bold face, so Liberation
// Serif has Bold but no Regular.
TEST_F(FontsManagerCacheTest, NewChangedAndRemovedFilesAreNoticed) {
  Start();
  std::filesystem::copy_file(LiberationSans, PathCombine(Fonts, "LiberationSans-Regular.ttf"));
  std::filesystem::remove(PathCombine(Fonts, "DejaVuSans-Bold.ttf"));
  // Same path, other contents: known by size and time, not by name alone.
  std::filesystem::copy_file(LiberationSerifBold, PathCombine(Fonts, "LiberationSerif-Regular.ttf"),
                             std::filesystem::copy_options::overwrite_existing);
  const auto next = Start();
  EXPECT_EQ(next->FilesRead(), 2);
  EXPECT_GE(next->IndexOf("Liberation Sans"), 0);
  EXPECT_FALSE(next->GetItem(next->IndexOf("DejaVu Sans")).HasBold());
  const TFontManagerItem serif = next->GetItem(next->IndexOf("Liberation Serif"));
  EXPECT_TRUE(serif.HasBold());
  EXPECT_FALSE(serif.HasRegular());
  // Reading nothing on the next start shows that the changed state was written back to the cache.
  EXPECT_EQ(Start()->FilesRead(), 0);
}

// A file replaced by another of the same size with its modification time put back, as
// copies that keep times and package upgrades do: still read again.
TEST_F(FontsManagerCacheTest, FontReplacedByOneOfTheSameSizeIsNoticed) {
  Start();
  const std::string file = PathCombine(Fonts, "LiberationSerif-Regular.ttf");
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  std::vector<uint8_t> bytes = FileBytes(LiberationSerifBold);
  // Pads with zeros or truncates to the regular file's exact size, so size alone cannot reveal the
  // swap.
  bytes.resize(size_t(before.st_size), 0);  // tables past the end are refused, the face stays whole
  // Without this check, the bytes might fail to parse, and the test would pass simply because the
  // file was skipped.
  ASSERT_TRUE(TFontEngineNativeFont(Shared(bytes), 0).IsValid());
  const std::string replacement = file + ".new";
  WriteFile(replacement, bytes);
  std::filesystem::rename(replacement, file);
  // Puts back the old access and modification times to the nanosecond. The checks after it confirm
  // the filesystem kept them, so the scanner must notice the change by something other than size
  // and time.
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  const auto next = Start();
  EXPECT_EQ(next->FilesRead(), 1);
  const TFontManagerItem serif = next->GetItem(next->IndexOf("Liberation Serif"));
  EXPECT_TRUE(serif.HasBold());
  EXPECT_FALSE(serif.HasRegular());
  EXPECT_EQ(Start()->FilesRead(), 0);
}

struct TDamage {
  const char* Name;
  void (*Apply)(std::vector<uint8_t>&);
};

class DamagedFontsCacheTest : public FontsManagerCacheTest, public ::testing::WithParamInterface<TDamage> {};

// A damaged cache must cost exactly a full scan: three files read, the same items as before, and a
// cache good enough that the next start reads none.
TEST_P(DamagedFontsCacheTest, LeadsToAFullScan) {
  const auto first = Start();
  std::vector<uint8_t> bytes = CacheBytes();
  GetParam().Apply(bytes);
  WriteFile(CacheFile, bytes);
  const auto next = Start();
  EXPECT_EQ(next->FilesRead(), 3);
  EXPECT_EQ(Items(*next), Items(*first));
  EXPECT_EQ(Start()->FilesRead(), 0);  // rewritten whole
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFontsCacheTest,
    ::testing::Values(TDamage{"Truncated", [](auto& b) { b.resize(b.size() / 2); }},
                      TDamage{"HeaderOnly", [](auto& b) { b.resize(11); }},
                      TDamage{"Empty", [](auto& b) { b.clear(); }},
                      TDamage{"OtherVersion", [](auto& b) { b[3] ^= 1; }},
                      TDamage{"NoGroups", [](auto& b) { std::fill(b.begin() + 7, b.begin() + 11, 0); }},
                      TDamage{"HugeCount", [](auto& b) { std::fill(b.begin() + 7, b.begin() + 11, 0x7F); }},
                      TDamage{"HugeItemCount", [](auto& b) { std::fill(b.begin() + 15, b.begin() + 19, 0x7F); }},
                      TDamage{"BadStyle",
                              [](auto& b) {
                                // Reads a 16-bit little-endian length at bytes 19 and 20 and
                                // writes 9 into the byte just past a name of that many two-byte
                                // units starting at 21. A length of 11 gives byte 43.
                                const size_t nameLength = b[19] | (b[20] << 8);
                                b[21 + 2 * nameLength] = 9;
                              }},
                      TDamage{"Garbled",
                              [](auto& b) {
                                // Flips every third byte from 11 on and leaves the header whole,
                                // so the damage has to be found in the body.
                                for (size_t i = 11; i < b.size(); i += 3) b[i] ^= 0x5A;
                              }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FontsManagerCacheTest, UnreadableFontFilesAreSkipped) {
  // Larger than any font file may be: refused before reading, logged, skipped.
  const std::string huge = PathCombine(Fonts, "Huge.ttf");
  { std::ofstream(huge).put('x'); }
  // One byte past MaxFontFileSize. The remaining 2 faces are DejaVu Sans and Liberation Serif,
  // from the three files copied in SetUp.
  std::filesystem::resize_file(huge, uintmax_t(MaxFontFileSize) + 1);
  WriteFile(PathCombine(Fonts, "Broken.ttf"), std::vector<uint8_t>(100, 7));
  const auto scanner = Start();
  EXPECT_EQ(scanner->Count(), 2);
}

TEST_F(FontsManagerCacheTest, UnwritableCacheFolderStillLoadsTheFonts) {
  std::filesystem::create_directories(PathCombine(Root, "cache"));
  WriteFile(PathCombine(Root, "blocker"), {1});
  // The cache path's parent is a regular file, so the cache cannot be written there.
  auto scanner = std::make_unique<TFontsManagerCache>(PathCombine(PathCombine(Root, "blocker"), "Fonts Cache"));
  scanner->SetFontFolders({Fonts});
  EXPECT_NO_THROW(EXPECT_TRUE(scanner->LoadFonts()));
  EXPECT_EQ(scanner->Count(), 2);
}

TEST_F(FontsManagerCacheTest, CacheEntriesRoundTrip) {
  TFontsManagerCache cache(CacheFile);
  // Covers a group key at the 32-bit maximum, a non-ASCII face name and a group with two items. A
  // missing file reads as an empty cache.
  const TFontsCache written{{7, {{"A Face", TCacheFileItemStyle::BoldItalic, 3}, {"B", TCacheFileItemStyle::Regular, 0}}},
                            {0xFFFFFFFF, {{"\u00c9t\u00e9", TCacheFileItemStyle::Italic, 1}}}};
  cache.WriteCache(written, CacheFile);
  EXPECT_EQ(cache.ReadCache(CacheFile), written);
  EXPECT_TRUE(cache.ReadCache(PathCombine(Root, "absent")).empty());
}

// The fonts service over a prepared engine.
TEST(FontsManagerTest, OffersFacesWithStylesAndPicksTheDefault) {
  // Finalize first: otherwise Initialize could hand back an engine already built with another
  // scanner.
  TFontEngine::Finalize();
  const std::string folder = NewTempFolder("FontsManagerTest");
  for (const std::string& file : {DejaVuSans, DejaVuSansBold, LiberationSans})
    std::filesystem::copy_file(file, PathCombine(folder, ExtractFileName(file)));
  TFontEngine::Initialize(TFontEngineNativeFont::Class(), [folder] {
    auto scanner = std::make_unique<TFontsManagerCache>(PathCombine(folder, "Fonts Cache"));
    scanner->SetFontFolders({folder});
    return scanner;
  });
  TFontsManager manager;
  manager.Initialize();  // finds the engine there and only picks the default
  // Two faces: DejaVu Sans, with Regular and Bold, and Liberation Sans.
  EXPECT_EQ(manager.Count(), 2);
  // An upper-case name still finds the face, which comes back with its stored spelling.
  const TFontsManagerFont dejaVu = manager.GetFont("DEJAVU SANS");
  EXPECT_EQ(dejaVu.FaceName, "DejaVu Sans");
  EXPECT_EQ(dejaVu.Styles, (TFontsManagerFontStyles{TFontsManagerFontStyle::Regular, TFontsManagerFontStyle::Bold}));
  EXPECT_THROW(manager.GetFont("No Such Face"), std::out_of_range);
  EXPECT_EQ(manager.IndexOf("No Such Face"), -1);
  EXPECT_EQ(ToFontsManagerFontStyle(TLayerFontStyle::BoldItalic), TFontsManagerFontStyle::BoldItalic);
  // Checked only where fontconfig maps Arial to Liberation Sans, since that depends on the
  // machine's configuration.
  if (FontconfigSubstitute("Arial") == "Liberation Sans") {
    EXPECT_EQ(TTextLayer::DefaultFont(), "Liberation Sans");
  }
  // Restores the default font name and tears down the engine and folder, so later tests start from
  // a clean state.
  TTextLayer::SetDefaultFontName(TTextLayer::DefaultFontName);
  TFontEngine::Finalize();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velvorin
