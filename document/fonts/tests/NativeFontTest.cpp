// The TrueType reader against FreeType's reading of the same files: names, styles,
// glyph indexes, advances and outline boxes; collections and refused faces.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "document/fonts/NativeFont.h"
#include "document/fonts/tests/FontTestSupport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Owns a FreeType library and one face opened from a file or from memory. The destructor releases
// the face, then the library. Setup failures are reported through EXPECT, and the object is still
// constructed.
class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::string& FileName) {
    EXPECT_EQ(FT_Init_FreeType(&FLibrary), 0);
    EXPECT_EQ(FT_New_Face(FLibrary, FileName.c_str(), 0, &FFace), 0);
  }
  // A face of bytes in memory, which must outlive it.
  explicit FreeTypeFace(const std::vector<uint8_t>& Bytes) {
    EXPECT_EQ(FT_Init_FreeType(&FLibrary), 0);
    EXPECT_EQ(FT_New_Memory_Face(FLibrary, Bytes.data(), FT_Long(Bytes.size()), 0, &FFace), 0);
  }
  ~FreeTypeFace() {
    FT_Done_Face(FFace);
    FT_Done_FreeType(FLibrary);
  }
  // Arrow access exposes the face record's fields, such as num_glyphs and glyph. Get hands the
  // face handle to FreeType calls.
  FT_Face operator->() const { return FFace; }
  FT_Face Get() const { return FFace; }

 private:
  FT_Library FLibrary = nullptr;
  FT_Face FFace = nullptr;
};

// A face file, the family name the reader must report, and the style flags it must derive.
struct TFaceCase {
  std::string File;
  std::string Name;
  TMacStyles Styles;
};

class NativeFontFaceTest : public ::testing::TestWithParam<TFaceCase> {};

// Counts and per-character results are checked against FreeType. Glyph indexes must match, and
// advances are compared in font units because the glyph is loaded with FT_LOAD_NO_SCALE.
TEST_P(NativeFontFaceTest, ReadsWhatFreeTypeReads) {
  const TFaceCase& c = GetParam();
  TFontEngineNativeFont font(Shared(FileBytes(c.File)), 0);
  ASSERT_TRUE(font.IsValid());
  EXPECT_EQ(font.FontInfo().FaceName, c.Name);
  EXPECT_EQ(font.FontInfo().MacStyles, c.Styles);
  FreeTypeFace ft(c.File);
  EXPECT_EQ(font.FontInfo().UnitsPerEm, ft->units_per_EM);
  EXPECT_EQ(font.NumGlyphs(), ft->num_glyphs);
  const std::u16string text = u"Velvorin: The quick brown fox jumps over the lazy dog. 0123456789 \u00e9\u20ac\uffff";
  for (char16_t unit : text) {
    SCOPED_TRACE(int(unit));
    const uint32_t glyph = FT_Get_Char_Index(ft.Get(), unit);
    EXPECT_EQ(font.GetGlyphIndex(unit), glyph);
    ASSERT_EQ(FT_Load_Glyph(ft.Get(), glyph, FT_LOAD_NO_SCALE), 0);
    TPathsD paths;
    TGlyphMetrics metrics;
    ASSERT_TRUE(font.GetGlyphInfo(unit, paths, metrics));
    EXPECT_EQ(metrics.AdvanceWidth, ft->glyph->metrics.horiAdvance);
    EXPECT_EQ(metrics.UnitsPerEm, ft->units_per_EM);
    // A glyph with no outline points must give no paths and an all-zero bounds rectangle.
    if (ft->glyph->outline.n_points == 0) {
      EXPECT_TRUE(paths.empty());
      EXPECT_EQ(metrics.Bounds, (TRect{0, 0, 0, 0}));
      continue;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&ft->glyph->outline, &box);
    // The vertex extremes start at sentinels that any real coordinate replaces.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const TPathD& path : paths)
      for (const TPointD& p : path) {
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
      }
    // The control box holds every vertex, on-curve ones reach its edges.
    EXPECT_GE(minX, box.xMin);
    EXPECT_LE(maxX, box.xMax);
    EXPECT_GE(minY, box.yMin);
    EXPECT_LE(maxY, box.yMax);
    // Each contour must become exactly one path.
    EXPECT_EQ(paths.size(), size_t(ft->glyph->outline.n_contours));
  }
}

