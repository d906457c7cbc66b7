#include "platform/Random.h"

#include <atomic>
#include <chrono>

namespace velvorin {
namespace {

std::atomic<uint64_t>& State() {
  static std::atomic<uint64_t> state{
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  return state;
}

// SplitMix64: each call owns one distinct state value, so no two threads share one.
uint64_t Next() {
  uint64_t z = State().fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

int32_t RandomInteger(int32_t N) {
  if (N <= 0) return 0;
  // Multiply-shift maps the 32 high bits onto 0 .. N - 1 without a division.
  const uint64_t bits = Next() >> 32;
  return static_cast<int32_t>((bits * static_cast<uint64_t>(N)) >> 32);
}

void RandomSeed(uint64_t Seed) { State().store(Seed, std::memory_order_relaxed); }

}  // namespace velvorin
