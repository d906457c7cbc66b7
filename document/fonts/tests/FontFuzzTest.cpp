// Hostile font files: mutated DejaVu and Liberation files, with header fields set to
// extremes and random bytes changed, run through the reader, the glyph outlines, the
// glyph cache and the text renderer, each input within a time and an outline-point
// budget; and glyphs built to be hostile (tens of thousands of off-curve points at the
// coordinate limits, composites scaled by 2 inside each other). Fixed seed and bounded
// count; VELVORIN_FUZZ_COUNT and VELVORIN_FUZZ_SEED run longer or other rounds by hand
// (best under the sanitizers).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "document/fonts/FontCache.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/VectorTextRenderer.h"
#include "document/fonts/tests/FontTestSupport.h"
#include "tessel/Buffer.h"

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

// What one input may cost: a few milliseconds in a plain build; the budget leaves room
// for the sanitizers and a busy machine, never for minutes.
constexpr std::chrono::seconds InputTimeBudget{10};

// The vertices of a glyph's outline.
size_t PointsOf(const TPathsD& Paths) {
  size_t points = 0;
  for (const TPathD& p : Paths) points += p.size();
  return points;
}

// Everything a caller can ask of a face; the outcome matters less than the absence
// of a crash, an endless loop, a sanitizer finding or an outline past its budget.
void Exercise(const TFontFileData& Data) {
  for (size_t face = 0; face < 2; ++face) {
    auto font = std::make_shared<TFontEngineNativeFont>(Data, int32_t(face));
    (void)font->FontInfo();
    if (!font->IsValid()) continue;
    TPathsD paths;
    TGlyphMetrics metrics;
    for (char16_t unit : std::u16string(u"AgW@ \u00e9\u20ac\uffff\u0000\u00ff")) {
      font->GetGlyphInfo(uint16_t(unit), paths, metrics);
      EXPECT_LE(PointsOf(paths), TFontEngineNativeFont::MaxOutlinePoints);
    }
    TRect bounds;
    const int32_t glyphs = std::min(font->NumGlyphs() + 2, 120);
    for (int32_t g = 0; g < glyphs; ++g) font->ReadGlyph(g, bounds);
    // Drawn small and very large: masks, the rasteriser and its coordinate range.
    for (double height : {24.0, 5000.0}) {
      auto cache = std::make_shared<TFontEngineCache>(font, height);
      cache->PreloadGlyphs(u"Velvorin");
      (void)cache->GetGlyph(u'g');
      TTesselBuffer buffer;
      buffer.SetSize(96, 64, TTesselColorFormat::Gray8);
      TVectorTextRenderer renderer(cache);
      renderer.Attach(&buffer);
      renderer.RenderText(TFloatPoint{2.25f, 40}, u"AgW@");
    }
  }
}

