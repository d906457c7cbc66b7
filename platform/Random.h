#pragma once
// The program's one pseudo-random integer source. Any thread may draw from it at any
// time: the state advances with one atomic step, so concurrent callers never corrupt it
// (they only interleave their sequences).
#include <cstdint>

namespace velvorin {

// A uniform integer in 0 .. N - 1 for N > 0; 0 for N <= 0.
int32_t RandomInteger(int32_t N);
// Count draws in a row taken with one step of the state, so threads can share them out:
// Integer(I, N) gives what the I-th of Count RandomInteger(N) calls in a row would have.
class TRandomBlock {
 public:
  explicit TRandomBlock(uint64_t Base = 0) : FBase(Base) {}
  int32_t Integer(int64_t I, int32_t N) const;

 private:
  uint64_t FBase;
};
TRandomBlock ReserveRandom(int64_t Count);
// Restarts the sequence (tests use a fixed seed for repeatable strokes).
void RandomSeed(uint64_t Seed);

}  // namespace velvorin
