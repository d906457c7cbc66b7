#pragma once
// The program's one pseudo-random integer source. Any thread may draw from it at any
// time: the state advances with one atomic step, so concurrent callers never corrupt it
// (they only interleave their sequences).
#include <cstdint>

namespace velvorin {

// A uniform integer in 0 .. N - 1 for N > 0; 0 for N <= 0.
int32_t RandomInteger(int32_t N);
// Restarts the sequence (tests use a fixed seed for repeatable strokes).
void RandomSeed(uint64_t Seed);

}  // namespace velvorin
