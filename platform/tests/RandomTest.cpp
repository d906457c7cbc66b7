// The shared random source: reserved blocks give exactly the draws that single calls in
// a row would, and leave the sequence where those calls would.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Random.h"

namespace velvorin {
namespace {

TEST(RandomTest, ABlockGivesTheDrawsOfCallsInARow) {
  for (const int32_t n : {1, 4, 1000, 1 << 24, INT32_MAX}) {
    RandomSeed(99);
    std::vector<int32_t> single;
    for (int i = 0; i < 50; ++i) single.push_back(RandomInteger(n));
    const int32_t afterSingle = RandomInteger(1 << 30);
    RandomSeed(99);
    const TRandomBlock block = ReserveRandom(50);
    const int32_t afterBlock = RandomInteger(1 << 30);
    for (int i = 0; i < 50; ++i) {
      ASSERT_EQ(block.Integer(i, n), single[size_t(i)]) << n << " " << i;
      ASSERT_GE(single[size_t(i)], 0);
      ASSERT_LT(single[size_t(i)], n);
    }
    EXPECT_EQ(afterBlock, afterSingle) << n;
  }
}

TEST(RandomTest, EmptyRangesGiveZeroAndDrawNothing) {
  RandomSeed(5);
  const int32_t expected = RandomInteger(77);
  RandomSeed(5);
  EXPECT_EQ(RandomInteger(0), 0);
  EXPECT_EQ(RandomInteger(-3), 0);
  EXPECT_EQ(ReserveRandom(0).Integer(0, -1), 0);
  EXPECT_EQ(RandomInteger(77), expected);
}

}  // namespace
}  // namespace velvorin
