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

constexpr uint64_t Gamma = 0x9E3779B97F4A7C15ull;

// SplitMix64: each draw owns one distinct state value, so no two threads share one.
uint64_t Mix(uint64_t Z) {
  Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
  Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
  return Z ^ (Z >> 31);
}

uint64_t Next() { return Mix(State().fetch_add(Gamma, std::memory_order_relaxed) + Gamma); }

// Multiply-shift maps the 32 high bits onto 0 .. N - 1 without a division.
int32_t Scaled(uint64_t Bits, int32_t N) {
  return static_cast<int32_t>(((Bits >> 32) * static_cast<uint64_t>(N)) >> 32);
}

}  // namespace

int32_t RandomInteger(int32_t N) {
  if (N <= 0) return 0;
  return Scaled(Next(), N);
}

int32_t TRandomBlock::Integer(int64_t I, int32_t N) const {
  if (N <= 0) return 0;
  return Scaled(Mix(FBase + static_cast<uint64_t>(I + 1) * Gamma), N);
}

TRandomBlock ReserveRandom(int64_t Count) {
  return TRandomBlock(State().fetch_add(static_cast<uint64_t>(Count) * Gamma, std::memory_order_relaxed));
}

void RandomSeed(uint64_t Seed) { State().store(Seed, std::memory_order_relaxed); }

}  // namespace velvorin