// Each bold file reports the same family name as its regular file and differs only in the Bold
// style.
INSTANTIATE_TEST_SUITE_P(
    Faces, NativeFontFaceTest,
    ::testing::Values(TFaceCase{DejaVuSans, "DejaVu Sans", {}},
                      TFaceCase{DejaVuSansBold, "DejaVu Sans", {TMacStyle::Bold}},
                      TFaceCase{LiberationSerif, "Liberation Serif", {}},
                      TFaceCase{LiberationSerifBold, "Liberation Serif", {TMacStyle::Bold}}));

// A space has a positive advance and no outline.
TEST(NativeFontTest, SpaceHasAdvanceAndNoOutline) {
  TFontEngineNativeFont font(Shared(FileBytes(DejaVuSans)), 0);
  TPathsD paths;
  TGlyphMetrics metrics;
  ASSERT_TRUE(font.GetGlyphInfo(u' ', paths, metrics));
  EXPECT_TRUE(paths.empty());
  EXPECT_GT(metrics.AdvanceWidth, 0);
  // The glyph before it had an outline: its box does not carry over.
  ASSERT_TRUE(font.GetGlyphInfo(u'W', paths, metrics));
  ASSERT_TRUE(font.GetGlyphInfo(u' ', paths, metrics));
  EXPECT_EQ(metrics.Bounds, (TRect{0, 0, 0, 0}));
}

TEST(NativeFontTest, UnmappedCodeGivesTheMissingGlyph) {
  TFontEngineNativeFont font(Shared(FileBytes(DejaVuSans)), 0);
  TPathsD paths;
  TGlyphMetrics metrics;
  // An unmapped code point resolves to glyph index 0. That glyph still has an outline, so paths
  // are not empty.
  ASSERT_TRUE(font.GetGlyphInfo(0xE000, paths, metrics));  // private use: not mapped
  EXPECT_EQ(metrics.GlyphIndex, 0);
  EXPECT_FALSE(paths.empty());
}

TEST(NativeFontTest, KerningPairsAscendByRightGlyph) {
  TFontEngineNativeFont font(Shared(FileBytes(DejaVuSans)), 0);
  const TArrayOfTKern pairs = font.GetKernPairs(font.GetGlyphIndex(u'A'));
  // Strictly ascending order also rules out duplicate right glyphs for one left glyph.
  for (size_t i = 1; i < pairs.size(); ++i) EXPECT_LT(pairs[i - 1].RightGlyphIdx, pairs[i].RightGlyphIdx);
}

