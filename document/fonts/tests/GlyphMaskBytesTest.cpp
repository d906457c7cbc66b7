// The exact bytes of glyph masks, pinned by hashes: the rasteriser and the outline
// steps before it may be made faster, never different. Each hash covers every mask of
// a face at one size (all of Latin-1, every quarter-pixel phase, anti-aliased and hard)
// or the coverage of many random polygons; a change of even one cover changes it. The
// face hashes hold for the font files of the Debian packages the tests use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "document/fonts/FontCache.h"
#include "document/fonts/GlyphRasterizer.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/VectorTextRenderer.h"
#include "document/fonts/tests/FontTestSupport.h"
#include "services/Hash.h"
#include "tessel/Buffer.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

void HashInto(uint64_t& Hash, const void* Data, size_t Size) { Hash = XXHash64(Data, Size, Hash); }

// Every mask of the face at Pixels, in a fixed order: place, size and covers.
uint64_t MaskHash(const std::string& File, int Pixels) {
  auto font = std::make_shared<TFontEngineNativeFont>(Shared(FileBytes(File)), 0);
  EXPECT_TRUE(font->IsValid());
  auto cache = std::make_shared<TFontEngineCache>(font, Pixels);
  TVectorTextRenderer renderer(cache);
  TTesselBuffer canvas;
  canvas.SetSize(Pixels * 3, Pixels * 3, TTesselColorFormat::Gray8);
  renderer.Attach(&canvas);
  renderer.SetFontColor(TColorRGBA8{255, 255, 255, 255});
  uint64_t hash = 0;
  for (bool antiAlias : {true, false}) {
    renderer.SetFontAntiAlias(antiAlias);
    for (char16_t unit = 33; unit < 256; ++unit) {
      if (unit >= 127 && unit < 161) continue;
      for (uint8_t phaseY = 0; phaseY < 4; ++phaseY)
        for (uint8_t phaseX = 0; phaseX < 4; ++phaseX) {
          renderer.RenderText(TFloatPoint{float(Pixels) + phaseX / 4.0f, float(2 * Pixels) + phaseY / 4.0f},
                              std::u16string_view(&unit, 1));
          const TGlyphMaskPtr mask = cache->FindMask(TGlyphMaskKey{uint16_t(unit), phaseX, phaseY, antiAlias});
          if (!mask) {
            ADD_FAILURE() << "no mask for " << int(unit);
            continue;
          }
          const int32_t place[4] = {mask->Left, mask->Top, mask->Width, mask->Height};
          HashInto(hash, place, sizeof place);
          HashInto(hash, mask->Covers.data(), mask->Covers.size());
        }
    }
  }
  return hash;
}

struct TMaskBytesCase {
  const char* Name;
  const std::string* File;
  int Pixels;
  uint64_t Hash;
};

void PrintTo(const TMaskBytesCase& Case, std::ostream* Out) { *Out << Case.Name; }

class GlyphMaskBytesTest : public ::testing::TestWithParam<TMaskBytesCase> {};

TEST_P(GlyphMaskBytesTest, EveryMaskOfTheFaceKeepsItsBytes) {
  const uint64_t hash = MaskHash(*GetParam().File, GetParam().Pixels);
  EXPECT_EQ(hash, GetParam().Hash) << std::hex << "0x" << hash;
}

INSTANTIATE_TEST_SUITE_P(Faces, GlyphMaskBytesTest,
                         ::testing::Values(TMaskBytesCase{"DejaVuSans7", &DejaVuSans, 7, 0x881aeb003f435fc5},
                                           TMaskBytesCase{"DejaVuSans12", &DejaVuSans, 12, 0x73d7beb0d43abbfd},
                                           TMaskBytesCase{"DejaVuSans17", &DejaVuSans, 17, 0x3150b15805b7929d},
                                           TMaskBytesCase{"DejaVuSans48", &DejaVuSans, 48, 0xd4e0786ef02980fc},
                                           TMaskBytesCase{"DejaVuSans131", &DejaVuSans, 131, 0xbfc1e60a14e12de9},
                                           TMaskBytesCase{"LiberationSerif9", &LiberationSerif, 9, 0x92929b7da629da60},
                                           TMaskBytesCase{"LiberationSerif31", &LiberationSerif, 31, 0xc5ec30c97604fe8c},
                                           TMaskBytesCase{"LiberationSerif64", &LiberationSerif, 64, 0x296f945b0120b3d5}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Random closed polygons, their corners anywhere in and around the raster (those
// outside held at its sides), and wobbly rings of short edges inside it, as curves of
// glyphs are flattened; on rasters from 1 to 80 pixels wide, in both modes.
TEST(GlyphRasterizerBytesTest, RandomPolygonsKeepTheirCoverage) {
  std::mt19937 random(20261214);
  // The generator's raw numbers, so no library's distribution changes the polygons.
  auto uniform = [&](double Lo, double Hi) { return Lo + (Hi - Lo) * (random() / 4294967296.0); };
  TGlyphRasterizer raster;
  std::vector<uint8_t> covers;
  uint64_t hash = 0;
  for (int shape = 0; shape < 2000; ++shape) {
    const int width = 1 + int(random() % 80), height = 1 + int(random() % 80);
    raster.Reset(width, height);
    std::vector<std::pair<double, double>> points;
    if (shape % 2 == 0) {
      const int corners = 3 + int(random() % 12);
      for (int i = 0; i < corners; ++i)
        points.emplace_back(uniform(-0.2 * width, 1.2 * width), uniform(-0.2 * height, 1.2 * height));
    } else {
      const int corners = 8 + int(random() % 200);
      const double cx = width / 2.0, cy = height / 2.0;
      for (int i = 0; i < corners; ++i) {
        const double angle = 6.283185307179586 * i / corners, reach = uniform(0.35, 0.5);
        points.emplace_back(cx + reach * width * std::cos(angle), cy + reach * height * std::sin(angle));
      }
    }
    const int corners = int(points.size());
    for (int i = 0; i < corners; ++i) {
      const auto& [x0, y0] = points[size_t(i)];
      const auto& [x1, y1] = points[size_t((i + 1) % corners)];
      raster.AddEdge(x0, y0, x1, y1);
    }
    covers.assign(size_t(width) * size_t(height), 0);
    raster.Resolve(covers.data(), shape % 4 == 3);
    HashInto(hash, covers.data(), covers.size());
  }
  EXPECT_EQ(hash, 0xcb6ce96c2cb4375aU) << std::hex << "0x" << hash;
}

}  // namespace
}  // namespace velvorin
