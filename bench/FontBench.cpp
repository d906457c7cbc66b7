// Glyph rendering (1,000 glyphs at 48 px into Gray8) and face parsing by the
// program's font engine beside FreeType, measured in the same run; ratios from the
// medians of repetitions. Both sides end with the glyph's coverage blended into the
// same Gray8 canvas: the engine's renderer does it, FreeType's bitmap is blended by
// a plain loop the compiler vectorises (the glyph clipped to the canvas once, no test
// per pixel).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "document/fonts/FontCache.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/VectorTextRenderer.h"
#include "tessel/Buffer.h"

namespace velvorin {
namespace {

const std::string FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int Pixels = 48;
constexpr int GlyphsPerRun = 1000;
const std::u16string Text = u"Velvorin The quick brown fox jumps over the lazy dog";

TFontFileData& FontData() {
  static TFontFileData data = [] {
    std::ifstream in(FontFile, std::ios::binary);
    return std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
  }();
  return data;
}

// Items (glyphs or faces) per second, the counter every line reports.
void SetRate(benchmark::State& State, const char* Counter, int64_t Count) {
  State.counters[Counter] = benchmark::Counter(double(Count), benchmark::Counter::kIsIterationInvariantRate);
}

// Glyphs drawn one at a time. Outline: the cache is emptied before every glyph, so each
// is read, flattened and rasterised anew, as FreeType loads and renders every glyph
// here; cached: drawn from the glyph cache (its outlines and masks).
void EngineGlyphs(benchmark::State& State, bool Warm) {
  auto font = std::make_shared<TFontEngineNativeFont>(FontData(), 0);
  TTesselBuffer buffer;
  buffer.SetSize(Pixels * 2, Pixels * 2, TTesselColorFormat::Gray8);
  auto cache = std::make_shared<TFontEngineCache>(font, Pixels);
  TVectorTextRenderer renderer(cache);
  renderer.Attach(&buffer);
  renderer.SetFontColor(TColorRGBA8{255, 255, 255, 255});
  for (auto _ : State) {
    for (int i = 0; i < GlyphsPerRun; ++i) {
      const char16_t unit = Text[size_t(i) % Text.size()];
      if (!Warm) cache->Clear();
      renderer.RenderText(TFloatPoint{8, float(Pixels)}, std::u16string_view(&unit, 1));
    }
    benchmark::DoNotOptimize(buffer.Bits());
  }
  SetRate(State, "items/s", GlyphsPerRun);
}

// FreeType's coverage of a glyph blended in white into the Gray8 canvas at its pen
// position: each pixel moves towards white by its coverage, rounded to the nearest of
// the 255 steps. The glyph is clipped to the canvas once; the row loop has no branch.
void BlendFreeTypeGlyph(const FT_GlyphSlot Slot, uint8_t* Canvas, int Side, int PenX, int PenY) {
  const FT_Bitmap& bitmap = Slot->bitmap;
  const int left = PenX + Slot->bitmap_left, top = PenY - Slot->bitmap_top;
  const int first = std::max(0, -left), last = std::min(int(bitmap.width), Side - left);
  for (int r = std::max(0, -top); r < std::min(int(bitmap.rows), Side - top); ++r) {
    const uint8_t* __restrict covers = bitmap.buffer + ptrdiff_t(r) * bitmap.pitch;
    uint8_t* __restrict row = Canvas + ptrdiff_t(top + r) * Side + left;
    for (int c = first; c < last; ++c) {
      const uint16_t t = uint16_t((255 - row[c]) * covers[c] + 128);
      row[c] = uint8_t(row[c] + ((t + (t >> 8)) >> 8));
    }
  }
}

void FreeTypeGlyphs(benchmark::State& State) {
  FT_Library library;
  FT_Face face;
  FT_Init_FreeType(&library);
  FT_New_Memory_Face(library, FontData()->data(), FT_Long(FontData()->size()), 0, &face);
  FT_Set_Pixel_Sizes(face, 0, Pixels);
  std::vector<uint8_t> canvas(size_t(Pixels) * 2 * Pixels * 2);
  for (auto _ : State) {
    for (int i = 0; i < GlyphsPerRun; ++i) {
      FT_Load_Char(face, Text[size_t(i) % Text.size()], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER);
      BlendFreeTypeGlyph(face->glyph, canvas.data(), Pixels * 2, 8, Pixels);
    }
    benchmark::DoNotOptimize(canvas.data());
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  SetRate(State, "items/s", GlyphsPerRun);
}

void EngineFaces(benchmark::State& State) {
  for (auto _ : State) {
    TFontEngineNativeFont font(FontData(), 0);
    benchmark::DoNotOptimize(font.IsValid());
  }
  SetRate(State, "items/s", 1);
}

void FreeTypeFaces(benchmark::State& State) {
  FT_Library library;
  FT_Init_FreeType(&library);
  for (auto _ : State) {
    FT_Face face;
    FT_New_Memory_Face(library, FontData()->data(), FT_Long(FontData()->size()), 0, &face);
    benchmark::DoNotOptimize(face->num_glyphs);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  SetRate(State, "items/s", 1);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  // One thread each: the processor time of the measuring thread, which a busy machine
  // disturbs less than the wall clock.
  auto add = [](const char* Name, auto Fn) { bench::AddRepeated(Name, Fn); };
  add("engine/glyphs/outline", [](benchmark::State& S) { EngineGlyphs(S, false); });
  add("engine/glyphs/cached", [](benchmark::State& S) { EngineGlyphs(S, true); });
  add("freetype/glyphs", [](benchmark::State& S) { FreeTypeGlyphs(S); });
  add("engine/faces", [](benchmark::State& S) { EngineFaces(S); });
  add("freetype/faces", [](benchmark::State& S) { FreeTypeFaces(S); });
  benchmark::Initialize(&Argc, Argv);
  velvorin::bench::TRateReporter glyphs("items/s");
  benchmark::RunSpecifiedBenchmarks(&glyphs);
  benchmark::Shutdown();
  auto& r = glyphs.Rates;
  std::printf("\nDejaVu Sans, %d glyphs at %d px into Gray8 (glyphs/s); face parsing (faces/s)\n", GlyphsPerRun, Pixels);
  if (r.count("engine/glyphs/outline") && r.count("freetype/glyphs"))
    std::printf("glyphs from outlines  %10.0f   freetype %10.0f   ratio engine/freetype %.3f\n",
                r["engine/glyphs/outline"], r["freetype/glyphs"], r["engine/glyphs/outline"] / r["freetype/glyphs"]);
  if (r.count("engine/glyphs/cached") && r.count("freetype/glyphs"))
    std::printf("glyphs from the cache %10.0f   freetype %10.0f   ratio engine/freetype %.3f\n",
                r["engine/glyphs/cached"], r["freetype/glyphs"], r["engine/glyphs/cached"] / r["freetype/glyphs"]);
  if (r.count("engine/faces") && r.count("freetype/faces"))
    std::printf("faces parsed          %10.0f   freetype %10.0f   ratio engine/freetype %.3f\n", r["engine/faces"],
                r["freetype/faces"], r["engine/faces"] / r["freetype/faces"]);
  return 0;
}