// Every glyph's advance as FreeType reads it. DejaVu Sans Mono keeps four long metrics
// for its 3,377 glyphs: the rest share the last advance, and their entries hold only
// left side bearings. Cutting the table after the long metrics leaves the advances.
TEST(NativeFontTest, AdvanceOfEveryGlyphMatchesFreeType) {
  struct TCase {
    const char* Name;
    std::string File;
    bool CutAfterLongMetrics;
  };
  const TCase cases[] = {{"Mono", DejaVuSansMono, false}, {"MonoCut", DejaVuSansMono, true}, {"Sans", DejaVuSans, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bytes = FileBytes(c.File);
    // The long metrics count is read from the hhea table at offset 34. In the cut case, the hmtx
    // directory entry's length field, at offset 12 of the entry, is set to 4 bytes per long
    // metric. That drops the trailing left-side-bearing array from the table.
    const uint16_t longMetrics = GetU16(bytes, TableOffset(bytes, "hhea") + 34);
    if (c.CutAfterLongMetrics) PutU32(bytes, TableEntry(bytes, "hmtx") + 12, 4u * longMetrics);
    TFontEngineNativeFont font(Shared(bytes), 0);
    ASSERT_TRUE(font.IsValid());
    FreeTypeFace ft(bytes);
    ASSERT_EQ(font.NumGlyphs(), ft->num_glyphs);
    if (c.File == DejaVuSansMono) {
      // The check confirms that Mono really is the sparse case. Fewer than 1 in 100 glyphs have
      // long metrics; with 3,377 glyphs the bound is 33, against the four kept. Every later glyph
      // must take the last long advance.
      ASSERT_LT(longMetrics, font.NumGlyphs() / 100);
    }
    for (int32_t glyph = 0; glyph < font.NumGlyphs(); ++glyph) {
      ASSERT_EQ(FT_Load_Glyph(ft.Get(), FT_UInt(glyph), FT_LOAD_NO_SCALE), 0);
      uint16_t advance = 0;
      ASSERT_TRUE(font.ReadHorizontalMetrics(glyph, advance));
      ASSERT_EQ(advance, ft->glyph->metrics.horiAdvance) << "glyph " << glyph;
    }
  }
}

// The pairs of a kerning table stored out of order: each left glyph still finds all
// its pairs, ascending by right glyph, with the values FreeType reads.
TEST(NativeFontTest, KerningPairsOutOfOrderAreAllFound) {
  const std::vector<uint8_t> original = FileBytes(DejaVuSans);
  std::vector<uint8_t> shuffled = original;
  // Within the kern table, offset 8 is the first subtable's coverage and offset 10 its pair count.
  // Pair records start at offset 18, six bytes each: left glyph, right glyph and value.
  const uint32_t kern = TableOffset(shuffled, "kern");
  ASSERT_EQ(GetU16(shuffled, kern + 8), 1) << "a horizontal format 0 subtable first";
  const uint16_t pairs = GetU16(shuffled, kern + 10);
  ASSERT_GT(pairs, 1000);
  std::vector<std::array<uint8_t, 6>> records(pairs);
  for (size_t i = 0; i < pairs; ++i) std::copy_n(shuffled.begin() + kern + 18 + 6 * i, 6, records[i].begin());
  // The records are shuffled with a fixed seed so the disorder is the same on every run. They are
  // written back at the same offsets, which keeps the table length.
  std::shuffle(records.begin(), records.end(), std::mt19937(5));
  for (size_t i = 0; i < pairs; ++i) std::copy_n(records[i].begin(), 6, shuffled.begin() + kern + 18 + 6 * i);

  // The unshuffled file provides the expected lists. The shuffled one must give the same right
  // glyphs, in the same order, with the same values.
  const TFontEngineNativeFont sorted(Shared(original), 0), font(Shared(shuffled), 0);
  ASSERT_TRUE(font.IsValid());
  FreeTypeFace ft(shuffled);
  size_t found = 0;
  for (int32_t left = 0; left < font.NumGlyphs(); ++left) {
    const TArrayOfTKern list = font.GetKernPairs(left);
    const TArrayOfTKern expected = sorted.GetKernPairs(left);
    ASSERT_EQ(list.size(), expected.size()) << "left glyph " << left;
    for (size_t i = 0; i < list.size(); ++i) {
      ASSERT_EQ(list[i].RightGlyphIdx, expected[i].RightGlyphIdx);
      ASSERT_EQ(list[i].KernValue, expected[i].KernValue);
      FT_Vector kerning;
      ASSERT_EQ(FT_Get_Kerning(ft.Get(), FT_UInt(left), FT_UInt(list[i].RightGlyphIdx), FT_KERNING_UNSCALED, &kerning), 0);
      ASSERT_EQ(list[i].KernValue, kerning.x) << left << "," << list[i].RightGlyphIdx;
    }
    found += list.size();
  }
  // The per-left-glyph counts must add up to the file's pair count, so no record is lost or found
  // twice.
  EXPECT_EQ(found, pairs);
}

// Coordinates are 16-bit values whose deltas wrap: the sums of the file's deltas taken
// modulo 2^16, never carried into larger numbers.
TEST(NativeFontTest, CoordinatesWrapLikeSixteenBitValues) {
  std::vector<uint8_t> bytes = FileBytes(DejaVuSans);
  const uint16_t glyph = TFontEngineNativeFont(Shared(bytes), 0).GetGlyphIndex(u'A');
  const std::vector<int16_t> deltas = {30000, 30000, -32768, -32768, 12345, 32767, 32767, -1};
  // A replacement glyph record: one contour, zero bounds and a last point index. It has no
  // instructions and one flag byte per point; 0x01 alone marks a point on the curve and leaves
  // both short-vector bits clear.
  std::vector<uint8_t> g(12);
  PutU16(g, 0, 1);                                // one contour
  PutU16(g, 10, uint16_t(deltas.size() - 1));  // its last point
  g.push_back(0), g.push_back(0);               // no instructions
  for (size_t i = 0; i < deltas.size(); ++i) g.push_back(0x01);  // on curve, 16-bit deltas
  for (int axis = 0; axis < 2; ++axis)
    for (int16_t d : deltas) {
      // Y deltas are stored negated, so Y follows the same wraps mirrored. Negating -32768 gives
      // -32768 again, which is the same value modulo 2^16.
      const int16_t v = axis == 0 ? d : int16_t(-d);
      g.push_back(uint8_t(uint16_t(v) >> 8)), g.push_back(uint8_t(v));
    }
  ReplaceGlyph(bytes, glyph, g);
  TFontEngineNativeFont font(Shared(bytes), 0);
  ASSERT_TRUE(font.IsValid());
  TRect bounds;
  const TPathsEx paths = font.ReadGlyph(glyph, bounds);
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths[0].size(), deltas.size());
  int16_t x = 0, y = 0;
  for (size_t i = 0; i < deltas.size(); ++i) {
    // The expected coordinates are running sums cut to 16 bits. 30000 + 30000 = 60000 becomes
    // -5536, and adding -32768 then gives 27232.
    x = int16_t(uint16_t(x + deltas[i]));
    y = int16_t(uint16_t(y - deltas[i]));
    EXPECT_EQ(paths[0][i].Pt.X, x) << "point " << i;
    EXPECT_EQ(paths[0][i].Pt.Y, y) << "point " << i;
  }
}