// Exercise within the time budget.
void ExerciseWithinBudget(const TFontFileData& Data, int Round) {
  const auto start = std::chrono::steady_clock::now();
  Exercise(Data);
  EXPECT_LE(std::chrono::steady_clock::now() - start, InputTimeBudget) << "input " << Round;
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
    ExerciseWithinBudget(Shared(std::move(font)), round);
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

// A simple glyph of Points points on one contour, every flag Flag, every x and y the
// 16-bit delta Delta.
std::vector<uint8_t> SimpleGlyph(int Points, uint8_t Flag, int16_t Delta) {
  std::vector<uint8_t> g(12);
  PutU16(g, 0, 1);                       // one contour
  PutU16(g, 10, uint16_t(Points - 1));  // its last point
  g.push_back(0), g.push_back(0);        // no instructions
  for (int i = 0; i < Points; ++i) g.push_back(Flag);
  for (int axis = 0; axis < 2; ++axis)
    for (int i = 0; i < Points; ++i) g.push_back(uint8_t(uint16_t(Delta) >> 8)), g.push_back(uint8_t(Delta));
  return g;
}

// One composite component: Component scaled by Scale (F2Dot14), moved by (Dx, Dy).
void AddComponent(std::vector<uint8_t>& G, uint16_t Component, uint16_t Scale, int16_t Dx, int16_t Dy, bool More) {
  const size_t at = G.size();
  G.resize(at + 10);
  PutU16(G, at, uint16_t(0x0001 | 0x0002 | 0x0008 | (More ? 0x0020 : 0)));  // word x/y offsets, one scale
  PutU16(G, at + 2, Component);
  PutU16(G, at + 4, uint16_t(Dx));
  PutU16(G, at + 6, uint16_t(Dy));
  PutU16(G, at + 8, Scale);
}

// The hostile shapes of damaged and crafted files: each within the time and point
// budgets, at the sizes text uses and at a huge one.
TEST(FontFuzzTest, HostileGlyphsStayWithinTimeAndPointBudgets) {
  const std::vector<uint8_t> original = FileBytes(DejaVuSans);
  ASSERT_NE(GetU16(original, TableOffset(original, "head") + 50), 0) << "the glyphs below need long loca offsets";
  const TFontEngineNativeFont reference(Shared(original), 0);
  const std::u16string letters = u"ABCDEFGHIJKLMNOPQR";
  struct TCase {
    const char* Name;
    std::vector<uint8_t> (*Make)(const std::vector<uint8_t>&, const TFontEngineNativeFont&, const std::u16string&);
  };
  const TCase cases[] = {
      {"OffCurvePointsAtTheLimits", [](const auto& Original, const auto& Reference, const auto&) {
         // 65,535 off-curve points whose x and y swing between the 16-bit limits.
         std::vector<uint8_t> font = Original;
         std::vector<uint8_t> g = SimpleGlyph(65535, 0x00, 0);
         const size_t xs = 12 + 2 + 65535;
         for (int i = 0; i < 65535; ++i)
           for (int axis = 0; axis < 2; ++axis) {
             const int16_t delta = i == 0 ? -32767 : (i % 2 ? 32767 : -32767);
             const size_t at = xs + size_t(axis) * 65535 * 2 + size_t(i) * 2;
             g[at] = uint8_t(uint16_t(delta) >> 8), g[at + 1] = uint8_t(delta);
           }
         ReplaceGlyph(font, Reference.GetGlyphIndex(u'A'), g);
         return font;
       }},
      {"DeltasPastSixteenBits", [](const auto& Original, const auto& Reference, const auto&) {
         // Every delta +32767: sums beyond 16 bits wrap as the coordinates do.
         std::vector<uint8_t> font = Original;
         ReplaceGlyph(font, Reference.GetGlyphIndex(u'A'), SimpleGlyph(4000, 0x01, 32767));
         return font;
       }},
      {"CompositesScaledByTwoInsideEachOther", [](const auto& Original, const auto& Reference, const auto& Letters) {
         // Each letter's glyph holds the previous one twice, scaled by about 2.
         std::vector<uint8_t> font = Original;
         for (size_t i = 1; i < Letters.size(); ++i) {
           std::vector<uint8_t> g(10);
           PutU16(g, 0, 0xFFFF);
           const uint16_t previous = Reference.GetGlyphIndex(Letters[i - 1]);
           AddComponent(g, previous, 0x7FFF, 0, 0, true);
           AddComponent(g, previous, 0x7FFF, 100, 0, false);
           ReplaceGlyph(font, Reference.GetGlyphIndex(Letters[i]), g);
         }
         return font;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto font = std::make_shared<TFontEngineNativeFont>(Shared(c.Make(original, reference, letters)), 0);
    ASSERT_TRUE(font->IsValid());
    const auto start = std::chrono::steady_clock::now();
    TPathsD paths;
    TGlyphMetrics metrics;
    for (char16_t unit : letters) {
      ASSERT_TRUE(font->GetGlyphInfo(unit, paths, metrics));
      EXPECT_LE(PointsOf(paths), TFontEngineNativeFont::MaxOutlinePoints);
      for (const TPathD& p : paths)
        for (const TPointD& q : p) ASSERT_TRUE(std::fabs(q.X) <= 32768 && std::fabs(q.Y) <= 32768);
    }
    for (double height : {24.0, 65535.0}) {
      auto cache = std::make_shared<TFontEngineCache>(font, height);
      TTesselBuffer buffer;
      buffer.SetSize(64, 64, TTesselColorFormat::Gray8);
      TVectorTextRenderer renderer(cache);
      renderer.Attach(&buffer);
      renderer.RenderText(TFloatPoint{2, 40}, letters);
    }
    EXPECT_LE(std::chrono::steady_clock::now() - start, InputTimeBudget);
  }
  // The composites leave 16 em: refused, so the last letters draw nothing.
  auto nested = std::make_shared<TFontEngineNativeFont>(Shared(cases[2].Make(original, reference, letters)), 0);
  TPathsD paths;
  TGlyphMetrics metrics;
  ASSERT_TRUE(nested->GetGlyphInfo(letters.back(), paths, metrics));
  EXPECT_TRUE(paths.empty());
  ASSERT_TRUE(nested->GetGlyphInfo(letters[1], paths, metrics));
  EXPECT_FALSE(paths.empty());  // twice 'A' at about double size is a glyph still
}

}  // namespace
}  // namespace velvorin
