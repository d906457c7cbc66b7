// The inline merges of the dab loops against the base kernels they stand for, bit for
// bit, over the edges and a fixed-seed sample of the value space.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "paintcore/MergeKernels.h"

namespace velvorin {
namespace {

// With Edge >= 0 one of the nine edge values is picked, cycling with Edge % 9; otherwise the value
// is drawn uniformly from 0 to 32768 inclusive.
uint16_t Channel(std::mt19937& R, int Edge) {
  static const uint16_t edges[] = {0, 1, 127, 128, 16383, 16384, 16385, 32767, 32768};
  return Edge >= 0 ? edges[Edge % 9] : static_cast<uint16_t>(R() % 32769);
}

TEST(InlineKernelsTest, MatchTheBaseKernelsBitForBit) {
  const TPaintCoreMergeKernels& base = BaseMergeKernels();
  std::mt19937 r(20261212);
  for (int i = 0; i < 400000; ++i) {
    // The first 729 (9 cubed) iterations walk every mix of edge values for the source blue, the
    // source red (edge / 9), the mask (edge / 81) and the destination alpha; later iterations are
    // random.
    const int edge = i < 9 * 9 * 9 ? i : -1;
    const TColorRGB16 s{Channel(r, edge), Channel(r, -1), Channel(r, edge < 0 ? -1 : edge / 9)};
    const uint16_t m = Channel(r, edge < 0 ? -1 : edge / 81);
    TColorRGBA16 a{Channel(r, -1), Channel(r, -1), Channel(r, -1), Channel(r, edge < 0 ? -1 : edge)};
    TColorRGBA16 b = a;
    // The base kernel works on a and the inline merge on its copy b, and the bytes must match
    // exactly.
    base.MergeRGB16ToRGBA16(&s, &a, m, nullptr);
    OverRGB16ToRGBA16(s, b, m);
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
    // The merged result, with blue and red swapped, serves as a fresh RGB16 destination for the
    // lerp check.
    TColorRGB16 c{b.B, b.G, b.R}, d = c;
    base.MergeRGB16ToRGB16(&s, &c, m, nullptr);
    LerpRGB16ToRGB16(s, d, m);
    ASSERT_EQ(std::memcmp(&c, &d, sizeof c), 0) << i;
  }
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

TEST(InlineKernelsTest, ExactQuotientEqualsIntegerDivision) {
  std::mt19937 r(7);
  for (uint32_t d = 1; d <= 65535; d += (d < 300 ? 1 : 97))
    for (uint32_t n : {0u, 1u, d - 1, d, d + 1, 32768u * 32768u, (32768u * 32768u) - 1, 2147483647u,
                       static_cast<uint32_t>(r() >> 1)})
      ASSERT_EQ(ExactQuotient(n, d), n / d) << n << "/" << d;
  for (uint32_t m = 1; m <= 32768; m += 7)
    for (uint32_t g = 1; g < 32768; g += 331) {
      // Here d lies between m and 32768, so n / d = m * 32768 / d stays between m and 32768.
      const uint32_t n = m * 32768u, d = m + (((32768 - m) * g) >> 15);
      ASSERT_EQ(ExactQuotient(n, d), n / d);
    }
}

TEST(InlineKernelsTest, ScaledQuotientEqualsIntegerDivision) {
  std::mt19937 r(11);
  // With m from 1 to d, m * 32768 is at most 32768 squared, which fits in 32 bits.
  for (uint32_t d = 1; d <= 32768; ++d)
    for (uint32_t m : {1u, d / 2 + 1, d - 1 + (d == 1), d, uint32_t(1 + r() % d), uint32_t(1 + r() % d)})
      ASSERT_EQ(ScaledQuotient(m, d), (m * 32768u) / d) << m << "/" << d;
}

}  // namespace
}  // namespace velvorin