TEST(NativeFontTest, CollectionFacesAndIndexes) {
  const auto data = Shared(MakeCollection({FileBytes(DejaVuSans), FileBytes(LiberationSerifBold)}));
  EXPECT_EQ(TFontEngineNativeFont::ReadCollectionOffsets(*data).size(), 2u);
  // Face indexes 2 and -1 fall outside the two-face collection, so those fonts are invalid.
  TFontEngineNativeFont first(data, 0), last(data, 1), beyond(data, 2), negative(data, -1);
  EXPECT_EQ(first.FontInfo().FaceName, "DejaVu Sans");
  EXPECT_EQ(last.FontInfo().FaceName, "Liberation Serif");
  EXPECT_TRUE(last.FontInfo().MacStyles.Contains(TMacStyle::Bold));
  EXPECT_FALSE(beyond.IsValid());
  EXPECT_FALSE(negative.IsValid());
  TPathsD paths;
  TGlyphMetrics metrics;
  EXPECT_TRUE(last.GetGlyphInfo(u'g', paths, metrics));
  EXPECT_FALSE(paths.empty());
  const auto plain = Shared(FileBytes(DejaVuSans));
  // A plain font file behaves as a single face: index 0 is valid and index 1 is not.
  EXPECT_TRUE(TFontEngineNativeFont(plain, 0).IsValid());
  EXPECT_FALSE(TFontEngineNativeFont(plain, 1).IsValid());
}

TEST(NativeFontTest, CollectionCountBeyondTheFileGivesNoFaces) {
  std::vector<uint8_t> bytes = MakeCollection({FileBytes(DejaVuSans)});
  PutU32(bytes, 8, 0x40000001);  // 4 x count wraps to 4 in 32 bits
  EXPECT_TRUE(TFontEngineNativeFont::ReadCollectionOffsets(bytes).empty());
  // The file is made long enough for the 12-byte header plus 5000 four-byte offsets. Only the
  // count limit can refuse it.
  bytes.resize(4 * 5000 + 12);
  PutU32(bytes, 8, 5000);  // fits the file, but no collection holds that many faces
  EXPECT_TRUE(TFontEngineNativeFont::ReadCollectionOffsets(bytes).empty());
  // Eleven bytes are shorter than the 12-byte header and give no offsets.
  EXPECT_TRUE(TFontEngineNativeFont::ReadCollectionOffsets(std::vector<uint8_t>(11, 0)).empty());
}

// A named change to the DejaVu Sans bytes that must make the reader reject the face.
struct TRefusal {
  const char* Name;
  void (*Mutate)(std::vector<uint8_t>&);
};

class RefusedFaceTest : public ::testing::TestWithParam<TRefusal> {};

// A refused face reports an empty name and zero units per em. Glyph lookups fail and leave the
// paths empty.
TEST_P(RefusedFaceTest, FaceComesOutInvalid) {
  std::vector<uint8_t> bytes = FileBytes(DejaVuSans);
  GetParam().Mutate(bytes);
  TFontEngineNativeFont font(Shared(bytes), 0);
  EXPECT_FALSE(font.IsValid());
  EXPECT_EQ(font.FontInfo().FaceName, "");
  EXPECT_EQ(font.FontInfo().UnitsPerEm, 0);
  TPathsD paths;
  TGlyphMetrics metrics;
  EXPECT_FALSE(font.GetGlyphInfo(u'A', paths, metrics));
  EXPECT_TRUE(paths.empty());
}

