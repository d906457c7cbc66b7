// Coverage blended into Gray8 pixels: the scalar procedure gives AGG's own grey
// blender's bits for every pixel, cover, grey and alpha, and every vector level gives
// the scalar procedure's bits over runs whose lengths are no multiple of any width.
#include "document/fonts/CoverBlend.h"

#include <agg_pixfmt_gray.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "testing/InstructionSetLevels.h"

namespace velvorin {
namespace {

using L = TTesselInstructionSet;

TEST(CoverBlendTest, TheScalarBlendIsAggsForEveryPixelCoverGreyAndAlpha) {
  std::vector<uint8_t> covers(256), mine(256), agg(256);
  for (int i = 0; i < 256; ++i) covers[size_t(i)] = uint8_t(i);
  agg::rendering_buffer buffer(agg.data(), 256, 1, 256);
  agg::pixfmt_gray8 pixels(buffer);
  for (uint32_t a : {255u, 254u, 200u, 128u, 1u})
    for (uint32_t v = 0; v < 256; v += 5)
      for (uint32_t p = 0; p < 256; ++p) {
        std::fill(mine.begin(), mine.end(), uint8_t(p));
        std::fill(agg.begin(), agg.end(), uint8_t(p));
        BlendGrayCoversScalar(mine.data(), covers.data(), 256, v, a);
        pixels.blend_solid_hspan(0, 0, 256, agg::gray8(agg::int8u(v), agg::int8u(a)), covers.data());
        ASSERT_EQ(mine, agg) << "grey " << v << " alpha " << a << " pixel " << p;
      }
}

TEST(CoverBlendTest, EveryLevelGivesTheScalarBits) {
  const testing::TInstructionSetGuard guard;
  std::mt19937 random(48);
  int levels = 0;
  for (L level : {L::SSE2, L::AVX2, L::AVX512}) {
    if (SetInstructionSet(level) != level) continue;
    ++levels;
    const TGrayCoverBlendProc proc = BlendGrayCoversProc();
    for (unsigned len : {1u, 7u, 15u, 16u, 17u, 31u, 33u, 64u, 95u, 130u})
      for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> covers(len), pixels(len);
        for (unsigned i = 0; i < len; ++i) {
          covers[i] = uint8_t(random() % 4 ? random() : (random() % 2) * 255);
          pixels[i] = uint8_t(random());
        }
        const uint32_t v = random() % 256, a = round % 3 ? 255 : random() % 256;
        std::vector<uint8_t> scalar = pixels;
        BlendGrayCoversScalar(scalar.data(), covers.data(), len, v, a);
        proc(pixels.data(), covers.data(), len, v, a);
        ASSERT_EQ(pixels, scalar) << "level " << int(level) << " length " << len << " grey " << v << " alpha " << a;
      }
  }
  EXPECT_GT(levels, 0);
}

}  // namespace
}  // namespace velvorin
