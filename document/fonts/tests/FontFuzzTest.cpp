// Hostile font files: mutated DejaVu and Liberation files, with header fields set to
// extremes and random bytes changed, run through the reader, the glyph outlines and
// the glyph cache. Fixed seed and bounded count; VELVORIN_FUZZ_COUNT and
// VELVORIN_FUZZ_SEED run longer or other rounds by hand (best under the sanitizers).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "document/fonts/FontCache.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/tests/FontTestSupport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

int EnvInt(const char* Name, int Default) {
  const char* value = std::getenv(Name);
  return value && *value ? std::atoi(value) : Default;
}

constexpr const char* Tables[] = {"name", "head", "hhea", "cmap", "maxp", "loca", "glyf", "hmtx", "kern", "post"};

uint32_t Extreme(std::mt19937& Rng) {
  static const uint32_t values[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000,
                                    0xFFFFFFFF, 0xFFFFFFF0};
  return values[Rng() % std::size(values)];
}

// Puts an extreme into a field that steers the reader: a count, an offset or a length.
void MutateField(std::vector<uint8_t>& Font, std::mt19937& Rng) {
  if (Font.size() < 12) return;
  const char* tag = Tables[Rng() % std::size(Tables)];
  const size_t entry = TableEntry(Font, tag);
  if (entry == 0) return;
  const uint32_t offset = GetU32(Font, entry + 8), length = GetU32(Font, entry + 12);
  switch (Rng() % 6) {
    case 0: PutU32(Font, entry + 8, Extreme(Rng)); return;   // table offset
    case 1: PutU32(Font, entry + 12, Extreme(Rng)); return;  // table length
    case 2: PutU16(Font, 4, uint16_t(Extreme(Rng))); return;  // numTables
    default: break;
  }
  if (length < 4 || uint64_t(offset) + length > Font.size()) return;
  // A 16-bit or 32-bit word of the table's first bytes (headers, counts, first entries).
  const size_t at = offset + (Rng() % std::min<uint32_t>(length - 3, 64)) / 2 * 2;
  if (Rng() % 2)
    PutU16(Font, at, uint16_t(Extreme(Rng)));
  else
    PutU32(Font, at, Extreme(Rng));
}

void MutateBytes(std::vector<uint8_t>& Font, std::mt19937& Rng) {
  const int count = 1 + int(Rng() % 16);
  for (int i = 0; i < count; ++i) Font[Rng() % Font.size()] = uint8_t(Rng());
}

// Everything a caller can ask of a face; the outcome matters less than the absence
// of a crash, an endless loop or a sanitizer finding.
void Exercise(const TFontFileData& Data) {
  for (size_t face = 0; face < 2; ++face) {
    auto font = std::make_shared<TFontEngineNativeFont>(Data, int32_t(face));
    (void)font->FontInfo();
    if (!font->IsValid()) continue;
    TPathsD paths;
    TGlyphMetrics metrics;
    for (char16_t unit : std::u16string(u"AgW@ \u00e9\u20ac\uffff\u0000\u00ff"))
      font->GetGlyphInfo(uint16_t(unit), paths, metrics);
    TRect bounds;
    const int32_t glyphs = std::min(font->NumGlyphs() + 2, 120);
    for (int32_t g = 0; g < glyphs; ++g) font->ReadGlyph(g, bounds);
    TFontEngineCache cache(font, 24);
    cache.PreloadGlyphs(u"Velvorin");
    (void)cache.GetGlyph(u'g');
  }
}

// File offset of the outline of the glyph of Unicode in a plain font.
size_t GlyphOffset(const std::vector<uint8_t>& Font, char16_t Unicode) {
  const TFontEngineNativeFont reference(Shared(Font), 0);
  const uint32_t glyf = TableOffset(Font, "glyf"), loca = TableOffset(Font, "loca");
  const bool longLoca = GetU16(Font, TableOffset(Font, "head") + 50) != 0;
  const uint32_t glyph = reference.GetGlyphIndex(Unicode);
  return glyf + (longLoca ? GetU32(Font, loca + glyph * 4) : GetU16(Font, loca + glyph * 2) * 2u);
}

class FontFuzzTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FontFuzzTest, MutatedFilesNeverCrashTheReader) {
  const std::vector<uint8_t> original = FileBytes(GetParam());
  ASSERT_GT(original.size(), 1000u);
  const int count = EnvInt("VELVORIN_FUZZ_COUNT", 150);
  std::mt19937 rng(uint32_t(EnvInt("VELVORIN_FUZZ_SEED", 20261212)));
  for (int round = 0; round < count; ++round) {
    std::vector<uint8_t> font = original;
    const int kind = int(rng() % 4);
    if (kind != 1) MutateField(font, rng);
    if (kind != 0) MutateBytes(font, rng);
    if (kind == 3) font.resize(rng() % font.size());
    if (font.empty()) font.push_back(0);
    if (round % 10 == 0) font = MakeCollection({font, original});
    Exercise(Shared(std::move(font)));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, FontFuzzTest, ::testing::Values(DejaVuSans, LiberationSerif, LiberationSans),
                         [](const auto& info) {
                           std::string name = info.param.substr(info.param.rfind('/') + 1);
                           name.resize(name.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

// Glyph outlines that the header fields alone would turn hostile.
TEST(FontFuzzTest, HostileGlyphShapesAreBounded) {
  const std::vector<uint8_t> font = FileBytes(DejaVuSans);
  const size_t at = GlyphOffset(font, u'A');
  struct TCase {
    const char* Name;
    void (*Mutate)(std::vector<uint8_t>&, size_t);
  };
  const TCase cases[] = {
      {"RepeatPastPoints", [](auto& B, size_t G) {
         const uint16_t n = GetU16(B, G);
         const size_t flags = G + 10 + 2 * n + 2 + GetU16(B, G + 10 + 2 * n);
         B[flags] = 0x09;
         B[flags + 1] = 0xFF;
       }},
      {"DecreasingEndPoints", [](auto& B, size_t G) { PutU16(B, G + 10, 0xFFFF); }},
      {"SelfComposite", [](auto& B, size_t G) {
         PutU16(B, G, 0xFFFF);
         PutU16(B, G + 10, 0x0002);  // x/y offsets, no more components... then loop to itself below
         PutU16(B, G + 12, 0);
       }},
      {"ManyContours", [](auto& B, size_t G) { PutU16(B, G, 0x7FFF); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bytes = font;
    c.Mutate(bytes, at);
    TFontEngineNativeFont mutated(Shared(bytes), 0);
    ASSERT_TRUE(mutated.IsValid());
    TPathsD paths;
    TGlyphMetrics metrics;
    EXPECT_TRUE(mutated.GetGlyphInfo(u'A', paths, metrics));
  }
}

// A composite whose component is itself: the depth limit ends the reading.
TEST(FontFuzzTest, CompositeReferringToItselfEnds) {
  std::vector<uint8_t> font = FileBytes(DejaVuSans);
  const uint16_t glyph = TFontEngineNativeFont(Shared(font), 0).GetGlyphIndex(u'A');
  const size_t at = GlyphOffset(font, u'A');
  PutU16(font, at, 0xFFFF);              // composite
  PutU16(font, at + 10, 0x0022);         // more components, x/y byte offsets
  PutU16(font, at + 12, glyph);          // itself
  font[at + 14] = 1;
  font[at + 15] = 1;
  PutU16(font, at + 16, 0x0002);         // last component
  PutU16(font, at + 18, glyph);
  TFontEngineNativeFont mutated(Shared(font), 0);
  TPathsD paths;
  TGlyphMetrics metrics;
  EXPECT_TRUE(mutated.GetGlyphInfo(u'A', paths, metrics));
  EXPECT_TRUE(paths.empty());
}

}  // namespace
}  // namespace velvorin