// TableWraps gives cmap a length near 2^32, so offset plus length overflows 32 bits. TablePastEnd
// starts hhea 8 bytes before the end of the file. DirectoryPastEnd sets the table count, at offset
// 4, to 65535, which puts the directory far beyond the file.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedFaceTest,
    ::testing::Values(
        TRefusal{"CompactOutlines", [](auto& b) { PutU32(b, 0, 0x4F54544F); }},
        TRefusal{"NoGlyf", [](auto& b) { PutU32(b, TableEntry(b, "glyf"), 0x676C7958); }},
        TRefusal{"MaxpHalf", [](auto& b) { PutU32(b, TableOffset(b, "maxp"), 0x00005000); }},
        TRefusal{"HeadMagic", [](auto& b) { PutU32(b, TableOffset(b, "head") + 12, 0); }},
        TRefusal{"UnitsPerEmZero", [](auto& b) { PutU16(b, TableOffset(b, "head") + 18, 0); }},
        TRefusal{"UnitsPerEmHuge", [](auto& b) { PutU16(b, TableOffset(b, "head") + 18, 40000); }},
        TRefusal{"TableWraps", [](auto& b) { PutU32(b, TableEntry(b, "cmap") + 12, 0xFFFFFFF0); }},
        TRefusal{"TablePastEnd", [](auto& b) { PutU32(b, TableEntry(b, "hhea") + 8, uint32_t(b.size() - 8)); }},
        TRefusal{"NoCmapSubtable", [](auto& b) { PutU16(b, TableOffset(b, "cmap") + 2, 0); }},
        TRefusal{"DirectoryPastEnd", [](auto& b) { PutU16(b, 4, 0xFFFF); }},
        TRefusal{"Truncated", [](auto& b) { b.resize(40); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(NativeFontTest, SegmentCountZeroDropsTheSubtable) {
  std::vector<uint8_t> bytes = FileBytes(DejaVuSans);
  const uint32_t cmap = TableOffset(bytes, "cmap");
  const uint16_t numTables = GetU16(bytes, cmap + 2);
  for (uint16_t i = 0; i < numTables; ++i) {
    // Each cmap encoding record is 8 bytes, with its subtable offset at byte 4. For every format 4
    // subtable, the segment-count field at offset 6 is set to zero.
    const uint32_t sub = cmap + GetU32(bytes, cmap + 4 + i * 8u + 4);
    if (GetU16(bytes, sub) == 4) PutU16(bytes, sub + 6, 0);
  }
  TFontEngineNativeFont font(Shared(bytes), 0);
  // A face that stays valid must map 'A' to glyph 0, since no format 4 segment remains. A rejected
  // face is also accepted.
  if (font.IsValid()) {
    EXPECT_EQ(font.GetGlyphIndex(u'A'), 0);
  }
}

TEST(NativeFontTest, NoLongMetricsGiveZeroAdvances) {
  std::vector<uint8_t> bytes = FileBytes(LiberationSerif);
  // Setting the long metrics count to zero must still leave the face valid. The glyph outline is
  // still read, and its advance is 0.
  PutU16(bytes, TableOffset(bytes, "hhea") + 34, 0);
  TFontEngineNativeFont font(Shared(bytes), 0);
  ASSERT_TRUE(font.IsValid());
  TPathsD paths;
  TGlyphMetrics metrics;
  ASSERT_TRUE(font.GetGlyphInfo(u'A', paths, metrics));
  EXPECT_EQ(metrics.AdvanceWidth, 0);
  EXPECT_FALSE(paths.empty());
}

TEST(NativeFontTest, StylePredicatesFileFourStyles) {
  using S = TMacStyle;
  EXPECT_TRUE(IsRegularStyle({}));
  // Underline does not stop a face from counting as bold. Underline alone fits none of the four
  // styles.
  EXPECT_TRUE(IsBoldStyle({S::Bold, S::Underline}));
  EXPECT_TRUE(IsItalicStyle({S::Italic}));
  EXPECT_TRUE(IsBoldItalicStyle({S::Bold, S::Italic}));
  const TMacStyles other{S::Underline};
  EXPECT_FALSE(IsRegularStyle(other) || IsBoldStyle(other) || IsItalicStyle(other) || IsBoldItalicStyle(other));
}

}  // namespace
}  // namespace velvorin
