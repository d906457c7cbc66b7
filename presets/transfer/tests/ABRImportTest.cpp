// ABR brush files of versions 1, 2 and 6 become captured brushes with brush variants
// of their sizes and pixels; hostile files are refused without reading outside them.
#include <gtest/gtest.h>

#include <random>

#include "presets/transfer/ABRFile.h"
#include "presets/transfer/tests/ABRGenerator.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "testing/FuzzSettings.h"

namespace velvorin::transfer_testing {
namespace {

// Builds a sample whose pixels come from SamplePixels with the given seed, so each seed gives its
// own bytes for ExpectBrushes to compare; Depth, Spacing and Computed keep whatever TABRSample
// sets by default.
TABRSample Sample(int32_t Width, int32_t Height, int Seed, bool Compressed, std::u16string Name = {}) {
  TABRSample s;
  s.Width = Width;
  s.Height = Height;
  s.Pixels = SamplePixels(Width, Height, Seed);
  s.Compressed = Compressed;
  s.Name = std::move(Name);
  return s;
}

class ABRImportTest : public TransferTest {
 protected:
  // Writes the bytes to a file of that name and runs the full importer on it, so the file name
  // also decides which category the brushes land in.
  TPresetsImporterResult ImportBytes(const std::string& Name, const std::vector<uint8_t>& Bytes) {
    testing::WriteBytes(File(Name), Bytes);
    return Importer->Import(File(Name));
  }
  // The captured pixels and brush size of the variants of a category, in order.
  void ExpectBrushes(const std::string& Category, const std::vector<TABRSample>& Samples, int32_t Spacing) {
    // If two categories share the name, the last one found is kept.
    std::shared_ptr<IBrushCategory> found;
    for (const auto& c : Brushes->Categories())
      if (c->GetName() == Category) found = c;
    ASSERT_NE(found, nullptr) << Category;
    ASSERT_EQ(found->Variants().size(), Samples.size());
    for (size_t i = 0; i < Samples.size(); ++i) {
      const auto variant = found->Variants()[i];
      const TPaintCoreBrushSettings settings = variant->GetSettings();
      // Brush size is the mean of the two sides with integer division, e.g. 100 x 50 gives 75 and
      // 13 x 7 gives 10.
      EXPECT_EQ(settings.Size_Size, (Samples[i].Width + Samples[i].Height) / 2);
      // A negative Spacing argument means each sample's own spacing is expected instead of one
      // fixed value.
      EXPECT_EQ(settings.Spacing_Spacing, Spacing < 0 ? Samples[i].Spacing : Spacing);
      EXPECT_EQ(settings.General_BrushType, 2);
      // The variant refers to its tip only by id, so the pixels are checked through the captured
      // library.
      const auto tip = Captured->GetItem(variant->GetPresets().CapturedId);
      ASSERT_NE(tip, nullptr);
      const auto data = tip->GetData();
      EXPECT_EQ(data->Width, Samples[i].Width);
      EXPECT_EQ(data->Height, Samples[i].Height);
      EXPECT_EQ(testing::BufferBytes(*data), Samples[i].Pixels) << i;
    }
  }
};

// The computed brushes at positions one and three are dropped, so only three variants are made,
// numbered in file order.
TEST_F(ABRImportTest, Version1SkipsComputedBrushesAndNamesTheSampledOnes) {
  TABRSample computed;
  computed.Computed = true;
  const std::vector<TABRSample> sampled = {Sample(100, 50, 1, false), Sample(13, 7, 2, true), Sample(9, 9, 3, false)};
  // The category comes from the file name with the extension dropped and the underscore and dot
  // shown as spaces, giving "my brushes old".
  const TPresetsImporterResult result =
      ImportBytes("my_brushes.old.abr", MakeABR12(1, {computed, sampled[0], computed, sampled[1], sampled[2]}));
  EXPECT_EQ(result.Brushes, (std::vector<std::string>{"\"ABR Brush\" in category \"my brushes old\"",
                                                      "\"ABR Brush (1)\" in category \"my brushes old\"",
                                                      "\"ABR Brush (2)\" in category \"my brushes old\""}));
  ExpectBrushes("my brushes old", sampled, -1);
  // Variants with the same name are saved as ABR Brush_1.xml and ABR Brush_2.xml, while the
  // reported names use "(1)" and "(2)".
  EXPECT_EQ(TreeOf(BrushesFolder() / "my brushes old"),
            (std::vector<std::string>{"ABR Brush.xml", "ABR Brush_1.xml", "ABR Brush_2.xml"}));
}

// Version 2 names are kept as written, surrounding spaces included; a name of spaces only falls
// back to "ABR Brush", and a UTF-16 name is reported in UTF-8.
TEST_F(ABRImportTest, Version2KeepsNamesAndBlankNamesGetTheDefault) {
  const std::vector<TABRSample> sampled = {Sample(31, 20, 4, true, u" Soft "), Sample(8, 8, 5, false, u"   "),
                                           Sample(64, 64, 6, true, u"K\u00f6rnig")};
  const TPresetsImporterResult result = ImportBytes("set.ABR", MakeABR12(2, sampled));
  EXPECT_EQ(result.Brushes,
            (std::vector<std::string>{"\" Soft \" in category \"set\"", "\"ABR Brush\" in category \"set\"",
                                      "\"K\xc3\xb6rnig\" in category \"set\""}));
  ExpectBrushes("set", sampled, -1);
}

// Each file gets its own category named after it, and every variant gets spacing 100 whatever its
// sample holds.
TEST_F(ABRImportTest, Version6SubVersionsOneAndTwoPutSpacing100) {
  const std::vector<TABRSample> first = {Sample(40, 30, 7, true), Sample(5, 3, 8, false)};
  const std::vector<TABRSample> second = {Sample(77, 11, 9, false), Sample(16, 48, 10, true)};
  EXPECT_EQ(ImportBytes("six.abr", MakeABR6(1, first)).BrushesCount(), 2);
  EXPECT_EQ(ImportBytes("six two.abr", MakeABR6(2, second)).BrushesCount(), 2);
  ExpectBrushes("six", first, 100);
  ExpectBrushes("six two", second, 100);
}

// The existing folder is loaded before the import; the importer must match the category it shows
// instead of adding a second one, so a single category remains.
TEST_F(ABRImportTest, ACategoryShownUnderTheSameNameIsReused) {
  fs::create_directories(BrushesFolder() / "!Chalk!");
  Brushes->LoadBrushes(BrushesFolder().string());
  ASSERT_EQ(ImportBytes("KREIDE.abr", MakeABR12(1, {Sample(4, 4, 1, false)})).BrushesCount(), 1);
  EXPECT_EQ(Brushes->Categories().size(), 1u);
}

// The refused list keeps file order and gives a reason for each sample; the good sample after two
// bad ones still imports.
TEST_F(ABRImportTest, HostileSamplesArePassedOverWithTheirReasons) {
  TABRSample huge = Sample(4, 4, 1, false);
  huge.Width = 9000;  // bounds announce 9000 x 4 but the record holds 16 bytes
  TABRSample deep = Sample(4, 4, 2, false);
  deep.Depth = 16;
  const TABRSample good = Sample(6, 5, 3, false);
  const TPresetsImporterResult result = ImportBytes("bad.abr", MakeABR12(1, {huge, deep, good}));
  EXPECT_EQ(result.BrushesCount(), 1);
  EXPECT_EQ(result.Refused, (std::vector<std::string>{"a brush of 9000 x 4 pixels", "a brush of 16 bits per pixel"}));
  ExpectBrushes("bad", {good}, -1);
}

TEST_F(ABRImportTest, TruncatedDataIsZeroAndPackBitsNeverOverflows) {
  TABRSample s = Sample(10, 10, 4, false);
  std::vector<uint8_t> bytes = MakeABR12(1, {s});
  bytes.resize(bytes.size() - 30);  // the last three rows are missing
  // Parsing the cut bytes directly still yields the brush at its full size.
  const TABRContents contents = TABRFile::Parse(bytes);
  ASSERT_EQ(contents.Brushes.size(), 1u);
  std::vector<uint8_t> expected = s.Pixels;
  // The 30 missing bytes come back as zeros instead of making the parse fail.
  std::fill(expected.end() - 30, expected.end(), 0);
  EXPECT_EQ(contents.Brushes[0].Pixels, expected);

  // The output is prefilled with 0xEE so any byte the decoder leaves unwritten would show.
  std::vector<uint8_t> out(5, 0xEE);
  // The first header asks for 101 copies of 7, more than the five bytes of room; decoding stops at
  // the end of the buffer and the literal run after it finds no space.
  const uint8_t runs[] = {uint8_t(-100), 7, 3, 1, 2, 3, 4};
  DecodePackBits(runs, sizeof runs, out);
  EXPECT_EQ(out, std::vector<uint8_t>(5, 7));
  std::vector<uint8_t> partial(6, 0);
  const uint8_t literal[] = {5, 1, 2};  // promises six bytes, holds two
  // Only the two bytes present are copied; the rest of the output keeps its zeros.
  DecodePackBits(literal, sizeof literal, partial);
  EXPECT_EQ(partial, (std::vector<uint8_t>{1, 2, 0, 0, 0, 0}));
}

// Version 5 is not read, a one-byte file cannot hold a version, and a missing file imports
// nothing; none of them creates a category.
TEST_F(ABRImportTest, OtherVersionsAndMissingFilesImportNothing) {
  EXPECT_TRUE(ImportBytes("five.abr", {0, 5, 0, 0}).IsEmpty());
  EXPECT_TRUE(ImportBytes("short.abr", {0}).IsEmpty());
  EXPECT_TRUE(Importer->Import(File("missing.abr")).IsEmpty());
  EXPECT_TRUE(Brushes->Categories().empty());
}

// Mutated files of every version: the reader finishes, stays inside the bytes (the
// address sanitizer run checks that) and hands out brushes only of valid sizes.
TEST(ABRFuzzTest, MutatedFilesNeverReadOutsideOrMakeBadBrushes) {
  // The generator is seeded through FuzzSettings, so a given seed replays the same mutations.
  std::mt19937 random(testing::FuzzSeed(11));
  const std::vector<std::vector<uint8_t>> seeds = {
      MakeABR12(1, {Sample(12, 9, 1, true), Sample(5, 5, 2, false)}),
      MakeABR12(2, {Sample(7, 13, 3, true, u"Name")}),
      MakeABR6(1, {Sample(20, 4, 4, true)}),
      MakeABR6(2, {Sample(3, 30, 5, false), Sample(9, 9, 6, true)}),
  };
  const int rounds = testing::FuzzCount(400);
  for (int round = 0; round < rounds; ++round) {
    // Rounds cycle through the four seed files, so every version is mutated.
    std::vector<uint8_t> bytes = seeds[size_t(round) % seeds.size()];
    // Each round applies between one and eight changes.
    const int changes = 1 + int(random() % 8);
    for (int i = 0; i < changes; ++i) {
      const size_t at = random() % bytes.size();
      // A change sets a random byte, sets an extreme byte 0xFF or 0x7F, or cuts the file just
      // after the chosen position.
      switch (random() % 3) {
        case 0: bytes[at] = uint8_t(random()); break;
        case 1: bytes[at] = (random() & 1) ? 0xFF : 0x7F; break;
        default: bytes.resize(at + 1); break;
      }
      // Keeps the next random() % bytes.size() from dividing by zero.
      if (bytes.empty()) bytes.push_back(0);
    }
    const TABRContents contents = TABRFile::Parse(bytes);
    for (const TABRBrush& brush : contents.Brushes) {
      // Whatever the bytes say, each returned brush has sides in 1..MaxABRSide and exactly one
      // pixel byte per pixel.
      ASSERT_GE(brush.Width, 1);
      ASSERT_LE(brush.Width, MaxABRSide);
      ASSERT_GE(brush.Height, 1);
      ASSERT_LE(brush.Height, MaxABRSide);
      ASSERT_EQ(brush.Pixels.size(), size_t(brush.Width) * size_t(brush.Height));
    }
  }
}

}  // namespace
}  // namespace velvorin::transfer_testing
